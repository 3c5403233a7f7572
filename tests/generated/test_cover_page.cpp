// The cover page: the demand power worked by hand, the values in their cells of the template,
// and the form's defaults on every opening.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "generated/cover_page.h"
#include "generated/forms/cover_form.h"
#include "generated/generated_drawing.h"
#include "generated_test_support.h"

namespace dvp {
namespace {

// Demand is power × factor / 100, with a comma as the decimal mark and halves going to the even
// neighbour. For example, 12345 × 45 gives 5555.25 and so 5555, and 1003 × 50 gives 501.5 and so
// 502. An empty or non-numeric power gives 0, and a trailing unit as in "12000 W" is ignored.
TEST(CoverPage, DemandPowerRoundsHalvesToEven) {
    struct Case {
        const char* power;
        const char* factor;
        int64_t demand;
    };
    const Case cases[] = {
        {"12000", "45", 5400}, {"12500", "45", 5625}, {"12345", "45", 5555}, // 5555,25
        {"12,5", "100", 12}, // twelve and a half, not twelve: 12.5 → 12 (even)
        {"12,5", "200", 25},   {"13,5", "100", 14},   {"1001", "50", 500}, // 500,5 → 500
        {"1003", "50", 502},                                               // 501,5 → 502
        {"", "45", 0},         {"abc", "45", 0},      {"12000 W", "45", 5400},
    };
    for (const Case& c : cases)
        EXPECT_EQ(coverDemandPower(c.power, c.factor), c.demand) << c.power << " × " << c.factor;
}

TEST(CoverPage, ValuesGoIntoTheirCellsOfTheTemplate) {
    test::LibraryDrawing scratch;
    // The template goes in first so that its entity count is known before the form adds its texts.
    ASSERT_TRUE(scratch.cad.cadLoadFile(test::dataFile(kCoverTemplateFile)));
    const size_t templateEntities = scratch.cad.cadEntityCount();
    ASSERT_GT(templateEntities, 0u);
    ScriptedInteraction ui;
    CoverForm form;
    form.setInteraction(&ui);
    form.setTarget(scratch.cad);
    form.edit("Text1", "ÇANKAYA");
    form.edit("Text11", "12500");
    form.edit("Text10", "5"); // floors: never written
    form.press("Command1");
    EXPECT_EQ(form.result(), FormResult::Accepted);
    // Sixteen values, the empty ones as empty texts.
    EXPECT_EQ(scratch.cad.cadEntityCount(), templateEntities + 16);
    struct Cell {
        const char* text;
        double x, y;
    };
    // Values are matched by prefix and the last match is taken, which is the text the form drew
    // after the template's own. 45, MESKEN, KARKAS and 2 come from the form's defaults, and 5625
    // is the demand of 12500 at 45.
    for (const Cell& c : {Cell{"ÇANKAYA", 28, 290}, Cell{"12500", 480, 38}, Cell{"45", 615, 38},
                          Cell{"5625", 680, 38}, Cell{"MESKEN", 850, 108}, Cell{"KARKAS", 56, 0},
                          Cell{"2", 105, 38}}) {
        const auto found = test::textsStartingWith(scratch.cad, c.text);
        ASSERT_FALSE(found.empty()) << c.text;
        EXPECT_EQ(found.back().at.x, c.x) << c.text;
        EXPECT_EQ(found.back().at.y, c.y) << c.text;
        EXPECT_EQ(found.back().height, 15);
    }
    // hasText compares whole strings, so this fails only if a text reads exactly "5", the floor
    // count the form leaves out.
    EXPECT_FALSE(test::hasText(scratch.cad, "5"));
    const LayerId zero = scratch.cad.cadLayerId("0");
    scratch.cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>(); t && t->text == "5625")
            EXPECT_EQ(e.layer, zero);
    });
}

TEST(CoverPage, LongValueIsNarrowedToItsCell) {
    test::LibraryDrawing scratch;
    CoverValues v;
    // To fit, the width factor must come to at most 149 / 193, about 0.77.
    v.street = "ATATÜRK BULVARI"; // about 193 units wide in a cell of 155
    v.block = "12";
    // fillCover is called without the template or the form, so this drawing holds only the values'
    // texts.
    fillCover(scratch.cad, v);
    scratch.cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>()) {
            if (t->text == v.street) {
                EXPECT_LT(t->widthFactor, 1);
                EXPECT_LE(estimatedTextWidth(t->text, 15) * t->widthFactor,
                          149 + 1e-9); // the cell of 155 less a margin
            }
            if (t->text == v.block)
                EXPECT_EQ(t->widthFactor, 1);
        }
    });
}

TEST(CoverPage, NewFormShowsTheDefaults) {
    CoverForm form;
    // A new form shows these defaults before any target drawing is set.
    EXPECT_EQ(form.control("Text16").text, "KARKAS");
    EXPECT_EQ(form.control("Text15").text, "2");
    EXPECT_EQ(form.control("Text12").text, "45");
    EXPECT_EQ(form.control("Text9").text, "MESKEN");
    EXPECT_FALSE(form.control("Text6").enabled);
    EXPECT_FALSE(form.control("Text5").enabled);
}

} // namespace
} // namespace dvp
