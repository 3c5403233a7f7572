// The format codes of multi-line texts: what the cleaning keeps and drops.
#include <gtest/gtest.h>

#include "model/mtext_codes.h"

namespace dvp {
namespace {

TEST(MTextCodes, CleaningKeepsWordsAndParagraphs) {
    const std::pair<const char*, const char*> cases[] = {
        {"{\\fArial|b0|i0;Hello\\PWorld}", "Hello\\PWorld"},
        {"{\\fArial|b0|i0;Hello}", "Hello"},
        {"Hello", "Hello"},
        // A ";" of the words is not a code: nothing is lost.
        {"Pano; NYM 3x2,5", "Pano; NYM 3x2,5"},
        {"Pano {\\C1;AT1} beslemesi", "Pano AT1 beslemesi"},
        {"{\\H2.5x;\\LAltı çizili\\l} metin", "Altı çizili metin"},
        {"\\S1^2; inç", "1/2 inç"},
        {"C:\\\\dosya \\{süslü\\}", "C:\\\\dosya {süslü}"},
        {"{\\fArial", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(stripMTextCodes(in), out) << in;
    EXPECT_EQ(mtextFont("{\\fArial|b0|i0;Hello}"), "Arial");
    EXPECT_EQ(mtextFont("{\\FTimes;x}"), "Times");
    EXPECT_EQ(mtextFont("C:\\\\fake"), "");
}

} // namespace
} // namespace dvp
