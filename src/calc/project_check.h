// The project check ("Proje Denetimi"): every board of the drawing found and ordered by the
// feed graph (sub-boards first), each counted without questions and its total stored as the
// count stores it, its demand power, the voltage drop of every socket circuit with the
// critical circuit found by the program, the current check of every riser and of the main
// feeder, and the findings: each with a kind, a severity, a Turkish message and the entities
// it concerns.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "calc/feed_settings.h"
#include "engine/cad.h"
#include "engine/interaction.h"
#include "topology/label_index.h"

namespace dvp {

enum class FindingKind : uint8_t {
    DropOverLimit,      // a socket circuit's total drop above 1.5 %
    OverCapacity,       // a riser's or the main feeder's current above its cable's capacity
    BoardNotReached,    // a board no other board feeds (main boards excepted)
    CountFailed,        // the count of a board stopped (its own message)
    LineReachesNoBoard, // installation lines no board's circuits reach
    SymbolOnNoLine,     // a socket, luminaire or feed symbol no line touches
    MissingFeedBoard,   // a feed label naming a board that is not in the drawing
    ReversedLine,       // a line drawn from the board outwards
    FeedCycle,          // boards feeding each other round a ring
};

enum class Severity : uint8_t { Warning, Error };

// Names used in the JSON report ("drop", "current", ...) and for severities ("warning",
// "error").
const char* findingKindName(FindingKind kind);
const char* severityName(Severity severity);

struct Finding {
    FindingKind kind = FindingKind::CountFailed;
    Severity severity = Severity::Error;
    std::string message;           // Turkish, shown as is
    std::vector<EntityId> handles; // the entities it concerns, the most telling first
};

enum class CountStatus : uint8_t {
    Counted,   // the count ran to its end; the total is stored on the board
    Failed,    // the count stopped; `countMessage` says why
    NotCounted // skipped: the board stands on a ring of the feed graph
};

// One board's result.
struct BoardCheck {
    std::string label;
    EntityId handle;
    int64_t totalW = 0;  // installed power as the count found it
    int64_t demandW = 0; // demand power by the load-schedule rules
    // The socket circuit with the largest total drop: its number as the count lists it
    // (0: the board has no socket circuit that could be calculated) and its end socket.
    int criticalCircuit = 0;
    EntityId criticalSocket;
    double dropPercent = 0; // total drop of the critical circuit, %, 2 decimals
    CountStatus count = CountStatus::NotCounted;
    std::string countMessage;
};

// The feed graph: which board feeds which, through lines (a sub-board on a circuit) or riser
// labels ("T:" fed "=" equivalent).
struct FeedEdge {
    size_t feeding = 0; // index into FeedGraph::boards
    size_t fed = 0;
    EntityId via; // the board's circuit line the feed leaves on
};

struct FeedGraph {
    std::vector<EntityId> boards; // every board, in the engine's order
    std::vector<FeedEdge> edges;
};

// Every board reference of the drawing (block name ending with "Panosu" on a shown layer), in
// the engine's order.
std::vector<EntityId> findBoards(const Drawing& d);

// The feed graph of `boards`: each board's circuits walked outwards as the count walks them
// (through lines, junction boxes, luminaires, multi-line symbols and "L:"/"T:" feeds), the
// boards met recorded. `labels` finds feed counterparts and boards by label.
FeedGraph buildFeedGraph(const Drawing& d, const std::vector<EntityId>& boards,
                         const LabelIndex& labels);

struct BoardOrder {
    std::vector<EntityId> order;               // sub-boards before the boards that feed them
    std::vector<std::vector<EntityId>> cycles; // each ring once, its boards in feed order
};

// Orders the boards so that every board comes after the boards it feeds; the boards of a ring
// are reported as a cycle and left out of the order. Ties keep the engine's order.
BoardOrder orderBoards(const FeedGraph& graph);

struct ProjectCheckOptions {
    double cosPhi = 0.8;  // the power factor kept by the main window
    int demandMethod = 2; // the building demand method of the schedule settings
    // The drawing's label index when one is kept between commands; otherwise one is built.
    LabelIndex* labels = nullptr;
    // Store each board's total as the count does, and settings asked for, as one undo step.
    // Off: the totals are stored while the check runs (the boards that feed a board read
    // its total) and taken back at its end, so the drawing is left as it was.
    bool storeTotals = true;
    // No feed settings in the drawing: ask once through the Interaction (and keep the
    // answer in the drawing) when set, otherwise use the defaults without storing them.
    bool askFeedSettings = true;
};

struct ProjectCheck {
    std::vector<BoardCheck> boards; // in check order (sub-boards first)
    std::vector<Finding> findings;
    std::vector<std::vector<EntityId>> cycles;
    FeedSettings settings; // the feed settings the drops and currents were computed with
    bool settingsAsked = false;

    bool hasErrors() const;
    size_t count(Severity severity) const;
};

// Runs the whole check. Nothing is asked except the feed settings (once, when the drawing
// keeps none); the count's stops become findings, a reversed line is reported and not
// repaired. The stored totals (and settings) are one undo step "Proje Denetimi".
ProjectCheck runProjectCheck(Cad& cad, Interaction& ui, const ProjectCheckOptions& options = {});

} // namespace dvp
