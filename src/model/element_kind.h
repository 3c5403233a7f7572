// The kind of an electrical element, read from the ending of its block name, and the
// multi-line symbols recognised by the beginning of theirs.
#pragma once

#include <string_view>

namespace dvp {

enum class ElementKind {
    Other,         // none of the endings below
    Panel,         // "Panosu": distribution board
    Box,           // "Kutusu": terminal or junction box, treated like a board where circuits start
    Feed,          // "Besleme": feed symbol, carries the 30-byte label
    Socket,        // "Priz"
    WallLuminaire, // "Aplik Armatür" (tested before the general luminaire rule)
    Luminaire,     // "Armatür"
    Switch,        // "Anahtar"
    WeakCurrent,   // "zyf", with or without a blank before it
    SectionMarker, // "Kesit": "1x Kesit" to "5x Kesit"
};

// How names are compared: the main window ignores letter case (Turkish-aware), the shared
// calculation routines compare exactly.
enum class NameMatch { IgnoreCase, Exact };

// The kind of a block by its name; surrounding blanks are ignored.
ElementKind elementKindOf(std::string_view blockName, NameMatch match = NameMatch::IgnoreCase);

// Whether a block name ends with `ending` (surrounding blanks of the name ignored).
bool blockNameEndsWith(std::string_view blockName, std::string_view ending,
                       NameMatch match = NameMatch::IgnoreCase);

// Multi-line symbols: block names beginning with "cokluhat".
inline constexpr std::string_view kMultiLinePrefix = "cokluhat";
bool isMultiLineSymbol(std::string_view blockName, NameMatch match = NameMatch::IgnoreCase);

// The name ending of a kind ("Panosu", ...); empty for Other.
std::string_view elementKindEnding(ElementKind kind);

} // namespace dvp
