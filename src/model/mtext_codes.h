// The inline format codes of multi-line texts and their cleaning: texts pasted from other
// programs carry font, colour and height codes in braces ("{\fArial|b0|i0;Hello\PWorld}");
// the cleaning keeps the words and the paragraph breaks and drops the codes, so that the
// drawing's own text style decides the look.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/cad.h"

namespace dvp {

// The text of a multi-line text without its format codes: braces and the codes that set a
// font, colour, height, width, tracking, slant, alignment or paragraph layout (up to their
// ";") and the underline, overline and strike switches are dropped; a stacked fraction keeps
// its parts ("1/2"); paragraph breaks (\P), escaped characters (\\, \{, \}) and Unicode
// escapes stay as they are. A text without codes comes back unchanged.
std::string stripMTextCodes(std::string_view text);

// The font named by the first font code of the text ("Arial" for "{\fArial|b0;...}"), or
// empty.
std::string mtextFont(std::string_view text);

// The cleaning run by every save: each multi-line text of the drawing loses its format codes
// (blanks around it trimmed). Returns how many texts changed; nothing is shown.
size_t cleanMTextsForSave(Cad& cad);

// The menu command "MlineText  Denetim": every multi-line text is cleaned and given the text
// style "Elektrik1" (added with the text's font, or "arial", when the drawing has none), which
// becomes current. Returns how many multi-line texts the drawing has.
inline constexpr const char* kMTextStyle = "Elektrik1";
size_t checkMTexts(Cad& cad);

} // namespace dvp
