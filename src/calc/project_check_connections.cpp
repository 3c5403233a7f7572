// The connection findings of the project check (see project_check_electrics.h): boards no
// board feeds, installation lines no board's circuits reach (grouped by what touches them, so
// one cut gives one finding), and consumers that stand on no line.
#include <algorithm>
#include <map>
#include <numeric>
#include <optional>

#include "calc/project_check_electrics.h"
#include "calc/project_check_messages.h"
#include "engine/text_case.h"
#include "schedule/demand_power.h"

namespace dvp {

namespace {

// Radius around a loose line's end within which a board counts as touching that end.
constexpr double kEndProbe = 0.2;
// The count joins the lines whose ends lie within 2.42 of a junction box or feed symbol: two
// line ends this near each other may have met at one, so they belong to one group.
constexpr double kFeedReach = 2.42;
// Two line ends that each lie within 2.42 of the same junction box or feed symbol can be up to
// 4.84 apart, so ends this close are put in one group.
constexpr double kGroupProbe = 2 * kFeedReach;

// Reports the roots of the feed graph (boards with no incoming edge) that are neither a main board
// nor the chosen top. For example, with roots A feeding 3 boards and B feeding 1, and no main
// board, A is the top and only B is reported.
void boardsNotReached(const Cad& cad, const CircuitReach& reach, ProjectCheck& out) {
    const FeedGraph& g = reach.graph;
    const TraceView view(cad.drawing(), TraceScope::Installation);
    // Both counters count edges, so a board fed along two lines has fedBy 2; only zero versus
    // non-zero and the largest `feeds` matter below.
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
    // Zero or one root and no main board: the single root is the building's top and nothing is
    // reported.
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
        out.findings.push_back({FindingKind::BoardNotReached,
                                Severity::Error,
                                checkmsg::boardNotReached(label),
                                {g.boards[i]}});
    }
}

// Union-find lookup with path halving: each step points `i` at its grandparent, which shortens
// later lookups.
size_t findRoot(std::vector<size_t>& parent, size_t i) {
    while (parent[i] != i)
        i = parent[i] = parent[parent[i]];
    return i;
}

// The lines a luminaire's body takes: the count looks for its lines over this rectangle.
std::vector<EntityId> linesAtLuminaire(const Drawing& d, const TraceView& view, EntityId lum) {
    const Box box = d.extentsOf(lum);
    const Point rect[4] = {box.min, {box.max.x, box.min.y}, box.max, {box.min.x, box.max.y}};
    std::vector<EntityId> lines;
    for (EntityId e : view.probePolygon(rect, {lum}))
        if (view.isLine(e))
            lines.push_back(e);
    return lines;
}

} // namespace

// One pass over the drawing. Boards need both the "Panosu" name and the view's board test,
// luminaires the view's block test, while consumers are every insert named like a socket or
// luminaire and are filtered later. Only boards are re-sorted into drawing order.
ConnectionScan scanConnections(const Drawing& d) {
    const TraceView view(d, TraceScope::Installation);
    const auto layers = circuitLayers(d);
    const auto boardBlocks = blocksEndingWith(d, {"Panosu"});
    const auto luminaireBlocks = blocksEndingWith(d, {"Armatür"});
    const auto consumerBlocks = blocksEndingWith(d, {"Priz", "Armatür"});
    ConnectionScan scan;
    d.forEachEntity([&](const Entity& e) {
        const EntityId id = e.handle;
        if (const auto* ins = e.tryAs<InsertGeom>()) {
            if (boardBlocks.count(ins->block) && view.isBoard(id))
                scan.boards.push_back(id);
            if (luminaireBlocks.count(ins->block) && view.isBlock(id))
                scan.luminaires.push_back(id);
            if (consumerBlocks.count(ins->block))
                scan.consumers.push_back(id);
        } else if ((e.kind() == EntityKind::Line || e.kind() == EntityKind::Polyline) &&
                   layers.count(e.layer) && view.isLine(e)) {
            scan.circuitLines.push_back(id);
        }
    });
    std::sort(scan.boards.begin(), scan.boards.end(),
              [&](EntityId a, EntityId b) { return d.orderOf(a) < d.orderOf(b); });
    return scan;
}

// Groups the circuit-layer lines that no board's walk reached, joining lines whose ends are near
// each other or that share a luminaire body. A group is dropped when any of its line ends touches
// a board.
std::vector<LooseLines> looseLines(const Cad& cad, const CircuitReach& reach,
                                   const ConnectionScan& scan) {
    const Drawing& d = cad.drawing();
    const TraceView view(d, TraceScope::Installation);
    std::vector<EntityId> loose;
    for (EntityId id : scan.circuitLines)
        if (!reach.lines.count(id))
            loose.push_back(id);
    std::map<EntityId, size_t> at;
    const std::vector<EntityId>& luminaires = scan.luminaires;
    // In the drawing's order.
    std::sort(loose.begin(), loose.end(),
              [&](EntityId a, EntityId b) { return d.orderOf(a) < d.orderOf(b); });
    for (size_t i = 0; i < loose.size(); ++i)
        at[loose[i]] = i;
    // With no loose lines there is nothing to group; the empty map above is then unused.
    if (loose.empty())
        return {};
    std::vector<size_t> parent(loose.size());
    std::iota(parent.begin(), parent.end(), 0);
    // Links the root of `a` under the root of `b`; the order only decides which index becomes the
    // root.
    auto join = [&](size_t a, size_t b) { parent[findRoot(parent, a)] = findRoot(parent, b); };
    std::vector<bool> atBoard(loose.size(), false);
    std::vector<std::vector<EntityId>> near(loose.size());
    for (size_t i = 0; i < loose.size(); ++i) {
        for (Point end : {view.firstVertex(loose[i]), view.lastVertex(loose[i])}) {
            for (EntityId e : view.probe(end, kEndProbe, {loose[i]}))
                if (view.isBoard(e))
                    atBoard[i] = true; // a board's feeding line, or a line the count refuses
            // A reached line near a loose end is not joined. The board it belongs to (the value in
            // `reach.lines`) is noted instead, so the finding can point at the boards around the
            // cut.
            for (EntityId e : view.probe(end, kGroupProbe, {loose[i]})) {
                if (const auto other = at.find(e); other != at.end())
                    join(i, other->second);
                else if (const auto reached = reach.lines.find(e); reached != reach.lines.end())
                    near[i].push_back(reached->second);
            }
        }
    }
    // A luminaire's body can carry lines that end anywhere along it, so all loose lines under one
    // luminaire are joined to the first one found.
    for (EntityId lum : luminaires) {
        std::optional<size_t> first;
        for (EntityId e : linesAtLuminaire(d, view, lum)) {
            const auto it = at.find(e);
            if (it == at.end())
                continue;
            if (first)
                join(*first, it->second);
            else
                first = it->second;
        }
    }
    std::map<size_t, LooseLines> groups;
    std::map<size_t, bool> groupAtBoard;
    // Groups are keyed by their root. Since `loose` is sorted, each group's lines stay in drawing
    // order and `front()` is its earliest line.
    for (size_t i = 0; i < loose.size(); ++i) {
        const size_t r = findRoot(parent, i);
        LooseLines& g = groups[r];
        g.lines.push_back(loose[i]);
        for (EntityId b : near[i])
            if (std::find(g.nearBoards.begin(), g.nearBoards.end(), b) == g.nearBoards.end())
                g.nearBoards.push_back(b);
        // Any single member touching a board marks the whole group, which is then left out of the
        // result.
        groupAtBoard[r] = groupAtBoard[r] || atBoard[i];
    }
    std::vector<LooseLines> out;
    for (auto& [root, g] : groups)
        if (!groupAtBoard[root])
            out.push_back(std::move(g));
    // Groups come out ordered by their earliest line in the drawing, not by their root index.
    std::sort(out.begin(), out.end(), [&](const LooseLines& a, const LooseLines& b) {
        return d.orderOf(a.lines.front()) < d.orderOf(b.lines.front());
    });
    return out;
}

namespace {

// Consumers the count would add: sockets and luminaires. One is on a line when a walk reached
// it or an installation line touches it where the walks look for lines.
void symbolsOnNoLine(const Cad& cad, const CircuitReach& reach, const ConnectionScan& scan,
                     ProjectCheck& out) {
    const Drawing& d = cad.drawing();
    const TraceView view(d, TraceScope::Installation);
    // Only consumers that no walk reached are checked, in drawing order.
    std::vector<EntityId> candidates;
    for (EntityId id : scan.consumers)
        if (!reach.symbols.count(id))
            candidates.push_back(id);
    std::sort(candidates.begin(), candidates.end(),
              [&](EntityId a, EntityId b) { return d.orderOf(a) < d.orderOf(b); });
    for (EntityId id : candidates) {
        // Inserts the view does not treat as blocks are skipped even though their block name
        // matched.
        if (!view.isBlock(id))
            continue;
        const bool socket = view.nameEndsWith(id, "Priz");
        const bool luminaire = view.nameEndsWith(id, "Armatür");
        if (!socket && !luminaire)
            continue;
        const Point ins = view.insertPoint(id);
        bool touched = false;
        // The walks look for lines within kFeedReach of the insertion point, so this probe uses
        // the same radius.
        for (EntityId e : view.probe(ins, kFeedReach, {id}))
            touched |= view.isLine(e);
        // Long luminaires take their lines anywhere along their body.
        if (!touched && luminaire)
            touched = !linesAtLuminaire(d, view, id).empty();
        if (touched)
            continue;
        // A symbol on no line is a warning, unlike the two line and board findings, which are
        // errors.
        out.findings.push_back(
            {FindingKind::SymbolOnNoLine,
             Severity::Warning,
             checkmsg::symbolOnNoLine(std::string(trimBlanks(view.blockName(id)))),
             {id}});
    }
}

} // namespace

void checkConnections(const Cad& cad, const CircuitReach& reach, const ConnectionScan& scan,
                      const std::vector<LooseLines>& loose, ProjectCheck& out) {
    // Findings are appended in this order: unreached boards, then loose line groups, then symbols
    // on no line.
    boardsNotReached(cad, reach, out);
    for (const LooseLines& g : loose) {
        // The group's lines come first and the nearby boards after them, so the first handle is
        // always a loose line.
        std::vector<EntityId> handles = g.lines;
        handles.insert(handles.end(), g.nearBoards.begin(), g.nearBoards.end());
        out.findings.push_back({FindingKind::LineReachesNoBoard, Severity::Error,
                                checkmsg::linesReachNoBoard(g.lines.size()), std::move(handles)});
    }
    symbolsOnNoLine(cad, reach, scan, out);
}

} // namespace dvp
