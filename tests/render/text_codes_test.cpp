// Control codes of single-line and multi-line texts.
#include <gtest/gtest.h>

#include "render/text_codes.h"

namespace dvp::render {
namespace {

// Concatenates the run texts and drops their formatting, so cases compare only the visible
// characters.
std::string joined(const std::vector<TextRun>& runs) {
    std::string s;
    for (const auto& r : runs)
        s += r.text;
    return s;
}

TEST(TextCodes, SingleLineSpecialCharacters) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"%%c50", "Ø50"},
        {"30%%d", "30°"},
        {"%%p0,05", "±0,05"},
        {"100%%%", "100%"},
        {"%%065B", "AB"},
        {"Çocuk Odası", "Çocuk Odası"},
        {"\\U+011Fü", "ğü"},
        {"%%", "%%"}, // an unfinished code stays as written
        {"%%x", "%%x"},
        {"a\\b", "a\\b"},
        // Caret notation of control characters, as other programs write them.
        {"abc^Idef", "abc    def"},
        {"a^Jb^Mc", "a b c"},
        {"2^ 3", "2^3"},
        {"x^a", "x^a"},
        {"end^", "end^"},
        {"a\tb", "a    b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(joined(decodeSingleLineText(c.in)), c.out) << c.in;
}

TEST(TextCodes, UnderlineAndOverlineToggle) {
    // Each %%u or %%o flips its flag and starts a new run: A plain, B underlined, C both, D
    // overlined only.
    const auto runs = decodeSingleLineText("A%%uB%%oC%%uD");
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "A");
    EXPECT_FALSE(runs[0].underline);
    EXPECT_TRUE(runs[1].underline && !runs[1].overline);
    EXPECT_TRUE(runs[2].underline && runs[2].overline);
    EXPECT_TRUE(!runs[3].underline && runs[3].overline);
    EXPECT_EQ(runs[3].text, "D");
}

// Here \P and ^J break the line, ^M at the end is dropped, format codes vanish up to their ';',
// and a stack shows its parts with '/', so \S3^4; gives 3/4.
TEST(TextCodes, MultiLinePlainText) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"Işık\\PPanosu", "Işık\nPanosu"},
        {"{\\fArial|b1|i0|c162|p34;Kalın} yazı", "Kalın yazı"},
        {"\\A1;\\H2.5;Yükseklik", "Yükseklik"},
        {"\\pxi-3,l3;Girinti", "Girinti"},
        {"a\\~b", "a\u00A0b"},
        {"\\\\ \\{ \\}", "\\ { }"},
        {"\\S1/2;\\S3^4;", "1/23/4"},
        {"\\LAlt\\l \\OÜst\\o", "Alt Üst"},
        {"%%c12", "Ø12"},
        {"satır1\\Psatır2\\P", "satır1\nsatır2\n"},
        {"\\C1;kırmızı", "kırmızı"},
        {"\\Q15;\\W0.8;\\T1.1;eğik", "eğik"},
        {"\\U+0130stanbul", "İstanbul"},
        {"•^Imadde^Jsatır^M", "•    madde\nsatır"},
        {"a^ b^x", "a^b^x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(plainText(decodeMultiLineText(c.in)), c.out) << c.in;
}

TEST(TextCodes, MultiLineFormatsApplyToTheirGroupOnly) {
    // Inside the braces B gets font Arial, bold, relative height 2, colour 1 and underline. After
    // the brace C returns to the outer format, and \H3.5; gives D an absolute height.
    const auto lines = decodeMultiLineText("A{\\fArial|b1;\\H2x;\\C1;\\LB}C\\H3.5;D");
    ASSERT_EQ(lines.size(), 1u);
    const auto& runs = lines[0].runs;
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "A");
    EXPECT_EQ(runs[1].text, "B");
    EXPECT_EQ(runs[1].font, "Arial");
    EXPECT_TRUE(runs[1].bold);
    EXPECT_DOUBLE_EQ(runs[1].heightFactor, 2);
    EXPECT_EQ(runs[1].colour, 1);
    EXPECT_TRUE(runs[1].underline);
    EXPECT_EQ(runs[2].text, "C"); // the group ended: back to the text's own format
    EXPECT_TRUE(runs[2].font.empty());
    EXPECT_FALSE(runs[2].underline);
    EXPECT_EQ(runs[2].colour, -1);
    EXPECT_EQ(runs[3].text, "D");
    EXPECT_DOUBLE_EQ(runs[3].absoluteHeight, 3.5);
}

} // namespace
} // namespace dvp::render
