// Socket power downstream of a point (see downstream_power.h).
#include "topology/downstream_power.h"

#include <algorithm>
#include <unordered_set>

#include "engine/numbers.h"
#include "model/geometry_helpers.h"
#include "topology/board_walk.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

constexpr double kEndProbe = 0.2;
constexpr double kFeedProbe = 2.5;

class PowerWalk {
public:
    // The power list is grown so that index `point` exists; a negative point leaves the list
    // alone, and no socket is added.
    PowerWalk(Cad& cad, TraceState& state, int point)
        : m_cad(cad), m_view(cad.drawing(), TraceScope::WholeDrawing), m_s(state), m_point(point) {
        if (point >= 0 && m_s.powerAtPoints.size() <= static_cast<size_t>(point))
            m_s.powerAtPoints.resize(point + 1, 0);
    }
    // The engine selection is cleared when the walk ends, as in the board-ward walks.
    ~PowerWalk() { m_cad.cadUnselectAll(); }

    // Each job: a line reached at a point, or a feed symbol reached on a line.
    struct Job {
        bool feed;
        EntityId entity, from;
        Point arrival;
    };

    // The jobs found are pushed in reverse, so the first one found is taken next, which gives the
    // same order as a recursive walk.
    void run(Job first) {
        std::vector<Job> stack{first};
        while (!stack.empty()) {
            const Job j = stack.back();
            stack.pop_back();
            std::vector<Job> next = j.feed ? aroundFeed(j) : fromLine(j);
            stack.insert(stack.end(), next.rbegin(), next.rend());
        }
    }

private:
    // Membership is a linear search of the path list by handle value.
    bool onPath(EntityId e) const {
        return std::find(m_s.pathList.begin(), m_s.pathList.end(), e.value) != m_s.pathList.end();
    }

    void addSocket(EntityId e) {
        if (m_point < 0)
            return;
        // A socket's power is the leading number of its first attribute; the sum is rounded
        // half-even after each addition, so 300 + 150.5 stores 450.
        const double w = parseLeadingNumber(m_view.firstAttribute(e).value_or(""));
        int32_t& slot = m_s.powerAtPoints[m_point];
        slot = static_cast<int32_t>(roundHalfEven(static_cast<double>(slot) + w));
    }

    std::vector<Job> fromLine(const Job& j) {
        std::vector<Job> next;
        if (!m_view.isLine(j.entity) || !m_seen.insert(j.entity).second)
            return next;
        const auto far =
            farEnd(m_view.firstVertex(j.entity), m_view.lastVertex(j.entity), j.arrival);
        // When the ends are equidistant from the arrival, the branch stops here.
        if (!far)
            return next;
        for (EntityId e : m_view.probe(*far, kEndProbe, {j.entity})) {
            if (m_view.isLine(e)) {
                if (!onPath(e))
                    next.push_back({false, e, {}, *far});
            } else if (m_view.isBlock(e)) {
                // A block whose name ends in "Priz" adds its power, while a feed symbol is queued
                // with this line as the one to exclude; any other block, such as a board, ends the
                // branch.
                if (m_view.nameEndsWith(e, "Priz"))
                    addSocket(e);
                else if (m_view.isFeed(e))
                    next.push_back({true, e, j.entity, {}});
                // a board ends the branch
            }
        }
        return next;
    }

    std::vector<Job> aroundFeed(const Job& j) {
        std::vector<Job> next;
        if (!m_seen.insert(j.entity).second)
            return next;
        const Point ins = m_view.insertPoint(j.entity);
        std::vector<EntityId> found;
        // For θ = 0 and the insertion point at the origin, the outline runs (16,0) → (16,21) →
        // (−16,21) → (−16,0) → origin: a 32 × 21 box on the +90° side.
        if (m_view.nameIs(j.entity, "Klemens Kutusu Besleme")) {
            const double th = m_view.rotation(j.entity);
            const Point p0 = polarPoint(th, 16, ins);
            const Point p1 = polarPoint(th + kPi / 2, 21, p0);
            const Point p2 = polarPoint(th + kPi, 32, p1);
            const Point p3 = polarPoint(th - kPi / 2, 21, p2);
            const Point outline[5] = {p0, p1, p2, p3, ins};
            found = m_view.probePolygon(outline, {j.entity, j.from});
        } else {
            found = m_view.probe(ins, kFeedProbe, {j.entity, j.from});
        }
        // Around a feed symbol only lines and sockets are taken; feed symbols found there are not
        // followed.
        for (EntityId e : found) {
            if (m_view.isLine(e)) {
                if (!onPath(e))
                    next.push_back({false, e, {}, ins});
            } else if (m_view.isBlock(e) && m_view.nameEndsWith(e, "Priz")) {
                addSocket(e);
            }
        }
        return next;
    }

    Cad& m_cad;
    TraceView m_view;
    TraceState& m_s;
    int m_point;
    std::unordered_set<EntityId> m_seen;
};

} // namespace

// Each call uses its own walk object, so its seen-set starts empty every time.
void ucgucu(Cad& cad, TraceState& state, EntityId line, Point arrival, int point) {
    PowerWalk(cad, state, point).run({false, line, {}, arrival});
}

void buatgucu(Cad& cad, TraceState& state, EntityId feed, EntityId arrivedOn, int point) {
    PowerWalk(cad, state, point).run({true, feed, arrivedOn, {}});
}

} // namespace dvp
