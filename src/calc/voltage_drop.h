// The percentage voltage-drop method, %e = k × (P × L) / S with P in kW, L in m and S in mm²,
// and the current check of the critical circuit, the critical riser and the main feeder: the
// coefficients of each feed form, the demand power of the critical board, the unit drops and
// currents, and the formula and verdict texts written into the drawing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dvp {

// "Besleme Biçimi" on the setup page.
enum class FeedForm {
    SingleSingle, // "Anabesleme hattı tek faz kolon hattı tek faz"
    ThreeSingle,  // "Anabesleme hattı üç faz kolon hattı tek faz"
    ThreeThree,   // "Anabesleme hattı üç faz kolon hattı üç faz"
};

// The calculation's shape: the critical board fed straight by the main feeder, or one of the
// three voltage-drop forms ("Gerilim Düşümü Biçimi" 1, 2, 3).
enum class DropVariant { Direct, One, Two, Three };

// The limit of the drops, in %.
inline constexpr double kDropLimit = 1.5;

struct DropCoefficients {
    double main = 0;    // X
    double riser = 0;   // Y
    double circuit = 0; // Z
    int mainPhases = 3;
    int riserPhases = 3;
};

// X, Y, Z and the phases of a feed form; "Kritik linye üç faz" only counts with three-phase
// main feeder and riser.
DropCoefficients dropCoefficients(FeedForm form, bool aluminium, bool criticalThreePhase);
// Whether the critical circuit is three-phase ("4x" cable, Z = 0.0124).
bool criticalCircuitThreePhase(FeedForm form, bool criticalThreePhase);

// EG, the demand power (W) of the critical board of installed power N by its name: "U", "DT",
// "TD" in full, "AS" as an elevator board, anything else by the 60/40 rule (the schedules'
// rules, whole watts).
int64_t criticalBoardDemand(std::string_view boardName, int64_t installed);

// A length in drawing units as metres at the drawing scale (1 or 2 cm per unit).
double unitsToMetres(double units, int scale);

// The critical circuit from the socket to its board: P0 at the socket, the power branching
// off at each junction box (P1 … Pn) and the n + 1 segment lengths in drawing units.
struct CriticalCircuit {
    int64_t socketPower = 0;
    std::vector<int64_t> branchPowers;
    std::vector<double> segmentUnits;
    // The power carried by segment k + 1 (P0 + … + Pk), W.
    int64_t carried(size_t k) const;
    // Segment k + 1 in metres: rounded to whole units first.
    double segmentMetres(size_t k, int scale) const;
};

// Unit drops: the circuit's for 2.5 mm², the riser's and the main feeder's for 1 mm².
double circuitUnitDrop(double z, const CriticalCircuit& c, int scale);
double riserUnitDrop(double y, int64_t demand, double riserMetres);
double mainUnitDrop(double x, int64_t demand, double mainMetres);

// I = P / (√3 · 380 · cos φ) three-phase (657.4 for √3 · 380), P / (220 · cos φ) single-phase.
double lineCurrent(int64_t power, int phases, double cosPhi);

// " < 1.5" when the drop (as written, 2 decimals) is below the limit, " = 1.5" at it and
// " > 1.5" above, so no drop is ever written as within the limit when it is not.
std::string limitSuffix(double roundedDrop);

// The formula texts of the drawn calculation.
std::string mainDropText(const std::string& label, double x, int64_t demand, double mainMetres,
                         double section, double drop, bool withLimit);
std::string mainPerMetreText(double x, int64_t demand, double section, double dropPerMetre);
std::string riserDropText(const std::string& label, double y, int64_t demand, double riserMetres,
                          double section, double drop);
std::string circuitDropText(const std::string& label, double z, const CriticalCircuit& c, int scale,
                            double section, double drop);
// label + the parts joined by " + " + " = " + total + the limit suffix.
std::string totalDropText(const std::string& label, const std::vector<double>& parts, double total);
// "Ana Besleme Hattı:  I=P / (1,73xUxCos" … " A"; `who` is "Ana Besleme Hattı" or
// "Kritik Kolon Hattı".
std::string currentText(const std::string& who, int64_t demand, int phases, double cosPhi,
                        double current, bool directVariant);
// The current check: the cable's capacity and whether the current stays below it. Only a
// current below the capacity is called smaller.
std::string capacityVerdict(const std::string& cableLabel, bool inGround, int capacity,
                            double current);
// circuit number + " Nolu Linye " + "3x"/"4x" + section + " mm²".
std::string circuitCableText(int circuitNumber, bool threePhase, double section);

} // namespace dvp
