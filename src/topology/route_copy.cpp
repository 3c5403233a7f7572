// The route copy (see route_copy.h).
#include "topology/route_copy.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "model/offset.h"
#include "topology/board_walk.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

constexpr double kFootReach = 6; // the route copy's perpendiculars, each way
// Half side of the probe squares used at line ends and at the new line's first vertex.
constexpr double kEndProbe = 0.5;
// Half side of the probe square around a feed symbol's insertion point, used when its layer is
// taken from a nearby line.
constexpr double kFeedLayerProbe = 2.42;

// The layers whose lines the route copy may copy the layer of.
bool isRouteLayer(std::string_view layer) {
    // Riser layers match by prefix and the listed layers by whole name, both ignoring case.
    if (startsWithIgnoreCase(layer, layer::kRiserPrefix))
        return true;
    for (std::string_view n :
         {layer::kLighting, layer::kSocket, layer::kTelephone, layer::kTelevision, layer::kBell,
          layer::kFireAlarm, layer::kLoudspeaker, layer::kData})
        if (equalsIgnoreCase(layer, n))
            return true;
    return false;
}

EntityId addPolyline(Cad& cad, const std::vector<Point>& pts) {
    // The polyline is built through the engine's shared vertex buffer. Clearing it before keeps
    // leftover vertices out, and clearing it after leaves it empty for the next caller.
    cad.cadClearVertices();
    for (Point p : pts)
        cad.cadAddVertex(p.x, p.y);
    const EntityId id = cad.cadAddPolyline();
    cad.cadClearVertices();
    return id;
}

// Removes every middle vertex where the direction (whole degrees) does not change.
void dropStraightVertices(std::vector<Point>& pts) {
    // After an erase, i stays put, so the new middle vertex is tested against the same first
    // point. For example, (0,0),(1,0),(2,0),(2,1) loses (1,0); then (0,0),(2,0),(2,1) keeps (2,0).
    for (size_t i = 0; i + 2 < pts.size();) {
        if (roundedAngle(pts[i], pts[i + 1]) == roundedAngle(pts[i + 1], pts[i + 2]))
            pts.erase(pts.begin() + static_cast<long>(i) + 1);
        else
            ++i;
    }
}

} // namespace

EntityId yolbul(Cad& cad, TraceState& state, EntityId picked, EntityId guide, Point pick,
                double offsetDistance, Interaction& ui) {
    // The walks only add to the state, so it is reset before anything else.
    state.reset();
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    // One undo step; a copy that is refused leaves the drawing as it was (the walk stamps
    // branch numbers on the lines it passes).
    Transaction tr(cad.drawing(), "Hat Kopyala");

    // Steps 1–3: the board of the picked circuit, from its last vertex, else from vertex 0.
    bool fromStart = false;
    if (view.isLine(picked)) {
        // The last vertex is tried first, and vertex 0 only when no board was found from there.
        // fromStart records a board reached from vertex 0, which is refused further down.
        for (bool start : {false, true}) {
            const Point end = start ? view.firstVertex(picked) : view.lastVertex(picked);
            std::string path = std::to_string(picked.value);
            for (EntityId e : view.probe(end, kEndProbe, {picked})) {
                if (view.isLine(e)) {
                    path += '-';
                    path += std::to_string(e.value);
                    ucundangit(cad, state, e, end, state.junctionCount, true, path);
                } else if (view.isFeed(e)) {
                    path += '-';
                    path += std::to_string(e.value);
                    yolbulbuat(cad, state, e, picked, path);
                    cad.cadCancelCommand();
                } else if (view.isBlock(e) &&
                           (view.nameEndsWith(e, "Panosu") || view.nameEndsWith(e, "Kutusu"))) {
                    // A block whose name ends in "Panosu" or "Kutusu" is the board. The path text
                    // built so far becomes the state's path, and probing stops.
                    state.foundBoard = e;
                    state.pathText = path;
                    break;
                }
            }
            if (state.foundBoard) {
                fromStart = start;
                break;
            }
        }
    }

    // Step 4: the foot of the pick point on the picked line, and the guide beside it.
    std::optional<Point> foot, g;
    int k = 0;
    const int n = view.vertexCount(picked);
    // Each segment in turn is crossed by a perpendicular through the pick point, kFootReach each
    // way. The first segment it crosses gives the foot, and k becomes that segment's end vertex.
    // The same perpendicular through the foot finds g on the guide. The loop stops at the first
    // foot even when no guide point is found there.
    for (int i = 1; i < n && !foot; ++i) {
        const Point a = view.vertex(picked, i - 1), b = view.vertex(picked, i);
        const double across = vuGetAngle(a, b) + kPi / 2;
        foot = segmentCrossing(a, b, polarPoint(across, kFootReach, pick),
                               polarPoint(across + kPi, kFootReach, pick));
        if (foot) {
            k = i;
            g = segmentCrossing(cad.cadLineStart(guide), cad.cadLineEnd(guide),
                                polarPoint(across, kFootReach, *foot),
                                polarPoint(across + kPi, kFootReach, *foot));
        }
    }
    const char* refusal = nullptr;
    // Without a foot or a guide point, the copy is dropped with no message.
    if (!foot || !g) {
        tr.cancel();
        return {};
    }
    // Refusals are tested in order: no board, then an empty parsed path, then a board found only
    // from vertex 0. The comma expression parses the path before testing it, so pathList is filled
    // only once a board was found.
    if (!state.foundBoard)
        refusal = kRouteBrokenMessage;
    else if (parsePath(state), state.pathList.empty())
        refusal = kRoutePathLostMessage;
    else if (fromStart)
        refusal = kRouteReversedMessage;
    if (refusal) {
        tr.cancel();
        ui.message(refusal);
        return {};
    }

    // Steps 8–12: the new line.
    std::vector<Point> pts{*foot};
    // The points run from the foot along the path. A block adds its insertion point; the picked
    // line adds its vertices from k on, skipping those before the foot; any other line adds all
    // its vertices.
    for (uint32_t h : state.pathList) {
        const EntityId e(h);
        if (view.isBlock(e)) {
            pts.push_back(view.insertPoint(e));
        } else if (view.isLine(e)) {
            for (int i = e == picked ? k : 0; i < view.vertexCount(e); ++i)
                pts.push_back(view.vertex(e, i));
        }
    }
    dropStraightVertices(pts);
    const EntityId raw = addPolyline(cad, pts);
    // The offset goes towards g. A failed polyline or a failed offset both get the reversed-line
    // message.
    const EntityId line = raw ? offsetPolyline(cad, raw, *g, offsetDistance) : EntityId();
    if (!line) {
        tr.cancel();
        ui.message(kRouteReversedMessage);
        return {};
    }
    // The guide's start is read before the guide is erased. It replaces the offset line's first
    // vertex, so the copy reaches back to where the guide began.
    const Point guideStart = cad.cadLineStart(guide);
    cad.cadEraseEntity(raw);
    cad.cadEraseEntity(guide);
    auto setVertex0 = [&](Point p) {
        cad.drawing().modify(line, [p](Entity& e) { e.as<PolylineGeom>().vertices.front().p = p; });
    };
    setVertex0(guideStart);

    std::string_view layer; // a layer name literal, or `probed`
    std::string probed;
    // Each round either joins a further line on the kWalls layer that ends within kEndProbe of
    // vertex 0 (prepending its start, erasing it and continuing), or looks for a block at vertex 0
    // to choose the layer. Rounds are capped at 1000.
    for (int guard = 0; guard < 1000 && layer.empty(); ++guard) {
        const Point v0 = cad.cadGetVertex(line, 0);
        EntityId further;
        const std::vector<Point> square = probeSquare(v0, kEndProbe);
        for (EntityId e : view.select(square, {line})) {
            const Entity* ent = cad.drawing().entity(e);
            if (const auto* l = ent->tryAs<LineGeom>();
                l && equalsIgnoreCase(view.layerName(e), layer::kWalls) &&
                std::abs(l->b.x - v0.x) <= kEndProbe && std::abs(l->b.y - v0.y) <= kEndProbe) {
                further = e;
                break;
            }
        }
        if (further) { // a further segment of the guide: the line goes on along it
            const Point start = cad.cadLineStart(further);
            cad.drawing().modify(line, [start](Entity& e) {
                auto& vs = e.as<PolylineGeom>().vertices;
                // The prepended vertex has bulge 0, so the joined segment stays straight; the next
                // round probes from its start.
                vs.insert(vs.begin(), Vertex{start, 0});
            });
            cad.cadEraseEntity(further);
            continue;
        }
        for (EntityId e : view.probe(v0, kEndProbe, {line})) {
            if (!view.isBlock(e))
                continue;
            // The first matching rule wins. nameIs compares the whole trimmed name, so "Telefon
            // Priz" and "Televizyon Priz" are tested before the general ending "Priz".
            if (view.nameIs(e, "Telefon Priz"))
                layer = layer::kTelephone;
            else if (view.nameIs(e, "Televizyon Priz"))
                layer = layer::kTelevision;
            else if (view.isBoard(e) || view.nameEndsWith(e, "Priz"))
                layer = layer::kSocket;
            else if (view.nameEndsWith(e, "Anahtar") || view.nameEndsWith(e, "Armatür"))
                layer = layer::kLighting;
            else if (view.nameEndsWith(e, " zyf"))
                layer = layer::kBell;
            else if (view.isFeed(e)) {
                // A feed symbol takes the layer of the first route-layer line near its insertion
                // point, leaving out the symbol and the new line. The name is copied into probed
                // because layer is only a view and must outlive layerName's temporary.
                for (EntityId l : view.probe(view.insertPoint(e), kFeedLayerProbe, {e, line}))
                    if (view.isLine(l) && isRouteLayer(view.layerName(l))) {
                        probed = view.layerName(l);
                        layer = probed;
                        break;
                    }
            }
            if (!layer.empty())
                break;
        }
        // The loop repeats only after a further segment was joined; otherwise this break ends it,
        // whether or not a layer was found.
        break;
    }
    // Without a found layer, the line stays on the current layer. When cadLayerId gives 0, the
    // layer is left unchanged but the style is still applied.
    if (!layer.empty()) {
        if (const LayerId id = cad.cadLayerId(layer))
            cad.cadSetEntityLayer(line, id);
        applyLayerStyle(cad, line);
    }
    cad.cadRedraw();
    return line;
}

} // namespace dvp
