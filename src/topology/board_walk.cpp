// The board-ward and light walks (see board_walk.h). Each keeps a stack of levels — one per
// element being walked, with the elements its probe found and how far it has got through
// them — so the order of the work is exactly that of a recursive walk without its depth.
#include "topology/board_walk.h"

#include <unordered_set>

#include "topology/trace_view.h"

namespace dvp {

namespace {

// These are the probe sizes used at a line's far end, around a feed symbol and around a multi-line
// symbol.
constexpr double kLineEndProbe = 0.5; // at the far end of a line
constexpr double kFeedProbe = 2.5;    // around a feed symbol
constexpr double kMultiProbe = 1;     // around a multi-line symbol

std::string joinPath(const std::string& path, EntityId e) {
    return path + "-" + std::to_string(e.value);
}

enum class At : uint8_t { Line, Feed, Multi };

// `items` is what the probe found around `centre`; `next` is the index of the next item to handle,
// and `junction` is the junction number carried on to lines entered from this level.
struct Level {
    At at;
    EntityId self;
    Point centre; // the far end of the line, or the symbol's insertion point
    std::string path;
    std::vector<EntityId> items;
    size_t next = 0;
    int junction = 0;
};

class Walk {
public:
    Walk(Cad& cad, TraceState& state, bool light)
        : m_cad(cad), m_view(cad.drawing(), TraceScope::WholeDrawing), m_s(state), m_light(light) {}

    // The engine selection is cleared whenever a walk object goes out of scope, including when the
    // walk ends early.
    ~Walk() { m_cad.cadUnselectAll(); }

    void enterLine(EntityId line, Point arrival, int junction, bool newBranch,
                   const std::string& path) {
        // The seen-set check comes before any numbering, so a line reached twice is tagged and
        // measured only once.
        if (!m_view.isLine(line) || !m_seen.insert(line).second)
            return;
        if (!m_light) {
            // A new branch takes the next number, and both vectors are grown to index it, so a
            // branchCount of 2 becomes 3 with vectors of size 4; its flag starts at -1 and its
            // length at 0.
            if (newBranch) {
                ++m_s.branchCount;
                m_s.branchFlags.resize(m_s.branchCount + 1, 0);
                m_s.branchLengths.resize(m_s.branchCount + 1, 0);
                m_s.branchFlags[m_s.branchCount] = -1;
                m_s.branchLengths[m_s.branchCount] = 0;
            }
            // Without a new branch, the line is stamped with and adds its length to the branch
            // that is currently open.
            m_cad.cadSetEntityTag(line, m_s.branchCount);
            if (m_s.branchCount >= 0 &&
                static_cast<size_t>(m_s.branchCount) < m_s.branchLengths.size())
                m_s.branchLengths[m_s.branchCount] += m_view.length(line);
        }
        const auto far = farEnd(m_view.firstVertex(line), m_view.lastVertex(line), arrival);
        // When both ends are equally far from the arrival, the line is still tagged and measured,
        // but the walk goes no further from it.
        if (!far)
            return;
        m_stack.push_back(
            {At::Line, line, *far, path, m_view.probe(*far, kLineEndProbe, {line}), 0, junction});
    }

    void enterFeed(EntityId feed, EntityId arrivedOn, bool newJunction, const std::string& path) {
        if (!m_seen.insert(feed).second)
            return;
        // The light walk never increases the counters; it only reads junctionCount.
        if (!m_light && newJunction) {
            ++m_s.junctionCount;
            m_s.junctionFlags.resize(m_s.junctionCount + 1, 0);
            m_s.junctionFlags[m_s.junctionCount] = -1;
        }
        const Point ins = m_view.insertPoint(feed);
        m_stack.push_back({At::Feed, feed, ins, path,
                           m_view.probe(ins, kFeedProbe, {feed, arrivedOn}), 0, m_s.junctionCount});
    }

    void enterMulti(EntityId symbol, EntityId arrivedOn, const std::string& path) {
        if (!m_seen.insert(symbol).second)
            return;
        const Point ins = m_view.insertPoint(symbol);
        m_stack.push_back({At::Multi, symbol, ins, path,
                           m_view.probe(ins, kMultiProbe, {symbol, arrivedOn}), 0,
                           m_s.junctionCount});
    }

    void run() {
        while (!m_stack.empty()) {
            Level& top = m_stack.back();
            if (top.next >= top.items.size()) {
                m_stack.pop_back();
                continue;
            }
            // The index is advanced before anything is pushed, so when the level comes back to the
            // top it resumes with the following item.
            const EntityId e = top.items[top.next++];
            const At at = top.at;
            const EntityId self = top.self;
            const Point centre = top.centre;
            const std::string path = top.path; // copies: entering pushes onto the stack
            const int junction = top.junction;
            const std::string pathE = joinPath(path, e);
            if (m_view.isLine(e)) {
                // In the full walk each line leaving a feed symbol opens a branch under the
                // current junction, whereas a line reached from a line continues that line's
                // branch and junction.
                if (at == At::Feed)
                    enterLine(e, centre, m_s.junctionCount, !m_light, pathE);
                else
                    enterLine(e, centre, at == At::Line ? junction : m_s.junctionCount, false,
                              pathE);
            } else if (m_view.isFeed(e)) {
                // In the full walk, a feed symbol found at a multi-line symbol is walked as a
                // multi-line symbol and opens no junction; elsewhere, a feed reached from a line
                // opens a new junction.
                if (at == At::Multi && !m_light)
                    enterMulti(e, self, pathE);
                else
                    enterFeed(e, self, at == At::Line, pathE);
            } else if (!m_light && at == At::Line && m_view.isMultiLine(e)) {
                enterMulti(e, self, pathE);
            } else if (at == At::Line && m_view.isBoard(e)) {
                m_s.foundBoard = e;
                m_s.pathText = path;
                if (m_light)
                    m_stack.back().next = m_stack.back().items.size(); // this level stops
            }
        }
    }

private:
    Cad& m_cad;
    TraceView m_view;
    TraceState& m_s;
    bool m_light;
    std::vector<Level> m_stack;
    std::unordered_set<EntityId> m_seen;
};

} // namespace

// For an arrival at vertex 0, d0 = 0 and dn > 0, so the walk leaves from the last vertex.
std::optional<Point> farEnd(Point v0, Point last, Point arrival) {
    const double d0 = distance(arrival, v0), dn = distance(arrival, last);
    if (d0 > dn)
        return v0;
    if (dn > d0)
        return last;
    return std::nullopt;
}

// Each entry point builds a fresh Walk, so the seen-set is per call while counters accumulate in
// the shared TraceState.
void ucundangit(Cad& cad, TraceState& state, EntityId line, Point arrival, int junction,
                bool newBranch, const std::string& path) {
    Walk w(cad, state, false);
    w.enterLine(line, arrival, junction, newBranch, path);
    w.run();
}

void buattangit(Cad& cad, TraceState& state, EntityId feed, EntityId arrivedOn, int /*branch*/,
                bool newJunction, const std::string& path) {
    Walk w(cad, state, false);
    w.enterFeed(feed, arrivedOn, newJunction, path);
    w.run();
}

void cokluhattangit(Cad& cad, TraceState& state, EntityId symbol, EntityId arrivedOn,
                    int /*branch*/, bool /*newJunction*/, const std::string& path) {
    Walk w(cad, state, false);
    w.enterMulti(symbol, arrivedOn, path);
    w.run();
}

// The light walk starts with junction 0 and no new branch.
void yolbuluc(Cad& cad, TraceState& state, EntityId line, Point arrival, const std::string& path) {
    Walk w(cad, state, true);
    w.enterLine(line, arrival, 0, false, path);
    w.run();
}

void yolbulbuat(Cad& cad, TraceState& state, EntityId feed, EntityId from,
                const std::string& path) {
    Walk w(cad, state, true);
    w.enterFeed(feed, from, false, path);
    w.run();
}

} // namespace dvp
