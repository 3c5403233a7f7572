// The small data files of the program folder (see data_files.h).
#include "data_files.h"

#include <charconv>
#include <fstream>
#include <sstream>

#include "files/layer_defaults_sheet.h"
#include "files/linetype_file.h"
#include "model/layer_table.h"
#include "schedule/schedule_settings.h"

namespace dvp::symgen {

namespace {

// Reads a tab-separated table: '#' lines are comments; the first other line is the header.
// `numeric[c]` marks the columns whose data cells are numbers.
bool readTable(const std::string& path, const std::vector<bool>& numeric, Sheet& sheet,
               std::string& error) {
    // readText has already written the message on failure, so returning false passes it on.
    const auto text = readText(path, error);
    if (!text)
        return false;
    std::istringstream in(*text);
    std::string line;
    int lineNo = 0;
    size_t row = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Dropping a trailing CR lets files with CR LF endings parse. Otherwise the last cell
        // would keep the '\r' and fail the number check.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and '#' lines are skipped but still counted in lineNo, so error messages
        // point at the real line of the file.
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> cells;
        std::istringstream fields(line);
        std::string cell;
        // std::getline yields no final empty cell after a trailing tab. For example, "a\tb\t"
        // gives 2 cells, which matters for the column count below.
        while (std::getline(fields, cell, '\t'))
            cells.push_back(cell);
        // Every line, the header included, must have exactly numeric.size() cells.
        if (cells.size() != numeric.size()) {
            error = path + ":" + std::to_string(lineNo) + ": " + std::to_string(numeric.size()) +
                    " sütun olmalı";
            return false;
        }
        for (size_t c = 0; c < cells.size(); ++c) {
            // Row 0 is the header, so it stays text even in numeric columns.
            if (row == 0 || !numeric[c]) {
                sheet.set(row, c, Cell::of(cells[c]));
                continue;
            }
            double v = 0;
            const auto r = std::from_chars(cells[c].data(), cells[c].data() + cells[c].size(), v);
            // The whole cell must be consumed. "12a", "1,5" and an empty cell all fail. from_chars
            // ignores the locale, so the decimal point is always '.'.
            if (r.ec != std::errc() || r.ptr != cells[c].data() + cells[c].size()) {
                error = path + ":" + std::to_string(lineNo) + ": \"" + cells[c] + "\" sayı değil";
                return false;
            }
            sheet.set(row, c, Cell::of(v));
        }
        // row counts only the lines that were kept, so the sheet's rows have no gaps where
        // comments were.
        ++row;
    }
    return true;
}

} // namespace

std::optional<std::string> readText(const std::string& path, std::string& error) {
    // Binary mode keeps the bytes as they are, CR included. Files stored as text therefore match
    // byte for byte.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + " okunamadı";
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<GeneratedFile> luminaireWorkbook(const std::string& defsDir, std::string& error) {
    Workbook wb;
    // The || short-circuits, so Sayfa2 is read only if Sayfa1 succeeded, and error holds the first
    // failure.
    if (!readTable(defsDir + "/aydinlatma/Sayfa1.tsv", {false, true, true, false},
                   wb.sheetOrAdd("Sayfa1"), error) ||
        !readTable(defsDir + "/aydinlatma/Sayfa2.tsv", {false, true}, wb.sheetOrAdd("Sayfa2"),
                   error))
        return std::nullopt;
    // Sayfa4 is written from the built-in layer defaults, not from a file in defsDir.
    writeLayerDefaults(wb, builtInLayerDefaults());
    return GeneratedFile{"aydinlatma.xlsx", std::move(wb)};
}

std::optional<GeneratedFile> linetypeFile(const std::string& defsDir, std::string& error) {
    const std::string path = defsDir + "/cizgitip.lin";
    auto text = readText(path, error);
    if (!text)
        return std::nullopt;
    const LinetypeFile parsed = parseLinetypes(*text);
    // Only the first problem found is reported.
    if (!parsed.problems.empty()) {
        error = path + ": " + parsed.problems.front();
        return std::nullopt;
    }
    // Each electrical layer's linetype, other than kContinuous, must be defined in the file.
    for (const ElectricalLayerSpec& entry : electricalLayerTable())
        if (entry.linetype != kContinuous && !parsed.find(entry.linetype)) {
            error = path + ": \"" + std::string(entry.linetype) + "\" tanımlı değil";
            return std::nullopt;
        }
    // The output is the bytes as read, not rewritten from the parsed form.
    return GeneratedFile{"cizgitip.lin", std::move(*text)};
}

GeneratedFile settingsFile() {
    return GeneratedFile{std::string(kScheduleSettingsFile),
                         formatScheduleSettings(ScheduleSettings{})};
}

GeneratedFile layerListIndex() {
    return GeneratedFile{"varsay.ktm", "Genel\n"};
}

std::optional<GeneratedFile> generalLayerList(const std::string& defsDir, std::string& error) {
    auto text = readText(defsDir + "/Genel.txt", error);
    if (!text)
        return std::nullopt;
    return GeneratedFile{"Genel.txt", std::move(*text)};
}

} // namespace dvp::symgen
