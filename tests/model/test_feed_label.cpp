// Code page 1254 and the 30-byte feed label record.
#include <gtest/gtest.h>

#include <string>

#include "model/cp1254.h"
#include "model/feed_label.h"

namespace dvp {
namespace {

std::string bytes(std::initializer_list<unsigned char> b) {
    return std::string(b.begin(), b.end());
}

TEST(Cp1254, TurkishLettersAndTheSpecialRowBothWays) {
    struct Case {
        const char* utf8;
        std::string coded;
    };
    const Case cases[] = {
        {"Ğğİı", bytes({0xD0, 0xF0, 0xDD, 0xFD})},
        {"Şş", bytes({0xDE, 0xFE})},
        {"ÇçÖöÜü", bytes({0xC7, 0xE7, 0xD6, 0xF6, 0xDC, 0xFC})},
        {"€ 5", bytes({0x80, ' ', '5'})},
        {"„…“”–—™", bytes({0x84, 0x85, 0x93, 0x94, 0x96, 0x97, 0x99})},
        {"ŠšŒœŸ", bytes({0x8A, 0x9A, 0x8C, 0x9C, 0x9F})},
        {"ÿ", bytes({0xFF})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(utf8ToCp1254(c.utf8), c.coded) << c.utf8;
        EXPECT_EQ(cp1254ToUtf8(c.coded), c.utf8) << c.utf8;
    }
}

TEST(Cp1254, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    const std::string utf8 = cp1254ToUtf8(all);
    EXPECT_TRUE(isValidUtf8(utf8));
    EXPECT_EQ(utf8ToCp1254(utf8), all);
}

TEST(Cp1254, UnmappableAndMalformedBecomeQuestionMarks) {
    EXPECT_EQ(utf8ToCp1254("Ω→x"), "??x");       // Greek and an arrow are not in the code page
    EXPECT_EQ(utf8ToCp1254("a\xC3"), "a?");      // cut sequence
    EXPECT_EQ(utf8ToCp1254("\xFF\xFEz"), "??z"); // not UTF-8 at all
    EXPECT_EQ(utf8ToCp1254("\xE2\x82"), "??");
    EXPECT_EQ(utf8ToCp1254("😀"), "?");
}

TEST(FeedLabel, TurkishLabelBytesAndBack) {
    const FeedLabelBytes b = textToBytes("Çocuk Odası");
    const unsigned char expected[11] = {0xC7, 0x6F, 0x63, 0x75, 0x6B, 0x20,
                                        0x4F, 0x64, 0x61, 0x73, 0xFD};
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(b[i], expected[i]) << i;
    for (size_t i = 11; i < kFeedLabelSize; ++i)
        EXPECT_EQ(b[i], 0) << i;
    EXPECT_EQ(bytesToText(b), "Çocuk Odası");
}

TEST(FeedLabel, ShortLabelAndReadingStopsAtTheFirstZero) {
    const FeedLabelBytes b = textToBytes("L:A-3");
    EXPECT_EQ(std::string(b.begin(), b.begin() + 5), "L:A-3");
    for (size_t i = 5; i < kFeedLabelSize; ++i)
        EXPECT_EQ(b[i], 0);
    EXPECT_EQ(bytesToText(b), "L:A-3");
    EXPECT_EQ(bytesToText(std::string("AB\0CD", 5)), "AB");
    EXPECT_EQ(bytesToText(std::string(30, 'x')), std::string(30, 'x')); // no zero at all
}

TEST(FeedLabel, LongLabelIsCutAtACharacterBoundary) {
    // 33 characters, 43 bytes of UTF-8: the record keeps the first 30 characters whole.
    const std::string label = "T:Şişli Işık Panosu=Güneş Çarşısı";
    ASSERT_FALSE(feedLabelFits(label));
    const FeedLabelBytes b = textToBytes(label);
    EXPECT_EQ(bytesToText(b), "T:Şişli Işık Panosu=Güneş Çarş");
    // Thirty Turkish letters take 60 bytes of UTF-8 but fit the record exactly.
    std::string thirty;
    for (int i = 0; i < 15; ++i)
        thirty += "ğŞ";
    EXPECT_TRUE(feedLabelFits(thirty));
    EXPECT_EQ(bytesToText(textToBytes(thirty)), thirty);
}

TEST(FeedLabel, StoredOnTheSymbolAndReadBack) {
    Cad cad;
    const EntityId feed = cad.cadAddCircle(0, 0, 1);
    EXPECT_FALSE(readFeedLabel(cad, feed).has_value());
    ASSERT_TRUE(writeFeedLabel(cad, feed, "M:4=3x60"));
    EXPECT_EQ(cad.CadEntityGetExData(feed)->size(), kFeedLabelSize);
    EXPECT_EQ(readFeedLabel(cad, feed), "M:4=3x60");
    // Writing again replaces the record; a shorter label leaves no tail of the old one.
    ASSERT_TRUE(writeFeedLabel(cad, feed, "Şı"));
    EXPECT_EQ(readFeedLabel(cad, feed), "Şı");
    EXPECT_FALSE(writeFeedLabel(cad, EntityId(4242), "x"));
}

} // namespace
} // namespace dvp
