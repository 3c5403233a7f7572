// The load schedule commands (see schedule_command.h).
#include "schedule/schedule_command.h"

#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "schedule/count_messages.h"
#include "schedule/schedule_messages.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

// A board is a block whose name, once blanks are trimmed, ends exactly in "Panosu"; the view is
// built over the whole drawing.
bool isBoard(const Cad& cad, EntityId e) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    return view.isBlock(e) &&
           blockNameEndsWith(trimBlanks(view.blockName(e)), "Panosu", NameMatch::Exact);
}

// A circuit of the combined table that feeds a board with its own demand rule: elevators at
// 55 %, workplaces and common-area boards in full.
bool isSpecialCircuit(const std::string& label) {
    // demandGroupOf treats an empty label as a common load, so without the empty-label check
    // lighting circuits and staircase feeds would count as special circuits.
    const DemandGroup g = demandGroupOf(label);
    return !label.empty() && (g == DemandGroup::Elevators || g == DemandGroup::Workplaces ||
                              g == DemandGroup::Common);
}

// All boards' circuits are joined into one board and a single table is built from it, using outlet
// counts for the demand. When that board is a main board above 8000 W, the demand is then
// recomputed with the special circuits kept apart.
ScheduleTable combinedTable(const std::vector<ScheduleBoard>& boards, PhaseAnswer phase,
                            const ScheduleSettings& settings) {
    ScheduleBoard all;
    std::string mainLabel;
    for (const ScheduleBoard& b : boards) {
        all.circuits.insert(all.circuits.end(), b.circuits.begin(), b.circuits.end());
        // Only the first main board met gives the table its label.
        if (mainLabel.empty() && boardKindOf(b.label) == BoardKind::Main)
            mainLabel = b.label;
    }
    // The table is a main board's when one of its boards is; otherwise the first board's.
    all.label = mainLabel.empty() ? boards.front().label : mainLabel;
    // With a main board the own demand text is cleared; otherwise the first board's own demand is
    // kept.
    all.ownDemand = mainLabel.empty() ? boards.front().ownDemand : std::string();
    ScheduleTable t = buildScheduleTable(all, phase, settings, 1, TableDemand::OutletCount);
    // Each board's row count lets plotScheduleBody centre its label against its rows and rule the
    // name cells apart.
    for (const ScheduleBoard& b : boards)
        t.boards.push_back({b.label, b.circuits.size()});

    int64_t specialPower = 0, specialDemand = 0;
    int specials = 0;
    std::string joined;
    for (const ScheduleCircuit& c : all.circuits) {
        if (!isSpecialCircuit(c.label))
            continue;
        // For example, a 3000 W elevator circuit gives 1650 W and a 2000 W workplace circuit gives
        // 2000 W. joined then reads "1650+2000" and specialDemand is 3650.
        const double share = demandGroupOf(c.label) == DemandGroup::Elevators ? 0.55 : 1;
        const int64_t d = static_cast<int64_t>(roundHalfEven(share * static_cast<double>(c.power)));
        specialPower += c.power;
        specialDemand += d;
        ++specials;
        joined += (joined.empty() ? "" : "+") + std::to_string(d);
    }
    const int64_t P = t.totals.power;
    // This is the starting demand, from method 2 with empty sums; it stands unless the main-board
    // rule below replaces it.
    BoardDemand demand = boarddemand(all.label, P, demandValueOf(all.ownDemand), {}, 2);
    if (boardKindOf(all.label) == BoardKind::Main && P > 8000) {
        // n is the second count column (sockets and risers) less the special circuits. For
        // example, with P 40000, specialPower 5000 and f 0.45, the demand is 0.45 x 35000 = 15750,
        // plus 3650, giving 19400.
        const double f = simultaneityFactor(static_cast<int>(t.totals.counts[1]) - specials);
        // With a factor of 1 the demand from boarddemand stands.
        if (f != 1) {
            // Reset first, so the sixtyForty and buildingSummary flags from boarddemand do not
            // carry over.
            demand = {};
            demand.factor = f;
            demand.factorText = "Div=" + formatNumber(f);
            demand.demand =
                static_cast<int64_t>(roundHalfEven(f * static_cast<double>(P - specialPower))) +
                specialDemand;
            demand.formula = "EG=" + std::to_string(P - specialPower) + 'x' + formatNumber(f);
            if (specialDemand != 0)
                demand.formula += '+' + std::to_string(specialDemand);
        }
    }
    t.totals.demand = demand;
    // The two notes appear only when there are special circuits; plotScheduleBody writes them
    // under the totals row.
    if (specials > 0) {
        t.notes.push_back("Kurulu Güç - Özel Kurulu Güç=" + std::to_string(P) + " - " +
                          std::to_string(specialPower) + " = " + std::to_string(P - specialPower) +
                          " W");
        t.notes.push_back("Özel Taleb Güçleri=" + joined + "=" + std::to_string(specialDemand) +
                          " W");
    }
    return t;
}

// Builds the table, plots it relative to the origin and draws it; the caller's open transaction
// holds the drawing.
ScheduleResult drawn(Cad& cad, const TableOrigin& origin, std::vector<ScheduleBoard> boards,
                     PhaseAnswer phase, const ScheduleSettings& settings, int variant) {
    ScheduleResult r;
    r.table = makeScheduleTable(boards, phase, settings, variant);
    r.boards = std::move(boards);
    r.plot = plotSchedule(r.table);
    drawTablePlot(cad, origin, r.plot);
    r.drawn = true;
    return r;
}

ScheduleResult scheduleOfOne(Cad& cad, Interaction& ui, EntityId board, const TableOrigin& origin,
                             const ScheduleSettingsSource& settings, int variant,
                             LabelIndex* labels) {
    // Opened before the count, so a total the count stores on the board (variant 1) and the table
    // belong to one undo step.
    Transaction tr(cad.drawing(), "Tablo Ekle");
    const auto counted = countForSchedule(cad, ui, board, variant == 2, variant == 1, labels);
    if (!counted)
        return {}; // a line reversed on the user's answer stays reversed
    const auto phase = askPhaseAnswer(ui);
    if (!phase) {
        tr.cancel(); // no table: the board keeps the total it had
        return {};
    }
    // The settings are read only now, after the phase answer.
    return drawn(cad, origin, {*counted}, *phase, settings(), variant);
}

} // namespace

ScheduleSettingsSource settingsFile(const DataPaths& paths) {
    // The lambda keeps its own copy of the paths and rereads the file on each call.
    return [paths] { return ayaroku(paths); };
}

void requestPoint(ProgramState& state, Interaction& ui, const PointRequest& request,
                  const std::string& code, const std::string& message) {
    // With a router request the request sets the code itself; only without one is
    // pendingPointAction written here and the message shown.
    if (request) {
        request(code, message);
        return;
    }
    state.pendingPointAction = code;
    ui.message(message);
}

ScheduleTable makeScheduleTable(const std::vector<ScheduleBoard>& boards, PhaseAnswer phase,
                                const ScheduleSettings& settings, int variant) {
    // Several boards always give the combined table, whatever the variant.
    if (boards.size() > 1)
        return combinedTable(boards, phase, settings);
    const ScheduleBoard& b = boards.front();
    // Variant 2 takes its demand from the outlet counts, variant 1 from the board.
    return variant == 2 ? buildScheduleTable(b, phase, settings, 2, TableDemand::OutletCount)
                        : buildScheduleTable(b, phase, settings, 1, TableDemand::Board);
}

std::optional<ScheduleBoard> countForSchedule(Cad& cad, Interaction& ui, EntityId board,
                                              bool onDrawing, bool storeTotal, LabelIndex* labels) {
    // Checked before any counting: a non-board gets the boards-only message and the engine command
    // is cancelled.
    if (!isBoard(cad, board)) {
        ui.message(countmsg::kOnlyBoards);
        cad.cadCancelCommand();
        return std::nullopt;
    }
    CountOptions options;
    options.silent = true;
    options.storeTotal = storeTotal;
    options.foreignLineMessage = schedmsg::kForeignLine;
    options.walk.wording = onDrawing ? WalkWording::Drawing : WalkWording::Count;
    const CountResult counted = linyesay(cad, board, ui, options, labels);
    // Any outcome but Listed is a stop that the count has already reported.
    if (counted.outcome != CountResult::Outcome::Listed)
        return std::nullopt;
    return scheduleBoardOf(cad, counted);
}

ScheduleResult cetvelciz1(Cad& cad, Interaction& ui, EntityId board, const TableOrigin& origin,
                          const ScheduleSettingsSource& settings, LabelIndex* labels) {
    return scheduleOfOne(cad, ui, board, origin, settings, 1, labels);
}

ScheduleResult cetvelciz2(Cad& cad, Interaction& ui, EntityId board, const TableOrigin& origin,
                          const ScheduleSettingsSource& settings, LabelIndex* labels) {
    return scheduleOfOne(cad, ui, board, origin, settings, 2, labels);
}

ScheduleResult cetvelcizcoklu(Cad& cad, Interaction& ui, const std::vector<EntityId>& boards,
                              const TableOrigin& origin, const ScheduleSettingsSource& settings,
                              LabelIndex* labels) {
    // Every entity is checked before anything is counted, so a selection with any non-board counts
    // nothing.
    for (EntityId b : boards)
        if (!isBoard(cad, b)) {
            ui.message(countmsg::kOnlyBoards);
            cad.cadCancelCommand();
            return {};
        }
    Transaction tr(cad.drawing(), "Tablo Ekle");
    std::vector<ScheduleBoard> counted;
    for (EntityId b : boards) {
        // Counted with the drawing wording and without storing a total on the board.
        auto one = countForSchedule(cad, ui, b, true, false, labels);
        if (!one)
            return {};
        counted.push_back(std::move(*one));
    }
    const auto phase = askPhaseAnswer(ui);
    if (!phase)
        return {};
    return drawn(cad, origin, std::move(counted), *phase, settings(), 1);
}

void drawSchedule(Cad& cad, const TableOrigin& origin, const TablePlot& plot) {
    Transaction tr(cad.drawing(), "Tablo Ekle");
    drawTablePlot(cad, origin, plot);
}

bool mnutabloekle(Cad& cad, Interaction& ui, ProgramState& state, const PointRequest& request) {
    // The selection must exist now, when the point is requested, not only when the point arrives.
    if (cad.cadSelectedCount() == 0) {
        ui.message(schedmsg::kNoBoardToAdd);
        return false;
    }
    // The caption is saved here and put back once the point is requested.
    const std::string caption = state.caption();
    ui.setCaption(countmsg::kCaptionCounting);
    // Remembered for tabloEkleAt, which falls back to it when nothing is selected by the time the
    // point is picked.
    state.pickedEntity = cad.cadSelectedEntity(0);
    requestPoint(state, ui, request, schedmsg::kActionSchedule, schedmsg::kPlaceSchedule);
    ui.setCaption(caption);
    return true;
}

ScheduleResult tabloEkleAt(Cad& cad, Interaction& ui, ProgramState& state, Point picked,
                           const ScheduleSettingsSource& settings) {
    ScheduleResult r;
    // When setTableOrigin refuses the point nothing is drawn, but the clean-up below still runs.
    if (setTableOrigin(state.tableOrigin, picked, ui)) {
        cad.cadSetPrompt("");
        if (cad.cadSelectedCount() > 1) {
            std::vector<EntityId> boards;
            for (size_t i = 0; i < cad.cadSelectedCount(); ++i)
                boards.push_back(cad.cadSelectedEntity(i));
            r = cetvelcizcoklu(cad, ui, boards, state.tableOrigin, settings);
        } else {
            // A current single selection wins over the entity remembered by mnutabloekle.
            const EntityId board =
                cad.cadSelectedCount() == 1 ? cad.cadSelectedEntity(0) : state.pickedEntity;
            r = state.scheduleVariant == 2
                    ? cetvelciz2(cad, ui, board, state.tableOrigin, settings)
                    : cetvelciz1(cad, ui, board, state.tableOrigin, settings);
        }
    }
    // Runs on every path: clearing the pending action keeps the next click from being taken as
    // action "11" again.
    cad.cadRedraw();
    state.pendingPointAction.clear();
    cad.cadCancelCommand();
    return r;
}

void kopyala(Interaction& ui, ProgramState& state, const PointRequest& request) {
    requestPoint(state, ui, request, schedmsg::kActionHeader, schedmsg::kPlaceHeader);
}

TablePlot cetvelBaslikAt(Cad& cad, Interaction& ui, ProgramState& state, Point picked) {
    TablePlot plot;
    // Cleared first, so a refused point also ends the action.
    state.pendingPointAction.clear();
    if (!setTableOrigin(state.tableOrigin, picked, ui))
        return plot;
    // Any variant other than 2 gets the variant 1 header; true adds the title.
    plotScheduleHeader(plot, state.scheduleVariant == 2 ? 2 : 1, true);
    Transaction tr(cad.drawing(), "Cetvel Başlık");
    drawTablePlot(cad, state.tableOrigin, plot);
    return plot;
}

} // namespace dvp
