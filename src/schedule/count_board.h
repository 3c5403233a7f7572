// Counting the circuits of a board (`linyesay`): its circuit lines in slot order, bundles
// split, every circuit walked, label lists repeated, the list of the result and the board's
// total installed power stored on the board as its integer tag.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "schedule/count_walk.h"
#include "topology/board_slots.h"
#include "topology/label_index.h"

namespace dvp {

struct CountedCircuit {
    BoardCircuit where;   // the circuit's line, its slot and bundle position
    CircuitTotals totals; // count, power, kind, label, demand, three-phase
};

struct CountOptions {
    // Fill the circuit table and store the total without building the list.
    bool silent = false;
    // Store the total on the board as its integer tag (the count and the variant 1
    // schedule do; the other schedules and the board powers of other tools do not).
    bool storeTotal = true;
    // The message for another installation line on the board; the count's own when not
    // given (the schedules word it slightly differently).
    const char* foreignLineMessage = nullptr;
    CircuitWalkOptions walk;
    // Asked before each circuit with how many of the board's circuits are done and how many
    // there are; false cancels the count there (Outcome::Cancelled, no total stored). What
    // the count changed before is the caller's to undo (its transaction).
    std::function<bool(size_t done, size_t total)> step;
};

struct CountResult {
    // Listed: the count ran to its end and stored the total. Stopped: a message (or, for
    // an entity that is not a board reference, nothing) ended it; the board tag is unchanged.
    // Cancelled: the user stopped it between two circuits; the board tag is unchanged.
    enum class Outcome { Listed, Stopped, Cancelled };
    Outcome outcome = Outcome::Stopped;
    EntityId board;
    // One entry per listed circuit, in list order (a circuit whose label names k boards
    // has k entries); as far as it was filled when the count stopped.
    std::vector<CountedCircuit> circuits;
    int64_t total = 0;             // W, stored on the board unless told not to
    std::vector<std::string> list; // the list window's lines (not filled when silent)
};

// Counts the board `board`. `labels` finds feed counterparts and fed boards by label; when
// not given, a temporary index is built for this count.
CountResult linyesay(Cad& cad, EntityId board, Interaction& ui, const CountOptions& options = {},
                     LabelIndex* labels = nullptr);

// The list window's lines for a circuit table: "i nolu linye c adet Priz gücü p W" per
// entry, an empty line, and the totals line.
std::vector<std::string> countListLines(const std::vector<CountedCircuit>& circuits);

// How many list entries a circuit label makes: one per comma-separated item.
int labelEntryCount(const std::string& label);

} // namespace dvp
