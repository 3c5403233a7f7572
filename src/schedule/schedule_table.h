// The load schedule ("YÜKLEME CETVELİ") of a counted board as values: one row per circuit with
// its counts, fuse, phase, installed power, demand and remark, and the totals row with the
// board's demand. Variant 1 is the program's own layout, variant 2 adds the cable sections.
// The drawing (schedule_plot.h) and the worksheet (schedule_sheet.h) are made from these rows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/interaction.h"
#include "schedule/count_board.h"
#include "schedule/demand_power.h"
#include "schedule/schedule_settings.h"

namespace dvp {

// The answer to the phase question: every single-phase circuit on R, S or T, or each on the
// phase with the smallest running sum (RST).
enum class PhaseAnswer { R, S, T, RST };
// "R", "S", "T" or "RST" in either case; nothing for any other text.
std::optional<PhaseAnswer> parsePhaseAnswer(std::string_view text);
// Asks "Cetvel Hangi fazda doldurulsun? ..." until the answer is one of the four. Nothing when
// the question is cancelled (the schedule then ends without drawing).
std::optional<PhaseAnswer> askPhaseAnswer(Interaction& ui);

inline constexpr const char* kPhaseQuestion =
    "Cetvel Hangi fazda doldurulsun? R,S,T veya RST giriniz.";
inline constexpr const char* kPhaseTitle = "Fazları Belirleme";
inline constexpr const char* kPhaseWrong = "Faz yada fazlar hatalı tekrar giriniz.";

// One circuit as the count gave it.
struct ScheduleCircuit {
    int32_t count = 0;
    int64_t power = 0;
    std::string kind;   // "elkprizhat", "elkisikhat", "elkmotorhat", "kolon", ...
    std::string label;  // fed board(s), socket block name, or empty
    std::string demand; // the demand value of the fed board
    bool threePhase = false;
    double lineLength = 0; // drawing units: the circuit's line at the board
};

// A counted board: its label, its own demand value and its circuits in list order.
struct ScheduleBoard {
    std::string label;
    std::string ownDemand;
    std::vector<ScheduleCircuit> circuits;
    int64_t total() const;
};
ScheduleBoard scheduleBoardOf(const Cad& cad, const CountResult& counted);
// A circuit whose label lists k boards ("NT1,NT2,NT3") is listed k times by the count; the
// schedule gives each of those rows its own board: the j-th row of the run the j-th name.
void spreadLabelLists(std::vector<ScheduleCircuit>& circuits);

// The kind words of the rows: "Lamba", "Priz", "Motor", "kolon"; any other kind keeps the
// word of the row before.
std::string kindWord(const std::string& kind, const std::string& previous);

inline constexpr size_t kPhaseR = 0, kPhaseS = 1, kPhaseT = 2, kPhaseRST = 3;

struct ScheduleRow {
    int number = 0;
    std::string word;     // kind word
    int countColumn = -1; // 0 lighting, 1 sockets and risers, 2 motors; -1 none
    int32_t count = 0;
    std::string cable; // variant 2
    std::string fuse;
    size_t phase = kPhaseR; // the phase column the power goes to
    int64_t power = 0;
    std::optional<int64_t> demand;
    std::string remark;
};

struct ScheduleTotals {
    std::array<int64_t, 3> counts{}; // lighting, sockets and risers, motors
    std::string mainFuse;
    std::string cable; // variant 2
    int64_t power = 0;
    // The phase columns of the totals row; nothing where the row leaves a column empty.
    std::array<std::optional<int64_t>, 4> phases{};
    BoardDemand demand;
};

struct ScheduleTable {
    int variant = 1;
    std::string label;
    PhaseAnswer phase = PhaseAnswer::RST;
    std::vector<ScheduleRow> rows;
    ScheduleTotals totals;
    DemandSums sums; // the circuits classified (main boards of variant 1)
    int method = 2;
    // A combined table: each board's label and how many rows it has, in table order. Empty
    // for the table of one board (its label is `label`).
    struct BoardRows {
        std::string label;
        size_t rows = 0;
    };
    std::vector<BoardRows> boards;
    // Texts written left-aligned at x 75 under the totals row (y − 40, y − 60, ...).
    std::vector<std::string> notes;
};

// How the demand of the table is worked out.
enum class TableDemand {
    Board,       // variant 1: the board demand with the building demand method
    OutletCount, // variant 2 and the worksheets: the outlet-count rule
};

// The rows and totals of a board's schedule. Variant 1 gives main-board rows their circuit
// demand; variant 2 writes fixed cables and fuses and no row demand.
ScheduleTable buildScheduleTable(const ScheduleBoard& board, PhaseAnswer phase,
                                 const ScheduleSettings& settings, int variant,
                                 TableDemand demandRule);

// The outlet-count rule: a main board above 8000 W takes the simultaneity factor of its
// socket and riser outlets (also when it is 1); other boards the board demand with the
// elevator factor always 0.55.
BoardDemand outletCountDemand(std::string_view label, int64_t power, int outlets);

} // namespace dvp
