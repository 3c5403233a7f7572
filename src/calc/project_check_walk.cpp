// The outward walk of every board's circuits for the project check (see project_check_walk.h).
// It follows the count's rules of what touches a line's vertex 0, a luminaire's reach and a
// feed symbol's probe, so the boards and lines it finds are the ones the count will meet.
#include "calc/project_check_walk.h"

#include <algorithm>
#include <unordered_map>

#include "engine/text_case.h"
#include "model/element_kind.h"
#include "model/geometry_helpers.h"
#include "model/layer_names.h"
#include "schedule/count_walk.h"
#include "topology/board_slots.h"
#include "topology/feed_label_grammar.h"

namespace dvp {

namespace {

// The count's probe sizes: a line's consumer end, blocks standing near a vertex, the square
// around a feed symbol.
constexpr double kVertexProbe = 0.2;
// In Rule B a block found at a vertex counts only if its insertion point lies within this distance
// of that vertex; farther blocks are skipped.
constexpr double kBlockReach = 2.4;
// Radius of the square probed around a feed symbol's insertion point, used for every feed except
// "Klemens Kutusu Besleme", which is probed with an outline instead.
constexpr double kFeedProbe = 2.42;

// Callers trim the name first; the ending must match exactly.
bool endsWith(std::string_view name, std::string_view ending) {
    return blockNameEndsWith(name, ending, NameMatch::Exact);
}

// One object walks every board in turn: walkBoard resets the per-board state (board, seen feeds
// and luminaires) and, for each circuit, the per-circuit state (via line, layer, socket list, seen
// lines), while everything found piles up in the shared CircuitReach across boards.
class BoardWalk {
public:
    BoardWalk(const TraceView& view, const LabelIndex& labels, CircuitReach& out,
              const std::unordered_map<EntityId, size_t>& boardIndex)
        : m_view(view), m_labels(labels), m_out(out), m_boardIndex(boardIndex) {}

    // Each circuit is walked depth-first with an explicit stack of (line, previous element) frames
    // instead of recursion; the frame's previous element is what lets stepLine recognise a
    // reversed line.
    void walkBoard(EntityId board) {
        m_board = board;
        m_seenFeeds.clear();
        m_seenLuminaires.clear();
        const BoardCircuits bc = boardCircuits(m_view, board);
        for (const BoardCircuit& c : bc.circuits) {
            m_via = c.boardLine;
            m_kind = m_view.layerName(c.line);
            m_sockets = nullptr;
            if (m_kind == layer::kSocket) {
                // `m_sockets` points into the last entry of m_out.circuits; the pointer is set
                // again before the next push_back, so it never outlives the circuit it belongs to.
                m_out.circuits.push_back({board, c.line, {}});
                m_sockets = &m_out.circuits.back().sockets;
            }
            // Cleared per circuit, so a line that two circuits of one board reach is walked by
            // both; m_out.lines keeps only the first board.
            m_seenLines.clear();
            m_stack.push_back({c.line, board});
            while (!m_stack.empty()) {
                const Frame f = m_stack.back();
                m_stack.pop_back();
                stepLine(f);
            }
        }
    }

private:
    struct Frame {
        EntityId line;
        EntityId prev;
    };

    void push(EntityId line, EntityId prev) { m_stack.push_back({line, prev}); }

    // Every symbol goes into m_out.symbols; during a socket circuit a symbol ending with "Priz" is
    // also listed once, in the order it was first reached.
    void reached(EntityId symbol) {
        m_out.symbols.insert(symbol);
        if (m_sockets && m_view.nameEndsWith(symbol, "Priz") &&
            std::find(m_sockets->begin(), m_sockets->end(), symbol) == m_sockets->end())
            m_sockets->push_back(symbol);
    }

    // Self-feeds and boards missing from the index are dropped, and a (feeding, fed) pair already
    // present is not added again, so the edge keeps the via line of the first circuit that reached
    // it.
    void edgeTo(EntityId fed) {
        if (fed == m_board)
            return;
        const auto from = m_boardIndex.find(m_board);
        const auto to = m_boardIndex.find(fed);
        if (from == m_boardIndex.end() || to == m_boardIndex.end())
            return;
        for (const FeedEdge& e : m_out.graph.edges)
            if (e.feeding == from->second && e.fed == to->second)
                return;
        m_out.graph.edges.push_back({from->second, to->second, m_via});
    }

    // Only Rule A uses this: a single line at a vertex is followed only on the circuit's own layer
    // or the lighting layer, whereas Rule B pushes every line it finds.
    bool followsLayer(EntityId line) const {
        const std::string layer = m_view.layerName(line);
        return layer == m_kind || layer == layer::kLighting;
    }

    void stepLine(const Frame& f) {
        const EntityId line = f.line;
        if (!m_seenLines.insert(line).second)
            return; // a ring or a doubled line: the count reports it
        // emplace leaves an existing entry alone, so a line reached from several boards stays with
        // the first board walked.
        m_out.lines.emplace(line, m_board);
        std::vector<EntityId> found = m_view.probe(m_view.firstVertex(line), kVertexProbe, {line});
        // The only thing at vertex 0 is the element this line was reached from, so the line starts
        // at the walk's side.
        if (found.size() == 1 && found.front() == f.prev) {
            // Drawn from the board outwards: noted, and walked on from its other end so that
            // what lies beyond is not reported again.
            m_out.reversed.push_back({line, m_board});
            // The previous element is excluded as well, so the walk cannot turn back along the
            // line it came from.
            found = m_view.probe(m_view.lastVertex(line), kVertexProbe, {line, f.prev});
            atVertex(found, m_view.lastVertex(line), line);
            return;
        }
        if (found.size() == 1) {
            single(found.front(), line);
            return;
        }
        atVertex(found, m_view.firstVertex(line), line);
    }

    // Rule A: one element at the vertex.
    void single(EntityId e, EntityId line) {
        // A line is followed with this line as its previous element, so its own vertex-0 test can
        // spot a reversal.
        if (m_view.isLine(e)) {
            if (followsLayer(e))
                push(e, line);
            return;
        }
        if (!m_view.isBlock(e))
            return;
        const std::string name(trimBlanks(m_view.blockName(e)));
        // A board at a line end adds a feed edge but is not walked into; that board's circuits are
        // walked in its own turn.
        if (endsWith(name, "Panosu")) {
            edgeTo(e);
        } else if (endsWith(name, "Armatür")) {
            reached(e);
            fromLuminaire(e, line);
        } else if (endsWith(name, "Besleme")) {
            fromFeed(e, line);
            // These two feed forms are followed only by what lies around them; every other feed
            // also follows its first attribute as a label.
            if (name != "Buat ile Besleme" && name != "Klemens Kutusu Besleme")
                followLabel(e);
        } else {
            reached(e);
        }
    }

    // Rule B: several elements at the vertex.
    void atVertex(const std::vector<EntityId>& found, Point v, EntityId line) {
        if (found.size() == 1) {
            single(found.front(), line);
            return;
        }
        for (EntityId e : found) {
            if (m_view.isLine(e)) {
                push(e, line);
                continue;
            }
            // Boards within reach are neither reached nor given an edge under Rule B.
            if (!m_view.isBlock(e) || distance(m_view.insertPoint(e), v) > kBlockReach)
                continue;
            if (!m_view.isBoard(e))
                reached(e);
        }
    }

    void fromLuminaire(EntityId lum, EntityId arrivedOn) {
        // A luminaire is probed only once per board, even when several circuits or lines arrive at
        // it.
        if (!m_seenLuminaires.insert(lum).second)
            return;
        const std::vector<EntityId> found = probeAroundLuminaire(m_view, lum, arrivedOn);
        around(found, lum);
    }

    void fromFeed(EntityId feed, EntityId arrivedOn) {
        // The feed is recorded as reached before the seen test, so it is marked on any arrival
        // while its surroundings are probed only once per board.
        reached(feed);
        if (!m_seenFeeds.insert(feed).second)
            return;
        const Point ins = m_view.insertPoint(feed);
        std::vector<EntityId> found;
        if (trimBlanks(m_view.blockName(feed)) == "Klemens Kutusu Besleme") {
            // The outline is built corner by corner from the insertion point: 16 along the
            // rotation, 21 across, 32 back, 21 across the other way, closing at the insertion
            // point; at rotation 0 from (0,0) the corners are (16,0), (16,21), (-16,21), (-16,0).
            const double th = m_view.rotation(feed);
            const Point p0 = polarPoint(th, 16, ins);
            const Point p1 = polarPoint(th + kPi / 2, 21, p0);
            const Point p2 = polarPoint(th + kPi, 32, p1);
            const Point p3 = polarPoint(th - kPi / 2, 21, p2);
            const Point outline[5] = {p0, p1, p2, p3, ins};
            found = m_view.probePolygon(outline, {feed, arrivedOn});
        } else {
            found = m_view.probe(ins, kFeedProbe, {feed, arrivedOn});
        }
        around(found, feed);
    }

    // Lines found here are pushed with the symbol as their previous element; boards found here are
    // ignored.
    void around(const std::vector<EntityId>& found, EntityId from) {
        for (EntityId e : found) {
            if (m_view.isLine(e))
                push(e, from);
            else if (m_view.isBlock(e) && !m_view.isBoard(e))
                reached(e);
        }
    }

    // A label starting with 'L' jumps to the first other feed symbol with that label that still
    // exists; one starting with 'T' is parsed as a riser and adds an edge to the first existing
    // board named by its equivalent; other labels are ignored.
    void followLabel(EntityId feed) {
        const std::string label = m_view.firstAttribute(feed).value_or("");
        if (label.empty())
            return;
        if (label.front() == 'L') {
            for (EntityId c : m_labels.feeds(label))
                if (c != feed && m_view.entity(c)) {
                    // The jump has no arriving line, so nothing is excluded from the counterpart's
                    // probe.
                    fromFeed(c, {});
                    return;
                }
            // Nothing matched, so the label is recorded with an empty board name.
            m_out.missing.push_back({feed, label, {}, m_board});
        } else if (label.front() == 'T') {
            const FeedLabel riser = parseFeedLabel(label);
            for (EntityId c : m_labels.boards(riser.equivalent))
                if (m_view.entity(c)) {
                    edgeTo(c);
                    return;
                }
            m_out.missing.push_back({feed, label, riser.equivalent, m_board});
        }
    }

    const TraceView& m_view;
    const LabelIndex& m_labels;
    CircuitReach& m_out;
    const std::unordered_map<EntityId, size_t>& m_boardIndex;
    EntityId m_board, m_via;
    std::string m_kind;
    std::vector<EntityId>* m_sockets = nullptr; // the socket circuit being walked
    std::vector<Frame> m_stack;
    std::unordered_set<EntityId> m_seenLines, m_seenLuminaires, m_seenFeeds;
};

} // namespace

// Collects layer handles once, so a scan can test an entity's layer by handle instead of comparing
// its name.
std::unordered_set<LayerId> circuitLayers(const Drawing& d) {
    std::unordered_set<LayerId> ids;
    for (const Layer& l : d.layers())
        if (isCircuitLayer(l.name, NameMatch::Exact))
            ids.insert(l.handle);
    return ids;
}

// Block names are trimmed before the exact ending test; a block matching several endings is
// inserted once.
std::unordered_set<BlockId> blocksEndingWith(const Drawing& d,
                                             std::initializer_list<std::string_view> endings) {
    std::unordered_set<BlockId> ids;
    for (const Block& b : d.blocks())
        for (std::string_view ending : endings)
            if (blockNameEndsWith(trimBlanks(b.name), ending, NameMatch::Exact))
                ids.insert(b.handle);
    return ids;
}

// The index maps each board to its position in `boards`; emplace keeps the first position if a
// board appears twice, and walking in that order yields edges and socket circuits board by board.
CircuitReach walkAllCircuits(const Drawing& d, const std::vector<EntityId>& boards,
                             const LabelIndex& labels) {
    CircuitReach out;
    out.graph.boards = boards;
    std::unordered_map<EntityId, size_t> index;
    for (size_t i = 0; i < boards.size(); ++i)
        index.emplace(boards[i], i);
    const TraceView view(d, TraceScope::Installation);
    BoardWalk walk(view, labels, out, index);
    for (EntityId b : boards)
        walk.walkBoard(b);
    return out;
}

// Runs the full walk and keeps only the feed graph, discarding the reached lines, symbols and
// findings.
FeedGraph buildFeedGraph(const Drawing& d, const std::vector<EntityId>& boards,
                         const LabelIndex& labels) {
    return walkAllCircuits(d, boards, labels).graph;
}

} // namespace dvp
