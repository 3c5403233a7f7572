// Numbers of DXF values: the quick path for plain decimals must give exactly what the
// general parser gives, and the other forms must still be read.
#include <gtest/gtest.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "files/dxf_tokenizer.h"

namespace dvp {
namespace {

// Reference result from std::from_chars in its general format; on a parse error it leaves d
// untouched, so the result is 0.
double general(std::string_view s) {
    double d = 0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return d;
}

// Compares bit patterns, so 0 and -0 count as different, which == would not tell apart.
bool sameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Puts the text into a group with code 10, a coordinate code, and reads it through real(), which
// reports success in ok.
double read(std::string_view text, bool& ok) {
    DxfGroup g;
    g.code = 10;
    g.value = text;
    return g.real(&ok);
}

TEST(DxfNumbers, PlainDecimalsReadExactlyAsTheGeneralParserReadsThem) {
    // Signed zeros, a missing whole or fractional part, 2^53 and the next integer, which a double
    // cannot hold, 18 to 20 digit integers, 22 and 23 digit fractions and leading zeros must all
    // match from_chars bit for bit.
    const std::vector<std::string> table = {"0",
                                            "-0",
                                            "-0.0",
                                            "1",
                                            "12.5",
                                            "-12.3450",
                                            "0.1",
                                            "0.3",
                                            "5.",
                                            ".5",
                                            "-.25",
                                            "9007199254740992",
                                            "9007199254740993",
                                            "123456789012345678",
                                            "1234567890123456789",
                                            "12345678901234567890",
                                            "0.0000000000000000000001",
                                            "0.00000000000000000000001",
                                            "3.14159265358979",
                                            "00012.000",
                                            "2501.123456789012"};
    for (const std::string& s : table) {
        bool ok = false;
        const double v = read(s, ok);
        EXPECT_TRUE(ok) << s;
        EXPECT_TRUE(sameBits(v, general(s))) << s << ": " << v << " against " << general(s);
    }
    // Random coordinates as CAD programs write them: up to 16 digits on either side.
    std::mt19937_64 rng(11);
    // Seeded with 11 above, so each run draws the same strings.
    std::uniform_int_distribution<int> width(0, 16), digit(0, 9);
    for (int k = 0; k < 100000; ++k) {
        std::string s = rng() % 2 ? "-" : "";
        const int whole = width(rng), frac = width(rng);
        // The whole part gets at least one digit, and with frac 0 no point is written, so whole 3
        // and frac 0 give a string like "-472".
        for (int i = 0; i < std::max(whole, 1); ++i)
            s += static_cast<char>('0' + digit(rng));
        if (frac > 0) {
            s += '.';
            for (int i = 0; i < frac; ++i)
                s += static_cast<char>('0' + digit(rng));
        }
        bool ok = false;
        const double v = read(s, ok);
        // ASSERT stops at the first mismatch instead of piling up failures.
        ASSERT_TRUE(ok) << s;
        ASSERT_TRUE(sameBits(v, general(s))) << s;
    }
}

TEST(DxfNumbers, OtherFormsAreStillRead) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const Case cases[] = {
        {"1.5e3", true, 1500},   {"-2.5E-2", true, -0.025}, {"+7.25", true, 7.25},
        {"  42.0 \r", true, 42}, {"3.0abc", true, 3},       {"", false, 0},
        {"-", false, 0},         {".", false, 0},           {"abc", false, 0},
        {"1e999", false, 0},     {"nan", false, 0},
    };
    for (const Case& c : cases) {
        // ok starts opposite to the expected answer, so a real() that never sets ok fails the
        // check.
        bool ok = !c.ok;
        const double v = read(c.text, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // The value is compared only on success, within four units in the last place; "3.0abc"
        // shows that trailing text is ignored, while "1e999" and "nan" are refused.
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
}

} // namespace
} // namespace dvp
