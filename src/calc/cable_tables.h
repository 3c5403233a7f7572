// The cable tables of the voltage-drop and current-carrying check (main feeder in air, copper
// and aluminium cable in ground, riser cable in air) and the cross-section searches that pick
// the smallest section keeping a drop within its allowance.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace dvp {

// The four tables, by the routine names the calculation has always used.
enum class CableTable {
    MainInAir,         // kesitkontrolhavaAna: main feeder in air, copper, up to 10 mm²
    CopperInGround,    // kesitkontroltoprak
    AluminiumInGround, // kesitkontrolhAlvin: three-phase only
    RiserInAir,        // kesitkontrolhavaKolon: up to 35 mm²
};

// One row of a table. A search takes the first row of its phases whose `limit` is at least
// the current; describing takes the row of the given section. Capacities are in A (0: the row
// gives none of that kind), sections in mm².
struct CableRow {
    int phases = 3;
    int section = 0;
    const char* searchLabel = nullptr;   // nullptr: the row is never found by a search
    const char* describeLabel = nullptr; // the label of the row when a section is described
    int limit = 0;                       // the largest current the search gives this row for
    int ground = 0;                      // current-carrying capacity in ground
    int air = 0;                         // current-carrying capacity in air
};

// The rows of a table, in search order within each phase count.
std::span<const CableRow> cableRows(CableTable table);

// What a search or a description gives: the label ("4x16", "3x25+16"), the row's section and
// capacities, or no row (empty label). A table that has a message for its failure gives it in
// `message`; the caller shows it and cancels the engine's running command.
struct CableAnswer {
    std::string label;
    int section = 0;
    int groundCapacity = 0; // 0: not given by the row
    int airCapacity = 0;
    std::string message;
    bool found() const { return !label.empty(); }
};

// The smallest row of `phases` that carries `current` (A). A current beyond the last row, or
// one that is not a number, gives no row.
CableAnswer searchCable(CableTable table, int phases, double current);
// The row of a section (mm²); a section not in the table gives no row.
CableAnswer describeCable(CableTable table, int phases, double section);

// Messages of the tables beyond their last rows.
inline constexpr const char* kNoThreePhaseCableMessage =
    "Üç faz beslemede 240 milimetre kareden daha büyük kesitte kablo yoktur.";
inline constexpr const char* kNoThreePhaseAluminiumMessage =
    "Üç faz beslemede 240 milimetre kareden daha büyük kesitte alvinal kablo yoktur.";
inline constexpr const char* kNoSinglePhaseCableMessage =
    "Tek faz beslemede 240 milimetre kareden daha büyük kesitte kablo yoktur."
    "Anabesleme hattı hesaplarınızı Üçfaz olarak tekrar yapınız.";

// A section chosen by a search and the drop it gives (%).
struct SectionFit {
    int section = 0;
    double drop = 0;
    bool operator==(const SectionFit&) const = default;
};

// kesitbulanana: the first main-feeder section (6 … 185 mm²) whose drop, `unitDrop` (the drop
// for 1 mm²) / S, is at most `allowance`. Nothing when none is, or when the inputs are not
// finite.
std::optional<SectionFit> kesitbulanana(double unitDrop, double allowance);
// kesitbulkolona: the first riser section (4 … 185 mm², from `fromSection` up) whose drop
// `riserUnitDrop` / S added to `circuitDrop` is at most `allowance`. Nothing when none is.
std::optional<SectionFit> kesitbulkolona(double riserUnitDrop, double circuitDrop, double allowance,
                                         double fromSection = 0);
// kesitbuyut: the next larger riser section (4 → 6 → … → 120 → 240); any other value, 240
// included, gives 0.
int kesitbuyut(double section);

} // namespace dvp
