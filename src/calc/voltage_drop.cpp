// Coefficients, demand, unit drops, currents and texts of the voltage-drop calculation (see
// voltage_drop.h).
#include "calc/voltage_drop.h"

#include <cmath>

#include "engine/numbers.h"
#include "schedule/demand_power.h"

namespace dvp {

namespace {

constexpr double kCopper3 = 0.0124;     // three-phase, 380 V, copper 56 m/Ωmm²
constexpr double kAluminium3 = 0.01984; // three-phase, aluminium 35 m/Ωmm²
// Used instead of kAluminium3 only in the ThreeSingle form.
constexpr double kAluminium31 = 0.0198; // the same, written shorter with a single-phase riser
constexpr double kSingle = 0.074;       // single-phase, 220 V, copper

// Plain formatting for coefficients, loads and lengths; r2 below rounds half to even at two
// decimals first and is used for results.
std::string num(double v) {
    return formatNumber(v);
}
std::string r2(double v) {
    return formatNumber(roundHalfEven(v, 2));
}

} // namespace

// Aluminium changes only the first coefficient and only in the two forms that start three-phase;
// SingleSingle uses kSingle throughout. The circuit coefficient becomes kCopper3 only for
// ThreeThree with a three-phase critical circuit.
DropCoefficients dropCoefficients(FeedForm form, bool aluminium, bool criticalThreePhase) {
    DropCoefficients c;
    switch (form) {
    case FeedForm::ThreeThree:
        c = {aluminium ? kAluminium3 : kCopper3, kCopper3, kSingle, 3, 3};
        break;
    case FeedForm::ThreeSingle:
        c = {aluminium ? kAluminium31 : kCopper3, kSingle, kSingle, 3, 1};
        break;
    case FeedForm::SingleSingle:
        c = {kSingle, kSingle, kSingle, 1, 1};
        break;
    }
    if (criticalCircuitThreePhase(form, criticalThreePhase))
        c.circuit = kCopper3;
    return c;
}

bool criticalCircuitThreePhase(FeedForm form, bool criticalThreePhase) {
    return form == FeedForm::ThreeThree && criticalThreePhase;
}

// The 60/40 result is rounded half to even to a whole number before it is returned.
int64_t criticalBoardDemand(std::string_view name, int64_t installed) {
    // Common-area and workplace boards "DT"/"TD" count in full and elevator boards at their
    // factor, as the board demand of the schedules gives them; every other board (an "IT"
    // or a main board included) by the 60/40 rule.
    const BoardKind kind = boardKindOf(name);
    const bool fullOrFactor = kind == BoardKind::Common || kind == BoardKind::Elevator ||
                              name.starts_with("DT") || name.starts_with("TD");
    if (fullOrFactor)
        return boarddemand(name, installed, 0, DemandSums{}, 2).demand;
    return static_cast<int64_t>(roundHalfEven(sixtyFortyDemand(static_cast<double>(installed))));
}

// Example: 500 drawing units at scale 50 give 500 × 50 / 100 = 250 m.
double unitsToMetres(double units, int scale) {
    return units * scale / 100;
}

// Segment k carries the socket power plus the first k branch powers; with socketPower 1000 and
// branches {500, 300}, carried(0) = 1000 and carried(2) = 1800, and any k past the branches stays
// at 1800.
int64_t CriticalCircuit::carried(size_t k) const {
    int64_t p = socketPower;
    for (size_t i = 0; i < k && i < branchPowers.size(); ++i)
        p += branchPowers[i];
    return p;
}

// Units are rounded half to even to whole units before conversion; an index past the segments
// gives 0 m.
double CriticalCircuit::segmentMetres(size_t k, int scale) const {
    return k < segmentUnits.size() ? unitsToMetres(roundHalfEven(segmentUnits[k]), scale) : 0;
}

// Sums kW × metres over all segments, then multiplies by z and divides by 2.5; one segment
// carrying 1000 W over 10 m with z = 0.074 gives 0.074 × 10 / 2.5 = 0.296.
double circuitUnitDrop(double z, const CriticalCircuit& c, int scale) {
    double sum = 0;
    for (size_t k = 0; k < c.segmentUnits.size(); ++k)
        sum += static_cast<double>(c.carried(k)) / 1000 * c.segmentMetres(k, scale);
    return z * sum / 2.5;
}

// The section is not applied here; e.g. y = 0.074, 3000 W and 20 m give 0.074 × 3 × 20 = 4.44.
double riserUnitDrop(double y, int64_t demand, double riserMetres) {
    return y * (static_cast<double>(demand) / 1000) * riserMetres;
}

double mainUnitDrop(double x, int64_t demand, double mainMetres) {
    return x * (static_cast<double>(demand) / 1000) * mainMetres;
}

double lineCurrent(int64_t power, int phases, double cosPhi) {
    return static_cast<double>(power) / ((phases == 3 ? 657.4 : 220) * cosPhi);
}

// Expects a drop already rounded to two decimals, so the equality case is met only when the
// rounded value is exactly the limit.
std::string limitSuffix(double roundedDrop) {
    if (roundedDrop < kDropLimit)
        return " < 1.5";
    if (roundedDrop == kDropLimit)
        return " = 1.5";
    return " > 1.5";
}

// The limit suffix is added only on request and is judged on the drop rounded to two decimals.
std::string mainDropText(const std::string& label, double x, int64_t demand, double mainMetres,
                         double section, double drop, bool withLimit) {
    std::string s = label + num(x) + "x(PxL)/S = " + num(x) + "x(" +
                    num(static_cast<double>(demand) / 1000) + "x" + num(mainMetres) + ") / " +
                    num(section) + "=" + r2(drop);
    if (withLimit)
        s += limitSuffix(roundHalfEven(drop, 2));
    return s;
}

// The per-metre form writes the length as 1 and shows the given drop per metre as the result.
std::string mainPerMetreText(double x, int64_t demand, double section, double dropPerMetre) {
    return "Ana Besleme Hattı:  %e1=" + num(x) + "x(PxL)/S = " + num(x) + "x(" +
           num(static_cast<double>(demand) / 1000) + "x 1) / " + num(section) + "=" +
           r2(dropPerMetre);
}

std::string riserDropText(const std::string& label, double y, int64_t demand, double riserMetres,
                          double section, double drop) {
    return label + num(y) + "x(PxL)/S = " + num(y) + "x(" +
           num(static_cast<double>(demand) / 1000) + "x" + num(riserMetres) + ") / " +
           num(section) + "=" + r2(drop);
}

std::string circuitDropText(const std::string& label, double z, const CriticalCircuit& c, int scale,
                            double section, double drop) {
    std::string s = label + num(z) + "x(PxL)/S = " + num(z) + "x(";
    for (size_t k = 0; k < c.segmentUnits.size(); ++k) {
        if (k)
            s += " + ";
        s += num(static_cast<double>(c.carried(k)) / 1000) + "x" + num(c.segmentMetres(k, scale));
    }
    return s + ")/" + num(section) + "=" + r2(drop);
}

// With no parts only the total and its limit suffix follow the label; otherwise the parts are
// joined by " + " and followed by " = ".
std::string totalDropText(const std::string& label, const std::vector<double>& parts,
                          double total) {
    std::string s = label;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i)
            s += " + ";
        s += r2(parts[i]);
    }
    if (!parts.empty())
        s += " = ";
    return s + r2(total) + limitSuffix(roundHalfEven(total, 2));
}

std::string currentText(const std::string& who, int64_t demand, int phases, double cosPhi,
                        double current, bool directVariant) {
    const std::string cosText = formatNumber(static_cast<float>(cosPhi));
    if (phases == 3)
        return who + (directVariant ? ":  I=P / (1,.73xUxCos" : ":  I=P / (1,73xUxCos") +
               "Ø) = " + std::to_string(demand) + " / (1,73x380x" + cosText + ") = " + r2(current) +
               " A";
    return who + ":  I=P / (UxCos" + "Ø) = " + std::to_string(demand) + " / (220x" + cosText +
           ") = " + r2(current) + " A";
}

// The verdict compares the current rounded to two decimals with the integer capacity, so e.g.
// 32.004 A against 32 A counts as equal.
std::string capacityVerdict(const std::string& cableLabel, bool inGround, int capacity,
                            double current) {
    const double i = roundHalfEven(current, 2);
    std::string s = cableLabel + " mm² kablonun akım taşıma kapasitesi " +
                    (inGround ? "toprakta " : "havada ") + std::to_string(capacity) + " A dir." +
                    r2(current);
    if (i < capacity)
        return s + " A bu değerden küçüktür.";
    if (i == capacity)
        return s + " A bu değere eşittir.";
    return s + " A bu değerden büyüktür. Kablo bu akımı taşıyamaz.";
}

// Three-phase circuits are written with four conductors, all others with three.
std::string circuitCableText(int circuitNumber, bool threePhase, double section) {
    return std::to_string(circuitNumber) + " Nolu Linye " + (threePhase ? "4x" : "3x") +
           num(section) + " mm²";
}

} // namespace dvp
