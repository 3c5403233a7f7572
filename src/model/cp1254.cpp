// Code page 1254 tables and UTF-8 coding (see cp1254.h).
#include "model/cp1254.h"

#include <array>

namespace dvp {

namespace {

// Code points of the bytes 0x80-0xFF. Below 0x80 the code page is ASCII.
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x008E, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x009E, 0x0178, // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF, // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF, // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, // C8
    0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, // D0 Ğ
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, // D8 İ Ş
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, // E8
    0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7, // F0 ğ
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF, // F8 ı ş
};

} // namespace

char32_t cp1254ToUnicode(unsigned char byte) {
    // Bytes below 0x80 map to themselves; every other byte indexes the table by its offset from
    // 0x80, so each of the 256 byte values has a code point.
    return byte < 0x80 ? char32_t(byte) : char32_t(kHigh[byte - 0x80]);
}

unsigned char unicodeToCp1254(char32_t cp) {
    // ASCII code points are their own byte; this also sends U+0000 to byte 0, the same value that
    // means "no byte", so callers must check for U+0000 themselves.
    if (cp < 0x80)
        return static_cast<unsigned char>(cp);
    // A linear search over the 128 entries; a match at index i gives byte 0x80 + i.
    for (size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<unsigned char>(0x80 + i);
    return 0;
}

void appendUtf8(std::string& out, char32_t cp) {
    // UTF-8 length by range: 1 byte below U+0080, 2 below U+0800, 3 below U+10000, else 4.
    // Example: U+011F gives 0xC4 (0xC0 | 0x11F >> 6) and 0x9F (0x80 | 0x1F).
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char32_t nextCodePoint(std::string_view s, size_t& pos) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    // pos must be below s.size(); the lead byte is read without a bounds check.
    const unsigned char b0 = byte(pos);
    int len = 0;
    char32_t cp = 0;
    // Leads C0 and C1 (only ever overlong two-byte forms), F5 to FF, and stray continuation bytes
    // 80 to BF all fall to the final else branch as malformed.
    if (b0 < 0x80) {
        ++pos;
        return b0;
    } else if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3;
        cp = b0 & 0x0F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4;
        cp = b0 & 0x07;
    } else {
        ++pos;
        return 0xFFFD;
    }
    // A sequence cut short by the end of the text is malformed; only the lead byte is consumed, so
    // the next call resumes at the following byte.
    if (pos + len > s.size()) {
        ++pos;
        return 0xFFFD;
    }
    for (int i = 1; i < len; ++i) {
        const unsigned char b = byte(pos + i);
        // Each following byte must have the form 10xxxxxx; its six low bits are shifted into cp.
        if ((b & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are malformed.
    const bool overlong = (len == 3 && cp < 0x800) || (len == 4 && cp < 0x10000);
    // Example: E0 80 80 decodes to 0 in three bytes, below 0x800, so it is rejected and pos moves
    // by one.
    if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
        ++pos;
        return 0xFFFD;
    }
    pos += len;
    return cp;
}

bool isValidUtf8(std::string_view text) {
    size_t pos = 0;
    while (pos < text.size()) {
        const size_t start = pos;
        const char32_t cp = nextCodePoint(text, pos);
        // A real U+FFFD takes three bytes; a malformed sequence advances by one.
        if (cp == 0xFFFD && pos - start != 3)
            return false;
    }
    // Empty text counts as valid.
    return true;
}

std::string_view firstCharacters(std::string_view utf8, size_t count) {
    size_t pos = 0;
    // Stops when the text runs out, so a count beyond its length returns the whole text; each
    // malformed byte counts as one character.
    for (size_t n = 0; n < count && pos < utf8.size(); ++n)
        nextCodePoint(utf8, pos);
    return utf8.substr(0, pos);
}

std::string utf8ToCp1254(std::string_view utf8) {
    std::string out;
    // Each character gives exactly one output byte, never more than its UTF-8 bytes, so the input
    // size is enough.
    out.reserve(utf8.size());
    size_t pos = 0;
    while (pos < utf8.size()) {
        const size_t start = pos;
        const char32_t cp = nextCodePoint(utf8, pos);
        // Only a U+FFFD produced by a malformed byte is rejected outright; a real three-byte
        // U+FFFD is looked up like any other character.
        const bool malformed = cp == 0xFFFD && pos - start != 3;
        const unsigned char b = malformed ? 0 : unicodeToCp1254(cp);
        // Byte 0 stands for "no byte" unless the input character is itself U+0000, which stays a
        // zero byte.
        out += (b != 0 || cp == 0) ? static_cast<char>(b) : '?';
    }
    return out;
}

std::string cp1254ToUtf8(std::string_view bytes) {
    std::string out;
    // Table entries are 16-bit, so each byte becomes 1 to 3 UTF-8 bytes; the extra quarter is an
    // initial guess, and the string grows if more is needed.
    out.reserve(bytes.size() + bytes.size() / 4);
    for (char c : bytes)
        appendUtf8(out, cp1254ToUnicode(static_cast<unsigned char>(c)));
    return out;
}

} // namespace dvp
