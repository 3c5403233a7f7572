// Text of DXF files: the code page of old files ($DWGCODEPAGE), the \U+XXXX escapes, and
// the escaping of UTF-8 text for the files we write. Inside the program text is UTF-8.
//
// Reading: R2007 and later files (AC1021+) are UTF-8. Older files are read in their declared
// code page: ANSI_1254 through the program's code page 1254 codec; ANSI_1250, ANSI_1251 and
// ANSI_1252 through the tables here. Any other code page (DOS pages, ANSI_1256, Asian pages),
// and a file that declares none, falls back as follows: a string that is well-formed UTF-8
// is taken as UTF-8 (many writers put UTF-8 whatever they declare); otherwise its bytes are
// read as code page 1254 when no code page is declared (the program's users write Turkish
// files) and as code page 1252 for a declared page we have no table for. ASCII is never
// changed. \U+XXXX escapes become their character; \M+NXXXX escapes (double-byte Asian
// characters) are left in the text as written.
//
// Writing: the program writes R2000 files that declare ANSI_1254 and hold their text in code
// page 1254 (Turkish letters as single bytes, which every DXF reader decodes through the
// declared code page); a character the code page lacks is written as its \U+XXXX escape.
#pragma once

#include <string>
#include <string_view>

namespace dvp {

enum class DxfCodePage { Unknown, Utf8, Cp1250, Cp1251, Cp1252, Cp1254, Other };

// The code page named by $DWGCODEPAGE ("ANSI_1254", "ansi_1252", "dos850", ...).
DxfCodePage dxfCodePageFromName(std::string_view name);

class DxfTextDecoder {
public:
    void setCodePage(DxfCodePage cp) { m_cp = cp; }
    DxfCodePage codePage() const { return m_cp; }
    // Decodes one string value of the file into UTF-8.
    std::string decode(std::string_view raw) const;
    // Appends the decoded text to `out`.
    void decodeInto(std::string_view raw, std::string& out) const;

private:
    DxfCodePage m_cp = DxfCodePage::Unknown;
};

// UTF-8 → the form written into our R2000 files: code page 1254 bytes, \U+XXXX for
// characters the code page lacks (characters beyond U+FFFF as '?'), control characters as
// blanks.
std::string dxfEncodeText(std::string_view utf8);
// Whether `text` is written unchanged (plain ASCII without control characters).
bool dxfTextIsPlain(std::string_view text);

} // namespace dvp
