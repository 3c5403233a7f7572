// Luminaire label parser (see luminaire_label.h).
#include "symbols/luminaire_label.h"

#include "engine/numbers.h"

namespace dvp {

namespace {

// Blanks as the label rules see them: the space only.
std::string_view trimSpaces(std::string_view s) {
    // Only ' ' is trimmed; tabs stay. A text of spaces alone gives an empty view.
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos)
        return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

size_t characterCount(std::string_view utf8) {
    size_t n = 0;
    // Counts UTF-8 lead bytes and skips continuation bytes (10xxxxxx), so "Ş" counts as one
    // character.
    for (unsigned char c : utf8)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

} // namespace

// "T1-3x40W" gives type "T1", count "3", lampPower "40" and power 120. "J-60W" has no "x" after
// the dash, so the count stays "1" and the power is 60. A trimmed label of three characters or
// fewer returns the defaults with no message.
LuminaireLabel parseLuminaireLabel(std::string_view label) {
    LuminaireLabel out;
    const std::string_view text = trimSpaces(label);
    if (text.find(' ') != std::string_view::npos) {
        out.message = kLabelBlankMessage;
        return out;
    }
    if (characterCount(text) <= 3)
        return out;
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) {
        out.message = kLabelDashMessage;
        return out;
    }
    out.type = std::string(text.substr(0, dash));
    // The count mark is searched only after the dash, so an "x" inside the type does not split the
    // count.
    const size_t times = text.find_first_of("xX*", dash + 1);
    std::string_view countText = "1";
    size_t lampStart = dash + 1;
    if (times != std::string_view::npos) {
        countText = text.substr(dash + 1, times - dash - 1);
        lampStart = times + 1;
    }
    const std::string_view rest = text.substr(lampStart);
    out.lampPower = std::string(rest.substr(0, rest.find_first_of("Ww")));
    const double power = parseLeadingNumber(out.lampPower) * parseLeadingNumber(countText);
    // A zero product fails the label, whether the count or the lamp power reads as 0.
    if (power == 0) {
        out.message = kLabelErrorMessage; // powers stay "0"
        return out;
    }
    out.luminairePowerValue = power;
    out.luminairePower = formatNumber(power);
    return out;
}

LuminaireLabel parseLuminaireLabel(std::string_view label, Interaction& ui) {
    LuminaireLabel out = parseLuminaireLabel(label);
    if (out.message)
        ui.message(*out.message);
    return out;
}

} // namespace dvp
