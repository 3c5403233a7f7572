// The spreadsheet exchanges of the schedules: the schedule written to a worksheet
// (`cetvelexcel1`/`cetvelexcel2`), the block list of a selected area (`mnubloklist`), and a
// worksheet drawn into the drawing as a table (`cetvelexel`, pending point action "20", chosen
// from the right button of `kopyala`). Workbooks are written as .xlsx and read as .xlsx, .ods
// or .xls.
#pragma once

#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/form.h"
#include "engine/interaction.h"
#include "files/workbook.h"
#include "model/data_paths.h"
#include "model/program_state.h"
#include "schedule/schedule_command.h"

namespace dvp {

// The worksheet "sayfa" of a schedule: a header row of the field names, one record per
// circuit (no demand) and the totals record with the factor text, the residual-current
// rating "30", the demand and (variant 1) the formula in "Açıklamalar1".
Sheet scheduleSheet(const ScheduleTable& table);

// The schedule's worksheet written as a workbook; false with the program's message.
bool writeScheduleWorkbook(const std::string& path, const ScheduleTable& table,
                           std::string& message);

// What the two spreadsheet commands remember between them: the workbook of the file dialog
// `exel5` and the worksheet picked from it.
struct SpreadsheetChoice {
    std::string fileName;
    std::string sheet;
};

// `cetvelexcel1` / `cetvelexcel2` by `scheduleVariant`: the selected board counted, the phase
// question, a file asked for and the worksheet written with the figures of the table that
// variant draws. True when written.
bool cetvelexcel(Cad& cad, Interaction& ui, const ProgramState& state, const DataPaths& paths,
                 SpreadsheetChoice& choice);

// `listBlocks` (menu `mnubloklist` "Blokları Listele"): every block reference of the selection
// counted by its key (block name, and the value of a visible first attribute) into a new
// workbook. True when written.
bool listBlocks(Cad& cad, Interaction& ui, SpreadsheetChoice& choice);
// The rows of the block list: key and count, in order of first appearance.
std::vector<std::pair<std::string, int>> blockListRows(const Cad& cad,
                                                       const std::vector<EntityId>& entities);

// The pick list of worksheets ("Exel Sayfalar"): a click on a name sets the pending point
// action "20" and asks for the table's top-left corner.
class SheetPickForm : public Form {
public:
    SheetPickForm(std::vector<std::string> sheets, ProgramState& state, SpreadsheetChoice& choice,
                  PointRequest request);

private:
    ProgramState& m_state;
    SpreadsheetChoice& m_choice;
    PointRequest m_request;
};

// The first half of `chooseSpreadsheetTable`: asks for a workbook ("Dosya Aç") and gives the
// names of its worksheets; nothing when cancelled or unreadable (with the message).
std::optional<std::vector<std::string>> openSpreadsheetSheets(Interaction& ui,
                                                              SpreadsheetChoice& choice);
// The second half: the worksheet picked from the list; asks for the table's point.
void pickSpreadsheetSheet(const std::string& sheet, ProgramState& state, Interaction& ui,
                          SpreadsheetChoice& choice, const PointRequest& request = {});

// `chooseSpreadsheetTable`: asks for a workbook and shows its worksheets to pick from.
// True when a worksheet was picked (the point is then awaited).
bool chooseSpreadsheetTable(Interaction& ui, ProgramState& state, SpreadsheetChoice& choice,
                            const PointRequest& request = {});

// The table of a worksheet's rows (the first row holds the column names and is not drawn).
TablePlot sheetTablePlot(const Sheet& sheet);
// `cetvelexel`: the pending action "20" with the picked point: the worksheet chosen drawn as
// a table on "elkDuvar", one undo step. False with a message when the workbook cannot be read.
bool cetvelexel(Cad& cad, Interaction& ui, ProgramState& state, Point picked,
                const SpreadsheetChoice& choice);

} // namespace dvp
