// The load schedule commands: "Tablo Ekle" (menu `mnutabloekle`, pending point action "11")
// with the schedule of one board in variant 1 (`cetvelciz1`) or 2 (`cetvelciz2`) or the
// combined table of several boards (`cetvelcizcoklu`), and the header "Cetvel Başlık"
// (button `kopyala`, pending point action "10"). Each table is one undo step.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/program_state.h"
#include "schedule/schedule_plot.h"
#include "schedule/schedule_settings.h"

namespace dvp {

// Where the settings come from when a schedule reads them (after the phase question).
using ScheduleSettingsSource = std::function<ScheduleSettings()>;
// The user's settings file (`ayaroku`).
ScheduleSettingsSource settingsFile(const DataPaths& paths);

// Asks for the point of a pending point action: sets the action's code and tells the user
// what to click. The session passes its event router's request, which also starts the
// engine's point input; without one the code is set and the message shown.
using PointRequest = std::function<void(const std::string& code, const std::string& message)>;
void requestPoint(ProgramState& state, Interaction& ui, const PointRequest& request,
                  const std::string& code, const std::string& message);

struct ScheduleResult {
    bool drawn = false;
    std::vector<ScheduleBoard> boards; // the counted boards the table was made from
    ScheduleTable table;
    TablePlot plot; // relative to the picked origin
};

// The table of counted boards: one board in `variant` 1 or 2, several boards combined.
ScheduleTable makeScheduleTable(const std::vector<ScheduleBoard>& boards, PhaseAnswer phase,
                                const ScheduleSettings& settings, int variant);

// Counts a board for a schedule. `onDrawing`: the walk of the schedules that count on the
// drawing itself (its wording); `storeTotal`: the board keeps its total as a count would.
// Nothing after a message (an entity that is not a board, or any stop of the count).
// `labels` finds feed counterparts and fed boards; a temporary index when not given.
std::optional<ScheduleBoard> countForSchedule(Cad& cad, Interaction& ui, EntityId board,
                                              bool onDrawing, bool storeTotal,
                                              LabelIndex* labels = nullptr);

// `cetvelciz1`, `cetvelciz2`, `cetvelcizcoklu`: count, ask the phase question, read the
// settings and draw the table at `origin` as one undo step. Nothing is drawn after a message
// or a cancelled question.
ScheduleResult cetvelciz1(Cad& cad, Interaction& ui, EntityId board, const TableOrigin& origin,
                          const ScheduleSettingsSource& settings, LabelIndex* labels = nullptr);
ScheduleResult cetvelciz2(Cad& cad, Interaction& ui, EntityId board, const TableOrigin& origin,
                          const ScheduleSettingsSource& settings, LabelIndex* labels = nullptr);
ScheduleResult cetvelcizcoklu(Cad& cad, Interaction& ui, const std::vector<EntityId>& boards,
                              const TableOrigin& origin, const ScheduleSettingsSource& settings,
                              LabelIndex* labels = nullptr);

// Draws a table made elsewhere (from saved counts) at `origin` as one undo step.
void drawSchedule(Cad& cad, const TableOrigin& origin, const TablePlot& plot);

// "Tablo Ekle": with a selection, remembers the first selected entity as the board, sets the
// pending point action "11" and asks for the table's top-left point; without one, the
// message. True when a point is awaited.
bool mnutabloekle(Cad& cad, Interaction& ui, ProgramState& state, const PointRequest& request = {});
// The pending action "11" with the picked point: the table origin, then the combined table
// when several entities are selected, else the schedule of `scheduleVariant`.
ScheduleResult tabloEkleAt(Cad& cad, Interaction& ui, ProgramState& state, Point picked,
                           const ScheduleSettingsSource& settings);

// "Cetvel Başlık" (`kopyala`): sets the pending point action "10" and asks for the point.
void kopyala(Interaction& ui, ProgramState& state, const PointRequest& request = {});
// The pending action "10": the header of `scheduleVariant` with its title, on layer "0", one
// undo step.
TablePlot cetvelBaslikAt(Cad& cad, Interaction& ui, ProgramState& state, Point picked);

} // namespace dvp
