// The colour index palette and the colours shown against light and dark backgrounds.
#include <gtest/gtest.h>

#include "render/aci_palette.h"

namespace dvp::render {
namespace {

TEST(AciPalette, KnownEntries) {
    struct Case {
        int index;
        QRgb rgb;
    } cases[] = {
        {1, 0xFF0000},   {2, 0xFFFF00},   {3, 0x00FF00},  {4, 0x00FFFF},   {5, 0x0000FF},
        {6, 0xFF00FF},   {7, 0xFFFFFF},   {8, 0x808080},  {9, 0xC0C0C0},   {10, 0xFF0000},
        {11, 0xFF7F7F},  {30, 0xFF7F00},  {40, 0xFFBF00}, {130, 0x00FFFF}, {170, 0x0000FF},
        {250, 0x333333}, {255, 0xFFFFFF}, {0, 0},         {256, 0},        {-1, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(aciRgb(c.index) & 0xFFFFFF, c.rgb) << c.index;
}

// Every hue of 10..249 comes in five shades, each darker than the one before, with a paler
// companion at the odd index.
TEST(AciPalette, ShadesDarkenAlongEachHue) {
    for (int hue = 0; hue < 24; ++hue) {
        const int base = 10 + hue * 10;
        for (int shade = 0; shade + 1 < 5; ++shade) {
            const QColor a = QColor::fromRgb(aciRgb(base + 2 * shade));
            const QColor b = QColor::fromRgb(aciRgb(base + 2 * shade + 2));
            EXPECT_GT(a.value(), b.value()) << base + 2 * shade;
            const QColor pale = QColor::fromRgb(aciRgb(base + 2 * shade + 1));
            EXPECT_LT(pale.saturation(), a.saturation()) << base + 2 * shade + 1;
        }
    }
}

TEST(AciPalette, EveryColourStaysVisibleOnBothBackgrounds) {
    for (const QColor bg : {QColor(Qt::white), QColor(Qt::black), QColor(33, 40, 48)}) {
        for (int i = 1; i <= 255; ++i) {
            const QColor c = displayColour(i, bg);
            EXPECT_GE(std::abs(perceivedLuminance(c) - perceivedLuminance(bg)), 0.27)
                << "index " << i << " on " << bg.name().toStdString();
        }
    }
    EXPECT_EQ(displayColour(7, Qt::white), QColor(Qt::black));
    EXPECT_EQ(displayColour(7, Qt::black), QColor(Qt::white));
    EXPECT_EQ(displayColour(1, Qt::white), QColor(Qt::red)); // strong colours unchanged
    EXPECT_EQ(displayColour(2, Qt::black), QColor(Qt::yellow));
    // Yellow on white is darkened but stays yellow.
    const QColor y = displayColour(2, Qt::white);
    EXPECT_EQ(y.red(), y.green());
    EXPECT_EQ(y.blue(), 0);
    EXPECT_LT(y.red(), 255);
}

} // namespace
} // namespace dvp::render
