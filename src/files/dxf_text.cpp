// Code pages and escapes of DXF text (see dxf_text.h).
#include "files/dxf_text.h"

#include <array>
#include <cstdint>

#include "engine/text_case.h"
#include "model/cp1254.h"

namespace dvp {

namespace {

// Code points of the bytes 0x80-0xFF; unassigned bytes map to the control character of
// the same number.
constexpr std::array<char16_t, 128> kCp1250 = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7, // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B, // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C, // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7, // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9, // F8
};

// Laid out like kCp1250: the entry at index b - 0x80 is the code point of byte b. byteToUnicode
// reaches it only when the decoder's code page is Cp1251.
constexpr std::array<char16_t, 128> kCp1251 = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// Code page 1252 differs from Latin-1 only in 0x80-0x9F.
constexpr std::array<char16_t, 32> kCp1252Low = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98
};

// Bytes below 0x80 are ASCII in every page and pass through unchanged. decodeInto only passes
// Cp1250, Cp1251, Cp1254 or Cp1252 here, so the default branch serves Cp1252: 0x80-0x9F go through
// kCp1252Low, and from 0xA0 on the byte is its own code point (0xE9 gives U+00E9).
char32_t byteToUnicode(DxfCodePage cp, unsigned char b) {
    if (b < 0x80)
        return b;
    switch (cp) {
    case DxfCodePage::Cp1250:
        return kCp1250[b - 0x80];
    case DxfCodePage::Cp1251:
        return kCp1251[b - 0x80];
    case DxfCodePage::Cp1254:
        return cp1254ToUnicode(b);
    default:
        return b < 0xA0 ? char32_t(kCp1252Low[b - 0x80]) : char32_t(b);
    }
}

// -1 lets escapeAt reject the whole escape on any non-hex character.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The code point of a \U+XXXX escape at `s[i]` (which is the backslash), or -1.
long escapeAt(std::string_view s, size_t i) {
    // An escape is exactly seven bytes (backslash, U or u, plus, four hex digits). The size check
    // comes first, so a truncated escape at the end of the text returns -1 before s[i + 6] is
    // read.
    if (i + 7 > s.size() || (s[i + 1] != 'U' && s[i + 1] != 'u') || s[i + 2] != '+')
        return -1;
    // Four hex digits make at most 0xFFFF, so the sum cannot overflow. "\U+00e9" gives 0*4096 +
    // 0*256 + 14*16 + 9 = 233.
    long cp = 0;
    for (size_t k = 3; k < 7; ++k) {
        const int d = hexDigit(s[i + k]);
        if (d < 0)
            return -1;
        cp = cp * 16 + d;
    }
    return cp;
}

// True only for ASCII without a backslash, the one case where neither the code page nor an escape
// can change the bytes, so decodeInto copies them as they are.
bool plainAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80 || c == '\\')
            return false;
    return true;
}

// Replaces \U+XXXX escapes in UTF-8 text by their characters (surrogate pairs joined).
void unescapeInto(std::string_view s, std::string& out) {
    // Copies the text between backslashes unchanged and looks only at what follows each backslash.
    size_t i = 0;
    while (i < s.size()) {
        const size_t bs = s.find('\\', i);
        if (bs == std::string_view::npos) {
            out.append(s.substr(i));
            return;
        }
        out.append(s.substr(i, bs - i));
        long cp = escapeAt(s, bs);
        // A backslash that does not start a \U+ escape (for example \P or \M+N...) is copied
        // alone. Scanning resumes at the next byte, so the rest of that sequence is copied as
        // plain text.
        if (cp < 0) {
            out += '\\';
            i = bs + 1;
            continue;
        }
        size_t next = bs + 7;
        // A high surrogate is joined only with an immediately following low-surrogate escape.
        // "\U+D83D\U+DE00" gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, and both escapes are
        // consumed.
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            const long low = escapeAt(s, next);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                next += 7;
            } else {
                // A lone high surrogate becomes U+FFFD, and only its own escape is consumed; the
                // escape after it is read on its own in the next round.
                cp = 0xFFFD;
            }
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            // A low surrogate without a high one before it is replaced the same way.
            cp = 0xFFFD;
        }
        if (cp == 0)
            cp = 0xFFFD; // a zero character would cut the text in other programs
        appendUtf8(out, static_cast<char32_t>(cp));
        i = next;
    }
}

} // namespace

DxfCodePage dxfCodePageFromName(std::string_view name) {
    // ASCII lower case: code page names are ASCII ("ANSI_1254" must not become "ansı_1254").
    std::string n(trimBlanks(name));
    for (char& c : n)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    // A blank name counts as no declaration (Unknown), which decodeInto falls back to 1254 for;
    // any name not listed below, such as "dos850", gives Other and falls back to 1252.
    if (n.empty())
        return DxfCodePage::Unknown;
    if (n == "ansi_1250")
        return DxfCodePage::Cp1250;
    if (n == "ansi_1251")
        return DxfCodePage::Cp1251;
    // Both ISO 8859-1 spellings use the 1252 path, which equals Latin-1 from 0xA0 upward.
    if (n == "ansi_1252" || n == "iso8859-1" || n == "iso8859_1")
        return DxfCodePage::Cp1252;
    if (n == "ansi_1254")
        return DxfCodePage::Cp1254;
    if (n == "utf8" || n == "utf-8")
        return DxfCodePage::Utf8;
    return DxfCodePage::Other;
}

// A fresh string filled by decodeInto.
std::string DxfTextDecoder::decode(std::string_view raw) const {
    std::string out;
    decodeInto(raw, out);
    return out;
}

void DxfTextDecoder::decodeInto(std::string_view raw, std::string& out) const {
    // Pure ASCII without backslashes reads the same in every code page and holds no escape.
    if (plainAscii(raw)) {
        out.append(raw);
        return;
    }
    // Bytes to UTF-8 first, then the escapes.
    bool asUtf8 = m_cp == DxfCodePage::Utf8;
    DxfCodePage table = m_cp;
    // For these three pages the bytes are tested first, and well-formed UTF-8 is kept even if the
    // file declared something else. Otherwise Unknown reads them as 1254, while Utf8 and Other
    // read them as 1252. Invalid bytes in a declared UTF-8 file therefore still decode to
    // characters.
    if (m_cp == DxfCodePage::Utf8 || m_cp == DxfCodePage::Unknown || m_cp == DxfCodePage::Other) {
        asUtf8 = isValidUtf8(raw);
        table = m_cp == DxfCodePage::Unknown ? DxfCodePage::Cp1254 : DxfCodePage::Cp1252;
    }
    std::string utf8;
    std::string_view text = raw;
    if (!asUtf8) {
        // Only a starting size for mostly ASCII text with some two-byte characters; appending
        // grows the string further if needed.
        utf8.reserve(raw.size() + raw.size() / 2);
        for (char c : raw) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80)
                utf8 += c;
            else
                appendUtf8(utf8, byteToUnicode(table, b));
        }
        text = utf8;
    }
    // Escapes are expanded after the code page conversion. Their digits are ASCII and read the
    // same in any page, and the code points they produce are not run through a code page table
    // again.
    if (text.find('\\') == std::string_view::npos)
        out.append(text);
    else
        unescapeInto(text, out);
}

// Only bytes 0x20-0x7F count as plain, so a backslash or DEL is written unchanged while a tab or
// newline is not.
bool dxfTextIsPlain(std::string_view text) {
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b >= 0x80 || b < 0x20)
            return false;
    }
    return true;
}

// Code point by code point: controls below 0x20 become blanks, ASCII is copied, a character with a
// single 1254 byte takes that byte, other characters up to U+FFFF become \U+XXXX, and anything
// above becomes '?'.
std::string dxfEncodeText(std::string_view utf8) {
    if (dxfTextIsPlain(utf8))
        return std::string(utf8);
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(utf8.size() + 8);
    size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = nextCodePoint(utf8, pos);
        if (cp < 0x20) {
            out += ' ';
        } else if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (const unsigned char b = unicodeToCp1254(cp);
                   b != 0 && (b >= 0xA0 || cp >= 0x100)) {
            // A letter of the code page (not one of its unassigned bytes kept as controls).
            out += static_cast<char>(b);
        } else if (cp > 0xFFFF) {
            // The escape holds only four hex digits, so a code point above U+FFFF cannot be
            // written as one escape.
            out += '?';
        } else {
            // Upper-case nibbles from the top down: a code point 0x1234 reaching this branch is
            // written "\U+1234", which escapeAt reads back when the file is loaded again.
            out += "\\U+";
            out += digits[(cp >> 12) & 15];
            out += digits[(cp >> 8) & 15];
            out += digits[(cp >> 4) & 15];
            out += digits[cp & 15];
        }
    }
    return out;
}

} // namespace dvp
