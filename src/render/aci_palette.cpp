// The colour index palette and the background-aware display colour.
#include "render/aci_palette.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace dvp::render {

namespace {

// Index 0 is by-block and 256 by-layer; neither is a colour, the table keeps 0 black. 1..9 are
// the named colours, 10..249 are 24 hues in 15° steps, each in five shades with a paler
// companion, and 250..255 are greys.
// Eight entries a row: index i is in row i / 8.
// clang-format off
constexpr std::array<QRgb, 256> kPalette = {
    0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x0000FF, 0xFF00FF, 0xFFFFFF,
    0x808080, 0xC0C0C0, 0xFF0000, 0xFF7F7F, 0xA50000, 0xA55252, 0x7F0000, 0x7F3F3F,
    0x4C0000, 0x4C2626, 0x260000, 0x261313, 0xFF3F00, 0xFF9F7F, 0xA52900, 0xA56752,
    0x7F1F00, 0x7F4F3F, 0x4C1300, 0x4C2F26, 0x260900, 0x261713, 0xFF7F00, 0xFFBF7F,
    0xA55200, 0xA57C52, 0x7F3F00, 0x7F5F3F, 0x4C2600, 0x4C3926, 0x261300, 0x261C13,
    0xFFBF00, 0xFFDF7F, 0xA57C00, 0xA59152, 0x7F5F00, 0x7F6F3F, 0x4C3900, 0x4C4226,
    0x261C00, 0x262113, 0xFFFF00, 0xFFFF7F, 0xA5A500, 0xA5A552, 0x7F7F00, 0x7F7F3F,
    0x4C4C00, 0x4C4C26, 0x262600, 0x262613, 0xBFFF00, 0xDFFF7F, 0x7CA500, 0x91A552,
    0x5F7F00, 0x6F7F3F, 0x394C00, 0x424C26, 0x1C2600, 0x212613, 0x7FFF00, 0xBFFF7F,
    0x52A500, 0x7CA552, 0x3F7F00, 0x5F7F3F, 0x264C00, 0x394C26, 0x132600, 0x1C2613,
    0x3FFF00, 0x9FFF7F, 0x29A500, 0x67A552, 0x1F7F00, 0x4F7F3F, 0x134C00, 0x2F4C26,
    0x092600, 0x172613, 0x00FF00, 0x7FFF7F, 0x00A500, 0x52A552, 0x007F00, 0x3F7F3F,
    0x004C00, 0x264C26, 0x002600, 0x132613, 0x00FF3F, 0x7FFF9F, 0x00A529, 0x52A567,
    0x007F1F, 0x3F7F4F, 0x004C13, 0x264C2F, 0x002609, 0x132617, 0x00FF7F, 0x7FFFBF,
    0x00A552, 0x52A57C, 0x007F3F, 0x3F7F5F, 0x004C26, 0x264C39, 0x002613, 0x13261C,
    0x00FFBF, 0x7FFFDF, 0x00A57C, 0x52A591, 0x007F5F, 0x3F7F6F, 0x004C39, 0x264C42,
    0x00261C, 0x132621, 0x00FFFF, 0x7FFFFF, 0x00A5A5, 0x52A5A5, 0x007F7F, 0x3F7F7F,
    0x004C4C, 0x264C4C, 0x002626, 0x132626, 0x00BFFF, 0x7FDFFF, 0x007CA5, 0x5291A5,
    0x005F7F, 0x3F6F7F, 0x00394C, 0x26424C, 0x001C26, 0x132126, 0x007FFF, 0x7FBFFF,
    0x0052A5, 0x527CA5, 0x003F7F, 0x3F5F7F, 0x00264C, 0x26394C, 0x001326, 0x131C26,
    0x003FFF, 0x7F9FFF, 0x0029A5, 0x5267A5, 0x001F7F, 0x3F4F7F, 0x00134C, 0x262F4C,
    0x000926, 0x131726, 0x0000FF, 0x7F7FFF, 0x0000A5, 0x5252A5, 0x00007F, 0x3F3F7F,
    0x00004C, 0x26264C, 0x000026, 0x131326, 0x3F00FF, 0x9F7FFF, 0x2900A5, 0x6752A5,
    0x1F007F, 0x4F3F7F, 0x13004C, 0x2F264C, 0x090026, 0x171326, 0x7F00FF, 0xBF7FFF,
    0x5200A5, 0x7C52A5, 0x3F007F, 0x5F3F7F, 0x26004C, 0x39264C, 0x130026, 0x1C1326,
    0xBF00FF, 0xDF7FFF, 0x7C00A5, 0x9152A5, 0x5F007F, 0x6F3F7F, 0x39004C, 0x42264C,
    0x1C0026, 0x211326, 0xFF00FF, 0xFF7FFF, 0xA500A5, 0xA552A5, 0x7F007F, 0x7F3F7F,
    0x4C004C, 0x4C264C, 0x260026, 0x261326, 0xFF00BF, 0xFF7FDF, 0xA5007C, 0xA55291,
    0x7F005F, 0x7F3F6F, 0x4C0039, 0x4C2642, 0x26001C, 0x261321, 0xFF007F, 0xFF7FBF,
    0xA50052, 0xA5527C, 0x7F003F, 0x7F3F5F, 0x4C0026, 0x4C2639, 0x260013, 0x26131C,
    0xFF003F, 0xFF7F9F, 0xA50029, 0xA55267, 0x7F001F, 0x7F3F4F, 0x4C0013, 0x4C262F,
    0x260009, 0x261317, 0x333333, 0x505050, 0x696969, 0x828282, 0xBEBEBE, 0xFFFFFF,
};
// clang-format on

// Below this brightness difference a colour is hard to tell from the background.
constexpr double kMinContrast = 0.28;

// Colours as the painted pixels hold them (8 bits a channel), so they compare equal.
QColor eightBit(const QColor& c) {
    return QColor::fromRgba(c.rgba());
}

} // namespace

QRgb aciRgb(int index) {
    if (index < 0 || index > 255)
        return 0;
    return kPalette[static_cast<size_t>(index)];
}

double perceivedLuminance(const QColor& c) {
    const double r = c.redF(), g = c.greenF(), b = c.blueF();
    return std::sqrt(0.299 * r * r + 0.587 * g * g + 0.114 * b * b);
}

QColor visibleAgainst(const QColor& colour, const QColor& background) {
    const double bg = perceivedLuminance(background);
    const double fg = perceivedLuminance(colour);
    if (std::abs(fg - bg) >= kMinContrast)
        return colour;
    const bool lightBackground = bg >= 0.5;
    if (lightBackground) {
        // Darken keeping the hue: scale every channel so the brightness drops far enough.
        const double target = std::max(0.0, bg - kMinContrast);
        const double k = fg > 0 ? target / fg : 0;
        return eightBit(QColor::fromRgbF(static_cast<float>(colour.redF() * k),
                                         static_cast<float>(colour.greenF() * k),
                                         static_cast<float>(colour.blueF() * k), colour.alphaF()));
    }
    // Lighten towards white until the brightness rises far enough (brightness is not linear
    // in the mix, so the mix is found by bisection).
    const double target = std::min(1.0, bg + kMinContrast);
    auto mixed = [&](double t) {
        auto up = [t](double v) { return static_cast<float>(v + (1 - v) * t); };
        return QColor::fromRgbF(up(colour.redF()), up(colour.greenF()), up(colour.blueF()),
                                colour.alphaF());
    };
    double lo = 0, hi = 1;
    for (int i = 0; i < 24; ++i) {
        const double mid = (lo + hi) / 2;
        (perceivedLuminance(mixed(mid)) < target ? lo : hi) = mid;
    }
    return eightBit(mixed(hi));
}

QColor displayColour(int index, const QColor& background) {
    const bool lightBackground = perceivedLuminance(background) >= 0.5;
    if (index == 7 || index <= 0 || index > 255)
        return lightBackground ? QColor(Qt::black) : QColor(Qt::white);
    return visibleAgainst(QColor::fromRgb(aciRgb(index)), background);
}

} // namespace dvp::render
