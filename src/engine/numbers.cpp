// Rounding, number-to-text conversion and number reading (see numbers.h).
#include "engine/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace dvp {

namespace {

// Parses a plain ASCII decimal ("-123.45e-6") into a double; nothing when it does not fit.
std::optional<double> parseAscii(const std::string& s) {
    // Reads with std::from_chars in general format, which takes no leading '+', so both readers
    // below keep only a '-'. The whole text must be used ("1.5x" fails), and an out-of-range value
    // ("1e999") or a non-finite one gives nothing.
    double v = 0;
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Only space, tab and line feed count as blanks; any other character ends the number.
bool isValBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

} // namespace

double roundHalfEven(double x, int decimals) {
    if (!std::isfinite(x) || x == 0)
        return x;
    // The value as 15 significant digits: d.dddddddddddddd × 10^exp.
    char buf[40];
    // "%.14e" prints one digit, the point and 14 more digits, so digits[] gets exactly 15 entries
    // and p stops on the 'e' with the exponent after it.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(x));
    int digits[15];
    int n = 0;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits[n++] = *p - '0';
    const int exp = std::atoi(p + 1);
    const bool negative = x < 0;

    // digits[i] stands for 10^(exp - i); keep those down to 10^-decimals.
    const int keep = exp + decimals + 1;
    std::string out = negative ? "-" : "";
    if (keep >= 15) {
        // Nothing beyond the 15th digit to round: the value as it is shown.
        out += buf;
        return parseAscii(out).value_or(x);
    }
    // A negative keep puts even the first digit two or more places past the last kept one, so it
    // cannot round up.
    if (keep < 0)
        return 0.0;
    int64_t kept = 0;
    for (int i = 0; i < keep; ++i)
        kept = kept * 10 + digits[i];
    const int next = digits[keep];
    bool rest = false;
    for (int i = keep + 1; i < 15; ++i)
        rest = rest || digits[i] != 0;
    // A 5 rounds up only when kept is odd or a non-zero digit follows it, which makes it more than
    // a half.
    if (next > 5 || (next == 5 && (rest || (kept % 2) != 0)))
        ++kept;
    if (kept == 0)
        return 0.0;
    // The result is parsed from the text "kept e -decimals", so it is the double nearest that
    // decimal.
    out += std::to_string(kept) + "e" + std::to_string(-decimals);
    return parseAscii(out).value_or(x);
}

namespace {

std::string systemText(double x, int significant) {
    if (std::isnan(x))
        return "Tanımsız";
    if (std::isinf(x))
        return x > 0 ? "Sonsuz" : "-Sonsuz";
    if (x == 0)
        return "0"; // also for -0
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.*g", significant, x);
    std::string s = buf;
    for (char& c : s) {
        if (c == '.')
            c = ',';
        else if (c == 'e')
            c = 'E';
    }
    return s;
}

} // namespace

std::string formatNumber(double x) {
    return systemText(x, 15);
}

std::string formatNumber(float x) {
    return systemText(static_cast<double>(x), 7);
}

double parseLeadingNumber(std::string_view text) {
    std::string clean;
    size_t i = 0;
    // peek skips blanks before every character it returns, which lets "1 500" read as 1500; i then
    // points at that character.
    auto peek = [&]() -> char {
        while (i < text.size() && isValBlank(text[i]))
            ++i;
        return i < text.size() ? text[i] : '\0';
    };
    auto digitsInto = [&](std::string& s) {
        int count = 0;
        for (char c = peek(); c >= '0' && c <= '9'; c = peek()) {
            s += c;
            ++i;
            ++count;
        }
        return count;
    };
    char c = peek();
    if (c == '+' || c == '-') {
        if (c == '-')
            clean += '-';
        ++i;
    }
    int mantissaDigits = digitsInto(clean);
    if (peek() == '.') {
        ++i;
        std::string frac;
        const int n = digitsInto(frac);
        if (n > 0) {
            clean += "." + frac;
            mantissaDigits += n;
        }
    }
    // Texts with no digits before the exponent ("-.", "abc", "") read as 0.
    if (mantissaDigits == 0)
        return 0;
    c = peek();
    // D is taken as an exponent letter and written as 'e'. When no digits follow ("1e", "2E+"),
    // the exponent is dropped and only the mantissa is read.
    if (c == 'e' || c == 'E' || c == 'd' || c == 'D') {
        const size_t mark = i;
        ++i;
        std::string expo = "e";
        c = peek();
        if (c == '+' || c == '-') {
            expo += c;
            ++i;
        }
        if (digitsInto(expo) > 0)
            clean += expo;
        else
            i = mark;
    }
    return parseAscii(clean).value_or(0.0);
}

std::optional<double> parseDialogNumber(std::string_view text) {
    size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    text = text.substr(b, e - b);
    std::string clean;
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-')
            clean += '-';
        ++i;
    }
    int digits = 0;
    bool separator = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            clean += c;
            ++digits;
        } else if ((c == ',' || c == '.') && !separator) {
            clean += '.';
            separator = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits == 0)
        return std::nullopt;
    // A trailing separator is dropped ("2," → 2) and a leading one gets a zero ("-,5" → "-0.5").
    if (clean.back() == '.')
        clean.pop_back();
    if (clean.front() == '.' || (clean.size() > 1 && clean[0] == '-' && clean[1] == '.'))
        clean.insert(clean.front() == '-' ? 1 : 0, "0");
    return parseAscii(clean);
}

} // namespace dvp
