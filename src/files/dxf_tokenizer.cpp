// The DXF group tokenizer (see dxf_tokenizer.h).
#include "files/dxf_tokenizer.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace dvp {

namespace {

// NUL counts as blank, so zero bytes padding an ASCII value are trimmed like spaces.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\0';
}

// Trims both ends; a value made only of blanks becomes empty, which parseReal and parseInteger
// refuse.
std::string_view trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// Plain decimals ("-12.3450"), nearly every number of a DXF file, without the general
// parser: up to 19 digits are gathered as an integer, and while that integer is an exact
// double (at most 2^53) the division by the power of ten (exact up to 10^22) rounds
// correctly, giving the very value the general parser gives. False for anything else
// (exponents, long mantissas, trailing text), which the general parser then takes.
bool parsePlainDecimal(std::string_view s, double& out) {
    // Indexed by the number of fraction digits. That count never exceeds 19, because larger counts
    // are refused before the division.
    static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,
                                         1e7,  1e8,  1e9,  1e10, 1e11, 1e12, 1e13,
                                         1e14, 1e15, 1e16, 1e17, 1e18, 1e19};
    const char* p = s.data();
    const char* const end = p + s.size();
    // Only a minus sign is handled here; parseReal removes a leading '+' before calling.
    const bool negative = p < end && *p == '-';
    if (negative)
        ++p;
    // The digits are gathered before they are counted: more than 19 of them may wrap the
    // integer, and such a number is then refused below.
    uint64_t mantissa = 0;
    const char* const whole = p;
    // A character below '0' wraps to a large unsigned value, so one comparison tests for a decimal
    // digit.
    while (p < end && static_cast<unsigned>(*p - '0') < 10)
        mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
    size_t digits = static_cast<size_t>(p - whole), fraction = 0;
    // "12." is accepted with no fraction digits. A lone "." or "-" has zero digits and is refused
    // below.
    if (p < end && *p == '.') {
        const char* const first = ++p;
        while (p < end && static_cast<unsigned>(*p - '0') < 10)
            mantissa = mantissa * 10 + static_cast<unsigned>(*p++ - '0');
        fraction = static_cast<size_t>(p - first);
        digits += fraction;
    }
    // "-12.3450" gives mantissa 123450, 6 digits, fraction 4, so v = 123450 / 1e4 = 12.345, then
    // negated. "1e5", "12abc" or 20 digits fail here and go to std::from_chars.
    if (p != end || digits == 0 || digits > 19 || mantissa > (uint64_t{1} << 53))
        return false;
    double v = static_cast<double>(mantissa);
    if (fraction > 0)
        v /= kPowers[fraction];
    out = negative ? -v : v;
    return true;
}

// Trims, drops a leading '+', tries the fast path, then falls back to std::from_chars.
bool parseReal(std::string_view s, double& out) {
    s = trim(s);
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    if (parsePlainDecimal(s, out))
        return true;
    // from_chars also accepts "inf" and "nan", and reports out-of-range values through ec. The
    // isfinite check refuses both, so a group never yields an infinite or NaN real.
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec != std::errc() || !std::isfinite(out))
        return false;
    // Trailing garbage after a number is tolerated (some writers pad values).
    return p != s.data();
}

// Leading-number parse: "12abc" gives 12. When the digits stop at '.', or from_chars overflows,
// the text is read again as a real and truncated toward zero, so "1.0" gives 1 and "-2.7" gives
// -2.
bool parseInteger(std::string_view s, int64_t& out) {
    s = trim(s);
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (s.empty())
        return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc() && (p == s.data() + s.size() || *p != '.'))
        return true;
    // Integers written as reals ("1.0").
    double d = 0;
    // int64_t ends near 9.22e18; the bound keeps the cast below it, so larger values fail instead
    // of overflowing.
    if (!parseReal(s, d) || std::abs(d) > 9.2e18)
        return false;
    out = static_cast<int64_t>(d);
    return true;
}

// What a binary DXF value of a group code looks like.
enum class BinType { String, Double, Int16, Int32, Int64, Bool, Bytes, Unknown };

// Gives the binary layout of a group's value from its code range. Codes left Unknown make
// nextBinary fail, because without a size the rest of the stream cannot be located.
BinType binaryType(int code) {
    if (code < 0)
        return BinType::Unknown;
    if (code <= 9)
        return BinType::String;
    if (code <= 59)
        return BinType::Double;
    if (code <= 79)
        return BinType::Int16;
    if (code <= 89)
        return BinType::Unknown;
    if (code <= 99)
        return BinType::Int32;
    if (code <= 109)
        return BinType::String;
    if (code <= 149)
        return BinType::Double;
    if (code <= 159)
        return BinType::Unknown;
    if (code <= 169)
        return BinType::Int64;
    if (code <= 179)
        return BinType::Int16;
    if (code <= 209)
        return BinType::Unknown;
    if (code <= 239)
        return BinType::Double;
    if (code <= 269)
        return BinType::Unknown;
    if (code <= 289)
        return BinType::Int16;
    if (code <= 299)
        return BinType::Bool;
    if (code <= 309)
        return BinType::String;
    if (code <= 319)
        return BinType::Bytes;
    if (code <= 369)
        return BinType::String;
    if (code <= 389)
        return BinType::Int16;
    if (code <= 399)
        return BinType::String;
    if (code <= 409)
        return BinType::Int16;
    if (code <= 419)
        return BinType::String;
    if (code <= 429)
        return BinType::Int32;
    if (code <= 439)
        return BinType::String;
    if (code <= 459)
        return BinType::Int32;
    if (code <= 469)
        return BinType::Double;
    if (code <= 481)
        return BinType::String;
    if (code == 999)
        return BinType::String;
    if (code >= 1000 && code <= 1003)
        return BinType::String;
    if (code == 1004)
        return BinType::Bytes;
    if (code >= 1005 && code <= 1009)
        return BinType::String;
    if (code >= 1010 && code <= 1059)
        return BinType::Double;
    if (code >= 1060 && code <= 1070)
        return BinType::Int16;
    if (code == 1071)
        return BinType::Int32;
    return BinType::Unknown;
}

// memcpy reads from any byte offset; values in the stream follow one another without alignment.
template <class T> T readLittleEndian(const char* p) {
    T v;
    std::memcpy(&v, p, sizeof v); // x86/ARM Linux are little-endian, as the format is
    return v;
}

} // namespace

// ---- DxfGroup ------------------------------------------------------------------------------

double DxfGroup::real(bool* ok) const {
    // Binary groups already carry the number; ASCII groups parse the text on every call. A
    // non-finite or unreadable value returns 0, and *ok tells this apart from a real zero.
    if (hasNumber) {
        if (ok)
            *ok = std::isfinite(number);
        return std::isfinite(number) ? number : 0;
    }
    double d = 0;
    const bool good = parseReal(value, d);
    if (ok)
        *ok = good;
    return good ? d : 0;
}

int64_t DxfGroup::integer(bool* ok) const {
    if (hasNumber) {
        // The same bound as parseInteger; a binary real is truncated toward zero.
        const bool good = std::isfinite(number) && std::abs(number) < 9.2e18;
        if (ok)
            *ok = good;
        return good ? static_cast<int64_t>(number) : 0;
    }
    int64_t i = 0;
    const bool good = parseInteger(value, i);
    if (ok)
        *ok = good;
    return good ? i : 0;
}

std::string_view DxfGroup::trimmed() const {
    return trim(value);
}

// At most 8 hex digits, so the value fits in uint32_t. Empty text, more digits, a "0x" prefix or
// trailing characters give 0. "1F" gives 31.
uint32_t DxfGroup::handle() const {
    const std::string_view s = trimmed();
    if (s.empty() || s.size() > 8)
        return 0;
    uint32_t h = 0;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), h, 16);
    if (ec != std::errc() || p != s.data() + s.size())
        return 0;
    return h;
}

// ---- DxfTokenizer --------------------------------------------------------------------------

DxfTokenizer::DxfTokenizer(std::string_view data) : m_data(data) {
    // A binary file starts reading right after its sentinel. An ASCII file skips a UTF-8 byte
    // order mark if present, and otherwise starts at byte 0.
    if (data.size() >= kBinaryDxfSentinel.size() &&
        data.substr(0, kBinaryDxfSentinel.size()) == kBinaryDxfSentinel) {
        m_binary = true;
        m_pos = kBinaryDxfSentinel.size();
        // R12 writes one-byte group codes: the first group (0 SECTION) is then a zero byte
        // followed by the text; later versions write two bytes.
        m_shortCodes = m_pos + 1 < data.size() && data[m_pos] == 0 && data[m_pos + 1] != 0;
    } else if (data.size() >= 3 && static_cast<unsigned char>(data[0]) == 0xEF &&
               static_cast<unsigned char>(data[1]) == 0xBB &&
               static_cast<unsigned char>(data[2]) == 0xBF) {
        m_pos = 3; // UTF-8 byte order mark
    }
}

// nextBinary returns false right after calling this, the same result as a clean end of data, so
// only m_failed and m_error tell the two apart.
void DxfTokenizer::fail(const char* why) {
    m_error = why;
    m_failed = true;
}

bool DxfTokenizer::nextBinary(DxfGroup& g) {
    const size_t n = m_data.size();
    // Running out of data exactly at a group boundary is a normal end, not a failure.
    if (m_pos >= n)
        return false;
    m_groupStart = m_pos;
    int code = 0;
    if (m_shortCodes) {
        code = static_cast<unsigned char>(m_data[m_pos++]);
        // With one-byte codes, 255 announces a two-byte code in the next bytes, for codes that do
        // not fit one byte.
        if (code == 255) { // extended code: two more bytes follow
            if (m_pos + 2 > n) {
                fail("dosya bir grubun ortasında bitiyor");
                return false;
            }
            code = readLittleEndian<uint16_t>(m_data.data() + m_pos);
            m_pos += 2;
        }
    } else {
        if (m_pos + 2 > n) {
            fail("dosya bir grubun ortasında bitiyor");
            return false;
        }
        code = readLittleEndian<uint16_t>(m_data.data() + m_pos);
        m_pos += 2;
    }
    g.code = code;
    g.hasNumber = false;
    g.number = 0;
    g.value = {};
    // Checks that enough bytes remain before each fixed-size read, so a file cut short fails
    // instead of reading past the data.
    auto need = [&](size_t bytes) {
        if (m_pos + bytes > n) {
            fail("dosya bir grubun ortasında bitiyor");
            return false;
        }
        return true;
    };
    switch (binaryType(code)) {
    // Strings end with a NUL byte. The value views the data without it, m_pos skips past it, and
    // hasNumber stays false, so real() and integer() parse the text.
    case BinType::String: {
        const char* start = m_data.data() + m_pos;
        const void* z = std::memchr(start, 0, n - m_pos);
        if (!z) {
            fail("dosya bir grubun ortasında bitiyor");
            return false;
        }
        const size_t len = static_cast<size_t>(static_cast<const char*>(z) - start);
        g.value = {start, len};
        m_pos += len + 1;
        return true;
    }
    case BinType::Double:
        if (!need(8))
            return false;
        g.number = readLittleEndian<double>(m_data.data() + m_pos);
        m_pos += 8;
        break;
    case BinType::Int16:
        if (!need(2))
            return false;
        g.number = readLittleEndian<int16_t>(m_data.data() + m_pos);
        m_pos += 2;
        break;
    case BinType::Int32:
        if (!need(4))
            return false;
        g.number = readLittleEndian<int32_t>(m_data.data() + m_pos);
        m_pos += 4;
        break;
    case BinType::Int64:
        if (!need(8))
            return false;
        // Stored as double like every number, so 64-bit values above 2^53 lose their low bits.
        g.number = static_cast<double>(readLittleEndian<int64_t>(m_data.data() + m_pos));
        m_pos += 8;
        break;
    case BinType::Bool:
        if (!need(1))
            return false;
        // One byte, kept as its value 0-255 rather than folded to 0 or 1.
        g.number = static_cast<unsigned char>(m_data[m_pos]);
        m_pos += 1;
        break;
    // Binary chunks have a one-byte length, so each holds at most 255 bytes. The value views them
    // raw, and hasNumber stays false.
    case BinType::Bytes: {
        if (!need(1))
            return false;
        const size_t len = static_cast<unsigned char>(m_data[m_pos++]);
        if (!need(len))
            return false;
        g.value = m_data.substr(m_pos, len);
        m_pos += len;
        return true;
    }
    case BinType::Unknown:
        fail("geçersiz grup kodu");
        return false;
    }
    // Only the numeric layouts reach here; strings and byte chunks returned earlier with hasNumber
    // false.
    g.hasNumber = true;
    return true;
}

} // namespace dvp
