// Case-insensitive comparison of names that knows the Turkish letters: İ/i and I/ı are
// distinct pairs, and Ç, Ğ, Ö, Ş, Ü fold to their small letters. The one place that
// decides when two names are "the same ignoring letter case".
#pragma once

#include <string>
#include <string_view>

namespace dvp {

// Lower-cases a UTF-8 text the Turkish way (I → ı, İ → i, Ç → ç, ...; ASCII letters as usual).
std::string turkishLower(std::string_view text);
// Upper-cases a UTF-8 text the Turkish way (i → İ, ı → I, ç → Ç, ...).
std::string turkishUpper(std::string_view text);

// Key for case-insensitive maps and comparisons. Besides the Turkish rule, dotless ı and
// dotted i are both folded to "i" and I/İ likewise, because drawings written on other systems
// may carry either form of the same name (for example "ISIK" and "IŞIK" typed on an English
// keyboard); this is what a CAD user expects of a name lookup.
std::string foldName(std::string_view text);

bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool endsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix);

// Surrounding blanks removed.
std::string_view trimBlanks(std::string_view text);

} // namespace dvp
