// Streaming group-code tokenizer of DXF files, ASCII and binary. It walks a buffer (usually
// a memory-mapped file) and hands out one group at a time without copying: a group code and
// its value as a view into the buffer, numbers parsed on demand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace dvp {

// The sentinel that opens a binary DXF file (22 bytes, the last one a zero byte).
inline constexpr std::string_view kBinaryDxfSentinel{"AutoCAD Binary DXF\r\n\x1a\0", 22};

struct DxfGroup {
    int code = -1;
    // ASCII: the value line without its line end. Binary: the string, or the raw bytes of
    // a binary chunk (codes 310-319 and 1004).
    std::string_view value;
    // Binary files carry numbers in binary form; ASCII numbers are parsed from `value`.
    bool hasNumber = false;
    double number = 0;

    // The value as a real or an integer; `ok` (when given) is false when it is not a
    // number. Non-finite values count as not a number.
    double real(bool* ok = nullptr) const;
    int64_t integer(bool* ok = nullptr) const;
    // The text value with surrounding blanks removed (names, keywords, handles).
    std::string_view trimmed() const;
    // The value is the keyword `word` (ASCII case as written in DXF, blanks ignored).
    bool is(std::string_view word) const { return trimmed() == word; }
    // Handle value (hex); 0 when absent, malformed or wider than 32 bits.
    uint32_t handle() const;
};

class DxfTokenizer {
public:
    explicit DxfTokenizer(std::string_view data);

    bool binary() const { return m_binary; }
    size_t dataSize() const { return m_data.size(); }
    // Bytes of the data read so far.
    size_t bytesRead() const { return m_pos; }
    // Reads the next group into `g`. False at the end of the data or on a malformed group
    // (then `failed()` tells which). Inline: it runs once per line pair of the file.
    bool next(DxfGroup& g) {
        if (m_pushedBack) {
            m_pushedBack = false;
            g = m_last;
            return true;
        }
        if (m_failed)
            return false;
        const bool ok = m_binary ? nextBinary(g) : nextAscii(g);
        if (ok)
            m_last = g;
        return ok;
    }
    // The next call to next() returns the group just read again.
    void pushBack() { m_pushedBack = true; }
    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }
    // Line of the last group read (ASCII), or its byte offset (binary).
    size_t position() const { return m_binary ? m_groupStart : m_line; }

private:
    inline bool nextAscii(DxfGroup& g);
    bool nextBinary(DxfGroup& g);
    inline bool readLine(std::string_view& line);
    void fail(const char* why);

    std::string_view m_data;
    size_t m_pos = 0;
    size_t m_line = 0;
    size_t m_groupStart = 0;
    bool m_binary = false;
    bool m_shortCodes = false; // R12 binary: one-byte group codes
    bool m_pushedBack = false;
    DxfGroup m_last;
    bool m_failed = false;
    std::string m_error;
};

// ---- The ASCII path, inline for speed --------------------------------------------------

inline bool DxfTokenizer::readLine(std::string_view& line) {
    if (m_pos >= m_data.size())
        return false;
    const char* start = m_data.data() + m_pos;
    const size_t left = m_data.size() - m_pos;
    const void* nl = std::memchr(start, '\n', left);
    size_t len = nl ? static_cast<size_t>(static_cast<const char*>(nl) - start) : left;
    m_pos += nl ? len + 1 : len;
    ++m_line;
    // A carriage return before the line feed (CRLF files).
    if (len > 0 && start[len - 1] == '\r')
        --len;
    line = {start, len};
    return true;
}

inline bool DxfTokenizer::nextAscii(DxfGroup& g) {
    std::string_view codeLine;
    int code = 0;
    for (;;) {
        if (!readLine(codeLine))
            return false;
        // The group code: digits between blanks (written right-aligned in three columns).
        size_t i = 0;
        const size_t n = codeLine.size();
        while (i < n && (codeLine[i] == ' ' || codeLine[i] == '\t'))
            ++i;
        const size_t digits = i;
        code = 0;
        while (i < n && codeLine[i] >= '0' && codeLine[i] <= '9' && code <= 1071)
            code = code * 10 + (codeLine[i++] - '0');
        const size_t end = i;
        while (i < n && (codeLine[i] == ' ' || codeLine[i] == '\t' || codeLine[i] == '\r'))
            ++i;
        if (end == digits && i == n)
            continue; // a blank line between groups or at the end of the file
        if (end == digits || i != n || code > 1071) {
            fail("geçersiz grup kodu");
            return false;
        }
        break;
    }
    std::string_view value;
    if (!readLine(value)) {
        // A group code without its value at the very end of the file.
        fail("dosya bir grubun ortasında bitiyor");
        return false;
    }
    g.code = code;
    g.value = value;
    g.hasNumber = false;
    g.number = 0;
    return true;
}

} // namespace dvp
