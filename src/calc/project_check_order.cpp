// Finding the boards of a drawing and ordering them by the feed graph: sub-boards before the
// boards that feed them, so each count reads totals already stored; rings of boards feeding
// each other found as strongly connected parts and reported instead of ordered.
#include <algorithm>
#include <functional>
#include <set>

#include "calc/project_check.h"
#include "calc/project_check_electrics.h"
#include "calc/project_check_walk.h"
#include "topology/trace_view.h"

namespace dvp {

std::vector<EntityId> findBoards(const Drawing& d) {
    return scanConnections(d).boards;
}

BoardOrder orderBoards(const FeedGraph& graph) {
    const size_t n = graph.boards.size();
    std::vector<std::vector<size_t>> feeds(n); // feeding → fed
    for (const FeedEdge& e : graph.edges)
        if (e.feeding < n && e.fed < n && e.feeding != e.fed)
            feeds[e.feeding].push_back(e.fed);
    for (auto& f : feeds)
        std::sort(f.begin(), f.end());

    // Strongly connected parts (Tarjan, without recursion so deep chains cannot overflow).
    std::vector<int> index(n, -1), low(n, 0), part(n, -1);
    std::vector<bool> onStack(n, false);
    std::vector<size_t> stack;
    int counter = 0, parts = 0;
    for (size_t root = 0; root < n; ++root) {
        if (index[root] >= 0)
            continue;
        std::vector<std::pair<size_t, size_t>> work{{root, 0}};
        while (!work.empty()) {
            auto& [v, next] = work.back();
            if (next == 0 && index[v] < 0) {
                index[v] = low[v] = counter++;
                stack.push_back(v);
                onStack[v] = true;
            }
            if (next < feeds[v].size()) {
                const size_t w = feeds[v][next++];
                if (index[w] < 0)
                    work.push_back({w, 0});
                else if (onStack[w])
                    low[v] = std::min(low[v], index[w]);
                continue;
            }
            if (low[v] == index[v]) {
                size_t w;
                do {
                    w = stack.back();
                    stack.pop_back();
                    onStack[w] = false;
                    part[w] = parts;
                } while (w != v);
                ++parts;
            }
            const size_t done = v;
            work.pop_back();
            if (!work.empty())
                low[work.back().first] = std::min(low[work.back().first], low[done]);
        }
    }

    std::vector<std::vector<size_t>> members(parts);
    for (size_t v = 0; v < n; ++v)
        members[part[v]].push_back(v);
    // A part is ready when every part its boards feed is placed; among ready parts the one
    // holding the earliest board goes first.
    std::vector<std::set<int>> fedParts(parts);
    std::vector<int> waiting(parts, 0);
    std::vector<std::vector<int>> feedersOf(parts);
    for (size_t v = 0; v < n; ++v)
        for (size_t w : feeds[v])
            if (part[v] != part[w] && fedParts[part[v]].insert(part[w]).second) {
                ++waiting[part[v]];
                feedersOf[part[w]].push_back(part[v]);
            }
    std::set<std::pair<size_t, int>> ready; // (earliest board, part)
    for (int p = 0; p < parts; ++p)
        if (waiting[p] == 0)
            ready.insert({members[p].front(), p});

    BoardOrder out;
    while (!ready.empty()) {
        const int p = ready.begin()->second;
        ready.erase(ready.begin());
        if (members[p].size() == 1) {
            out.order.push_back(graph.boards[members[p].front()]);
        } else {
            // The ring in feed order, from its earliest board along edges inside the part.
            std::vector<EntityId> ring;
            std::vector<bool> seen(n, false);
            std::function<void(size_t)> visit = [&](size_t v) {
                seen[v] = true;
                ring.push_back(graph.boards[v]);
                for (size_t w : feeds[v])
                    if (part[w] == p && !seen[w])
                        visit(w);
            };
            visit(members[p].front());
            out.cycles.push_back(std::move(ring));
        }
        for (int q : feedersOf[p])
            if (--waiting[q] == 0)
                ready.insert({members[q].front(), q});
    }
    return out;
}

} // namespace dvp
