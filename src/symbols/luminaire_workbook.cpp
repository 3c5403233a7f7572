// The luminaire workbook's label and room lists (see luminaire_workbook.h).
#include "symbols/luminaire_workbook.h"

#include <filesystem>

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "files/workbook.h"

namespace dvp {

namespace {

constexpr const char* kLabelSheet = "Sayfa1";
constexpr const char* kRoomSheet = "Sayfa2";
// Given by changeLabelRow when the sheet is missing or the position no longer names a row after
// the header. If only the program folder's copy exists, the user copy read there is empty, so that
// row is reported gone.
constexpr const char* kRowGoneMessage =
    "Etiketin satırı çalışma kitabında bulunamadı. Seçimler penceresini yeniden açıp tekrar "
    "deneyin.";

// The workbook to read: the user's copy when there is one, else the program folder's.
bool readLabels(const DataPaths& paths, Workbook& wb) {
    // The read error is not passed on: callers only see false and fall back to an empty list or no
    // row.
    std::string error;
    const std::filesystem::path user = paths.userDir() / std::string(kLuminaireWorkbookFile);
    // The non-throwing exists reports false when checking fails, so an unreadable user path falls
    // back to the program folder's copy.
    std::error_code ec;
    const std::filesystem::path path =
        std::filesystem::exists(user, ec) ? user : paths.programFile(kLuminaireWorkbookFile);
    return readWorkbook(path.string(), wb, error);
}

std::vector<std::string> firstColumn(const DataPaths& paths, const char* sheetName) {
    std::vector<std::string> out;
    Workbook wb;
    if (!readLabels(paths, wb))
        return out;
    const Sheet* sheet = wb.sheet(sheetName);
    if (!sheet)
        return out;
    // Row 0 is the header. Rows with a blank first cell are skipped, so list positions can differ
    // from sheet rows.
    for (size_t r = 1; r < sheet->rows.size(); ++r) {
        const std::string v(trimBlanks(sheet->at(r, 0).asText()));
        if (!v.empty())
            out.push_back(v);
    }
    return out;
}

// The user's copy, read for writing.
std::optional<std::string> userCopy(const DataPaths& paths, Workbook& wb, std::string& error) {
    const auto path = paths.writableFile(kLuminaireWorkbookFile, error);
    if (!path)
        return std::nullopt;
    std::error_code ec;
    // A missing user copy leaves `wb` empty, and appendLabelRow then starts the sheet with its
    // header. A copy that exists but cannot be read stops here, so it is never overwritten by a
    // near-empty workbook.
    if (std::filesystem::exists(*path, ec) && !readWorkbook(path->string(), wb, error))
        return std::nullopt;
    return path->string();
}

} // namespace

std::vector<std::string> loadLuminaireLabels(const DataPaths& paths) {
    return firstColumn(paths, kLabelSheet);
}

std::vector<std::string> loadRoomNames(const DataPaths& paths) {
    return firstColumn(paths, kRoomSheet);
}

std::optional<std::pair<int, LabelRow>> findLabelRow(const DataPaths& paths,
                                                     const std::string& label) {
    Workbook wb;
    if (!readLabels(paths, wb))
        return std::nullopt;
    const Sheet* sheet = wb.sheet(kLabelSheet);
    if (!sheet)
        return std::nullopt;
    for (size_t r = 1; r < sheet->rows.size(); ++r) {
        if (trimBlanks(sheet->at(r, 0).asText()) != label)
            continue;
        LabelRow row;
        row.label = label;
        row.flux = sheet->at(r, 1).asText();
        row.rodLength = sheet->at(r, 2).asText();
        row.energySaving = std::string(trimBlanks(sheet->at(r, 3).asText()));
        // The position counts blank rows too: a label in sheet row 3 gives position 2, and
        // changeLabelRow adds 1 to write row 3 again.
        return std::pair{static_cast<int>(r - 1), row};
    }
    return std::nullopt;
}

bool appendLabelRow(const DataPaths& paths, const LabelRow& row, std::string& error) {
    Workbook wb;
    const auto path = userCopy(paths, wb, error);
    if (!path)
        return false;
    Sheet& sheet = wb.sheetOrAdd(kLabelSheet);
    // The header is written only into a sheet that has no rows yet.
    if (sheet.rows.empty()) {
        sheet.set(0, 0, Cell::of(std::string("Etiket")));
        sheet.set(0, 1, Cell::of(std::string("Lamba Işık Akısı (lm)")));
        sheet.set(0, 2, Cell::of(std::string("Tij Boyu (cm)")));
        sheet.set(0, 3, Cell::of(std::string("Tasarruf Lambası (E/H)")));
    }
    const size_t r = sheet.rows.size();
    sheet.set(r, 0, Cell::of(row.label));
    // Flux and rod length are stored as numbers here, while changeLabelRow stores the texts
    // exactly as given.
    sheet.set(r, 1, Cell::of(parseLeadingNumber(row.flux)));
    sheet.set(r, 2, Cell::of(parseLeadingNumber(row.rodLength)));
    sheet.set(r, 3, Cell::of(row.energySaving));
    return writeWorkbook(*path, wb, error);
}

bool changeLabelRow(const DataPaths& paths, int position, const LabelRow& row, std::string& error) {
    Workbook wb;
    const auto path = userCopy(paths, wb, error);
    if (!path)
        return false;
    Sheet* sheet = wb.sheet(kLabelSheet);
    const size_t r = static_cast<size_t>(position) + 1;
    if (!sheet || position < 0 || r >= sheet->rows.size()) {
        error = kRowGoneMessage;
        return false;
    }
    sheet->set(r, 0, Cell::of(row.label));
    sheet->set(r, 1, Cell::of(row.flux));
    sheet->set(r, 2, Cell::of(row.rodLength));
    sheet->set(r, 3, Cell::of(row.energySaving));
    return writeWorkbook(*path, wb, error);
}

} // namespace dvp
