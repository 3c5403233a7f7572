// The table grid: origin from a picked point, texts and lines at offsets from it.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "model/table_writer.h"

namespace dvp {
namespace {

TEST(TableOrigin, PickedPointRoundedHalfToEven) {
    struct Case {
        Point picked;
        TableOrigin origin;
    };
    // Halves go to the even neighbour: 2.5 → 2, 3.5 → 4, −2.5 → −2 and −0.5 → 0. The last case
    // sits at both ends of the 32-bit int range, and both values still fit.
    const Case cases[] = {{{1000.4, 2000.6}, {1000, 2001}},
                          {{2.5, 3.5}, {2, 4}},
                          {{-2.5, -0.5}, {-2, 0}},
                          {{2147483647.4, -2147483648.0}, {2147483647, -2147483647 - 1}}};
    for (const Case& c : cases)
        EXPECT_EQ(tableOriginFromPoint(c.picked), c.origin) << c.picked.x << "," << c.picked.y;
}

TEST(TableOrigin, PointOutsideTheGridIsRefusedWithAMessage) {
    ScriptedInteraction ui;
    TableOrigin origin{7, 8};
    // 3e9 is above the int range, −2147483649 is just below it, and NaN has no integer value, so
    // all three are refused.
    EXPECT_FALSE(setTableOrigin(origin, {3e9, 0}, ui));
    EXPECT_FALSE(setTableOrigin(origin, {0, -2147483649.0}, ui));
    EXPECT_FALSE(setTableOrigin(origin, {NAN, 0}, ui));
    // A refused point leaves the origin exactly as it was.
    EXPECT_EQ(origin, (TableOrigin{7, 8}));
    ASSERT_EQ(ui.messages().size(), 3u);
    EXPECT_EQ(ui.messages()[0], kOriginOutOfRangeMessage);

    EXPECT_TRUE(setTableOrigin(origin, {1000.2, 1999.8}, ui));
    EXPECT_EQ(origin, (TableOrigin{1000, 2000}));
    // A successful set adds no message; only the three refusals left one each.
    EXPECT_EQ(ui.messages().size(), 3u);
}

TEST(TableText, WritesFifteenBelowTheRowAtTheOffsets) {
    Cad cad;
    // A condensed current style must not condense the tables.
    const StyleId narrow = cad.cadAddTextStyle("Dar", "arial", 0);
    cad.drawing().modifyTextStyle(narrow, [](TextStyle& s) { s.widthFactor = 0.7; });
    cad.drawing().setCurrentTextStyle(narrow);

    const TableOrigin origin{1000, 2000};
    const EntityId left = tableText(cad, origin, 50, 0, 8, "Sigorta", kAlignLeft);
    const EntityId right = tableText(cad, origin, 120, -20, 6, "16", kAlignRight);
    const auto& t1 = cad.drawing().entity(left)->as<TextGeom>();
    // x is 1000 + 50 = 1050. y is 2000 + 0 − 15 = 1985: the text sits 15 below its row offset.
    EXPECT_EQ(t1.position, (Point{1050, 1985}));
    EXPECT_EQ(t1.height, 8);
    EXPECT_EQ(t1.rotation, 0);
    // The width factor is 1 even though the current style's factor is 0.7.
    EXPECT_EQ(t1.widthFactor, 1);
    EXPECT_EQ(t1.halign, 0);
    EXPECT_EQ(t1.text, "Sigorta");
    const auto& t2 = cad.drawing().entity(right)->as<TextGeom>();
    // For right alignment the point is alignPoint, not position. It is 1000 + 120 = 1120 across
    // and 2000 − 20 − 15 = 1965 up.
    EXPECT_EQ(t2.alignPoint, (Point{1120, 1965})); // right end of the baseline
    EXPECT_EQ(t2.halign, 2);
    EXPECT_EQ(t2.widthFactor, 1);
}

TEST(TableLine, OffsetsFromTheOriginWithoutOverflow) {
    Cad cad;
    const EntityId id = tableLine(cad, {1000, 2000}, 0, 0, 300, -40);
    const auto& l = cad.drawing().entity(id)->as<LineGeom>();
    EXPECT_EQ(l.a, (Point{1000, 2000}));
    EXPECT_EQ(l.b, (Point{1300, 1960}));
    // Near the end of the 32-bit range the sum is still exact.
    const EntityId far = tableLine(cad, {2147483647, 0}, 0, 0, 10, 0);
    // 2147483647 + 10 lies beyond a 32-bit int. The end comes out as the exact double
    // 2147483657.0, not a wrapped negative.
    EXPECT_EQ(cad.drawing().entity(far)->as<LineGeom>().b.x, 2147483657.0);
}

} // namespace
} // namespace dvp
