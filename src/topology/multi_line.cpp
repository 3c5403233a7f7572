// Multi-line resolution (see multi_line.h).
#include "topology/multi_line.h"

#include <algorithm>

#include "engine/numbers.h"
#include "engine/shape.h"

namespace dvp {

namespace {

constexpr double kVertexProbe = 0.2;  // half-size of the probe at a line end
constexpr double kSymbolReach = 2.4;  // how far the symbol may stand from the vertex
constexpr double kExitDistance = 3;   // exit line midpoint from the insertion point
constexpr double kFenceShift = 2;     // the fence lies this much beyond the exit line
constexpr double kFenceExtension = 1; // and reaches this much past each of its ends

// The multi-line symbol examined at a line end: only when at most one other entity touches
// the end. `maxDistance` limits how far its insertion point may be (negative: no limit).
EntityId symbolAt(const TraceView& view, EntityId line, Point end, double maxDistance) {
    const std::vector<EntityId> found = view.probe(end, kVertexProbe, {line});
    if (found.size() != 1)
        return {};
    const EntityId e = found.front();
    if (!view.isBlock(e) || view.layerLocked(e))
        return {};
    if (!isMultiLineSymbol(view.blockName(e), NameMatch::Exact))
        return {};
    if (maxDistance >= 0 && distance(view.insertPoint(e), end) > maxDistance)
        return {};
    return e;
}

} // namespace

std::optional<Segment> multiLineExitFence(const TraceView& view, EntityId symbol) {
    const Entity* e = view.drawing().entity(symbol);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    const Block* block = ins ? view.drawing().block(ins->block) : nullptr;
    if (!block)
        return std::nullopt;
    const Affine xf = Affine::forInsert(*ins, block->base);
    const Point origin = ins->position;
    for (const Entity& child : block->entities) {
        const auto* l = child.tryAs<LineGeom>();
        if (!l)
            continue;
        const Point a = xf.apply(l->a), b = xf.apply(l->b);
        const Point mid{(a.x + b.x) / 2, (a.y + b.y) / 2};
        const double d = distance(origin, mid);
        if (roundHalfEven(d) != kExitDistance || d == 0)
            continue;
        const Vec away = (mid - origin) * (kFenceShift / d);
        const double len = distance(a, b);
        const Vec along = len > 0 ? (b - a) * (kFenceExtension / len) : Vec{};
        return Segment{a + away - along, b + away + along};
    }
    return std::nullopt;
}

std::vector<EntityId> multiLineBranches(const TraceView& view, EntityId symbol) {
    std::vector<EntityId> out;
    const auto fence = multiLineExitFence(view, symbol);
    if (!fence)
        return out;
    const Point pts[2] = {fence->a, fence->b};
    for (EntityId id : view.select(pts, {symbol}))
        if (view.isLine(id))
            out.push_back(id);
    return out;
}

std::vector<EntityId> cokluhatdallari(const TraceView& view, EntityId line) {
    if (!view.isLine(line))
        return {};
    const Point v0 = view.firstVertex(line);
    const EntityId symbol = symbolAt(view, line, v0, kSymbolReach);
    return symbol ? multiLineBranches(view, symbol) : std::vector<EntityId>{};
}

EntityId multiLineSymbolAtEnd(const TraceView& view, EntityId line) {
    if (!view.isLine(line))
        return {};
    return symbolAt(view, line, view.lastVertex(line), -1);
}

int cokluhatsirasi(const TraceView& view, EntityId line) {
    const EntityId symbol = multiLineSymbolAtEnd(view, line);
    if (!symbol)
        return 0;
    const std::vector<EntityId> branches = multiLineBranches(view, symbol);
    const auto it = std::find(branches.begin(), branches.end(), line);
    return it == branches.end() ? 0 : static_cast<int>(it - branches.begin()) + 1;
}

} // namespace dvp
