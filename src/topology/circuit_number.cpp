// Circuit number of a line (see circuit_number.h).
#include "topology/circuit_number.h"

#include <algorithm>
#include <unordered_set>

#include "topology/multi_line.h"

namespace dvp {

namespace {

constexpr int kMaxSteps = 200;        // the search gives up after this many steps
constexpr double kEndProbe = 1;       // half-size of the probe at a line's board end
constexpr double kSymbolProbe = 2.54; // half-size of the probe around a symbol
constexpr double kLeavesSymbol = 2.6; // a line leaves a symbol when its end is this near

class Search {
public:
    Search(const TraceView& view, LineDirection dir) : m_view(view), m_dir(dir) {}

    std::optional<CircuitNumberSearch> run(EntityId line) {
        // Each entry: a line to try, the element it was reached from, and — for lines tried
        // around a symbol — whether the siblings after it are still to be tried.
        struct Try {
            EntityId line, prev;
        };
        std::vector<std::vector<Try>> levels{{{line, {}}}};
        while (!levels.empty()) {
            std::vector<Try>& level = levels.back();
            if (level.empty()) {
                levels.pop_back();
                continue;
            }
            const Try t = level.front();
            level.erase(level.begin());
            if (++m_result.steps > kMaxSteps)
                return std::nullopt;
            std::vector<Try> next;
            if (step(t.line, t.prev, next))
                return m_result;
            if (!next.empty())
                levels.push_back(std::move(next));
        }
        return std::nullopt;
    }

private:
    Point boardEnd(EntityId l) const {
        return m_dir == LineDirection::AsDrawn ? m_view.lastVertex(l) : m_view.firstVertex(l);
    }
    Point consumerEnd(EntityId l) const {
        return m_dir == LineDirection::AsDrawn ? m_view.firstVertex(l) : m_view.lastVertex(l);
    }
    static bool within(Point p, Point c, double h) {
        return std::abs(p.x - c.x) <= h && std::abs(p.y - c.y) <= h;
    }

    // One step from `line`: true when a board was reached; otherwise the lines to try next
    // (in order, the first that reaches a board ends the search).
    template <class TryT> bool step(EntityId line, EntityId prev, std::vector<TryT>& next) {
        if (!m_view.isLine(line) || !m_seen.insert(line).second)
            return false;
        const Point p = boardEnd(line);
        EntityId e;
        for (EntityId c : m_view.probe(p, kEndProbe, {line})) {
            if (c == prev)
                continue;
            // What leads on towards the board: a board, a feed or multi-line symbol, or a
            // line that starts here (lines that also end here are siblings, and consumers
            // on the way are passed through by the line that starts at them).
            if (m_view.isBoard(c) || m_view.isFeed(c) || m_view.isMultiLine(c) ||
                (m_view.isLine(c) && within(consumerEnd(c), p, kEndProbe))) {
                e = c;
                break;
            }
        }
        if (!e)
            return false;
        if (m_view.isLine(e)) {
            next.push_back({e, line});
            return false;
        }
        if (m_view.isBoard(e)) {
            m_result.board = e;
            m_result.boardLine = line;
            m_result.arrival = p;
            return true;
        }
        std::vector<EntityId> branches;
        if (m_view.isMultiLine(e)) {
            if (m_dir == LineDirection::Reversed)
                return false; // the reversed search does not pass multi-line symbols
            if (int order = cokluhatsirasi(m_view, line))
                m_result.bundleOrder = order;
            branches = multiLineBranches(m_view, e);
        }
        const Point ins = m_view.insertPoint(e);
        for (EntityId c : m_view.probe(ins, kSymbolProbe, {e, line})) {
            if (!m_view.isLine(c) ||
                std::find(branches.begin(), branches.end(), c) != branches.end())
                continue;
            if (distance(consumerEnd(c), ins) <= kLeavesSymbol)
                next.push_back({c, e});
        }
        return false;
    }

    const TraceView& m_view;
    LineDirection m_dir;
    CircuitNumberSearch m_result;
    std::unordered_set<EntityId> m_seen;
};

} // namespace

std::optional<CircuitNumberSearch> searchCircuitBoard(const TraceView& view, EntityId line,
                                                      LineDirection direction) {
    return Search(view, direction).run(line);
}

int circuitListNumber(const TraceView& view, const CircuitNumberSearch& search,
                      const std::vector<int>& entriesPerCircuit) {
    const BoardCircuits bc = boardCircuits(view, search.board);
    if (bc.foreignLine)
        return 0;
    const int slot = slotOf(view, boardEdge(view, search.board), search.boardLine);
    if (slot == 0)
        return 0;
    int index = -1; // position in bc.circuits
    for (size_t i = 0; i < bc.circuits.size(); ++i) {
        const BoardCircuit& c = bc.circuits[i];
        if (c.slot != slot)
            continue;
        if (index < 0)
            index = static_cast<int>(i); // a bundle picked at its own line: its first circuit
        if (c.branch == search.bundleOrder) {
            index = static_cast<int>(i);
            break;
        }
    }
    if (index < 0)
        return 0;
    int number = 1;
    for (int i = 0; i < index; ++i)
        number += static_cast<size_t>(i) < entriesPerCircuit.size() ? entriesPerCircuit[i] : 1;
    return number;
}

CircuitNumberOutcome LinyeNoBul(Cad& cad, EntityId picked, Interaction& ui,
                                const CircuitEntryCounter& entries) {
    CircuitNumberOutcome out;
    const Entity* e = cad.drawing().entity(picked);
    if (e && e->kind() == EntityKind::Insert) {
        ui.message(kPickLineNotSocketMessage);
        cad.cadCancelCommand();
        cad.cadUnselectAll();
        out.pickedSymbol = true;
        return out;
    }
    const TraceView view(cad.drawing(), TraceScope::Installation);
    for (LineDirection dir : {LineDirection::AsDrawn, LineDirection::Reversed}) {
        const auto search = searchCircuitBoard(view, picked, dir);
        if (!search)
            continue;
        const std::vector<int> counts = entries ? entries(cad, search->board) : std::vector<int>{};
        if ((out.number = circuitListNumber(view, *search, counts)) != 0)
            return out;
    }
    return out;
}

} // namespace dvp
