// Demand power of boards: the board-label prefix rules, the 60/40 rule, the simultaneity
// table, the building demand methods 1 to 3 of a main board, and the board powers that the
// riser and voltage-drop calculations ask for (`panogucu`, `panogucuoku`). Each rule is one
// function, so the schedules, the riser walk and the voltage drop give the same figures.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "topology/feeding_line.h"
#include "topology/label_index.h"

namespace dvp {

// The kind of a board, told by the first letters of its label (compared exactly): "AT" main
// board, "NT"/"ZT" flat, "DT"/"TD"/"IT" workplace, "AS" elevator, "U" common areas, "M"
// staircase.
enum class BoardKind { Main, Flat, Workplace, Elevator, Common, Staircase, Other };
BoardKind boardKindOf(std::string_view label);

// The group a circuit of a main board falls into by its label (the board it feeds); an empty
// label (lighting circuits, staircase feeds) is a common load.
enum class DemandGroup { None, Flats, Workplaces, Elevators, Common };
inline constexpr size_t kDemandGroupCount = 5;
DemandGroup demandGroupOf(std::string_view circuitLabel);

// The simultaneity table: the factor in percent for n flats (or outlets): 1–2 → 100,
// 0 and 3–5 → 45, ... 62 and more → 23.
int simultaneityPercent(int n);
// The same as a factor (41 % → 0.41).
double simultaneityFactor(int n);

// The 60/40 rule: up to 8000 W at 60 %, the part above 8000 W at 40 %.
double sixtyFortyDemand(double power);

// A stored demand value ("70", "6040", "0.6") read as its leading number.
double demandValueOf(std::string_view text);
// The special demand value that stands for the 60/40 rule.
inline constexpr double kSixtyFortyValue = 6040;
// Whether a demand value is a percentage (1 to 100).
bool isDemandPercentage(double value);

// The demand of one circuit of a main board and its group.
struct CircuitDemand {
    int64_t demand = 0; // W, whole watts
    DemandGroup group = DemandGroup::None;
};
// `circuitdemand`: flats at their percentage or the 60/40 rule; workplaces at their
// percentage or in full; elevators at their percentage or 55 %; common loads in full; a
// demand value of 6040 applies the 60/40 rule to a circuit of any group.
CircuitDemand circuitdemand(std::string_view label, int64_t power, double demandValue);

// One classified circuit of a main board.
struct DemandCircuit {
    int number = 0; // circuit number in the schedule (1-based)
    std::string label;
    int64_t power = 0;
    int64_t demand = 0;
    DemandGroup group = DemandGroup::None;
};

// The sums the building demand and the summary are built from.
struct DemandSums {
    std::vector<DemandCircuit> circuits; // every circuit, in circuit order
    std::array<int, kDemandGroupCount> count{};
    std::array<int64_t, kDemandGroupCount> power{};
    std::array<int64_t, kDemandGroupCount> demand{};

    // Adds circuit `number` with its label, installed power and demand value text.
    void add(int number, const std::string& label, int64_t power, const std::string& demandText);

    int flats() const { return count[size_t(DemandGroup::Flats)]; }
    int64_t flatsPower() const { return power[size_t(DemandGroup::Flats)]; }
    int64_t flatsDemand() const { return demand[size_t(DemandGroup::Flats)]; }
    int64_t groupPower(DemandGroup g) const { return power[size_t(g)]; }
    int64_t groupDemand(DemandGroup g) const { return demand[size_t(g)]; }
    int groupCount(DemandGroup g) const { return count[size_t(g)]; }
    // M and T: the demand and the power of the workplaces, elevators and common loads.
    int64_t specialDemand() const;
    int64_t specialPower() const;
};

// The demand of a board as its schedule writes it.
struct BoardDemand {
    int64_t demand = 0;      // D, whole watts
    double factor = 0;       // f of the factor text "Div=" + f; 0 with the 60/40 text
    std::string factorText;  // "Div=0.6+0.40" or "Div=" + f
    std::string formula;     // "EG=..." or empty
    bool sixtyForty = false; // the factor text is "Div=0.6+0.40" (written at x 85)
    // A main board above 8000 W whose simultaneity factor is not 1: the summary of the
    // building is drawn under its schedule.
    bool buildingSummary = false;
};

// "Div=0.6+0.40", the factor text of the 60/40 rule.
inline constexpr const char* kSixtyFortyFactorText = "Div=0.6+0.40";

// `boarddemand`: the demand of a board of label `label` and installed power `power`, with
// its own demand value `ownDemand` and, for a main board, the sums of its circuits and the
// building demand method (1, 2 or 3).
BoardDemand boarddemand(std::string_view label, int64_t power, double ownDemand,
                        const DemandSums& sums, int method);

// The building demand of a main board by method (rule 3 without the 8000 W condition): the
// demand text `panogucu` returns. With a factor of 1, the flats' demand plus the special
// demand.
int64_t buildingDemand(int64_t power, const DemandSums& sums, int method);

// `panogucu`: counts the board on the drawing (with the count's messages and stops, nothing
// stored) and returns its installed power; for a board of block "Ana Işık Panosu" or
// "Sayac Panosu" `demandText` becomes the building demand, for others it is left as it is.
// `label` becomes the board's label. 0 after a stopping message.
// `labels`: the drawing's label index when one is kept.
int64_t panogucu(Cad& cad, EntityId board, Interaction& ui, std::string& label,
                 std::string& demandText, int method, LabelIndex* labels = nullptr);

// `panogucuoku`: the installed power stored on the board by its last count. 0 (after the
// not-counted message, the board selected and the engine command cancelled) when it was
// never counted. For a main board the demand text is the simultaneity factor of 0–5 flats
// times the stored power.
int64_t panogucuoku(Cad& cad, EntityId board, Interaction& ui, std::string& label,
                    std::string& demandText);

// label + " Tablosunda  linye sayımı yapılmamış. ..."
inline constexpr const char* kStoredPowerMissingTail =
    " Tablosunda  linye sayımı yapılmamış. Öncelikle çizimdeki seçili tablo için linye sayımı "
    "yaptırın.";

// The board power the riser walks give for the board they reach: `panogucu` with the
// building demand method `method`.
BoardPowerOf countedBoardPower(Cad& cad, Interaction& ui, int method, LabelIndex* labels = nullptr);

// The riser from the feed symbol whose "T:" label names `boardName` to the board at its other
// end (`kolonhattibeslemeboyu`), with that board's power and demand from `panogucu`.
RiserLength riserToFeedingBoard(Cad& cad, const std::string& boardName, Interaction& ui, int method,
                                LabelIndex* labels = nullptr);

} // namespace dvp
