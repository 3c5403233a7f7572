// Decoding the control codes of single-line and multi-line texts.
#include "render/text_codes.h"

#include <cstdlib>

namespace dvp::render {

namespace {

// Encodes a code point as one to four UTF-8 bytes chosen by its range; a value at or above
// 0x110000 appends nothing. Example: the degree sign 0xB0 falls in the two-byte range and gives
// 0xC0|(0xB0>>6) = 0xC2, then 0x80|(0xB0&0x3F) = 0xB0.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x110000) {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "\U+XXXX" at `i` (the backslash): appends the character and advances past it.
bool takeUnicodeEscape(std::string_view s, size_t& i, std::string& out) {
    // Either case of the U is accepted. Anything short of four hex digits after the plus returns
    // false with `i` untouched, so the caller treats the backslash as an ordinary character.
    if (s.compare(i, 3, "\\U+") != 0 && s.compare(i, 3, "\\u+") != 0)
        return false;
    for (size_t k = 3; k < 7; ++k)
        if (i + k >= s.size() || !isHex(s[i + k]))
            return false;
    // Exactly four digits are read. For example, "\U+00B1" gives 0xB1 and advances `i` by 7
    // (backslash, letter, plus and four digits), so a fifth hex digit stays in the text.
    const auto code =
        static_cast<char32_t>(std::strtoul(std::string(s.substr(i + 3, 4)).c_str(), nullptr, 16));
    appendUtf8(out, code);
    i += 7;
    return true;
}

// The "%%" codes shared by both kinds of text. Returns true when a code was taken at `i`
// (pointing at the first '%'); toggles are reported through the flags.
bool takePercentCode(std::string_view s, size_t& i, std::string& out, bool& underline,
                     bool& overline, bool& toggled) {
    // Reset first, so callers may read the flag whether or not a code was taken.
    toggled = false;
    // A character must follow "%%". A trailing "%%" is no code, and the caller copies the '%' as
    // text.
    if (s.compare(i, 2, "%%") != 0 || i + 2 >= s.size())
        return false;
    const char c = s[i + 2];
    switch (c) {
    case 'c':
    case 'C':
        appendUtf8(out, U'\u00D8'); // diameter sign
        break;
    case 'd':
    case 'D':
        appendUtf8(out, U'\u00B0'); // degree
        break;
    case 'p':
    case 'P':
        appendUtf8(out, U'\u00B1'); // plus-minus
        break;
    case '%':
        out += '%';
        break;
    case 'u':
    case 'U':
        underline = !underline;
        toggled = true;
        break;
    case 'o':
    case 'O':
        overline = !overline;
        toggled = true;
        break;
    case 'k':
    case 'K':
        // Reports a toggle without changing either flag, so in a single-line text it only starts a
        // new run with an unchanged format.
        toggled = true; // strike-through: not shown
        break;
    // Any other letter after "%%" must begin three decimal digits, or nothing is taken. "%%065"
    // appends character 65 and consumes five bytes; "%%000" consumes them but appends nothing.
    default: {
        // "%%nnn": a character by its code (three digits).
        if (i + 5 > s.size())
            return false;
        for (size_t k = 2; k < 5; ++k)
            if (s[i + k] < '0' || s[i + k] > '9')
                return false;
        const int code = std::atoi(std::string(s.substr(i + 2, 3)).c_str());
        if (code > 0)
            appendUtf8(out, static_cast<char32_t>(code));
        i += 5;
        return true;
    }
    }
    // Every one-letter code consumes three bytes: both percent signs and the letter.
    i += 3;
    return true;
}

// A trailing 'x' or 'X' marks the value as relative and is removed before parsing. "0.5x" gives
// 0.5 with `relative` set; an empty or unparsable argument gives 0.
double parseNumber(std::string_view s, bool& relative) {
    relative = !s.empty() && (s.back() == 'x' || s.back() == 'X');
    if (relative)
        s.remove_suffix(1);
    const std::string str(s);
    char* end = nullptr;
    const double v = std::strtod(str.c_str(), &end);
    return end == str.c_str() ? 0 : v;
}

// The argument of a code that ends with ';' (or the end of the text).
std::string_view takeArgument(std::string_view s, size_t& i) {
    // The argument excludes the ';' and `i` moves past it. Without a ';', the rest of the text is
    // the argument and `i` ends at the text's size.
    const size_t end = s.find(';', i);
    const size_t stop = end == std::string_view::npos ? s.size() : end;
    const std::string_view arg = s.substr(i, stop - i);
    i = stop == s.size() ? stop : stop + 1;
    return arg;
}

} // namespace

// Compares every format field but not the text, with exact floating-point equality; the multi-line
// decoder uses it to decide when a new run is needed.
bool TextRun::sameFormat(const TextRun& o) const {
    return font == o.font && bold == o.bold && italic == o.italic &&
           heightFactor == o.heightFactor && absoluteHeight == o.absoluteHeight &&
           widthFactor == o.widthFactor && obliqueDegrees == o.obliqueDegrees &&
           hasOblique == o.hasOblique && colour == o.colour && underline == o.underline &&
           overline == o.overline && strike == o.strike;
}

std::vector<TextRun> decodeSingleLineText(std::string_view s) {
    std::vector<TextRun> runs(1);
    for (size_t i = 0; i < s.size();) {
        // The flags are seeded from the current run, so each toggle flips the format in force.
        bool underline = runs.back().underline, overline = runs.back().overline, toggled = false;
        std::string piece;
        if (s[i] == '%' && takePercentCode(s, i, piece, underline, overline, toggled)) {
            if (toggled) {
                TextRun next = runs.back();
                next.text.clear();
                next.underline = underline;
                next.overline = overline;
                // A run with no text yet is replaced rather than kept. For "%%uAB%%u", the first
                // toggle turns the empty initial run into an underlined run that receives "AB".
                // The second toggle pushes an empty, plain run, which is then dropped at the end.
                if (runs.back().text.empty())
                    runs.back() = next;
                else
                    runs.push_back(next);
            } else {
                runs.back().text += piece;
            }
            continue;
        }
        // On a failed escape `i` is unchanged, so the backslash falls through and is copied as an
        // ordinary byte.
        if (s[i] == '\\' && takeUnicodeEscape(s, i, runs.back().text))
            continue;
        // Caret notation of control characters: "^I" a tab, "^J" and "^M" line ends (a
        // single-line text stays on its line: a blank), "^ " a caret.
        if (s[i] == '^' && i + 1 < s.size()) {
            const char n = s[i + 1];
            if (n == 'I' || n == 'J' || n == 'M' || n == ' ') {
                runs.back().text += n == 'I' ? "    " : n == ' ' ? "^" : " ";
                i += 2;
                continue;
            }
        }
        if (s[i] == '\t') {
            runs.back().text += "    ";
            ++i;
            continue;
        }
        // Every other byte is copied as it is, so multi-byte UTF-8 passes through unchanged.
        runs.back().text += s[i++];
    }
    // At least one run always remains, so an empty text gives a single empty run.
    if (runs.size() > 1 && runs.back().text.empty())
        runs.pop_back();
    return runs;
}

// `fmt` is the format in force and the stack saves it across braces. Text reaches the last run of
// the current line through `out`, which opens a run with `fmt` only when text actually arrives, so
// format codes with no text between them leave no runs behind.
std::vector<TextLine> decodeMultiLineText(std::string_view s) {
    std::vector<TextLine> lines(1);
    std::vector<TextRun> stack; // formats saved by '{'
    TextRun fmt;

    auto out = [&]() -> std::string& {
        auto& runs = lines.back().runs;
        if (runs.empty() || !runs.back().sameFormat(fmt)) {
            TextRun r = fmt;
            r.text.clear();
            // A run left empty by an earlier format change is replaced rather than kept beside the
            // new one.
            if (!runs.empty() && runs.back().text.empty())
                runs.back() = r;
            else
                runs.push_back(r);
        }
        return runs.back().text;
    };
    // A new line starts with no runs; the next `out` call opens one with the current `fmt`, so
    // formats carry over line breaks. A break with no text after it leaves a line without runs.
    auto newLine = [&] { lines.emplace_back(); };

    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        if (c == '{') {
            stack.push_back(fmt);
            ++i;
            continue;
        }
        if (c == '}') {
            // An unmatched '}' is skipped and changes nothing.
            if (!stack.empty()) {
                fmt = stack.back();
                stack.pop_back();
            }
            ++i;
            continue;
        }
        if (c == '%') {
            // Toggles change only `fmt`, so they take effect at the next character. "%%k" reports
            // a toggle but sets no strike flag here. A '%' that forms no code falls through and is
            // copied as text.
            bool u = fmt.underline, o = fmt.overline, toggled = false;
            std::string piece;
            if (takePercentCode(s, i, piece, u, o, toggled)) {
                fmt.underline = u;
                fmt.overline = o;
                if (!toggled)
                    out() += piece;
                continue;
            }
        }
        if (c == '\t') {
            out() += "    ";
            ++i;
            continue;
        }
        // Caret notation of control characters as multi-line texts store them: "^I" a tab,
        // "^J" a line break, "^M" a carriage return (nothing to show), "^ " a caret.
        if (c == '^' && i + 1 < s.size()) {
            const char n = s[i + 1];
            if (n == 'I' || n == 'J' || n == 'M' || n == ' ') {
                if (n == 'I')
                    out() += "    ";
                else if (n == 'J')
                    newLine();
                else if (n == ' ')
                    out() += '^';
                i += 2;
                continue;
            }
        }
        if (c == '\n') {
            newLine();
            ++i;
            continue;
        }
        // Reached by any ordinary character and by a backslash at the very end of the text; both
        // are copied.
        if (c != '\\' || i + 1 >= s.size()) {
            out() += c;
            ++i;
            continue;
        }
        // Tried before the one-letter codes. A failed "\U+" escape then reaches the default case,
        // which keeps the 'U' and drops the backslash.
        if (takeUnicodeEscape(s, i, out()))
            continue;
        // Both the backslash and the code letter are consumed before any argument is read.
        const char code = s[i + 1];
        i += 2;
        switch (code) {
        case 'P':
        case 'N':
        case 'X':
            newLine();
            break;
        case '~':
            // A non-breaking space, written in UTF-8.
            out() += "\u00A0";
            break;
        case '\\':
        case '{':
        case '}':
            out() += code;
            break;
        case 'L':
            fmt.underline = true;
            break;
        case 'l':
            fmt.underline = false;
            break;
        case 'O':
            fmt.overline = true;
            break;
        case 'o':
            fmt.overline = false;
            break;
        case 'K':
            fmt.strike = true;
            break;
        case 'k':
            fmt.strike = false;
            break;
        case 'f':
        case 'F': {
            // "\fArial|b1|i0|c162|p34;": family, then bold and italic flags.
            std::string_view arg = takeArgument(s, i);
            // Bold and italic are reset, then set only by "b" or "i" options whose second
            // character is '1'. Other options are skipped. "\fArial|b1|i0;" gives font "Arial",
            // bold on and italic off.
            size_t bar = arg.find('|');
            fmt.font = std::string(arg.substr(0, bar));
            fmt.bold = false;
            fmt.italic = false;
            while (bar != std::string_view::npos) {
                arg.remove_prefix(bar + 1);
                bar = arg.find('|');
                const std::string_view opt = arg.substr(0, bar);
                if (opt.size() >= 2 && opt[0] == 'b')
                    fmt.bold = opt[1] == '1';
                else if (opt.size() >= 2 && opt[0] == 'i')
                    fmt.italic = opt[1] == '1';
            }
            break;
        }
        case 'H': {
            bool relative = false;
            const double v = parseNumber(takeArgument(s, i), relative);
            // A zero, negative or unparsable height is ignored. "\H2.5;" sets an absolute height.
            // With that in force, "\H0.5x;" scales it to 1.25; without it, the factor goes from 1
            // to 0.5.
            if (v <= 0)
                break;
            if (!relative)
                fmt.absoluteHeight = v;
            else if (fmt.absoluteHeight > 0)
                fmt.absoluteHeight *= v;
            else
                fmt.heightFactor *= v;
            break;
        }
        case 'W': {
            bool relative = false;
            const double v = parseNumber(takeArgument(s, i), relative);
            // The relative mark is ignored here: "\W0.8x;" and "\W0.8;" both set the factor to
            // 0.8.
            if (v > 0)
                fmt.widthFactor = v;
            break;
        }
        case 'Q': {
            bool relative = false;
            // Replaces any earlier oblique angle rather than adding to it, and marks it as set
            // even when the value parses as 0.
            fmt.obliqueDegrees = parseNumber(takeArgument(s, i), relative);
            fmt.hasOblique = true;
            break;
        }
        case 'C': {
            bool relative = false;
            const int v = static_cast<int>(parseNumber(takeArgument(s, i), relative));
            // The value is truncated to an integer first, so "\C1.9;" gives index 1. Values
            // outside 0–256, such as "\C300;", fall back to -1.
            fmt.colour = v >= 0 && v <= 256 ? v : -1;
            break;
        }
        case 'S': {
            // Stacked fraction "\S1/2;" "\S1^2;" "\S1#2;": shown in one line as "1/2".
            std::string arg(takeArgument(s, i));
            // Both other separators become '/', so "\S1#2;" shows as "1/2".
            for (char& ch : arg)
                if (ch == '^' || ch == '#')
                    ch = '/';
            out() += arg;
            break;
        }
        case 'A':
        case 'c':
        case 'T':
        case 'p':
        case 'q':
            // Alignment, true colour, tracking, paragraph settings: not shown.
            takeArgument(s, i);
            break;
        default:
            // Not a code: keep the character as written.
            out() += code;
            break;
        }
    }
    // Empty trailing runs carry no text.
    for (auto& line : lines)
        while (!line.runs.empty() && line.runs.back().text.empty() && line.runs.size() > 1)
            line.runs.pop_back();
    return lines;
}

// Lines are joined with '\n' between them, with no newline after the last.
std::string plainText(const std::vector<TextLine>& lines) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            out += '\n';
        for (const auto& r : lines[i].runs)
            out += r.text;
    }
    return out;
}

} // namespace dvp::render
