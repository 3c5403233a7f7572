// Conductor label and crossed segment of a line (see line_queries.h).
#include "topology/line_queries.h"

#include "model/geometry_helpers.h"

namespace dvp {

namespace {
// The probe size used at each end of the line.
constexpr double kEndProbe = 0.2;
}

// Vertex 0 is checked first, in probe order, and the first switch, luminaire or board found
// decides the result. At the last vertex only switches and luminaires count, so a board there
// gives an empty label.
std::string coklucigiucunabak(const TraceView& view, EntityId line) {
    auto lightingSymbol = [&](EntityId e) {
        return view.isBlock(e) &&
               (view.nameEndsWith(e, "Anahtar") || view.nameEndsWith(e, "Armatür"));
    };
    const std::vector<EntityId> atStart = view.probe(view.firstVertex(line), kEndProbe, {line});
    for (EntityId e : atStart) {
        if (lightingSymbol(e))
            return "3x1.5";
        if (view.isBoard(e))
            return "3x6";
    }
    for (EntityId e : view.probe(view.lastVertex(line), kEndProbe, {line}))
        if (lightingSymbol(e))
            return "3x1.5";
    return {};
}

// Segment i joins vertex i−1 to vertex i. For example, a crossing between vertices 2 and 3 returns
// 3. A line with fewer than two vertices gives nothing.
std::optional<int> hangiparca(const TraceView& view, EntityId line, Point a, Point b) {
    const int n = view.vertexCount(line);
    for (int i = 1; i < n; ++i)
        if (segmentCrossing(view.vertex(line, i - 1), view.vertex(line, i), a, b))
            return i;
    return std::nullopt;
}

} // namespace dvp
