// The Turkish Windows code page 1254 at the boundaries that need it (the 30-byte feed
// record, old DXF files): conversion from and to the UTF-8 text used everywhere inside.
#pragma once

#include <string>
#include <string_view>

namespace dvp {

// UTF-8 → code page 1254, one byte per character. A character the code page does not
// have, and every byte of malformed UTF-8, becomes '?'.
std::string utf8ToCp1254(std::string_view utf8);

// Code page 1254 → UTF-8. The seven byte values the code page leaves unassigned (81, 8D, 8E,
// 8F, 90, 9D, 9E) become the control characters of the same number, so that converting back
// gives the same bytes.
std::string cp1254ToUtf8(std::string_view bytes);

// The code point of one code-page byte, and the byte of a code point (0 when it has none).
char32_t cp1254ToUnicode(unsigned char byte);
unsigned char unicodeToCp1254(char32_t cp);

// Appends the UTF-8 form of a code point.
void appendUtf8(std::string& out, char32_t cp);
// Decodes the code point at `pos` and advances `pos`; a malformed sequence gives U+FFFD
// and advances by one byte.
char32_t nextCodePoint(std::string_view utf8, size_t& pos);
// Whether the text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);
// The first `count` characters (code points) of a UTF-8 text.
std::string_view firstCharacters(std::string_view utf8, size_t count);

} // namespace dvp
