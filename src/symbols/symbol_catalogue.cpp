// The symbol catalogue (see symbol_catalogue.h).
#include "symbols/symbol_catalogue.h"

#include "engine/text_case.h"
#include "model/element_kind.h"

namespace dvp {

// The lists are told apart only by name endings. Luminaires leaves out names ending in "Aplik
// Armatür", so a wall luminaire lands in one list only, while Boards takes both "Panosu" and
// "Kutusu".
bool inCatalogueList(std::string_view blockName, CatalogueList list) {
    auto ends = [&](std::string_view e) { return blockNameEndsWith(blockName, e); };
    switch (list) {
    case CatalogueList::Sockets:
        return ends("Priz");
    case CatalogueList::Boards:
        return ends("Panosu") || ends("Kutusu");
    case CatalogueList::Luminaires:
        return ends("Armatür") && !ends("Aplik Armatür");
    case CatalogueList::WallLuminaires:
        return ends("Aplik Armatür");
    case CatalogueList::Switches:
        return ends("Anahtar");
    case CatalogueList::WeakCurrent:
        return ends("zyf");
    case CatalogueList::Feeds:
        return ends("Besleme");
    case CatalogueList::All:
        // The emptiness check comes first, so front() is never read on an empty name.
        return !trimBlanks(blockName).empty() && blockName.front() != '*';
    }
    return false;
}

// Names keep the engine's block order and are trimmed; two blocks whose names match after trimming
// both appear.
std::vector<std::string> catalogueNames(const Cad& cad, CatalogueList list) {
    std::vector<std::string> names;
    for (BlockId b = cad.cadFirstBlock(); b; b = cad.cadNextBlock(b)) {
        const std::string name = cad.cadBlockName(b);
        if (inCatalogueList(name, list))
            names.emplace_back(trimBlanks(name));
    }
    return names;
}

// When the tool has no row, out is left untouched and false is returned. "lamba" has a row even
// though no placing tool uses that name.
bool quickPickerOf(std::string_view tool, QuickPicker& out) {
    struct Row {
        std::string_view tool;
        const char* caption;
        CatalogueList list;
    };
    static const Row rows[] = {
        {"priz", "Prizler", CatalogueList::Sockets},
        {"Pano", "Panolar", CatalogueList::Boards},
        {"lamba", "Lambalar", CatalogueList::Luminaires},
        {"Aplik", "Aplik", CatalogueList::WallLuminaires},
        {"buat", "Beslemeler", CatalogueList::Feeds},
        {"Anahtar", "Anahtarlar", CatalogueList::Switches},
        {"zayif", "Zayıf Akım", CatalogueList::WeakCurrent},
    };
    for (const Row& r : rows)
        if (r.tool == tool) {
            out = {r.caption, r.list};
            return true;
        }
    return false;
}

std::vector<std::string> pushDirections() {
    // PushTool treats "İleri", like any value it does not list, as no change to the direction.
    return {"İleri", "Geri", "Yana İleri", "Yana Geri"};
}

} // namespace dvp
