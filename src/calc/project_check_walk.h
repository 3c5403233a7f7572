// What the project check learns by walking each board's circuits outwards the way the count
// walks them, without counting and without stopping: the boards fed, the lines and symbols
// reached, the lines drawn the wrong way round and the feed labels whose board or counterpart
// is missing. A walk that meets a fault notes it and goes on, so one fault gives one finding.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "calc/project_check.h"
#include "topology/trace_view.h"

namespace dvp {

struct ReversedLineAt {
    EntityId line;
    EntityId board; // the board whose circuit holds it
};

struct MissingFeedTarget {
    EntityId feed;     // the feed symbol carrying the label
    std::string label; // its label
    std::string board; // the board the label names ("L:" counterparts: empty)
    EntityId fromBoard;
};

// The sockets one socket circuit of a board reaches.
struct CircuitSockets {
    EntityId board;
    EntityId line; // the circuit's line at the board
    std::vector<EntityId> sockets;
};

struct CircuitReach {
    FeedGraph graph;
    // Installation lines some board's circuits reach, with the (first) board reaching them.
    std::unordered_map<EntityId, EntityId> lines;
    std::unordered_set<EntityId> symbols; // consumers and feed symbols reached
    std::vector<ReversedLineAt> reversed;
    std::vector<MissingFeedTarget> missing;
    std::vector<CircuitSockets> circuits; // socket circuits, board by board in slot order
};

// What a scan of the whole drawing looks for first, by table entries, so that most entities
// are passed over without a name comparison: the circuit layers and the blocks whose names
// end with one of `endings`.
std::unordered_set<LayerId> circuitLayers(const Drawing& d);
std::unordered_set<BlockId> blocksEndingWith(const Drawing& d,
                                             std::initializer_list<std::string_view> endings);

// Walks the circuits of every board of `boards` on an installation view of `d`.
CircuitReach walkAllCircuits(const Drawing& d, const std::vector<EntityId>& boards,
                             const LabelIndex& labels);

} // namespace dvp
