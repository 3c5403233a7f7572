// What the command line reads as a point or a number.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/commands/command_input.h"

namespace dvp {
namespace {

TEST(CommandInput, Points) {
    const Point last{5, 5};
    struct Case {
        const char* text;
        std::optional<Point> expected;
    };
    const Case cases[] = {
        {"10,20", Point{10, 20}},
        {" -1.5 , 2.25 ", Point{-1.5, 2.25}},
        {"12,5,7", Point{12, 5}}, // z is ignored
        {"@100,0", Point{105, 5}},
        {"@50<90", Point{5, 55}},
        {"@", last},
        {"50<0", Point{50, 0}},
        {"@10<180", Point{-5, 5}},
        {"10", std::nullopt}, // a lone number is not a point
        {"10,", std::nullopt},
        {",5", std::nullopt},
        {"abc", std::nullopt},
        {"1,2,3,4", std::nullopt},
        {"@5<", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto p = parsePointInput(c.text, last);
        ASSERT_EQ(p.has_value(), c.expected.has_value());
        if (p) {
            EXPECT_NEAR(p->x, c.expected->x, 1e-9);
            EXPECT_NEAR(p->y, c.expected->y, 1e-9);
        }
    }
    // Relative input without a last point starts at the origin.
    EXPECT_EQ(parsePointInput("@3,4", std::nullopt), (Point{3, 4}));
}

TEST(CommandInput, NumbersTakeEitherDecimalSeparator) {
    EXPECT_EQ(parseNumberInput("12,5"), 12.5);
    EXPECT_EQ(parseNumberInput("12.5"), 12.5);
    EXPECT_EQ(parseNumberInput(" -3 "), -3);
    EXPECT_FALSE(parseNumberInput("12,5,1"));
    EXPECT_FALSE(parseNumberInput("1e3"));
    EXPECT_FALSE(parseNumberInput(""));
}

TEST(CommandInput, FirstWordAndRest) {
    const auto [word, rest] = splitFirstWord("  Move 1234,568 ");
    EXPECT_EQ(word, "Move");
    EXPECT_EQ(rest, "1234,568");
    EXPECT_EQ(splitFirstWord("Kapat").rest, "");
}

} // namespace
} // namespace dvp
