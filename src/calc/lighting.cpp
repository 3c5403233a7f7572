// The lighting calculation and the quick estimate (see lighting.h).
#include "calc/lighting.h"

#include <array>
#include <cmath>

#include "engine/numbers.h"
#include "symbols/luminaire_label.h"

namespace dvp {

namespace {

// Reflectances ceiling/wall/floor of the table's columns.
constexpr std::array<std::array<int, 3>, 10> kColumns = {{{80, 50, 30},
                                                          {80, 50, 10},
                                                          {80, 30, 30},
                                                          {80, 30, 10},
                                                          {50, 50, 30},
                                                          {50, 50, 10},
                                                          {50, 30, 30},
                                                          {50, 30, 10},
                                                          {30, 10, 30},
                                                          {30, 30, 10}}};

// Rows by 100·k: from 60, 80, 100, 125, 150, 200, 250, 300, 400 and 500 up.
constexpr std::array<int, 10> kRowStarts = {60, 80, 100, 125, 150, 200, 250, 300, 400, 500};
// Utilisation factors η: rows follow kRowStarts and columns follow kColumns.
constexpr double kTable[10][10] = {
    {0.24, 0.23, 0.18, 0.18, 0.20, 0.19, 0.15, 0.15, 0.12, 0.15},
    {0.31, 0.29, 0.24, 0.23, 0.25, 0.24, 0.20, 0.19, 0.16, 0.17},
    {0.36, 0.33, 0.29, 0.28, 0.29, 0.28, 0.24, 0.23, 0.20, 0.20},
    {0.41, 0.38, 0.34, 0.32, 0.33, 0.31, 0.28, 0.27, 0.24, 0.24},
    {0.45, 0.41, 0.38, 0.36, 0.36, 0.34, 0.32, 0.30, 0.27, 0.26},
    {0.51, 0.46, 0.45, 0.41, 0.41, 0.38, 0.37, 0.35, 0.31, 0.30},
    {0.56, 0.49, 0.50, 0.45, 0.45, 0.41, 0.41, 0.38, 0.35, 0.34},
    {0.59, 0.52, 0.54, 0.48, 0.47, 0.43, 0.43, 0.40, 0.38, 0.36},
    {0.63, 0.55, 0.58, 0.51, 0.50, 0.46, 0.47, 0.44, 0.41, 0.39},
    {0.66, 0.57, 0.62, 0.54, 0.53, 0.48, 0.50, 0.46, 0.44, 0.40},
};
// The index of {80, 50, 10} in kColumns, the column fluorescentEstimate uses.
constexpr int kColumn805010 = 1;

// The quick estimate's mounting height and illuminance.
constexpr double kQuickHeight = 1.8;
constexpr double kQuickIlluminance = 50;
constexpr double kQuickMaintenance = 1.25;

// quickLightingEstimate applies this to the last character of the luminaire type.
bool isTubeLetter(char c) {
    switch (c) {
    case 'P':
    case 'R':
    case 'S':
    case 'T':
    case 'U':
    case 'V':
    case 'p':
    case 'r':
    case 's':
    case 't':
    case 'u':
    case 'v':
        return true;
    default:
        return false;
    }
}

bool startsWith(const std::string& s, const char* prefix) {
    // rfind starting at position 0 can only match at the start, so this is a prefix test.
    return s.rfind(prefix, 0) == 0;
}

} // namespace

std::optional<int> utilisationColumn(int ceiling, int wall, int floor) {
    // Only an exact match counts: 80/30/10 gives column 3, while 80/50/20 gives nothing.
    for (size_t i = 0; i < kColumns.size(); ++i)
        if (kColumns[i] == std::array<int, 3>{ceiling, wall, floor})
            return static_cast<int>(i);
    return std::nullopt;
}

double utilisationFactor(int column, double k) {
    // k is rounded to 2 decimals before scaling, so 1.249 becomes 125 and selects row 3 (0.41 in
    // column 0). llround keeps 1.25×100 from truncating to 124.
    const long long hundredK = std::llround(roundHalfEven(k, 2) * 100);
    size_t row = 0; // below 60 the lowest row holds as well
    // The last row whose start is not above 100·k wins, so k = 7 uses the "500 up" row.
    for (size_t r = 0; r < kRowStarts.size(); ++r)
        if (hundredK >= kRowStarts[r])
            row = r;
    return kTable[row][column];
}

std::optional<double> utilisationFactor(int ceiling, int wall, int floor, double k) {
    const auto column = utilisationColumn(ceiling, wall, floor);
    if (!column)
        return std::nullopt;
    return utilisationFactor(*column, k);
}

double roomIndex(double a, double b, double h) {
    // For a = b = 4.5 and h = 1.8: 20.25 / 16.2 = 1.25.
    return a * b / (h * (a + b));
}

double outlineRoomIndex(double a, double b, double h, double perimeter) {
    // P/2 takes the place of a+b. A 4.5 m square has P = 18, which gives the same k as roomIndex.
    return a * b / (h * perimeter / 2);
}

int luminaireCount(double lamps, double lampsPerLuminaire) {
    // For 7.3 lamps at 2 per luminaire, n = 3.65: the fraction 0.65 rounds up to 4, while 6.3/2 =
    // 3.15 stays 3. For 0.3/2 = 0.15 the count is 0, which becomes 1.
    const double n = lamps / lampsPerLuminaire;
    const double whole = std::floor(n);
    // The fraction as it shows at 9 decimals, so 2.2 held as 2.1999999... counts as 0.2.
    const double fraction = roundHalfEven(n - whole, 9);
    const int count = static_cast<int>(fraction >= 0.2 ? whole + 1 : whole);
    return count == 0 ? 1 : count;
}

LightingResult calculateLighting(const LightingInputs& in, std::optional<int> column) {
    LightingResult r;
    r.h = in.height - (in.suspension + in.workingPlane);
    // η is looked up with the unrounded k (utilisationFactor rounds it itself); r.k is kept for
    // display.
    const double k =
        in.outline ? outlineRoomIndex(in.a, in.b, r.h, in.perimeter) : roomIndex(in.a, in.b, r.h);
    r.k = roundHalfEven(k, 2);
    r.etaFromTable = column.has_value();
    r.eta = column ? utilisationFactor(*column, k) : kFallbackUtilisation;
    // For example, d 1.25, 4.5×4.5 m, E 50, η 0.41 and Φ 1350 give 1265.625 / 553.5 = 2.2866,
    // stored as 2.29. A value that rounds to 0 becomes 1.
    double n = in.maintenance * in.a * in.b * in.illuminance / (r.eta * in.lampFlux);
    if (in.energySaving)
        n *= kEnergySavingShare;
    r.lamps = roundHalfEven(n, 2);
    if (r.lamps == 0)
        r.lamps = 1;
    r.luminaires = luminaireCount(r.lamps, in.lampsPerLuminaire);
    r.luminaireFlux = in.lampFlux * in.lampsPerLuminaire;
    // With energy-saving lamps each lamp gives the light of 1 / 0.2 ordinary ones, the same
    // factor the lamp count was reduced by.
    r.illuminance = r.luminaireFlux * r.luminaires * r.eta /
                    (in.maintenance * in.a * in.b * (in.energySaving ? kEnergySavingShare : 1));
    return r;
}

// Types are tested in order, and the first match decides. Tube letters go by power band: 36 W
// gives 1400, and 58 W gives 52.5×58 = 3045. The ATY/ATH/U1 group knows only 18 and 36 W, so any
// other power gives 0. Only the final socket-lamp rows set incandescent; there, below 15 W or from
// 200 W, the flux is 2280.
FixedFlux fixedLampFlux(const std::string& type, const std::string& lampPower,
                        const std::string& label) {
    if (type.empty() || lampPower.empty())
        return {};
    const double w = parseLeadingNumber(lampPower);
    static const std::array<const char*, 11> kTubes = {"P", "R", "S", "U", "V", "p",
                                                       "r", "s", "t", "u", "v"};
    for (const char* t : kTubes)
        if (type == t) {
            if (w >= 20 && w < 32)
                return {1200};
            if (w >= 32 && w < 40)
                return {1400};
            if (w == 40)
                return {2100};
            return {52.5 * w};
        }
    if (type == "ATY1" || type == "ATY2" || type == "ATY3" || type == "ATY4" ||
        startsWith(type, "ATH") || type == "U1") {
        if (w == 18)
            return {1350};
        if (w == 36)
            return {3350};
        return {};
    }
    if (type == "ATY12")
        return {3350};
    if (type == "CELINOTWS680")
        return {1750};
    if (type == "IZ")
        return {60};
    if (type == "Sarkit")
        return {5000};
    if (type == "DL")
        return {1200};
    if (type == "PL_C")
        return {900};
    if (type == "Giris")
        return {8000};
    if (startsWith(type, "T1")) {
        if (w == 18)
            return {1350};
        if (w == 36)
            return {3350};
        if (label == "T1-2x18W" || label == "T1(S)-2x18W" || label == "T1(EX_PROOF)-2x18W")
            return {1200};
        return {1350};
    }
    // Lamps with a socket, by power band.
    double flux = 2280;
    if (w >= 15 && w < 25)
        flux = 120;
    else if (w >= 25 && w < 40)
        flux = 230;
    else if (w >= 40 && w < 60)
        flux = 430;
    else if (w >= 60 && w < 75)
        flux = 730;
    else if (w >= 75 && w < 100)
        flux = 960;
    else if (w >= 100 && w < 150)
        flux = 1380;
    else if (w >= 150 && w < 200)
        flux = 2220;
    return {flux, true};
}

double fluorescentEstimate(double width, double length, double luminaireFlux) {
    // For a 4.5×4.5 room, k = 20.25 / (1.8×9) = 1.25, which selects η 0.38 from the 80/50/10
    // column.
    const double a = roundHalfEven(width, 2), b = roundHalfEven(length, 2);
    if (a == 0)
        return 0;
    const double k = a * b / (kQuickHeight * (a + b));
    const double eta = utilisationFactor(kColumn805010, k);
    const double count =
        roundHalfEven(kQuickMaintenance * a * b * kQuickIlluminance / (luminaireFlux * eta), 2);
    return count == 0 ? 1 : count;
}

QuickEstimate quickLightingEstimate(const std::string& label, double width, double length) {
    QuickEstimate out;
    const LuminaireLabel parsed = parseLuminaireLabel(label);
    out.luminairePower = parsed.luminairePower;
    const double power = parsed.luminairePowerValue;
    // A failed label (luminaire power 0) gives no estimate: nothing to divide by.
    if (power <= 0 || !std::isfinite(power) || parsed.type.empty())
        return out;
    if (width < 0 || length < 0)
        return out;
    if (!isTubeLetter(parsed.type.back())) {
        // The width is rounded to whole metres with halves to even: 4.5 × 4.5 gives 4 × 4.5 = 18
        // m². Then 12×18/5 = 43.2 W, and a 60 W luminaire gives 0.72.
        const double area = roundHalfEven(roundHalfEven(width, 0) * length, 2);
        out.count = roundHalfEven((12 * area / 5) / power, 2);
        return out;
    }
    // Tubes and compact lamps, whatever the number of digits of the lamp power.
    const double lampPower = parseLeadingNumber(parsed.lampPower);
    if (lampPower <= 0)
        return out;
    // Surrounding spaces are trimmed only for fixedLampFlux's exact T1 label comparison.
    std::string trimmed(label);
    trimmed.erase(0, trimmed.find_first_not_of(' '));
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    const FixedFlux fixed = fixedLampFlux(parsed.type, parsed.lampPower, trimmed);
    // Lamp flux times lamps per luminaire: 1350 lm × (72/18) = 5400 lm. A type with no fixed flux
    // gives 0 and therefore no estimate.
    const double luminaireFlux = fixed.flux * (power / lampPower);
    if (luminaireFlux <= 0)
        return out;
    out.count = fluorescentEstimate(width, length, luminaireFlux);
    return out;
}

} // namespace dvp
