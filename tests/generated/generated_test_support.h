// What the generated-drawing tests share: a drawing with a block library of the program's
// data folder loaded, and the texts and block references drawn into it.
#pragma once

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/cad.h"
#include "files/drawing_files.h"

namespace dvp::test {

inline std::string dataFile(const std::string& relative) {
    return (std::filesystem::path(DEVREPLAN_SOURCE_DATA_DIR) / relative).string();
}

// A drawing that reads files, with the blocks of `library` (e.g. "sembol/kolon.dxf").
struct LibraryDrawing {
    DrawingFiles files;
    Cad cad;
    explicit LibraryDrawing(const std::string& library = {}) {
        cad.setFileIo(&files);
        if (!library.empty())
            cad.cadLoadBlocks(dataFile(library));
    }
};

// Every text's string (texts and visible attributes of references), in drawing order.
inline std::vector<std::string> texts(const Cad& cad) {
    std::vector<std::string> out;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>())
            out.push_back(t->text);
        if (const auto* ins = e.tryAs<InsertGeom>())
            for (const auto& a : ins->attributes)
                out.push_back(a.text.text);
    });
    return out;
}

inline bool hasText(const Cad& cad, const std::string& s) {
    const auto all = texts(cad);
    return std::find(all.begin(), all.end(), s) != all.end();
}

inline int countText(const Cad& cad, const std::string& s) {
    const auto all = texts(cad);
    return static_cast<int>(std::count(all.begin(), all.end(), s));
}

// The texts whose string starts with `prefix`, with their position.
struct PlacedText {
    std::string text;
    Point at;
    double height = 0;
};
inline std::vector<PlacedText> textsStartingWith(const Cad& cad, const std::string& prefix) {
    std::vector<PlacedText> out;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>(); t && t->text.rfind(prefix, 0) == 0)
            out.push_back({t->text, t->position, t->height});
    });
    return out;
}

// How many references of each block name the drawing holds.
inline std::map<std::string, int> blockCounts(const Cad& cad) {
    std::map<std::string, int> out;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>())
            ++out[cad.cadBlockName(ins->block)];
    });
    return out;
}

// The first-attribute values of the references of one block, in drawing order.
inline std::vector<std::string> blockNames(const Cad& cad, const std::string& block) {
    std::vector<std::string> out;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>();
            ins && cad.cadBlockName(ins->block) == block && !ins->attributes.empty())
            out.push_back(ins->attributes.front().text.text);
    });
    return out;
}

} // namespace dvp::test
