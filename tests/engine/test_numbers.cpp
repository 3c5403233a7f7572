// Rounding halves to even, the Turkish number text, and the two ways of reading numbers.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/numbers.h"

namespace dvp {
namespace {

TEST(RoundHalfEven, TableOfCases) {
    struct Case {
        double x;
        int decimals;
        double expected;
    };
    // 1.005 and 2.675 are stored just under their decimal halves, yet they round as exact halves
    // to the even digit: 1.00 and 2.68. Likewise 2.5000000000000004 rounds as 2.5 to 2.
    const Case cases[] = {
        {2.5, 0, 2},
        {3.5, 0, 4},
        {1234.5, 0, 1234},
        {1235.5, 0, 1236},
        {-2.5, 0, -2},
        {-3.5, 0, -4},
        {-0.5, 0, 0},
        {0.5, 0, 0},
        {1.5, 0, 2},
        {2.4999, 0, 2},
        {2.5001, 0, 3},
        {0.125, 2, 0.12},
        {0.135, 2, 0.14},
        {1.005, 2, 1.0},
        {2.675, 2, 2.68},
        {-0.125, 2, -0.12},
        {3.14159, 4, 3.1416},
        {123.456, 1, 123.5},
        {0.0049, 2, 0.0},
        {0.006, 2, 0.01},
        // Binary noise from arithmetic is rounded as the decimal it stands for.
        {0.1 * 3 * 0.45, 2, 0.14},
        {1.2599999999999998, 2, 1.26},
        {2.5000000000000004, 0, 2},
    };
    // EXPECT_DOUBLE_EQ allows a few units in the last place, so each result must be the double
    // nearest the expected decimal, give or take that margin.
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(roundHalfEven(c.x, c.decimals), c.expected)
            << c.x << " at " << c.decimals << " decimals";
}

TEST(RoundHalfEven, ExtremesComeBackUnharmed) {
    EXPECT_DOUBLE_EQ(roundHalfEven(1e20, 2), 1e20);
    // Called with one argument, rounding is to whole numbers.
    EXPECT_DOUBLE_EQ(roundHalfEven(0.0), 0.0);
    EXPECT_TRUE(std::isnan(roundHalfEven(NAN)));
    EXPECT_TRUE(std::isinf(roundHalfEven(INFINITY)));
    // 2147483648 is above the largest 32-bit int, so the even result is not limited by rounding
    // through int.
    EXPECT_DOUBLE_EQ(roundHalfEven(2147483647.5), 2147483648.0);
}

// A comma separates the decimals and there is no thousands grouping. Up to 15 significant digits
// are shown, so 0.1 + 0.2 prints as "0,3". Values from 1e15 up, or below 0.0001, switch to E
// notation with a signed two-digit exponent. Negative zero prints as "0", while -0.5 keeps its
// sign.
TEST(FormatNumber, TurkishSystemText) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {1.2599999999999998, "1,26"},
        {5400.0, "5400"},
        {0.1, "0,1"},
        {-2.5, "-2,5"},
        {-0.5, "-0,5"},
        {123456789012345.0, "123456789012345"},
        {0.0, "0"},
        {-0.0, "0"},
        {0.1 + 0.2, "0,3"},
        {1e15, "1E+15"},
        {0.00001, "1E-05"},
        {0.0001, "0,0001"},
        {1.5e-5, "1,5E-05"},
        {1234567.25, "1234567,25"},
        {0.8, "0,8"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.x), c.text) << c.x;
    // NaN prints as the fixed word shown rather than as digits.
    EXPECT_EQ(formatNumber(NAN), "Tanımsız");
}

TEST(FormatNumber, SinglePrecisionShowsSevenDigits) {
    EXPECT_EQ(formatNumber(0.8f), "0,8");
    EXPECT_EQ(formatNumber(1.1f), "1,1");
    EXPECT_EQ(formatNumber(5.0f), "5");
    EXPECT_EQ(formatNumber(1234567.0f), "1234567");
    // 12345678 needs eight digits, more than the seven kept for a float, so it goes to E notation,
    // rounded to 1,234568.
    EXPECT_EQ(formatNumber(12345678.0f), "1,234568E+07");
    // The same value held in double precision shows its binary expansion to 15 digits.
    EXPECT_EQ(formatNumber(static_cast<double>(0.8f)), "0,800000011920929");
    // An integer argument prints without decimals.
    EXPECT_EQ(formatNumber(42), "42");
}

// Leading whitespace is skipped and the longest numeric prefix is read. Only a point is a decimal
// sign, so "12,5" gives 12. Spaces between digits are skipped, so "1 500 W" gives 1500. "d" works
// as an exponent letter, an exponent with no digits is dropped, and overflow ("1e999") or text
// with no digits gives 0.
TEST(ParseLeadingNumber, ReadsLikeVal) {
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"12,5", 12},    {"3.350", 3.35},   {"abc", 0},     {" 7 kW", 7}, {"1e3", 1000},
        {"1E+2x", 100},  {"2x1.5", 2},      {"-4.5", -4.5}, {"+3", 3},    {".5", 0.5},
        {"-.25", -0.25}, {"1 500 W", 1500}, {"", 0},        {"  ", 0},    {"1e", 1},
        {"5.", 5},       {"-", 0},          {"1d2", 100},   {"\t\n9", 9}, {"1e999", 0},
        {"100W", 100},   {"0,8", 0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(parseLeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// The whole text must be one number with at most one comma or point as its decimal sign;
// surrounding spaces are allowed. Inner spaces, exponents, inf and nan make the result empty,
// unlike parseLeadingNumber, which takes "1 500".
TEST(ParseDialogNumber, CommaOrPointAndNothingForGarbage) {
    EXPECT_EQ(parseDialogNumber("2,5"), 2.5);
    EXPECT_EQ(parseDialogNumber("2.5"), 2.5);
    EXPECT_EQ(parseDialogNumber("  -0,75 "), -0.75);
    EXPECT_EQ(parseDialogNumber("10"), 10.0);
    EXPECT_EQ(parseDialogNumber(",5"), 0.5);
    EXPECT_EQ(parseDialogNumber("7,"), 7.0);
    for (const char* bad :
         {"", "   ", "abc", "2,5,1", "1.2.3", "2 5", "12a", "-", ",", "inf", "nan", "1e3"})
        EXPECT_FALSE(parseDialogNumber(bad).has_value()) << '"' << bad << '"';
}

} // namespace
} // namespace dvp
