// Element kinds by block-name ending and multi-line symbols by name beginning.
#include <gtest/gtest.h>

#include "model/element_kind.h"

namespace dvp {
namespace {

// Each name is tried both ways: Exact needs the listed case, while IgnoreCase also accepts
// upper-case forms, dotted İ included. Surrounding blanks are trimmed, the ending needs no blank
// before it ("Zil Trafosuzyf"), and a kind word that is not at the end ("Panosu Kapağı") or an
// empty name gives Other.
TEST(ElementKind, ByNameEnding) {
    struct Case {
        const char* name;
        ElementKind ignoringCase;
        ElementKind exact;
    };
    using K = ElementKind;
    const Case cases[] = {
        {"Ana Işık Panosu", K::Panel, K::Panel},
        {"Sayac Panosu", K::Panel, K::Panel},
        {"Klemens Kutusu", K::Box, K::Box},
        {"Buat ile Besleme", K::Feed, K::Feed},
        {"Klemens Kutusu Besleme", K::Feed, K::Feed},
        {"Tek Faz Topraklı Priz", K::Socket, K::Socket},
        {"Televizyon Priz", K::Socket, K::Socket},
        {"Aplik Armatür", K::WallLuminaire, K::WallLuminaire},
        {"Avize Armatür", K::Luminaire, K::Luminaire},
        {"Adi Anahtar", K::Switch, K::Switch},
        {"Zil Trafosu zyf", K::WeakCurrent, K::WeakCurrent},
        {"Zil Trafosuzyf", K::WeakCurrent, K::WeakCurrent},
        {" zyf", K::WeakCurrent, K::WeakCurrent},
        {"3x Kesit", K::SectionMarker, K::SectionMarker},
        {"Tali Işık Panosu   ", K::Panel, K::Panel},       // trailing blanks
        {"  Avize Armatür  ", K::Luminaire, K::Luminaire}, // surrounding blanks
        {"TALI IŞIK PANOSU", K::Panel, K::Other},
        {"aplik armatür", K::WallLuminaire, K::Other},
        {"APLİK ARMATÜR", K::WallLuminaire, K::Other},
        {"Panosu Kapağı", K::Other, K::Other},
        {"Kapı", K::Other, K::Other},
        {"", K::Other, K::Other},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(elementKindOf(c.name, NameMatch::IgnoreCase), c.ignoringCase) << c.name;
        EXPECT_EQ(elementKindOf(c.name, NameMatch::Exact), c.exact) << c.name;
    }
}

// Leading blanks are trimmed and case is ignored by default; the word must open the name and be
// complete, so "tek cokluhat" and "coklu" fail.
TEST(ElementKind, MultiLineSymbolsBeginWithCokluhat) {
    EXPECT_TRUE(isMultiLineSymbol("cokluhat3"));
    EXPECT_TRUE(isMultiLineSymbol("  cokluhat"));
    EXPECT_TRUE(isMultiLineSymbol("COKLUHAT2"));
    EXPECT_FALSE(isMultiLineSymbol("COKLUHAT2", NameMatch::Exact));
    EXPECT_FALSE(isMultiLineSymbol("tek cokluhat"));
    EXPECT_FALSE(isMultiLineSymbol("coklu"));
}

} // namespace
} // namespace dvp
