// Shared helpers of the generated sheets (see generated_drawing.h).
#include "generated/generated_drawing.h"

#include <cstdint>
#include <numbers>

#include "engine/explode.h"

namespace dvp {

void useLayer(Cad& cad, std::string_view name) {
    // Only a missing layer is created. An existing one keeps its own colour, linetype and weight.
    if (!cad.cadLayerId(name))
        cad.cadAddLayer(std::string(name), 7, "CONTINUOUS", 20);
    cad.cadSetCurrentLayerByName(name);
}

EntityId insertIfPresent(Cad& cad, std::string_view block, double x, double y, double angleDegrees,
                         double scale) {
    if (!cad.cadBlockByName(block))
        return {};
    // Degrees become radians, so 90 is passed as about 1.5708. cadInsertBlock takes the scale
    // before the angle.
    return cad.cadInsertBlock(block, x, y, scale, angleDegrees * std::numbers::pi / 180.0);
}

void setFirstAttribute(Cad& cad, EntityId insert, const std::string& value) {
    if (!insert)
        return;
    // Only the first attribute is set, and any others keep their values.
    const EntityId attrib = cad.cadFirstAttrib(insert);
    if (attrib)
        cad.cadSetAttribValue(attrib, value);
}

bool insertExploded(Cad& cad, std::string_view block, double x, double y) {
    const EntityId ref = insertIfPresent(cad, block, x, y);
    if (!ref)
        return false;
    // The reference is replaced by its definition's entities, so the caller gets only a flag and
    // no entity id.
    explodeInPlace(cad.drawing(), ref);
    return true;
}

void connectionDot(Cad& cad, double x, double y) {
    cad.cadAddCircle(x, y, kConnectionDotRadius);
}

namespace {

// Advance widths of Liberation Sans in thousandths of an em, ASCII 32..126.
constexpr uint16_t kAdvance[95] = {
    278,  278, 355, 556, 556, 889, 667, 191, 333, 333, 389, 584, 278, 333, 278, 278, // ' '../
    556,  556, 556, 556, 556, 556, 556, 556, 556, 556, 278, 278, 584, 584, 584, 556, // 0..?
    1015, 667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833, 722, 778, // @..O
    667,  778, 722, 667, 611, 722, 667, 944, 667, 667, 611, 278, 278, 278, 469, 556, // P.._
    333,  556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833, 556, 556, // `..o
    556,  556, 333, 500, 278, 556, 500, 722, 500, 500, 500, 334, 260, 334, 584};     // p..~
constexpr double kCapHeightEm = 1409.0 / 2048.0;

// The ASCII letter a Turkish letter is drawn like (same advance), or '\0'.
char baseLetter(char32_t c) {
    switch (c) {
    case U'Ç':
        return 'C';
    case U'ç':
        return 'c';
    case U'Ğ':
        return 'G';
    case U'ğ':
        return 'g';
    case U'İ':
        return 'I';
    case U'ı':
        return 'i';
    case U'Ö':
        return 'O';
    case U'ö':
        return 'o';
    case U'Ş':
        return 'S';
    case U'ş':
        return 's';
    case U'Ü':
        return 'U';
    case U'ü':
        return 'u';
    case U'²':
        return '2';
    default:
        return '\0';
    }
}

} // namespace

double estimatedTextWidth(const std::string& text, double height) {
    double em = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char b = static_cast<unsigned char>(text[i]);
        char32_t c = b;
        size_t len = 1;
        // The UTF-8 lead byte sets the sequence length and keeps its payload bits, and each
        // continuation byte adds six more. "ş" is 0xC5 0x9F, giving (0x05 << 6) | 0x1F = U+015F.
        if (b >= 0xF0) {
            len = 4;
            c = b & 0x07;
        } else if (b >= 0xE0) {
            len = 3;
            c = b & 0x0F;
        } else if (b >= 0xC0) {
            len = 2;
            c = b & 0x1F;
        }
        // A sequence cut short at the end of the text is decoded from the bytes present. i then
        // moves past the end, which stops the loop.
        for (size_t k = 1; k < len && i + k < text.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += len;
        // Turkish letters and "²" take the advance of their base letter. Anything else outside
        // 32..126, control characters included, takes the 0.778 em branch.
        char ascii = c < 128 ? static_cast<char>(c) : baseLetter(c);
        if (ascii >= 32 && ascii <= 126)
            em += kAdvance[ascii - 32] / 1000.0;
        else
            em += 0.778; // another letter: as wide as the widest common capitals
    }
    // Advances are summed in em and scaled so that the cap height equals height. "A" at height 10
    // is 0.667 / (1409/2048) * 10 ≈ 9.7 units.
    return em / kCapHeightEm * height;
}

void fitTextWidth(Cad& cad, EntityId text, double room) {
    cad.drawing().modify(text, [&](Entity& e) {
        if (auto* t = e.tryAs<TextGeom>()) {
            const double width = estimatedTextWidth(t->text, t->height);
            // The text is only ever narrowed. A text that fits, a room of zero or less, and an
            // entity that is not a text are left unchanged. A width of 200 in a room of 150 gives
            // widthFactor 0.75.
            if (width > room && room > 0)
                t->widthFactor = room / width;
        }
    });
}

} // namespace dvp
