// The luminaire label parser: what the count and the lighting calculations read a
// luminaire's power from.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "symbols/luminaire_label.h"

namespace dvp {
namespace {

TEST(LuminaireLabel, Parses) {
    struct Case {
        const char* label;
        const char* type;
        const char* lampPower;
        const char* luminairePower;
        const char* message; // nullptr: none
    };
    const Case cases[] = {
        {"T1-3x40W", "T1", "40", "120", nullptr},
        {"J-60W", "J", "60", "60", nullptr},
        {"N-3*60w", "N", "60", "180", nullptr},
        {"P-2X36", "P", "36", "72", nullptr},
        {"J-60", "J", "60", "60", nullptr},
        {"  T1-3x40W  ", "T1", "40", "120", nullptr}, // blanks only at the ends
        {"T-2x36.5W", "T", "36.5", "73", nullptr},
        {"J-0.5W", "J", "0.5", "0,5", nullptr}, // the number text of the system
        {"J-6", "", "0", "0", nullptr},         // three characters: silently nothing
        {"", "", "0", "0", nullptr},
        {"T1 -3x40W", "", "0", "0", kLabelBlankMessage},
        {"T13x40W", "", "0", "0", kLabelDashMessage},
        {"T1-x40W", "T1", "40", "0", kLabelErrorMessage},  // empty count
        {"A-B-2x40W", "A", "40", "0", kLabelErrorMessage}, // only the first dash counts
        {"K-onW", "K", "on", "0", kLabelErrorMessage},
        {"Ş1-2x60W", "Ş1", "60", "120", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const LuminaireLabel r = parseLuminaireLabel(c.label);
        EXPECT_EQ(r.type, c.type);
        EXPECT_EQ(r.lampPower, c.lampPower);
        EXPECT_EQ(r.luminairePower, c.luminairePower);
        EXPECT_EQ(r.message.value_or(""), c.message ? c.message : "");
    }
    EXPECT_DOUBLE_EQ(parseLuminaireLabel("N-3x60W").luminairePowerValue, 180);
}

TEST(LuminaireLabel, ShowsItsMessageOnce) {
    ScriptedInteraction ui;
    parseLuminaireLabel("T1-x40W", ui);
    parseLuminaireLabel("T1-3x40W", ui);
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{kLabelErrorMessage}));
}

} // namespace
} // namespace dvp
