// The circuit number of a line (`LinyeNoBul`, `LinyeNoBulB`): walk from the line towards its
// board, and give the number under which the count lists that circuit — slots compacted,
// bundles split into their circuits, label lists repeated.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "topology/board_slots.h"

namespace dvp {

inline constexpr const char* kPickLineNotSocketMessage =
    "Lütfen bağlantı noktasında buat olmayan bir prizi yada en uctaki prizi secerek yeniden "
    "deneyiniz.";
inline constexpr const char* kCircuitNumberNotFoundMessage =
    "Hat Çizimlerinde Hata Var. Linye Numarası bulunamadı. İşlem iptal edilecek. Başka bir "
    "noktadan tekrar deneyiniz.";

// Where the board-ward search ended.
struct CircuitNumberSearch {
    EntityId board;      // the board reached
    EntityId boardLine;  // the line that reached it
    Point arrival;       // that line's end at the board
    int bundleOrder = 0; // order number at the last multi-line symbol passed (0: none)
    int steps = 0;       // search steps taken (at most 200)
};

// Which way the lines are taken to run: as drawn (vertex 0 at the consumer, the program's
// rule) or reversed (drawn from the board outwards).
enum class LineDirection { AsDrawn, Reversed };

// The search from `line` towards its board, at most 200 steps. At a junction box or a
// multi-line symbol only the line that leaves it towards the board is followed; a line is
// never entered twice. Nothing when no board is reached. `view` should be an installation
// view, so that the search sees what the count sees.
std::optional<CircuitNumberSearch> searchCircuitBoard(const TraceView& view, EntityId line,
                                                      LineDirection direction);

// The 1-based position under which the count lists the circuit the search ended in;
// `entriesPerCircuit` gives, per circuit of boardCircuits(), how many list entries it makes
// (empty: one each). 0 when the board line is not one of the board's circuits.
int circuitListNumber(const TraceView& view, const CircuitNumberSearch& search,
                      const std::vector<int>& entriesPerCircuit = {});

// How many list entries each circuit of a board makes; the counting subsystem provides it
// (it walks the circuits to read their labels).
using CircuitEntryCounter = std::function<std::vector<int>(Cad& cad, EntityId board)>;

// `LinyeNoBul` / `LinyeNoBulB` for a picked entity, as the circuit-number tool runs them: a
// block reference picked instead of a line gives the message asking for the line, once.
// 0 when no number was found.
struct CircuitNumberOutcome {
    int number = 0;
    bool pickedSymbol = false; // the message asking for a line was shown
};
CircuitNumberOutcome LinyeNoBul(Cad& cad, EntityId picked, Interaction& ui,
                                const CircuitEntryCounter& entries = {});

} // namespace dvp
