// The irrigation project ("Sulama Projesi") of an agricultural pump: the figures of its
// three lines (service line, riser, motor circuit) and the whole sheet drawn from them:
// single-line diagram, load schedule, voltage drop, current-carrying check, optional
// compensation and the title block.
#pragma once

#include <optional>
#include <string>

#include "engine/cad.h"

namespace dvp {

enum class StartingMethod { Switch, Direct, StarDelta };

// What the irrigation page gives, the numbers as typed (decimal comma).
struct IrrigationInput {
    std::string l1 = "30", l2 = "1", l3 = "10"; // service line, riser, motor circuit (m)
    std::string power = "3";                    // N, kW
    std::string s1 = "6", s2 = "4", s3 = "2,5"; // sections, mm²
    bool socket = false;                        // "Panoda Priz var"
    bool lamp = false;                          // "Panoda Lamba Var"
    bool compensation = false;                  // "Kompanzasyon Var"
    bool threePhase = false;                    // "Besleme Hattı 3 Faz"
    StartingMethod start = StartingMethod::Direct;
    double overheadTotal = 0; // the overhead line's drop in %, 0 when not computed
    std::string province, district, village, owner;
};

// A cable of the project's tables.
struct IrrigationCable {
    double section = 0;
    std::string label; // "2x6", "4x16", "3x25/16"
    int ground = 0;    // capacity in the ground, A
    int air = 0;       // capacity in air, A
};

// The cable of a section for a line; nothing when the section is not in the table or not
// allowed for that line (2,5 mm² is for the motor circuit only).
std::optional<IrrigationCable> irrigationCable(bool threePhase, double section, bool motorCircuit);

struct IrrigationFigures {
    double l1 = 0, l2 = 0, l3 = 0, n = 0;
    IrrigationCable c1, c2, c3;
    double current = 0;                 // I, A
    int p1 = 0, p2 = 0, p3 = 0, p4 = 0; // motor, board, after and before the meter
    double e = 0;                       // service line drop, rounded to 2 decimals
    double e1 = 0, e2 = 0;              // riser and motor circuit drops, unrounded
    double e1r = 0, e2r = 0;            // the same rounded to 2 decimals
    // The verdicts: drops below 1,5 % and currents below the capacities.
    bool serviceDropOk() const { return e < 1.5; }
    bool criticalDropOk() const { return e1r + e2r < 1.5; }
    bool dropsOk() const { return serviceDropOk() && criticalDropOk() && e1r < 1.5 && e2r < 1.5; }
    bool currentOk(const IrrigationCable& c, bool airToo) const {
        return current < c.ground && (!airToo || current < c.air);
    }
    bool currentsOk() const {
        return currentOk(c1, true) && currentOk(c2, true) && currentOk(c3, false);
    }
};

namespace irrigationmsg {
inline constexpr const char* kSinglePhaseSections =
    "Tek faz beslemede 10 mm2 den büyük kablo kullanılmaz. İşlem Sonlarılacak.";
inline constexpr const char* kThreePhaseSections =
    "Üç faz beslemede kesitler 4, 6, 10, 16 veya 25 mm2 (motor linyesinde 2,5 mm2 de) "
    "olabilir. İşlem Sonlandırılacak.";
inline constexpr const char* kNoFuse =
    "Bu motor gücü için sigorta tablosunda uygun sigorta yok. Daha küçük bir motor gücü "
    "giriniz. İşlem Sonlandırılacak.";
} // namespace irrigationmsg

// The figures of the project, or nothing with the message in `error` when a section is not
// in its table or the fuse chain runs past the end of the fuse steps. The lengths, power and
// sections must be positive numbers (the form checks them first).
std::optional<IrrigationFigures> irrigationFigures(const IrrigationInput& in, std::string& error);

// The x shift of the three-phase diagram by starting method (0 in the single-phase project).
double irrigationShift(const IrrigationInput& in);

// Draws the whole sheet at its fixed coordinates (blocks missing from the drawing skipped).
void drawIrrigation(Cad& cad, const IrrigationInput& in, const IrrigationFigures& f);

} // namespace dvp
