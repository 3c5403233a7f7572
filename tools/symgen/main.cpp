// symgen: builds the program data folder from the readable definitions in defs/: the symbol
// and block libraries, the cover template, the luminaire workbook, the linetype file, the
// settings and layer-list files and the sample project.
//
//   symgen [--defs DIR] [--out DIR]      write the data folder
//   symgen --check [--defs DIR] [--out DIR]   report files that differ from the definitions
//   symgen --legend DIR                   also write legend sheets (lejant_*.dvp) into DIR
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

#include "data_files.h"
#include "files/drawing_files.h"
#include "files/linetype_file.h"
#include "generated_set.h"
#include "legend.h"
#include "library_builder.h"
#include "sample_project.h"
#include "sym_format.h"
#include "template_sheets.h"

#ifndef SYMGEN_DEFS_DIR
// Compile-time defaults; relative paths are resolved against the working directory when files are
// read or written.
#define SYMGEN_DEFS_DIR "tools/symgen/defs"
#endif
#ifndef DEVREPLAN_SOURCE_DATA_DIR
#define DEVREPLAN_SOURCE_DATA_DIR "data"
#endif

namespace {

using namespace dvp;
using namespace dvp::symgen;

// Settings from the command line; an empty legendDir means no legend sheets are written.
struct Options {
    std::string defs = SYMGEN_DEFS_DIR;
    std::string out = DEVREPLAN_SOURCE_DATA_DIR;
    std::string legendDir;
    bool check = false;
};

// A flag that takes a value is accepted only when another argument follows it, so a trailing
// "--out" falls to the else branch and makes the parse fail, as any unknown argument does. A
// repeated flag keeps its last value.
bool parseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--defs" && hasValue)
            o.defs = argv[++i];
        else if (a == "--out" && hasValue)
            o.out = argv[++i];
        else if (a == "--legend" && hasValue)
            o.legendDir = argv[++i];
        else if (a == "--check")
            o.check = true;
        else
            return false;
    }
    return true;
}

// The block library files, in the order they may `use` one another.
const char* const kLibraries[] = {"sembol", "kolon", "sulama", "kapak"};

// Each library is parsed with the map of those already loaded, so a later library can use blocks
// of an earlier one; the first failure stops loading, with the message set by readText or
// parseSymLibrary.
bool loadLibraries(const std::string& defs, std::map<std::string, SymLibrary>& libs,
                   std::string& error) {
    for (const char* name : kLibraries) {
        const std::string path = defs + "/" + name + ".sym";
        const auto text = readText(path, error);
        if (!text)
            return false;
        auto lib = parseSymLibrary(*text, path, libs, error);
        if (!lib)
            return false;
        libs[name] = std::move(*lib);
    }
    return true;
}

// Returns null on failure with `error` set; on success every block also has one reference at the
// origin.
std::shared_ptr<Cad> libraryDrawing(const SymLibrary& lib, const LinetypeFile& linetypes,
                                    std::string& error) {
    auto cad = std::make_shared<Cad>();
    if (!addLibraryBlocks(*cad, lib, linetypes, true, error))
        return nullptr;
    return cad;
}

// Each sheet is a fresh drawing holding the library's blocks without origin references, with the
// layers the drawing code needs created first. Seven files are written: three legends, the
// enlarged symbol legend and three irrigation previews. The first failure ends the function, so
// nothing is written unless every sheet was built.
bool writeLegends(const std::map<std::string, SymLibrary>& libs, const LinetypeFile& linetypes,
                  const std::string& dir, std::string& error) {
    std::vector<GeneratedFile> sheets;
    for (const char* name : {"sembol", "kolon", "sulama"}) {
        auto cad = std::make_shared<Cad>();
        if (!addLibraryBlocks(*cad, libs.at(name), linetypes, false, error))
            return false;
        ensureLayer(*cad, "elksembol", linetypes);
        drawLegend(*cad, libs.at(name), std::string(name) + " kütüphanesi");
        sheets.push_back({std::string("lejant_") + name + ".dvp", cad});
    }
    // The symbol library once more, four times larger, to look at the small symbols.
    auto large = std::make_shared<Cad>();
    if (!addLibraryBlocks(*large, libs.at("sembol"), linetypes, false, error))
        return false;
    ensureLayer(*large, "elksembol", linetypes);
    drawLegend(*large, libs.at("sembol"), "sembol kütüphanesi (4 kat büyük)", 4);
    sheets.push_back({"lejant_sembol_x4.dvp", large});
    // The irrigation library where the irrigation command puts it, with example texts.
    for (int variant : {0, 1, 2}) {
        auto sheet = std::make_shared<Cad>();
        if (!addLibraryBlocks(*sheet, libs.at("sulama"), linetypes, false, error))
            return false;
        for (const char* layer : {"elksembol", "elkmetin", "elkprizhat"})
            ensureLayer(*sheet, layer, linetypes);
        drawIrrigationPreview(*sheet, variant);
        sheets.push_back({"sulama_ornek_" + std::to_string(variant) + ".dvp", sheet});
    }
    return writeGenerated(sheets, dir, error);
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!parseArgs(argc, argv, o)) {
        std::cerr << "Kullanım: symgen [--defs KLASÖR] [--out KLASÖR] [--check] "
                     "[--legend KLASÖR]\n";
        // Exit codes: 2 for bad arguments, 1 for any failure or mismatch, 0 for success.
        return 2;
    }
    std::string error;
    std::map<std::string, SymLibrary> libs;
    LinetypeFile linetypes;
    auto lin = linetypeFile(o.defs, error);
    // Short-circuit: when the linetype file cannot be read, the libraries are not loaded and its
    // message is the one printed.
    if (!lin || !loadLibraries(o.defs, libs, error)) {
        std::cerr << "symgen: " << error << "\n";
        return 1;
    }
    // The linetype table is parsed from the string content of the generated linetype file, so the
    // library drawings use the same linetypes that get written.
    linetypes = parseLinetypes(std::get<std::string>(lin->content));

    std::vector<GeneratedFile> files;
    for (const auto& [name, relative] : {std::pair{"sembol", "sembol/sembol.dxf"},
                                         {"kolon", "sembol/kolon.dxf"},
                                         {"sulama", "sembol/sulama.dxf"}}) {
        auto cad = libraryDrawing(libs.at(name), linetypes, error);
        if (!cad) {
            std::cerr << "symgen: " << error << "\n";
            return 1;
        }
        files.push_back({relative, cad});
    }
    auto cover = coverTemplate(libs.at("kapak"), linetypes, error);
    auto workbook = luminaireWorkbook(o.defs, error);
    // Each of these steps runs only when the previous one succeeded, and a failed step leaves null
    // or nullopt, which the check below catches.
    auto general = workbook ? generalLayerList(o.defs, error) : std::nullopt;
    auto sample = general ? sampleProject(libs.at("sembol"), linetypes, error) : nullptr;
    if (!cover || !workbook || !general || !sample) {
        std::cerr << "symgen: " << error << "\n";
        return 1;
    }
    files.push_back({"sembol/kapak.dvp", cover});
    files.push_back(std::move(*workbook));
    files.push_back(std::move(*lin));
    files.push_back(settingsFile());
    files.push_back(layerListIndex());
    files.push_back(std::move(*general));
    files.push_back({"ornek/ornek.dvp", sample});

    // Check mode only compares the generated contents with the files under o.out; nothing is
    // written, and legends are skipped.
    if (o.check) {
        const auto problems = checkGenerated(files, o.out);
        for (const std::string& p : problems)
            std::cout << p << "\n";
        if (!problems.empty()) {
            std::cout << "symgen: " << o.out
                      << " tanımlarla uyuşmuyor; yeniden üretmek için: make data\n";
            return 1;
        }
        std::cout << "symgen: " << files.size() << " dosya tanımlarla uyuşuyor\n";
        return 0;
    }
    // Legend sheets are written only after the data files were written successfully.
    if (!writeGenerated(files, o.out, error) ||
        (!o.legendDir.empty() && !writeLegends(libs, linetypes, o.legendDir, error))) {
        std::cerr << "symgen: " << error << "\n";
        return 1;
    }
    std::cout << "symgen: " << files.size() << " dosya yazıldı: " << o.out << "\n";
    return 0;
}
