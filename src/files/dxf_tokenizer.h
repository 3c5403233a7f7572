// Streaming group-code tokenizer of DXF files, ASCII and binary. It walks a buffer (usually
// a memory-mapped file) and hands out one group at a time without copying: a group code and
// its value as a view into the buffer, numbers parsed on demand.
#pragma once

#include <cstddef>
#include <cstdint>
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
    // Reads the next group into `g`. False at the end of the data or on a malformed group
    // (then `failed()` tells which).
    bool next(DxfGroup& g);
    // The next call to next() returns the group just read again.
    void pushBack() { m_pushedBack = true; }
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }
    // Line of the last group read (ASCII), or its byte offset (binary).
    size_t position() const { return m_binary ? m_groupStart : m_line; }

private:
    bool nextAscii(DxfGroup& g);
    bool nextBinary(DxfGroup& g);
    bool readLine(std::string_view& line);

    std::string_view m_data;
    size_t m_pos = 0;
    size_t m_line = 0;
    size_t m_groupStart = 0;
    bool m_binary = false;
    bool m_shortCodes = false;  // R12 binary: one-byte group codes
    bool m_pushedBack = false;
    DxfGroup m_last;
    std::string m_error;
};

}  // namespace dvp
