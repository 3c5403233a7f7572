// The connection findings of the project check (see project_check_electrics.h): boards no
// board feeds, installation lines no board's circuits reach (grouped by what touches them, so
// one cut gives one finding), and consumers that stand on no line.
#include <algorithm>
#include <map>
#include <numeric>

#include "calc/project_check_electrics.h"
#include "calc/project_check_messages.h"
#include "engine/text_case.h"
#include "schedule/demand_power.h"

namespace dvp {

namespace {

constexpr double kEndProbe = 0.2;
// Line ends this near each other belong to one group: they met at a junction box or a feed
// symbol (the count's probe around a feed).
constexpr double kGroupProbe = 2.42;

void boardsNotReached(const Cad& cad, const CircuitReach& reach, ProjectCheck& out) {
    const FeedGraph& g = reach.graph;
    const TraceView view(cad.drawing(), TraceScope::Installation);
    std::vector<int> fedBy(g.boards.size(), 0), feeds(g.boards.size(), 0);
    for (const FeedEdge& e : g.edges) {
        ++fedBy[e.fed];
        ++feeds[e.feeding];
    }
    std::vector<size_t> roots;
    bool anyMain = false;
    for (size_t i = 0; i < g.boards.size(); ++i) {
        if (fedBy[i] > 0)
            continue;
        roots.push_back(i);
        anyMain |= boardKindOf(view.firstAttribute(g.boards[i]).value_or("")) == BoardKind::Main;
    }
    if (roots.size() < 2 && !anyMain)
        return;
    // Without a main board the root feeding the most boards is taken as the building's top.
    size_t top = g.boards.size();
    if (!anyMain)
        top = *std::max_element(roots.begin(), roots.end(),
                                [&](size_t a, size_t b) { return feeds[a] < feeds[b]; });
    for (size_t i : roots) {
        const std::string label = view.firstAttribute(g.boards[i]).value_or("");
        if (i == top || boardKindOf(label) == BoardKind::Main)
            continue;
        out.findings.push_back({FindingKind::BoardNotReached, Severity::Error,
                                checkmsg::boardNotReached(label), {g.boards[i]}});
    }
}

size_t findRoot(std::vector<size_t>& parent, size_t i) {
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

void linesReachingNoBoard(const Cad& cad, const CircuitReach& reach, ProjectCheck& out) {
    const Drawing& d = cad.drawing();
    const TraceView view(d, TraceScope::Installation);
    std::vector<EntityId> loose;
    std::map<EntityId, size_t> at;
    for (EntityId id = d.firstEntity(); id; id = d.nextEntity(id))
        if (view.isLine(id) && !reach.lines.count(id) &&
            isCircuitLayer(view.layerName(id), NameMatch::Exact)) {
            at[id] = loose.size();
            loose.push_back(id);
        }
    if (loose.empty())
        return;
    std::vector<size_t> parent(loose.size());
    std::iota(parent.begin(), parent.end(), 0);
    std::vector<bool> atBoard(loose.size(), false);
    for (size_t i = 0; i < loose.size(); ++i) {
        for (Point end : {view.firstVertex(loose[i]), view.lastVertex(loose[i])}) {
            for (EntityId e : view.probe(end, kEndProbe, {loose[i]}))
                if (view.isBoard(e))
                    atBoard[i] = true; // a board's feeding line, or a line the count refuses
            for (EntityId e : view.probe(end, kGroupProbe, {loose[i]})) {
                const auto other = at.find(e);
                if (other != at.end())
                    parent[findRoot(parent, i)] = findRoot(parent, other->second);
            }
        }
    }
    std::map<size_t, std::vector<EntityId>> groups;
    std::map<size_t, bool> groupAtBoard;
    for (size_t i = 0; i < loose.size(); ++i) {
        const size_t r = findRoot(parent, i);
        groups[r].push_back(loose[i]);
        groupAtBoard[r] = groupAtBoard[r] || atBoard[i];
    }
    // In the order of each group's first line in the drawing.
    std::vector<std::vector<EntityId>> ordered;
    for (auto& [root, lines] : groups)
        if (!groupAtBoard[root])
            ordered.push_back(std::move(lines));
    std::sort(ordered.begin(), ordered.end(), [&](const auto& a, const auto& b) {
        return d.orderOf(a.front()) < d.orderOf(b.front());
    });
    for (std::vector<EntityId>& lines : ordered)
        out.findings.push_back({FindingKind::LineReachesNoBoard, Severity::Error,
                                checkmsg::linesReachNoBoard(lines.size()), std::move(lines)});
}

// Consumers the count would add: sockets and luminaires. One is on a line when a walk reached
// it or an installation line touches it where the walks look for lines.
void symbolsOnNoLine(const Cad& cad, const CircuitReach& reach, ProjectCheck& out) {
    const Drawing& d = cad.drawing();
    const TraceView view(d, TraceScope::Installation);
    for (EntityId id = d.firstEntity(); id; id = d.nextEntity(id)) {
        if (!view.isBlock(id) || reach.symbols.count(id))
            continue;
        const bool socket = view.nameEndsWith(id, "Priz");
        const bool luminaire = view.nameEndsWith(id, "Armatür");
        if (!socket && !luminaire)
            continue;
        const Point ins = view.insertPoint(id);
        bool touched = false;
        for (EntityId e : view.probe(ins, kGroupProbe, {id}))
            touched |= view.isLine(e);
        if (!touched && luminaire) {
            // Long luminaires take their lines anywhere along their body.
            const Box box = d.extentsOf(id);
            const Point rect[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
            for (EntityId e : view.probePolygon(rect, {id}))
                touched |= view.isLine(e);
        }
        if (touched)
            continue;
        out.findings.push_back({FindingKind::SymbolOnNoLine, Severity::Warning,
                                checkmsg::symbolOnNoLine(std::string(trimBlanks(view.blockName(id)))),
                                {id}});
    }
}

} // namespace

void checkConnections(const Cad& cad, const CircuitReach& reach, ProjectCheck& out) {
    boardsNotReached(cad, reach, out);
    linesReachingNoBoard(cad, reach, out);
    symbolsOnNoLine(cad, reach, out);
}

} // namespace dvp
