// The spreadsheet exchanges of the schedules (see schedule_sheet.h).
#include "schedule/schedule_sheet.h"

#include <filesystem>

#include "engine/text_case.h"
#include "engine/undo.h"
#include "schedule/count_messages.h"
#include "schedule/schedule_messages.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

constexpr const char* kSheetName = "sayfa";
constexpr const char* kWorkbookFilter = "Exel Dosyaları(*.xlsx)|*.xlsx||";
constexpr const char* kFileInUseTail =
    " dosyası başka bir program tarafından kullanılıyor.Onu kapatıp tekrar deneyin.";
constexpr const char* kNoArea =
    "Seçili Alan Yok.Lütfen Bu Komutu Çalıştırmadan Önce Bir Alanı Seçiniz";
constexpr const char* kPlaceSheetTable =
    "Exel Cetvelinin Yerleştirileceği Yer için çizim üzerinde bir noktaya tıklayın.\r\n"
    "Bu nokta Cetvelin sol üst köşesi olacaktır.";

// Counts and powers go into the worksheet as numeric cells, not text.
Cell number(int64_t v) {
    return Cell::of(static_cast<double>(v));
}

// Any write failure is reported with the file-in-use message. The error text from writeWorkbook is
// not passed on.
bool writeOrSay(const std::string& path, const Workbook& book, std::string& message) {
    std::string error;
    if (writeWorkbook(path, book, error))
        return true;
    message = path + kFileInUseTail;
    return false;
}

} // namespace

// Variant 1 has 15 columns: 0 board name, 1 circuit number, 2 to 4 the lighting, socket and motor
// counts, 5 fuse, 6 residual current, 7 to 10 R, S, T and RST, 11 total, 12 demand, 13 remarks,
// and 14 "Açıklamalar1". Variant 2 puts "Kablo Kesiti" at column 2, so every later column moves
// one to the right and there is no "Açıklamalar1".
Sheet scheduleSheet(const ScheduleTable& t) {
    const bool v2 = t.variant == 2;
    std::vector<std::string> fields = {"Pano Adı", "Linye No"};
    if (v2)
        fields.push_back("Kablo Kesiti");
    for (const char* f : {"Işık", "Priz", "Motor", "Sigorta", "Kaçak A.", "R", "S", "T", "RST",
                          "Toplam Güç", "Taleb Gücü", "Açıklamalar"})
        fields.push_back(f);
    if (!v2)
        fields.push_back("Açıklamalar1");
    Sheet sheet;
    sheet.name = kSheetName;
    for (size_t c = 0; c < fields.size(); ++c)
        sheet.set(0, c, Cell::of(fields[c]));

    const size_t counts = v2 ? 3 : 2; // column of "Işık"
    // These indices are derived from `counts`. For variant 1 they give fuse 5, residual 6, phases
    // 7, total 11, demand 12 and remark 13. For variant 2 each is one higher.
    const size_t fuse = counts + 3, residual = fuse + 1, phases = residual + 1, total = phases + 4,
                 demand = total + 1, remark = demand + 1;
    size_t row = 1;
    for (const ScheduleRow& r : t.rows) {
        // The board label is written only in the first circuit row.
        if (row == 1)
            sheet.set(row, 0, Cell::of(t.label));
        sheet.set(row, 1, Cell::of(std::to_string(r.number)));
        // A row whose kind word matched nothing has countColumn below 0. It gets only its number,
        // its phase power and its total.
        if (r.countColumn >= 0) {
            if (v2)
                sheet.set(row, 2, Cell::of(r.cable));
            sheet.set(row, counts + size_t(r.countColumn), number(r.count));
            sheet.set(row, fuse, Cell::of(r.fuse));
            sheet.set(row, remark, Cell::of(r.remark));
        }
        // `r.phase` selects one of the four phase columns that start at `phases`. The totals row
        // uses the same offsets for `tot.phases`.
        sheet.set(row, phases + r.phase, number(r.power));
        sheet.set(row, total, number(r.power));
        ++row;
    }
    const ScheduleTotals& tot = t.totals;
    // The totals row puts the factor text in the board-name column. sheetTablePlot later places it
    // by its "Div" prefix.
    sheet.set(row, 0, Cell::of(tot.demand.factorText));
    sheet.set(row, 1, Cell::of(std::string("Toplam")));
    if (v2)
        sheet.set(row, 2, Cell::of(tot.cable));
    for (size_t i = 0; i < 3; ++i)
        sheet.set(row, counts + i, number(tot.counts[i]));
    sheet.set(row, fuse, Cell::of(tot.mainFuse));
    sheet.set(row, residual, Cell::of(std::string("30")));
    // Only phase columns that have a value get a cell in the totals row.
    for (size_t p = 0; p < 4; ++p)
        if (tot.phases[p])
            sheet.set(row, phases + p, number(*tot.phases[p]));
    sheet.set(row, total, number(tot.power));
    sheet.set(row, demand, number(tot.demand.demand));
    if (!tot.demand.formula.empty())
        sheet.set(row, v2 ? remark : remark + 1, Cell::of(tot.demand.formula));
    // Every row is resized to the header's width, so all records have the same number of cells.
    for (auto& r : sheet.rows)
        r.resize(fields.size());
    return sheet;
}

bool writeScheduleWorkbook(const std::string& path, const ScheduleTable& table,
                           std::string& message) {
    Workbook book;
    book.sheets.push_back(scheduleSheet(table));
    return writeOrSay(path, book, message);
}

bool cetvelexcel(Cad& cad, Interaction& ui, const ProgramState& state, const DataPaths& paths,
                 SpreadsheetChoice& choice) {
    if (cad.cadSelectedCount() == 0) {
        ui.message(schedmsg::kNoBoardToAdd);
        return false;
    }
    // Any scheduleVariant other than 2 is treated as 1.
    const int variant = state.scheduleVariant == 2 ? 2 : 1;
    std::optional<ScheduleBoard> board;
    {
        // The transaction covers only the counting. Its scope ends before the phase question and
        // the file dialog are shown.
        Transaction tr(cad.drawing(), "Cetvel Exel");
        // Only the first selected entity is counted as the board.
        board = countForSchedule(cad, ui, cad.cadSelectedEntity(0), variant == 2, false);
    }
    if (!board)
        return false;
    const auto phase = askPhaseAnswer(ui);
    if (!phase)
        return false;
    // The worksheet holds the figures of the table the same variant draws: variant 1 the
    // board's demand by the building demand method, variant 2 the outlet-count rule.
    const ScheduleTable table =
        buildScheduleTable(*board, *phase, ayaroku(paths), variant,
                           variant == 1 ? TableDemand::Board : TableDemand::OutletCount);
    const auto path = ui.saveFile("Kaydet", kWorkbookFilter, paths.userDir().string(), "xlsx");
    if (!path)
        return false;
    // The chosen path is remembered before writing, so it is kept as the next dialog's start even
    // when the write fails.
    choice.fileName = *path;
    std::string message;
    if (!writeScheduleWorkbook(*path, table, message)) {
        ui.message(message);
        cad.cadCancelCommand();
        return false;
    }
    return true;
}

std::vector<std::pair<std::string, int>> blockListRows(const Cad& cad,
                                                       const std::vector<EntityId>& entities) {
    std::vector<std::pair<std::string, int>> rows;
    for (EntityId id : entities) {
        // Missing entities and entities that are not block references are skipped. A reference to
        // a missing block counts under an empty block name.
        const Entity* e = cad.drawing().entity(id);
        const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
        if (!ins)
            continue;
        const Block* b = cad.drawing().block(ins->block);
        std::string key = b ? b->name : std::string();
        // The first attribute's text is added to the key only when that attribute is not hidden.
        // References of the same block with different visible values become separate rows.
        if (!ins->attributes.empty() && !cad.cadAttribHidden(cad.cadFirstAttrib(id)))
            key += " " + ins->attributes.front().text.text;
        // The linear search keeps rows in order of first appearance. Each entity costs a pass over
        // the rows found so far.
        auto it =
            std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.first == key; });
        if (it == rows.end())
            rows.emplace_back(key, 1);
        else
            ++it->second;
    }
    return rows;
}

bool listBlocks(Cad& cad, Interaction& ui, SpreadsheetChoice& choice) {
    // A selection of fewer than 20 entities gets the no-area message and the command is cancelled.
    if (cad.cadSelectedCount() < 20) {
        ui.message(kNoArea);
        cad.cadCancelCommand();
        return false;
    }
    std::vector<EntityId> selected;
    for (size_t i = 0; i < cad.cadSelectedCount(); ++i)
        selected.push_back(cad.cadSelectedEntity(i));
    const auto rows = blockListRows(cad, selected);
    // The save dialog starts from the last file name used by either spreadsheet command.
    const auto path = ui.saveFile("Kaydet", kWorkbookFilter, choice.fileName, "xlsx");
    if (!path)
        return false;
    choice.fileName = *path;
    Workbook book;
    Sheet& sheet = book.sheetOrAdd(kSheetName);
    sheet.set(0, 0, Cell::of(std::string("Blok Adi")));
    sheet.set(0, 1, Cell::of(std::string("Adet")));
    for (size_t i = 0; i < rows.size(); ++i) {
        sheet.set(i + 1, 0, Cell::of(rows[i].first));
        sheet.set(i + 1, 1, Cell::of(static_cast<double>(rows[i].second)));
    }
    std::string message;
    const bool written = writeOrSay(*path, book, message);
    if (!written) {
        ui.message(message);
        cad.cadCancelCommand();
    }
    // The selection is cleared and the view redrawn whether or not the write succeeded.
    cad.cadUnselectAll();
    cad.cadRedraw();
    return written;
}

SheetPickForm::SheetPickForm(std::vector<std::string> sheets, ProgramState& state,
                             SpreadsheetChoice& choice, PointRequest request)
    : Form("yeni", "Exel Sayfalar"), m_state(state), m_choice(choice),
      m_request(std::move(request)) {
    addFrame("Frame1", "Exel Sayfalar");
    addList("List1", std::move(sheets), "Frame1");
    onChange("List1", [this] {
        const Control& list = control("List1");
        // Changes that leave no valid item selected are ignored.
        if (list.listIndex < 0 || list.listIndex >= static_cast<int>(list.items.size()))
            return;
        // The name is copied before accept() closes the form, so the list is not read after that.
        const std::string sheet = list.items[size_t(list.listIndex)];
        accept();
        pickSpreadsheetSheet(sheet, m_state, ui(), m_choice, m_request);
    });
}

std::optional<std::vector<std::string>> openSpreadsheetSheets(Interaction& ui,
                                                              SpreadsheetChoice& choice) {
    const auto path =
        ui.openFile("Dosya Aç", "Excel (*.xlsx;*.ods;*.xls)|*.xlsx;*.ods;*.xls", choice.fileName);
    if (!path)
        return std::nullopt;
    Workbook book;
    std::string error;
    if (!readWorkbook(*path, book, error)) {
        ui.message(error);
        return std::nullopt;
    }
    // The file name is remembered only once the workbook has been read.
    choice.fileName = *path;
    std::vector<std::string> names;
    for (const Sheet& s : book.sheets)
        names.push_back(s.name);
    return names;
}

void pickSpreadsheetSheet(const std::string& sheet, ProgramState& state, Interaction& ui,
                          SpreadsheetChoice& choice, const PointRequest& request) {
    choice.sheet = sheet;
    // Only the action and the prompt are set here. The table is drawn later by cetvelexel, when
    // the point arrives.
    requestPoint(state, ui, request, schedmsg::kActionSheetTable, kPlaceSheetTable);
}

bool chooseSpreadsheetTable(Interaction& ui, ProgramState& state, SpreadsheetChoice& choice,
                            const PointRequest& request) {
    auto names = openSpreadsheetSheets(ui, choice);
    if (!names)
        return false;
    SheetPickForm form(std::move(*names), state, choice, request);
    ui.runForm(form);
    // True only when a click on a worksheet name accepted the form. Closing it any other way
    // returns false.
    return form.result() == FormResult::Accepted;
}

// Row 0 is skipped. Each later row moves y down by 20, even when it draws nothing. Only columns 0,
// 1 and 7 to 11 are drawn, right-aligned at fixed x. Column 0 is at 85 for text beginning "Div"
// and at 50 otherwise. Column 1 is at 140 for "Top…" and at 120 otherwise. Columns 7 to 11 are at
// 495, 595, 695, 795 and 895.
TablePlot sheetTablePlot(const Sheet& sheet) {
    TablePlot plot;
    int y = 0;
    for (size_t r = 1; r < sheet.rows.size(); ++r) {
        for (size_t c = 0; c < sheet.rows[r].size(); ++c) {
            const Cell& cell = sheet.rows[r][c];
            if (cell.empty())
                continue;
            const std::string text = cell.asText();
            int x = -1;
            switch (c) {
            case 0:
                x = text.starts_with("Div") ? 85 : 50;
                break;
            case 1:
                x = text.starts_with("Top") ? 140 : 120;
                break;
            case 7:
            case 8:
            case 9:
            case 10:
            case 11:
                x = 495 + 100 * static_cast<int>(c - 7);
                break;
            default:
                break;
            }
            if (x >= 0)
                plot.text(x, y, text, kAlignRight);
        }
        y -= 20;
    }
    return plot;
}

bool cetvelexel(Cad& cad, Interaction& ui, ProgramState& state, Point picked,
                const SpreadsheetChoice& choice) {
    // The pending action is cleared first, so it is not left pending when any later step fails.
    state.pendingPointAction.clear();
    if (!setTableOrigin(state.tableOrigin, picked, ui))
        return false;
    Workbook book;
    std::string error;
    if (!readWorkbook(choice.fileName, book, error)) {
        ui.message(error);
        return false;
    }
    const Sheet* sheet = book.sheet(choice.sheet);
    // A worksheet name not found in the workbook returns false without a message.
    if (!sheet)
        return false;
    Transaction tr(cad.drawing(), "Exel Cetveli");
    drawTablePlot(cad, state.tableOrigin, sheetTablePlot(*sheet));
    cad.cadRedraw();
    return true;
}

} // namespace dvp
