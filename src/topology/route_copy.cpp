// The route copy and the polyline offset (see route_copy.h).
#include "topology/route_copy.h"

#include <cmath>

#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/geometry_helpers.h"
#include "model/numbers.h"
#include "topology/board_walk.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

constexpr double kProbeReach = 100;  // the offset's probe through the side point, each way
constexpr double kFootReach = 6;     // the route copy's perpendiculars, each way
constexpr double kEndProbe = 0.5;
constexpr double kFeedLayerProbe = 2.42;
constexpr double kTwoPiProgram = 6.28318530717958;

// The layers whose lines the route copy may copy the layer of.
bool isRouteLayer(std::string_view layer) {
    if (startsWithIgnoreCase(layer, "elkkolonhat"))
        return true;
    for (std::string_view n : {"elkisikhat", "elkprizhat", "elktelefonhat", "elktelevizhat",
                               "elkzilhat", "elkyangin", "elkhoperlor", "elkdata"})
        if (equalsIgnoreCase(layer, n))
            return true;
    return false;
}

std::vector<Point> verticesOf(const TraceView& v, EntityId id) {
    std::vector<Point> out;
    for (int i = 0; i < v.vertexCount(id); ++i)
        out.push_back(v.vertex(id, i));
    return out;
}

EntityId addPolyline(Cad& cad, const std::vector<Point>& pts) {
    cad.cadClearVertices();
    for (Point p : pts)
        cad.cadAddVertex(p.x, p.y);
    const EntityId id = cad.cadAddPolyline();
    cad.cadClearVertices();
    return id;
}

// Removes every middle vertex where the direction (whole degrees) does not change.
void dropStraightVertices(std::vector<Point>& pts) {
    for (size_t i = 0; i + 2 < pts.size();) {
        if (roundedAngle(pts[i], pts[i + 1]) == roundedAngle(pts[i + 1], pts[i + 2]))
            pts.erase(pts.begin() + static_cast<long>(i) + 1);
        else
            ++i;
    }
}

}  // namespace

EntityId offsetPolylineTowards(Cad& cad, EntityId polyline, Point p, double d) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    cad.cadUnselectAll();
    std::vector<Point> v = verticesOf(view, polyline);
    if (v.size() < 2)
        return {};
    bool closed = cad.cadPolylineClosed(polyline);
    const auto whole = [](Point q) { return Point{roundHalfEven(q.x), roundHalfEven(q.y)}; };
    if (!closed && v.size() > 2 && whole(v.front()) == whole(v.back())) {
        v.pop_back();
        closed = true;
    }
    if (closed)
        v.push_back(v.front());
    const size_t segments = v.size() - 1;

    std::vector<double> a(segments), dist(segments, 0), side(segments, 0);
    for (size_t i = 0; i < segments; ++i) {
        a[i] = roundedAngle(v[i], v[i + 1]);
        const Point q1 = polarPoint(a[i] - kPi / 2, kProbeReach, p);
        const Point q2 = polarPoint(a[i] + kPi / 2, kProbeReach, p);
        if (const auto f = segmentCrossing(v[i], v[i + 1], q1, q2)) {
            dist[i] = static_cast<float>(distance(p, *f));
            side[i] = roundedAngle(*f, p);
        }
    }
    size_t k = 0;
    double best = 0;
    for (size_t i = 0; i < segments; ++i)
        if (dist[i] != 0 && (best == 0 || dist[i] < best)) {
            best = dist[i];
            k = i;
        }
    double rel = side[k] - a[k];
    if (rel < 0)
        rel += kTwoPiProgram;

    std::vector<std::pair<Point, Point>> lines;
    for (size_t i = 0; i < segments; ++i) {
        const Point shift = polarPoint(a[i] + rel, static_cast<float>(d), {0, 0});
        lines.push_back({v[i] + Vec{shift.x, shift.y}, v[i + 1] + Vec{shift.x, shift.y}});
    }
    bool joinable = true;
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        if (const auto x = lineCrossing(lines[i].first, lines[i].second, lines[i + 1].first,
                                        lines[i + 1].second)) {
            lines[i].second = *x;
            lines[i + 1].first = *x;
        }
    if (closed && lines.size() >= 2) {
        if (const auto x = lineCrossing(lines.front().first, lines.front().second,
                                        lines.back().first, lines.back().second)) {
            lines.front().first = *x;
            lines.back().second = *x;
        } else {
            joinable = false;
        }
    }
    std::vector<EntityId> ids;
    for (const auto& [s, e] : lines)
        ids.push_back(cad.cadAddLine(s.x, s.y, e.x, e.y));
    EntityId result;
    if (joinable && ids.size() >= 2) {
        for (EntityId id : ids)
            cad.cadSelectEntity(id);
        result = cad.cadJoinSelected(1.0);
        cad.cadUnselectAll();
    }
    if (!result && ids.size() == 1) {
        result = addPolyline(cad, {lines[0].first, lines[0].second});
        cad.cadEraseEntity(ids[0]);
    }
    if (!result)
        return {};
    if (closed)
        cad.cadSetPolylineClosed(result, true);
    cad.cadSetEntityLayer(result, cad.drawing().currentLayer());
    applyLayerStyle(cad, result);
    cad.cadRedraw();
    return result;
}

EntityId yolbul(Cad& cad, TraceState& state, EntityId picked, EntityId guide, Point pick,
                double offsetDistance, Interaction& ui) {
    state.reset();
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    // One undo step; a copy that is refused leaves the drawing as it was (the walk stamps
    // branch numbers on the lines it passes).
    Transaction tr(cad.drawing(), "Hat Kopyala");

    // Steps 1–3: the board of the picked circuit, from its last vertex, else from vertex 0.
    bool fromStart = false;
    if (view.isLine(picked)) {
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
    if (!foot || !g) {
        tr.cancel();
        return {};
    }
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
    const EntityId line = raw ? offsetPolylineTowards(cad, raw, *g, offsetDistance) : EntityId();
    if (!line) {
        tr.cancel();
        ui.message(kRouteReversedMessage);
        return {};
    }
    const Point guideStart = cad.cadLineStart(guide);
    cad.cadEraseEntity(raw);
    cad.cadEraseEntity(guide);
    auto setVertex0 = [&](Point p) {
        cad.drawing().modify(line, [p](Entity& e) { e.as<PolylineGeom>().vertices.front().p = p; });
    };
    setVertex0(guideStart);

    std::string_view layer;  // a layer name literal, or `probed`
    std::string probed;
    for (int guard = 0; guard < 1000 && layer.empty(); ++guard) {
        const Point v0 = cad.cadGetVertex(line, 0);
        EntityId further;
        const std::vector<Point> square = probeSquare(v0, kEndProbe);
        for (EntityId e : view.select(square, {line})) {
            const Entity* ent = cad.drawing().entity(e);
            if (const auto* l = ent->tryAs<LineGeom>();
                l && equalsIgnoreCase(view.layerName(e), "elkDuvar") &&
                std::abs(l->b.x - v0.x) <= kEndProbe && std::abs(l->b.y - v0.y) <= kEndProbe) {
                further = e;
                break;
            }
        }
        if (further) {  // a further segment of the guide: the line goes on along it
            const Point start = cad.cadLineStart(further);
            cad.drawing().modify(line, [start](Entity& e) {
                auto& vs = e.as<PolylineGeom>().vertices;
                vs.insert(vs.begin(), Vertex{start, 0});
            });
            cad.cadEraseEntity(further);
            continue;
        }
        for (EntityId e : view.probe(v0, kEndProbe, {line})) {
            if (!view.isBlock(e))
                continue;
            if (view.nameIs(e, "Telefon Priz"))
                layer = "elktelefonhat";
            else if (view.nameIs(e, "Televizyon Priz"))
                layer = "elktelevizhat";
            else if (view.isBoard(e) || view.nameEndsWith(e, "Priz"))
                layer = "elkprizhat";
            else if (view.nameEndsWith(e, "Anahtar") || view.nameEndsWith(e, "Armatür"))
                layer = "elkisikhat";
            else if (view.nameEndsWith(e, " zyf"))
                layer = "elkzilhat";
            else if (view.isFeed(e)) {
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
        break;
    }
    if (!layer.empty()) {
        if (const LayerId id = cad.cadLayerId(layer))
            cad.cadSetEntityLayer(line, id);
        applyLayerStyle(cad, line);
    }
    cad.cadRedraw();
    return line;
}

}  // namespace dvp
