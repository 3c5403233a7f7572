// The layer-defaults sheet and the commands that use it (see layer_defaults_sheet.h).
#include "files/layer_defaults_sheet.h"

#include <cmath>
#include <filesystem>
#include <memory>

#include "files/linetype_file.h"

namespace dvp {

namespace {

// Column titles for row 0. Their order matches the positions that are read and written: name in
// column 0, colour in 1, line weight in 2, linetype in 3.
const char* const kHeader[] = {"Katman", "Renk", "Kalınlık", "Çizgi Tipi"};

// Gives the cell as an int only when asNumber yields a value with no fractional part inside
// low..high inclusive. With 0..255, 7.0 gives 7, while 7.5 or 256 give nothing.
std::optional<int> wholeNumber(const Cell& c, int low, int high) {
    const std::optional<double> v = c.asNumber();
    if (!v || *v != std::floor(*v) || *v < low || *v > high)
        return std::nullopt;
    return static_cast<int>(*v);
}

} // namespace

// Rows go into a local table first and reach the caller only after every row has passed. A failing
// sheet therefore leaves the caller's rows as they were.
bool readLayerDefaults(const Workbook& workbook, LayerDefaults& rows, std::string& error) {
    const Sheet* sheet = workbook.sheet(kLayerDefaultsSheet);
    if (!sheet) {
        error = std::string("Çalışma kitabında \"") + kLayerDefaultsSheet + "\" sayfası yok.";
        return false;
    }
    LayerDefaults read;
    for (size_t i = 0; i < kLayerDefaultRowCount; ++i) {
        const size_t r = i + 1; // after the header row
        const std::optional<int> colour = wholeNumber(sheet->at(r, 1), 0, 255);
        const std::optional<int> weight = wholeNumber(sheet->at(r, 2), kWeightDefault, 211);
        // A layer's weight is a width or "default"; "by layer" and "by block" mean nothing here.
        if (!colour || !weight || *weight == kWeightByLayer || *weight == kWeightByBlock) {
            // The row in the message is r + 1, counted from one as a spreadsheet shows it, so the
            // first data row (index 1) is reported as row 2.
            error = std::string("\"") + kLayerDefaultsSheet + "\" sayfasının " +
                    std::to_string(r + 1) + ". satırında geçerli bir renk ve kalınlık yok.";
            return false;
        }
        // Name and linetype are taken as text without any check.
        read[i].name = sheet->at(r, 0).asText();
        read[i].colour = *colour;
        read[i].lineWeight = *weight;
        read[i].linetypeId = sheet->at(r, 3).asText();
    }
    rows = std::move(read);
    return true;
}

// Only the header and the kLayerDefaultRowCount data rows in columns 0 to 3 are set. Any other
// cells of the sheet keep their contents.
void writeLayerDefaults(Workbook& workbook, const LayerDefaults& rows) {
    Sheet& sheet = workbook.sheetOrAdd(kLayerDefaultsSheet);
    for (size_t c = 0; c < 4; ++c)
        sheet.set(0, c, Cell::of(std::string(kHeader[c])));
    for (size_t i = 0; i < kLayerDefaultRowCount; ++i) {
        const size_t r = i + 1;
        sheet.set(r, 0, Cell::of(rows[i].name));
        sheet.set(r, 1, Cell::of(static_cast<double>(rows[i].colour)));
        sheet.set(r, 2, Cell::of(static_cast<double>(rows[i].lineWeight)));
        sheet.set(r, 3, Cell::of(rows[i].linetypeId));
    }
}

// The parsed table is shared with the returned lambda, so it lives as long as the source. A read
// error is ignored and leaves the table empty, so every lookup then gives nothing.
LinetypeSource linetypesFromFile(const DataPaths& paths) {
    auto file = std::make_shared<LinetypeFile>();
    std::string error;
    readLinetypeFile(paths.programFile(kLinetypeFile).string(), *file, error);
    return [file](std::string_view name) { return file->find(name); };
}

LayerCreation createElectricalLayers(Cad& cad, ProgramState& state, const DataPaths& paths) {
    LayerDefaults rows = builtInLayerDefaults();
    std::string problem;
    bool fromSheet = false;
    // The workbook is used only when the data folder gives a path for it and the file exists. A
    // missing file is reported by its path and not tried as a read.
    if (const auto path = paths.writableFile(kLuminaireWorkbookFile, problem)) {
        Workbook wb;
        std::error_code ec;
        if (!std::filesystem::exists(*path, ec))
            problem = "Çalışma kitabı bulunamadı: " + path->string();
        else if (readWorkbook(path->string(), wb, problem))
            fromSheet = readLayerDefaults(wb, rows, problem);
    }
    if (!fromSheet)
        rows = builtInLayerDefaults();
    // Both paths build the layers through the overload that takes the rows and a linetype lookup.
    LayerCreation result = createElectricalLayers(cad, state, rows, linetypesFromFile(paths));
    result.source = fromSheet ? LayerCreation::Source::Sheet : LayerCreation::Source::BuiltIn;
    // problem holds the message of whichever step stopped the sheet from being used. It is
    // attached only in the built-in case.
    if (!fromSheet)
        result.sheetProblem = problem;
    return result;
}

bool saveLayerDefaults(const Cad& cad, const DataPaths& paths, std::string& error) {
    const auto path = paths.writableFile(kLuminaireWorkbookFile, error);
    if (!path)
        return false;
    Workbook wb;
    std::error_code ec;
    // An existing workbook is read first so its other sheets are written back with it, and an
    // unreadable one stops the save before anything is written. A missing workbook starts empty
    // and gains only this sheet.
    if (std::filesystem::exists(*path, ec) && !readWorkbook(path->string(), wb, error))
        return false;
    writeLayerDefaults(wb, layerDefaultsFromDrawing(cad.drawing()));
    return writeWorkbook(path->string(), wb, error);
}

} // namespace dvp
