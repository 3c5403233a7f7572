// Cleaning the format codes of multi-line texts (see mtext_codes.h).
#include "model/mtext_codes.h"

#include <vector>

#include "engine/text_case.h"

namespace dvp {

namespace {

// Codes that take an argument up to ";".
bool takesArgument(char c) {
    // For these letters the code runs up to the next ';', which is dropped with it. Only the
    // lower-case 'p' is listed, so "\P" is not treated as one of these codes. Example: "\H2.5x;Hi"
    // leaves "Hi".
    switch (c) {
    case 'f':
    case 'F':
    case 'c':
    case 'C':
    case 'H':
    case 'h':
    case 'T':
    case 't':
    case 'Q':
    case 'q':
    case 'W':
    case 'w':
    case 'A':
    case 'a':
    case 'p':
        return true;
    default:
        return false;
    }
}

// Switches without an argument.
bool isSwitch(char c) {
    // Dropped as exactly two characters, the backslash and the letter.
    switch (c) {
    case 'L':
    case 'l':
    case 'O':
    case 'o':
    case 'K':
    case 'k':
        return true;
    default:
        return false;
    }
}

std::vector<EntityId> mtextsOf(const Cad& cad) {
    std::vector<EntityId> out;
    // Handles are all collected before any text is changed, so callers rewrite texts outside the
    // walk over the drawing.
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (e.tryAs<MTextGeom>())
            out.push_back(e.handle);
    });
    return out;
}

} // namespace

std::string stripMTextCodes(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const char c = s[i];
        // Unescaped braces only group codes and are always dropped.
        if (c == '{' || c == '}') {
            ++i;
            continue;
        }
        // A lone backslash at the very end is kept as text.
        if (c != '\\' || i + 1 >= s.size()) {
            out += c;
            ++i;
            continue;
        }
        const char n = s[i + 1];
        if (takesArgument(n)) {
            const size_t end = s.find(';', i + 2);
            // Without a closing ';' the code swallows the rest of the text.
            i = end == std::string_view::npos ? s.size() : end + 1;
        } else if (isSwitch(n)) {
            i += 2;
        } else if (n == 'S') {
            // A stacked fraction "\S1^2;" or "\S1/2;" keeps its parts as "1/2".
            const size_t end = s.find(';', i + 2);
            // "\S1^2;" gives "1/2", because both '^' and '#' become '/'.
            const std::string_view body =
                s.substr(i + 2, (end == std::string_view::npos ? s.size() : end) - (i + 2));
            for (char b : body)
                out += (b == '^' || b == '#') ? '/' : b;
            i = end == std::string_view::npos ? s.size() : end + 1;
        } else if (n == '{' || n == '}') {
            out += n; // an escaped brace is a brace of the text
            i += 2;
        } else {
            // \P, \\, \~, \U+xxxx and anything unknown stay for the renderer.
            out += c;
            out += n;
            i += 2;
        }
    }
    return out;
}

std::string mtextFont(std::string_view s) {
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i] != '\\')
            continue;
        if (s[i + 1] == 'f' || s[i + 1] == 'F') {
            // The name ends at '|' or ';', so "{\fArial|b0;Hi}" gives "Arial". Without either
            // character the name runs to the end of the text.
            const size_t end = s.find_first_of("|;", i + 2);
            return std::string(
                s.substr(i + 2, (end == std::string_view::npos ? s.size() : end) - (i + 2)));
        }
        // Skipping the escaped character means "\\fX" is not read as a font code.
        ++i; // an escaped character is not a code
    }
    return {};
}

size_t cleanMTextsForSave(Cad& cad) {
    size_t changed = 0;
    for (EntityId e : mtextsOf(cad)) {
        const std::string s = cad.cadMTextString(e);
        const std::string clean = stripMTextCodes(trimBlanks(s));
        // The comparison is with the untrimmed original, so a text that differs only by
        // surrounding blanks is rewritten and counted.
        if (clean != s) {
            cad.cadSetMTextString(e, clean);
            ++changed;
        }
    }
    if (changed)
        cad.cadRedraw();
    return changed;
}

size_t checkMTexts(Cad& cad) {
    const std::vector<EntityId> texts = mtextsOf(cad);
    for (EntityId e : texts) {
        const std::string s(trimBlanks(cad.cadMTextString(e)));
        // The style is looked up on each pass. It is created once, from the first text's font, and
        // later texts reuse it.
        StyleId style = cad.cadFindTextStyle(kMTextStyle);
        if (!style) {
            const std::string font = mtextFont(s);
            style = cad.cadAddTextStyle(kMTextStyle, font.empty() ? "arial" : font, 0);
        }
        cad.drawing().setCurrentTextStyle(style);
        // Every text is rewritten and restyled whether or not it had codes, and every one is
        // counted.
        cad.cadSetMTextString(e, stripMTextCodes(s));
        cad.cadSetEntityTextStyle(e, style);
    }
    cad.cadRedraw();
    return texts.size();
}

} // namespace dvp
