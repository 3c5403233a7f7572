// The load schedules registered with the session: the settings form (`mnucetvel`), "Tablo
// Ekle" (`mnutabloekle`) with its right-button worksheet export (`cetvelexcel1`/`2`, also the
// entry `cetvelexcel`), the block list (`mnubloklist`), the header and worksheet-table button
// `kopyala`, the board detail button `SSCommand19`, and their pending point actions "10",
// "11", "13" and "20".
#include <memory>

#include "schedule/board_detail.h"
#include "schedule/forms/schedule_settings_form.h"
#include "schedule/schedule_messages.h"
#include "schedule/schedule_sheet.h"
#include "session/session.h"

namespace dvp {

// One SpreadsheetChoice is made here and kept alive in m_ownedTools; the worksheet export, the
// block list, the right press of `kopyala` and the sheet-table point action all capture the same
// object, so a spreadsheet chosen in one of them is the one the others use.
void Session::installSchedules() {
    auto choice = std::make_shared<SpreadsheetChoice>();
    m_ownedTools.push_back(choice);
    // Each command that needs a point on the drawing gets this callback; it hands the action code
    // and its prompt to the router, and the router later runs the matching point action registered
    // below.
    const PointRequest request = [this](const std::string& code, const std::string& message) {
        m_router->requestPointAction(code, message);
    };
    // The settings source is taken once, at install time, and is copied into the schedule and
    // board-detail point actions when their lambdas are built.
    const ScheduleSettingsSource settings = settingsFile(m_options.paths);

    m_menus.bind("mnucetvel",
                 [this](int) { mnucetvel(m_ui, m_options.paths, m_state.scheduleVariant); });
    // The worksheet export is shared by the right press of `mnutabloekle` and the `cetvelexcel`
    // menu entry, so both do the same thing and repaint afterwards.
    auto exportSheet = [this, choice] {
        cetvelexcel(m_cad, m_ui, m_state, m_options.paths, *choice);
        m_view->repaint();
    };
    m_menus.bind("mnutabloekle", [this, request, exportSheet](int b) {
        // The right button only exports and leaves the tools as they are; the left button lets
        // every tool up before the table command asks for its point.
        if (b == button::Right) {
            exportSheet();
            return;
        }
        releaseAllTools();
        mnutabloekle(m_cad, m_ui, m_state, request);
    });
    m_menus.add({.name = "cetvelexcel",
                 .caption = "Cetveli Exel'e Yaz",
                 .parent = "mnuolaylar",
                 .run = [exportSheet](int) { exportSheet(); }});
    m_menus.bind("mnubloklist", [this, choice](int) {
        listBlocks(m_cad, m_ui, *choice);
        m_view->repaint();
    });

    // `kopyala`: left the header, right a worksheet drawn as a table. Both buttons are toggles
    // that press the spare toggle `yedek` first, which lets them up again.
    addTool({.name = "kopyala",
             .press =
                 [this, request] {
                     releaseAllTools();
                     kopyala(m_ui, m_state, request);
                 },
             .rightPress =
                 [this, choice, request] {
                     // A cancelled or failed spreadsheet opening gives nothing, and the button
                     // does nothing more.
                     auto sheets = openSpreadsheetSheets(m_ui, *choice);
                     if (!sheets)
                         return;
                     // The sheet list opens with no entry preselected; the chosen sheet goes on
                     // with the same point request, which ends in the sheet-table point action.
                     showPickList("Exel Sayfalar", std::move(*sheets), {},
                                  [this, choice, request](const std::string& sheet) {
                                      pickSpreadsheetSheet(sheet, m_state, m_ui, *choice, request);
                                  });
                 }});
    addTool({.name = "SSCommand19", .press = [this, request] {
                 releaseAllTools();
                 ssCommand19(m_cad, m_ui, m_state, request);
             }});

    // The header places on the mouse press itself; the schedule, the board detail and the sheet
    // table wait for a command point.
    EventRouter& r = *m_router;
    r.registerPointAction(schedmsg::kActionHeader, PointActionTrigger::MouseDown, [this](Point p) {
        cetvelBaslikAt(m_cad, m_ui, m_state, p);
        m_view->repaint();
    });
    r.registerPointAction(schedmsg::kActionSchedule, PointActionTrigger::CommandPoint,
                          [this, settings](Point p) {
                              tabloEkleAt(m_cad, m_ui, m_state, p, settings);
                              m_view->repaint();
                          });
    r.registerPointAction(
        schedmsg::kActionDetail, PointActionTrigger::CommandPoint, [this, settings](Point) {
            // The board is the first selected entity when anything is selected; otherwise it is
            // the entity kept in the shared state as picked.
            const EntityId board =
                m_cad.cadSelectedCount() > 0 ? m_cad.cadSelectedEntity(0) : m_state.pickedEntity;
            panodetayi(m_cad, m_ui, board, m_state.tableOrigin, settings, &m_options.paths);
            // The detail and sheet-table actions cancel the running command once they are done,
            // which the header and schedule actions do not.
            m_cad.cadCancelCommand();
            m_view->repaint();
        });
    r.registerPointAction(schedmsg::kActionSheetTable, PointActionTrigger::CommandPoint,
                          [this, choice](Point p) {
                              cetvelexel(m_cad, m_ui, m_state, p, *choice);
                              m_cad.cadCancelCommand();
                              m_view->repaint();
                          });
}

} // namespace dvp
