// The voltage-drop calculation's flow: the selection check, the critical path, the diagram,
// the setup page, the riser and main board, the minimum sections, the section page and the
// texts (see voltage_drop_command.h).
#include "calc/voltage_drop_command.h"

#include <cmath>
#include <optional>

#include "calc/cable_tables.h"
#include "calc/feed_settings.h"
#include "calc/voltage_drop_drawing.h"
#include "calc/voltage_drop_path.h"
#include "engine/numbers.h"
#include "engine/text_case.h"
#include "model/layers.h"
#include "schedule/demand_power.h"
#include "topology/feeding_line.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

// True only for a block whose name ends with "Priz". The whole drawing is in scope, so any such
// block counts as a socket.
bool isSocket(const Cad& cad, EntityId e) {
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    return view.isBlock(e) && view.nameEndsWith(e, "Priz");
}

// Where the main feeder and riser stand after the setup page.
struct Supply {
    std::string mainName;
    std::string mainPower;  // PM as text
    // findSupply sets this to −1 when the board's demand text is blank. run still draws the main
    // board with 0 and then stops with the main-board message.
    int64_t mainDemand = 0; // EGM
    // The feeding line plus the riser, converted from drawing units to metres, plus 3 m for each
    // floor of the setup choice. For example, floor 2 adds 6 m.
    double riserMetres = 0;
};

// The texts of one variant, in the order they are written, and their positions.
struct TextPlace {
    int x, y;
};

struct VariantLayout {
    TextPlace main, perMetre, riser, circuit, total, heading, mainCurrent, riserCurrent,
        mainVerdict, riserVerdict;
};

// Positions are in table units from the origin, and the variant's texts are written in this order.
// A {0, 0} slot is never written by that variant. Direct has no per-metre, riser, riser-current or
// riser-verdict text. One and Three have no per-metre text. Two's extra per-metre row moves every
// later row down by 40. The heading always sits at x 650.
VariantLayout layoutOf(DropVariant v, int xF) {
    switch (v) {
    case DropVariant::Direct:
        return {{650, -200}, {0, 0},      {0, 0}, {650, -240}, {775, -280},
                {650, -340}, {650, -400}, {0, 0}, {650, -460}, {0, 0}};
    case DropVariant::Two:
        return {{xF, -200},  {xF, -240}, {xF, -280}, {xF, -320}, {xF, -360},
                {650, -420}, {xF, -460}, {xF, -500}, {xF, -540}, {xF, -580}};
    default:
        return {{xF, -200},  {0, 0},     {xF, -240}, {xF, -280}, {xF, -320},
                {650, -380}, {xF, -420}, {xF, -460}, {xF, -500}, {xF, -540}};
    }
}

// Built for a single run. It holds references to the engine, the dialog, the origin and the form,
// so it must not outlive the call that creates it. m_scale is 2 only when the drawing scale is 2,
// and 1 for any other scale.
class Calculation {
public:
    Calculation(Cad& cad, Interaction& ui, const TableOrigin& origin, FrmToprak& form,
                const VoltageDropContext& context)
        : m_cad(cad), m_ui(ui), m_o(origin), m_form(form), m_ctx(context),
          m_scale(cad.drawing().drawingScale() == 2 ? 2 : 1) {}

    VoltageDropOutcome run(EntityId socket);

private:
    void text(TextPlace p, double h, const std::string& s) {
        tableText(m_cad, m_o, p.x, p.y, h, s);
    }
    // An empty message shows nothing, which is used when the user dismissed a dialog. In every
    // case the engine's command is cancelled.
    VoltageDropOutcome stop(const std::string& message) {
        if (!message.empty())
            m_ui.message(message);
        m_cad.cadCancelCommand();
        return VoltageDropOutcome::Stopped;
    }
    std::optional<Supply> findSupply(const FeedingLine& feeding, const DropChoice& choice);

    Cad& m_cad;
    Interaction& m_ui;
    const TableOrigin& m_o;
    FrmToprak& m_form;
    VoltageDropContext m_ctx;
    int m_scale;
    // Set at the start of run. findSupply reads it, so findSupply is only valid once run has set
    // it.
    LabelIndex* m_labels = nullptr;
};

// A feed element means the walk continues up the riser to the farthest board. The length is then
// the feeding line plus the riser, and the board's label, power and demand come from the riser
// walk. A board element uses the feeding line alone. A null element, any other element or a riser
// length of 0 or below leaves units at 0.
std::optional<Supply> Calculation::findSupply(const FeedingLine& feeding,
                                              const DropChoice& choice) {
    const TraceView view(m_cad.drawing(), TraceScope::WholeDrawing);
    Supply s;
    double units = 0;
    if (feeding.element && view.isFeed(feeding.element)) {
        const RiserLength riser =
            riserToFeedingBoard(m_cad, choice.farthestBoard, m_ui, m_ctx.demandMethod, m_labels);
        // A code below 0 (nothing found, another element, a branching riser) is no riser.
        if (riser.length > 0) {
            units = feeding.length + riser.length;
            s.mainName = riser.boardLabel;
            s.mainPower = riser.boardPower;
            // A blank demand text overrides the parsed number with −1.
            s.mainDemand = static_cast<int64_t>(parseLeadingNumber(riser.boardDemand));
            if (trimBlanks(riser.boardDemand).empty())
                s.mainDemand = -1;
        }
    } else if (feeding.element && view.isBoard(feeding.element)) {
        std::string label, demand;
        const int64_t power =
            panogucu(m_cad, feeding.element, m_ui, label, demand, m_ctx.demandMethod, m_labels);
        units = feeding.length;
        s.mainName = label;
        s.mainPower = std::to_string(power);
        s.mainDemand =
            trimBlanks(demand).empty() ? -1 : static_cast<int64_t>(parseLeadingNumber(demand));
    }
    // This one check covers both branches failing and a missing element. It names the farthest
    // board in the message and clears the selection.
    if (units <= 0) {
        m_ui.message(choice.farthestBoard + kNoRiserTail);
        m_cad.cadUnselectAll();
        m_cad.cadRedraw();
        return std::nullopt;
    }
    s.riserMetres = unitsToMetres(units, m_scale) + 3 * choice.floor;
    return s;
}

VoltageDropOutcome Calculation::run(EntityId socket) {
    // One index of feed and board labels serves every walk and count of the calculation.
    std::optional<LabelIndex> own;
    // The index built here lives only for this run, and m_labels points into it. That pointer
    // therefore must not be kept after run returns.
    if (!m_ctx.labels)
        own.emplace(m_cad.drawing());
    m_labels = m_ctx.labels ? m_ctx.labels : &*own;
    const auto path = collectCriticalPath(m_cad, m_ui, socket, *m_labels);
    // No stop() here, so the engine's command is not cancelled on this path.
    if (!path)
        return VoltageDropOutcome::Stopped;
    const CriticalCircuit& circuit = path->circuit;

    m_cad.cadUnselectAll();
    m_cad.cadSetCurrentLayerByName("0");
    useElectricalTextStyle(m_cad);

    std::string boardName, boardDemandText;
    const int64_t installed = panogucuoku(m_cad, path->board, m_ui, boardName, boardDemandText);
    if (installed == 0)
        return VoltageDropOutcome::Stopped;
    const FeedingLine feeding = panocikisinibul(m_cad, path->board, m_ui);
    if (feeding.label == kErrorLabel)
        return VoltageDropOutcome::Stopped;

    const int64_t eg = criticalBoardDemand(boardName, installed);
    // The board's x position depends on how many junction boxes the circuit has. The diagram and
    // every later text position are derived from it.
    const int xB = boardEdge(circuit.branchPowers.size());
    drawCircuitDiagram(m_cad, m_o, circuit, m_scale, installed, eg);

    // The critical board is fed straight by the main feeder when the trimmed feed label matches
    // kDirectFeedLabel, ignoring case. In that case there is no riser, main board or riser check.
    const bool direct = equalsIgnoreCase(trimBlanks(feeding.label), kDirectFeedLabel);
    DropSetup setup;
    setup.boardName = boardName;
    setup.direct = direct;
    // The feeding line is measured in drawing units.
    setup.feedingMetres = unitsToMetres(feeding.length, m_scale);
    m_form.showSetupPage(setup);
    m_ui.runForm(m_form);
    if (!m_form.setupAccepted())
        return stop("");
    // Taken as a copy because inGround may be switched below, and the copy is stored as the feed
    // settings at the end.
    DropChoice choice = m_form.setupChoice();

    Supply supply;
    if (!direct) {
        tableText(m_cad, m_o, xB - 20, -20, 10, choice.farthestBoard);
        const auto found = findSupply(feeding, choice);
        if (!found)
            return stop("");
        supply = *found;
        // The main board is drawn before the blank-demand stop, with a demand of 0, so the drawing
        // shows what was found.
        drawRiserAndMainBoard(m_cad, m_o, xB, supply.mainName, supply.riserMetres, installed,
                              supply.mainPower, std::max<int64_t>(supply.mainDemand, 0));
        if (supply.mainDemand < 0)
            return stop(kMainBoardProblemMessage);
    } else {
        // Without a riser, the main feeder carries the critical board's own demand and installed
        // power.
        supply.mainDemand = eg;
        supply.mainPower = std::to_string(installed);
    }

    const DropCoefficients k =
        dropCoefficients(choice.feedForm, choice.aluminium, choice.criticalThreePhase);
    const bool threePhaseCircuit =
        criticalCircuitThreePhase(choice.feedForm, choice.criticalThreePhase);
    const int64_t egm = supply.mainDemand;
    // The power factor passes through float precision first, so 0.8 becomes about 0.8000000119 in
    // both currents and their texts.
    const double cosPhi = static_cast<float>(m_ctx.cosPhi);
    const double mainCurrent = lineCurrent(egm, k.mainPhases, cosPhi);
    const double riserCurrent = lineCurrent(eg, k.riserPhases, cosPhi);

    // Minimum sections from the currents.
    CableAnswer mainMin;
    // The minimum main section is searched in ground in the table of the chosen metal. In air it
    // uses the air table, and if that fails it falls back to the copper in-ground table. Switching
    // to ground also changes the verdict table and the stored settings.
    if (choice.inGround) {
        mainMin = searchCable(choice.aluminium ? CableTable::AluminiumInGround
                                               : CableTable::CopperInGround,
                              k.mainPhases, mainCurrent);
    } else {
        mainMin = searchCable(CableTable::MainInAir, k.mainPhases, mainCurrent);
        if (!mainMin.found()) {
            mainMin = searchCable(CableTable::CopperInGround, k.mainPhases, mainCurrent);
            // The current needs more than the cables in air carry: the feeder goes in ground,
            // and the setup page keeps the box ticked for the next calculation.
            choice.inGround = true;
            m_form.edit("toprakhava", "1");
        }
    }
    // No cable carries the current, and the message depends on the main feeder's phases.
    if (!mainMin.found())
        return stop(k.mainPhases == 1 ? kSinglePhaseMainTooLargeMessage
                                      : kThreePhaseMainTooLargeMessage);
    DropPageInput input;
    input.minMain = mainMin.section;
    input.mainMetres = choice.mainMetres;
    // The riser's minimum section and unit drop are needed only when a riser exists. The riser
    // uses the critical board's demand EG, while the main feeder uses EGM.
    if (!direct) {
        const CableAnswer riserMin =
            searchCable(CableTable::RiserInAir, k.riserPhases, riserCurrent);
        if (!riserMin.found())
            return stop(kRiserTooLargeMessage);
        input.minRiser = riserMin.section;
        input.riserUnit = riserUnitDrop(k.riser, eg, supply.riserMetres);
    }
    input.circuitUnit = circuitUnitDrop(k.circuit, circuit, m_scale);
    input.mainUnit = mainUnitDrop(k.main, egm, choice.mainMetres);

    // The section page shows the unit drops and minimum sections. The user's chosen sections and
    // the resulting drops come back in r.
    m_form.showSectionPage(choice.variant, input);
    m_ui.runForm(m_form);
    if (!m_form.sectionAccepted())
        return stop("");
    const DropPageResult& r = m_form.sectionResult();

    const DropVariant v = choice.variant;
    const VariantLayout at = layoutOf(v, xB - 345);
    // Variant One names the metal in the main label. Three numbers the main drop as e1, because it
    // is a term of the total. Direct and Two use a plain %e.
    const std::string mainLabel = v == DropVariant::One
                                      ? (choice.aluminium ? "Ana Besleme Hattı(Alvinal):  %e="
                                                          : "Ana Besleme Hattı(Bakır):  %e=")
                                  : v == DropVariant::Three ? "Ana Besleme Hattı:  %e1="
                                                            : "Ana Besleme Hattı:  %e=";
    // The limit suffix is left off only in Three, where the main drop is one part of the summed
    // total.
    text(at.main, 15,
         mainDropText(mainLabel, k.main, egm, choice.mainMetres, r.mainSection, r.mainDrop,
                      v != DropVariant::Three));
    if (v == DropVariant::Two)
        text(at.perMetre, 15, mainPerMetreText(k.main, egm, r.mainSection, r.mainPerMetre));
    if (v != DropVariant::Direct)
        text(at.riser, 15,
             riserDropText(v == DropVariant::One ? "Kritik Kolon Hattı:  %e1="
                                                 : "Kritik Kolon Hattı:  %e2=",
                           k.riser, eg, supply.riserMetres, r.riserSection, r.riserDrop));
    const char* circuitLabel = v == DropVariant::Direct ? "Kritik Linye Hattı:  %e="
                               : v == DropVariant::One  ? "Kritik Linye Hattı:  %e2="
                                                        : "Kritik Linye Hattı:  %e3=";
    text(at.circuit, 15,
         circuitDropText(circuitLabel, k.circuit, circuit, m_scale, r.circuitSection,
                         r.circuitDrop));
    // The parts summed in the total text differ by variant. Direct writes only the total. One adds
    // the riser and circuit drops. Two adds the per-metre main drop, the riser and the circuit.
    // Three adds the main, riser and circuit drops.
    switch (v) {
    case DropVariant::Direct:
        text(at.total, 15, totalDropText("%e=", {}, r.total));
        break;
    case DropVariant::One:
        text(at.total, 15, totalDropText("%e=%e1+%e2=", {r.riserDrop, r.circuitDrop}, r.total));
        break;
    case DropVariant::Two:
        text(
            at.total, 15,
            totalDropText("%e=%e1+%e2+e3=", {r.mainPerMetre, r.riserDrop, r.circuitDrop}, r.total));
        break;
    case DropVariant::Three:
        text(at.total, 15,
             totalDropText("%e=%e1+%e2+%e3=", {r.mainDrop, r.riserDrop, r.circuitDrop}, r.total));
        break;
    }
    text(at.heading, 18, "ISINMA KONTROLÜ HESABI");
    // Only the main current's text depends on whether the board is fed directly. The riser's text
    // is always written as not direct.
    text(at.mainCurrent, 15,
         currentText("Ana Besleme Hattı", egm, k.mainPhases, cosPhi, mainCurrent, direct));
    if (v != DropVariant::Direct)
        text(at.riserCurrent, 15,
             currentText("Kritik Kolon Hattı", eg, k.riserPhases, cosPhi, riserCurrent, false));

    // The current check of the main feeder with the cable of the chosen section: in ground
    // with the in-ground table; in air with the in-air table, which ends at 10 mm², above
    // which the cable is taken as laid in ground.
    CableAnswer mainCable;
    // If the chosen section is larger than the air table holds, the main feeder is checked as laid
    // in ground. That happens in copper, since the aluminium table needs the in-ground choice set.
    bool mainInGround = choice.inGround;
    if (!mainInGround) {
        mainCable = describeCable(CableTable::MainInAir, k.mainPhases, r.mainSection);
        if (!mainCable.found())
            mainInGround = true;
    }
    if (mainInGround)
        mainCable =
            describeCable(choice.inGround && choice.aluminium ? CableTable::AluminiumInGround
                                                              : CableTable::CopperInGround,
                          k.mainPhases, r.mainSection);
    // The cable lookup's own message is preferred. The three-phase message is used only when it
    // gives none.
    if (!mainCable.found())
        return stop(mainCable.message.empty() ? kThreePhaseMainTooLargeMessage : mainCable.message);
    text(at.mainVerdict, 15,
         capacityVerdict(mainCable.label, mainInGround,
                         mainInGround ? mainCable.groundCapacity : mainCable.airCapacity,
                         mainCurrent));
    CableAnswer riserCable;
    // The riser is always checked with its in-air capacity.
    if (v != DropVariant::Direct) {
        riserCable = describeCable(CableTable::RiserInAir, k.riserPhases, r.riserSection);
        if (!riserCable.found())
            return stop(kRiserTooLargeMessage);
        text(at.riserVerdict, 15,
             capacityVerdict(riserCable.label, false, riserCable.airCapacity, riserCurrent));
    }

    tableText(m_cad, m_o, 1030, -10, 10,
              circuitCableText(path->circuitNumber, threePhaseCircuit, r.circuitSection));
    FeederLabels labels;
    labels.installed = installed;
    labels.mainPower = supply.mainPower;
    labels.mainMetres = choice.mainMetres;
    labels.mainCable = mainCable.label + " mm²";
    // In the Direct variant riserCable is never looked up, so the riser label stays empty.
    labels.riserCable = riserCable.found() ? riserCable.label + " mm²" : std::string();
    drawFeederLines(m_cad, m_o, xB, v, labels);
    // The project check works with the supply of the last calculation.
    storeFeedSettings(m_cad.drawing(), feedSettingsOf(choice, &r));

    // Cancelled, deselected and redrawn only on success. Each failure path has already cancelled
    // through stop().
    m_cad.cadCancelCommand();
    m_cad.cadUnselectAll();
    m_cad.cadRedraw();
    return VoltageDropOutcome::Drawn;
}

} // namespace

// Each rejection shows its message and cancels the command, and a non-socket selection also
// redraws. True only for exactly one selected socket.
bool mnugerakhesap(Cad& cad, Interaction& ui) {
    const size_t n = cad.cadSelectedCount();
    if (n == 0) {
        ui.message(kNothingSelectedMessage);
        cad.cadCancelCommand();
        return false;
    }
    if (n > 1) {
        ui.message(kSeveralSelectedMessage);
        cad.cadCancelCommand();
        return false;
    }
    if (!isSocket(cad, cad.cadSelectedEntity(0))) {
        ui.message(kNotSocketMessage);
        cad.cadCancelCommand();
        cad.cadRedraw();
        return false;
    }
    return true;
}

VoltageDropOutcome gerakimbas(Cad& cad, Interaction& ui, Point clicked,
                              std::unique_ptr<FrmToprak>& form, const VoltageDropContext& context) {
    // The selection is checked again because it may have changed since the menu check. A failed
    // origin or a changed selection returns NotStarted without a message.
    const auto origin = tableOriginFromPoint({clicked.x - 400, clicked.y - 50});
    if (!origin || cad.cadSelectedCount() != 1 || !isSocket(cad, cad.cadSelectedEntity(0)))
        return VoltageDropOutcome::NotStarted;
    // The form is created on first use and owned by the caller's pointer.
    if (!form)
        form = std::make_unique<FrmToprak>();
    // The form keeps its choices between calculations.
    return gerakimhesap(cad, ui, cad.cadSelectedEntity(0), *origin, *form, context);
}

VoltageDropOutcome gerakimhesap(Cad& cad, Interaction& ui, EntityId socket,
                                const TableOrigin& origin, FrmToprak& form,
                                const VoltageDropContext& context) {
    // The undo step is committed even when the run stops, so a single undo removes a partial
    // drawing.
    UndoHistory& history = cad.drawing().history();
    history.begin("Gerilim ve Akım Hesabı");
    const VoltageDropOutcome out = Calculation(cad, ui, origin, form, context).run(socket);
    // What was drawn before a failure stays.
    history.commit();
    return out;
}

} // namespace dvp
