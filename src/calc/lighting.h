// The lighting calculation of a room by the utilisation-factor method: the room index k, the
// utilisation factor η from the table by ceiling, wall and floor reflectances, the lamp count
// n = d·a·b·E / (η·Φ), the luminaire count N and the illuminance Eo the chosen luminaires give.
// Also the quick estimate the selections dialog runs whenever a luminaire label is chosen, and
// the fixed flux table it uses.
#pragma once

#include <optional>
#include <string>

namespace dvp {

// Shown (with η = 0.33) when the reflectances are not a column of the table.
inline constexpr const char* kReflectanceMessage =
    "Yansıma Katsayı Seçiminiz Verim Tablosu çetveline Uymamaktadır.Armatür Verimi 0,33 "
    "alınacaktır.";
inline constexpr double kFallbackUtilisation = 0.33;

// The lamp count with an energy-saving lamp is this share of the count of ordinary lamps:
// one energy-saving lamp gives the light of five ordinary lamps of the label's power.
inline constexpr double kEnergySavingShare = 0.2;

// The table's column for ceiling/wall/floor reflectances in percent; nothing for any other
// combination.
std::optional<int> utilisationColumn(int ceiling, int wall, int floor);

// η from the table for room index k (rounded to 2 decimals first). Below k = 0.6 the table's
// lowest row (0.6 to 0.8) is used: a small room gets no more than that row gives. `column` is
// from utilisationColumn.
double utilisationFactor(int column, double k);

// η by reflectances; nothing (the caller shows kReflectanceMessage and takes 0.33) when the
// combination is not in the table.
std::optional<double> utilisationFactor(int ceiling, int wall, int floor, double k);

// Room index of a rectangle a × b at mounting height h above the working plane.
double roomIndex(double a, double b, double h);
// Room index of an outlined room: a·b / (h · P/2), a = b = √area, P the perimeter in m.
double outlineRoomIndex(double a, double b, double h, double perimeter);

// N from n lamps: n / lamps per luminaire, rounded up when the fraction is 0.2 or more, down
// otherwise; 0 becomes 1.
int luminaireCount(double lamps, double lampsPerLuminaire);

struct LightingInputs {
    double a = 0, b = 0;       // room width and length, m (rounded to 2 decimals)
    double height = 0;         // H, m
    double suspension = 0;     // rod length, m
    double workingPlane = 0;   // height of the working plane, m
    double maintenance = 1.25; // d
    double illuminance = 0;    // required E, lx
    double lampFlux = 0;       // Φ of one lamp, lm
    double lampsPerLuminaire = 0;
    bool energySaving = false;
    // An outlined room: a and b are both √area and `perimeter` (m) gives the room index.
    bool outline = false;
    double perimeter = 0;
};

struct LightingResult {
    double h = 0;             // H − (suspension + working plane)
    double k = 0;             // room index, 2 decimals
    double eta = 0;           // η
    bool etaFromTable = true; // false: the combination is not in the table (0.33 taken)
    double lamps = 0;         // n, 2 decimals (0 became 1)
    int luminaires = 0;       // N
    double luminaireFlux = 0; // Φa = Φ × lamps per luminaire
    double illuminance = 0;   // Eo, unrounded
};

// The calculation with the reflectances given as a table column (nothing: 0.33). The inputs
// must be positive (the form refuses others before calling); h must be positive.
LightingResult calculateLighting(const LightingInputs& in, std::optional<int> column);

// ---- Quick estimate ----

// The fixed flux table of the quick estimate (`akibul`): lumen of one lamp by type and lamp
// power text; 0 for an empty type or power. `incandescent` tells whether the row was that of
// the lamps with a socket (an energy-saving lamp may then be fitted).
struct FixedFlux {
    double flux = 0;
    bool incandescent = false;
};
FixedFlux fixedLampFlux(const std::string& type, const std::string& lampPower,
                        const std::string& label);

// The fluorescent estimate (`flouresanthesab`): h = 1.8 m, η from the 80/50/10 column,
// count = 1.25·a·b·50 / (flux·η) rounded to 2 decimals, 0 becoming 1; a width of 0 gives 0.
double fluorescentEstimate(double width, double length, double luminaireFlux);

struct QuickEstimate {
    // The luminaire power the label gives ("0" when the label failed), for the dialog's
    // luminaire-power box.
    std::string luminairePower = "0";
    // The proposed luminaire count (2 decimals); nothing when the label gives no estimate
    // (luminaire power 0, no lamp power, no flux).
    std::optional<double> count;
};

// `basithesapayd`: the quick estimate for a luminaire label in a room of `width` × `length`
// metres. Types ending in P, R, S, T, U or V (tubes and compact lamps) get the fluorescent
// estimate with the fixed flux table; the others 12 W per m² over 5, divided by the
// luminaire power. Shows nothing: the caller has already parsed the label with its messages.
QuickEstimate quickLightingEstimate(const std::string& label, double width, double length);

} // namespace dvp
