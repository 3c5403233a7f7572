// Turkish-aware letter case for names (see text_case.h).
#include "engine/text_case.h"

#include <cstdint>

namespace dvp {

namespace {

// Decodes one UTF-8 code point at text[i], advancing i; invalid bytes come back as themselves.
char32_t decode(std::string_view text, size_t& i) {
    // Picks the sequence length from the lead byte and reads the low six bits of each continuation
    // byte. For example, C3 A7 gives (0x03 << 6) | 0x27 = 0xE7, which is ç.
    const auto b0 = static_cast<unsigned char>(text[i]);
    auto cont = [&](size_t k) -> unsigned {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) & 0x3Fu : 0u;
    };
    // Each multi-byte branch is taken only when all its continuation bytes are present and well
    // formed. A truncated sequence therefore never reads past the end of the text.
    auto isCont = [&](size_t k) {
        return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
    };
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    if ((b0 & 0xE0) == 0xC0 && isCont(1)) {
        char32_t c = ((b0 & 0x1Fu) << 6) | cont(1);
        i += 2;
        return c;
    }
    if ((b0 & 0xF0) == 0xE0 && isCont(1) && isCont(2)) {
        char32_t c = ((b0 & 0x0Fu) << 12) | (cont(1) << 6) | cont(2);
        i += 3;
        return c;
    }
    if ((b0 & 0xF8) == 0xF0 && isCont(1) && isCont(2) && isCont(3)) {
        char32_t c = ((b0 & 0x07u) << 18) | (cont(1) << 12) | (cont(2) << 6) | cont(3);
        i += 4;
        return c;
    }
    // A stray continuation byte, a bad lead byte or a cut-off sequence uses up one byte. It maps
    // to 0xDC80..0xDCFF, because b0 is at least 0x80 here.
    ++i;
    return 0xDC00 + b0; // lone byte kept distinct and re-emitted unchanged
}

// The lone-byte range is checked first, so bytes that decode could not read are written back as
// the same single byte and not encoded as a three-byte sequence.
void encode(char32_t c, std::string& out) {
    if (c >= 0xDC80 && c <= 0xDCFF) {
        out += static_cast<char>(c - 0xDC00);
    } else if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

char32_t lowerOf(char32_t c) {
    switch (c) {
    case U'I':
        return 0x0131; // ı
    case 0x0130:
        return U'i'; // İ
    case 0x011E:
        return 0x011F; // Ğ
    case 0x015E:
        return 0x015F; // Ş
    default:
        break;
    }
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    // 0xD7 is skipped because it is the multiplication sign, not a letter. For example, Ö (0xD6) +
    // 32 gives ö (0xF6).
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) // Latin-1 capitals (Ç, Ö, Ü, ...)
        return c + 32;
    return c;
}

// Mirrors lowerOf: i becomes İ, not I, and 0xF7 (the division sign) is left alone.
char32_t upperOf(char32_t c) {
    switch (c) {
    case U'i':
        return 0x0130;
    case 0x0131:
        return U'I';
    case 0x011F:
        return 0x011E;
    case 0x015F:
        return 0x015E;
    default:
        break;
    }
    if (c >= U'a' && c <= U'z')
        return c - 32;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7)
        return c - 32;
    return c;
}

template <class F> std::string mapText(std::string_view text, F f) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
        encode(f(decode(text, i)), out);
    return out;
}

} // namespace

std::string turkishLower(std::string_view text) {
    return mapText(text, lowerOf);
}
std::string turkishUpper(std::string_view text) {
    return mapText(text, upperOf);
}

// Turkish lowering first, then dotless ı goes to i. So I, İ, ı and i all fold to "i", and "Iİıi"
// gives "iiii".
std::string foldName(std::string_view text) {
    return mapText(text, [](char32_t c) {
        const char32_t l = lowerOf(c);
        return l == 0x0131 ? U'i' : l;
    });
}

// Texts that are identical byte for byte skip the two foldings.
bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a == b)
        return true;
    return foldName(a) == foldName(b);
}

// Both sides are folded before comparing, so the lengths compared are those of the folded texts,
// not of the inputs.
bool endsWithIgnoreCase(std::string_view text, std::string_view suffix) {
    const std::string t = foldName(text), s = foldName(suffix);
    return t.size() >= s.size() && t.compare(t.size() - s.size(), s.size(), s) == 0;
}

// When the folded text is shorter than the prefix, compare returns nonzero, so the result is
// false.
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    const std::string t = foldName(text), p = foldName(prefix);
    return t.compare(0, p.size(), p) == 0;
}

// Only spaces and tabs are removed. Empty or all-blank input gives an empty view. The result
// points into `text`, so it must not outlive that text.
std::string_view trimBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

} // namespace dvp
