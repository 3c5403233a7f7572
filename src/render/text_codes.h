// The control codes of drawing texts turned into plain runs: "%%c" "%%d" "%%p" "%%u" of
// single-line texts, and the inline format codes of multi-line texts ("\P" line breaks,
// "\f" fonts, "\H" heights, "\C" colours, "\L" underline, "{...}" groups). Qt-free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dvp::render {

// A piece of text with one format. Sizes are relative to the entity's own height and width
// factor, so that a text keeps its look when the entity is scaled.
struct TextRun {
    std::string text; // UTF-8, codes removed
    std::string font; // empty: the text style's font
    bool bold = false;
    bool italic = false;
    double heightFactor = 1;   // × the entity's text height
    double absoluteHeight = 0; // "\H2.5;": drawing units, replaces the factor when > 0
    double widthFactor = 1;    // × the entity's width factor
    double obliqueDegrees = 0; // added to the entity's oblique angle; 0 keeps it
    bool hasOblique = false;
    int colour = -1; // colour index; -1 keeps the entity's colour
    bool underline = false;
    bool overline = false;
    bool strike = false;

    bool sameFormat(const TextRun& o) const;
};

struct TextLine {
    std::vector<TextRun> runs;
};

// A single-line text: "%%c" → Ø, "%%d" → °, "%%p" → ±, "%%%" → %, "%%nnn" → character nnn,
// "%%u"/"%%o" toggle underline/overline, "\U+XXXX" → that character; tabs ("\t", "^I")
// become four blanks, "^J"/"^M" a blank and "^ " a caret.
std::vector<TextRun> decodeSingleLineText(std::string_view text);

// A multi-line text split into lines of runs. Codes the renderer cannot show (tab stops,
// paragraph indents, column breaks) are dropped without leaving their arguments behind.
// Tabs ("\t", "^I") become four blanks; "^J" breaks the line.
std::vector<TextLine> decodeMultiLineText(std::string_view text);

// The runs' texts joined, each line a line of its own (for tests and plain-text use).
std::string plainText(const std::vector<TextLine>& lines);

} // namespace dvp::render
