// Font substitution of text style fonts, and the Turkish letters in the chosen fonts.
#include <QFontInfo>
#include <QFontMetrics>

#include "render/font_map.h"
#include "render_fixture.h"

namespace dvp::render::test {
namespace {

// Checks how chooseFont maps a text style's font name to an installed family with bold and italic
// flags, and that those families, measured through a FontCache, really resolve and cover the
// Turkish letters. The first test runs without a GUI; the second needs one.
TEST(FontMap, StyleFontsMapToInstalledFamilies) {
    // The rows expect case, file extension and directory to be ignored, and unknown names to fall
    // back to a sans family.
    struct Case {
        const char* name;
        const char* family;
        bool bold, italic;
    } cases[] = {
        {"arial", "Liberation Sans", false, false},
        {"ARIAL.TTF", "Liberation Sans", false, false},
        {"C:\\Windows\\Fonts\\arialbd.ttf", "Liberation Sans", true, false},
        {"arialbi.ttf", "Liberation Sans", true, true},
        {"Arial Narrow", "Liberation Sans Narrow", false, false},
        {"times.ttf", "Liberation Serif", false, false},
        {"cour.ttf", "Liberation Mono", false, false},
        {"txt", "DejaVu Sans", false, false},
        {"simplex.shx", "DejaVu Sans", false, false},
        {"cm", "DejaVu Sans", false, false},
        {"italic", "DejaVu Sans", false, false}, // the shape font of that name
        {"tahoma.ttf", "Liberation Sans", false, false},
        {"", "DejaVu Sans", false, false},
    };
    for (const auto& c : cases) {
        const FontChoice f = chooseFont(c.name);
        // Each expectation streams the name so that a failure points at its row.
        EXPECT_EQ(f.family.toStdString(), c.family) << c.name;
        EXPECT_EQ(f.bold, c.bold) << c.name;
        EXPECT_EQ(f.italic, c.italic) << c.name;
    }
}

TEST(FontMap, ChosenFontsAreInstalledAndHaveTheTurkishLetters) {
    requireGui();
    const char32_t letters[] = {U'ç', U'Ç', U'ğ', U'Ğ', U'ı', U'İ', U'ö', U'Ö',
                                U'ş', U'Ş', U'ü', U'Ü', U'Ø', U'°', U'±'};
    for (const char* name : {"arial", "txt", "times.ttf", "Arial Narrow"}) {
        FontCache cache;
        const MeasuredFont& mf = cache.get(chooseFont(name));
        // QFontInfo reports the family Qt actually resolved, so a silent substitution would fail
        // here.
        EXPECT_EQ(QFontInfo(mf.font).family(), chooseFont(name).family) << name;
        // For a reference size of 100 pixels, the cap height must lie between 60 and 80.
        EXPECT_GT(mf.capHeight, FontCache::kReferencePixels * 0.6) << name;
        EXPECT_LT(mf.capHeight, FontCache::kReferencePixels * 0.8) << name;
        const QFontMetrics fm(mf.font);
        // inFontUcs4 asks the font itself, so a glyph borrowed from a fallback font does not
        // count.
        for (char32_t c : letters)
            EXPECT_TRUE(fm.inFontUcs4(c)) << name << " lacks U+" << std::hex << uint32_t(c);
    }
}

} // namespace
} // namespace dvp::render::test
