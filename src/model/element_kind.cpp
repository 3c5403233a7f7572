// Element kinds by block name (see element_kind.h).
#include "model/element_kind.h"

#include <array>
#include <utility>

#include "engine/text_case.h"

namespace dvp {

namespace {

// In the order they are tested: "Aplik Armatür" before "Armatür".
constexpr std::array<std::pair<std::string_view, ElementKind>, 9> kEndings = {{
    {"Panosu", ElementKind::Panel},
    {"Kutusu", ElementKind::Box},
    {"Besleme", ElementKind::Feed},
    {"Priz", ElementKind::Socket},
    {"Aplik Armatür", ElementKind::WallLuminaire},
    {"Armatür", ElementKind::Luminaire},
    {"Anahtar", ElementKind::Switch},
    {"zyf", ElementKind::WeakCurrent},
    {"Kesit", ElementKind::SectionMarker},
}};

} // namespace

// IgnoreCase defers to endsWithIgnoreCase; Exact compares the last bytes of the trimmed name with
// the ending.
bool blockNameEndsWith(std::string_view blockName, std::string_view ending, NameMatch match) {
    const std::string_view name = trimBlanks(blockName);
    if (match == NameMatch::IgnoreCase)
        return endsWithIgnoreCase(name, ending);
    return name.size() >= ending.size() && name.substr(name.size() - ending.size()) == ending;
}

// The first ending in table order that matches wins, so "Duvar Aplik Armatür" is WallLuminaire,
// never Luminaire; no match gives Other.
ElementKind elementKindOf(std::string_view blockName, NameMatch match) {
    for (const auto& [ending, kind] : kEndings)
        if (blockNameEndsWith(blockName, ending, match))
            return kind;
    return ElementKind::Other;
}

bool isMultiLineSymbol(std::string_view blockName, NameMatch match) {
    const std::string_view name = trimBlanks(blockName);
    if (match == NameMatch::IgnoreCase)
        return startsWithIgnoreCase(name, kMultiLinePrefix);
    // A name shorter than the prefix yields itself from substr and so cannot equal the prefix.
    return name.substr(0, kMultiLinePrefix.size()) == kMultiLinePrefix;
}

// Each kind appears once in the table; Other has no entry and gives an empty view.
std::string_view elementKindEnding(ElementKind kind) {
    for (const auto& [ending, k] : kEndings)
        if (k == kind)
            return ending;
    return {};
}

} // namespace dvp
