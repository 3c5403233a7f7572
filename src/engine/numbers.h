// Numbers the way the program has always treated them: rounding halves to the even
// neighbour, the Turkish number-to-text conversion, and the two ways texts are read as numbers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dvp {

// Rounds to `decimals` places (0 to 15), halves to the even neighbour: 2.5 → 2, 3.5 → 4,
// -2.5 → -2, 0.125 at 2 places → 0.12.
// The value is taken as the decimal it shows with 15 significant digits (what formatNumber
// prints, and what the user typed), not as its exact binary expansion. So 1.005 at 2 places
// is a half and gives 1 (even), 2.675 gives 2.68, and binary noise such as
// 0.13499999999999998 (0.135 after arithmetic) is rounded as 0.135 → 0.14.
// Values with no digits left to round (huge magnitudes), infinities and NaN come back as given.
double roundHalfEven(double x, int decimals = 0);

// The system number-to-text conversion of a Turkish installation: decimal comma, no
// thousands separator, no trailing zeros, at most 15 significant digits for double and 7 for
// float, so floating-point noise never shows: 1.2599999999999998 → "1,26", 5400.0 → "5400",
// 0.8f → "0,8", -0.5 → "-0,5". Magnitudes from 1e15 (1e7 for float) up and below 1e-4 are
// written with an exponent ("1E+15", "1,5E-05"), as the system conversion does.
// Non-finite values give "Tanımsız" (NaN), "Sonsuz" or "-Sonsuz".
std::string formatNumber(double x);
std::string formatNumber(float x);
// Integers print without any decimal part.
inline std::string formatNumber(int x) {
    return std::to_string(x);
}
inline std::string formatNumber(long x) {
    return std::to_string(x);
}
inline std::string formatNumber(long long x) {
    return std::to_string(x);
}

// The leading number of a text, read the way the old `Val` reads it: blanks, tabs and line
// breaks are skipped wherever they are ("1 500 W" → 1500), "." is the decimal point and a
// comma ends the number ("12,5" → 12, "3.350" → 3.35), an exponent E or D is accepted
// ("1e3" → 1000), a text that does not start with a number gives 0 ("abc" → 0). A number
// too large for a double gives 0.
double parseLeadingNumber(std::string_view text);

// A number typed into a dialog field: surrounding blanks are ignored and either "," or "."
// may be the decimal separator ("2,5" and "2.5" → 2.5). Empty text, anything that is not
// wholly one number, or a non-finite value gives nothing.
std::optional<double> parseDialogNumber(std::string_view text);

} // namespace dvp
