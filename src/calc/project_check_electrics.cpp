// The drops and currents of the project check (see project_check_electrics.h), worked out with
// the voltage-drop calculation's own functions: the critical path traced from each end socket,
// the unit drops of the circuit, riser and main feeder, and the cable tables' capacities.
// Sections are the ones drawn on the lines (their section markers), else the feed settings',
// else the smallest the current needs, as the calculation's section pages start.
#include <algorithm>
#include <cmath>
#include <map>

#include "calc/cable_tables.h"
#include "calc/project_check_electrics.h"
#include "calc/project_check_messages.h"
#include "calc/voltage_drop_command.h"
#include "calc/voltage_drop_path.h"
#include "engine/numbers.h"
#include "engine/text_case.h"
#include "model/layer_names.h"
#include "schedule/count_numbering.h"
#include "schedule/demand_power.h"
#include "topology/feeding_line.h"
#include "topology/quiet_interaction.h"

namespace dvp {

namespace {

constexpr double kEndProbe = 0.2; // what touches a socket's connection point

double r2(double x) {
    return roundHalfEven(x, 2);
}

// A socket at the end of its circuit: at most one installation line at its connection point
// (the calculation refuses a socket with the line going on beyond it).
bool endSocket(const TraceView& view, EntityId socket) {
    int lines = 0;
    for (EntityId e : view.probe(view.insertPoint(socket), kEndProbe, {socket}))
        lines += view.isLine(e);
    return lines <= 1;
}

// The line on a circuit layer touching the board's insertion point: its feeding line.
EntityId feedingLineOf(const TraceView& view, EntityId board) {
    for (EntityId e : view.probe(view.insertPoint(board), kEndProbe, {board}))
        if (view.isLine(e) && isCircuitLayer(view.layerName(e), view.nameMatch()))
            return e;
    return {};
}

struct Cable {
    std::string label;
    int capacity = 0;
};

// The main feeder's cable of `section` as the calculation checks it: in ground with the
// in-ground table; in air with the in-air table, above whose last row it counts as in ground.
std::optional<Cable> mainCable(const FeedSettings& s, int phases, double section) {
    if (!s.inGround) {
        const CableAnswer air = describeCable(CableTable::MainInAir, phases, section);
        if (air.found())
            return Cable{air.label, air.airCapacity};
    }
    const CableAnswer ground = describeCable(
        s.inGround && s.aluminium ? CableTable::AluminiumInGround : CableTable::CopperInGround,
        phases, section);
    if (!ground.found())
        return std::nullopt;
    return Cable{ground.label, ground.groundCapacity};
}

class Electrics {
public:
    Electrics(Cad& cad, LabelIndex& labels, const CircuitReach& reach,
              const std::map<EntityId, int>& numbers, const ProjectCheckOptions& opt,
              ProjectCheck& out)
        : m_cad(cad), m_labels(labels), m_reach(reach), m_numbers(numbers), m_opt(opt), m_out(out),
          m_view(cad.drawing(), TraceScope::WholeDrawing),
          m_k(dropCoefficients(out.settings.feedForm, out.settings.aluminium,
                               out.settings.criticalThreePhase)),
          m_scale(cad.drawing().drawingScale() == 2 ? 2 : 1) {
        for (size_t i = 0; i < out.boards.size(); ++i)
            m_index[out.boards[i].handle] = i;
        for (const FeedEdge& e : reach.graph.edges)
            m_feeder.emplace(reach.graph.boards[e.fed], e);
        // A board's list entries are the same for every socket traced to it: counted once.
        m_entries = [this](Cad& cad, EntityId board) {
            const auto it = m_entryCache.find(board);
            if (it != m_entryCache.end())
                return it->second;
            return m_entryCache[board] = countListEntries(cad, board, &m_labels);
        };
    }

    void run() {
        const BoardCheck* main = mainBoard();
        if (main && main->count == CountStatus::Counted)
            m_mainDemand = main->demandW;
        for (const CircuitSockets& c : m_reach.circuits)
            circuitDrop(c);
        for (BoardCheck& b : m_out.boards)
            if (b.criticalCircuit > 0 && b.dropPercent > kDropLimit)
                m_out.findings.push_back(
                    {FindingKind::DropOverLimit,
                     Severity::Error,
                     checkmsg::dropOverLimit(b.label, b.criticalCircuit, b.dropPercent),
                     {b.criticalSocket, b.handle}});
        for (const FeedEdge& e : m_reach.graph.edges)
            riserCurrent(e);
        if (main && main->count == CountStatus::Counted)
            mainCurrent(*main);
    }

private:
    BoardCheck* board(EntityId b) {
        const auto it = m_index.find(b);
        return it == m_index.end() ? nullptr : &m_out.boards[it->second];
    }

    // The main board: the first board whose label makes it one; without one, the only board
    // that no other board feeds.
    const BoardCheck* mainBoard() {
        for (const BoardCheck& b : m_out.boards)
            if (boardKindOf(b.label) == BoardKind::Main)
                return &b;
        const BoardCheck* root = nullptr;
        for (const BoardCheck& b : m_out.boards) {
            if (m_feeder.count(b.handle))
                continue;
            if (root)
                return nullptr;
            root = &b;
        }
        return root;
    }

    // The section of a riser or feeder: the marker drawn on its line, else the setting.
    double drawnSection(EntityId line, double setting) const {
        if (line) {
            const double s = sectionOfLabel(sectionMarkerOn(m_view, line));
            if (s > 0)
                return s;
        }
        return setting;
    }

    // The riser's share of the drop of a board fed by another board (0 for the others).
    double riserDrop(const BoardCheck& b) {
        if (!m_feeder.count(b.handle))
            return 0;
        const auto cached = m_riserDrop.find(b.handle);
        if (cached != m_riserDrop.end())
            return cached->second;
        QuietInteraction quiet;
        const FeedingLine feeding = panocikisinibul(m_cad, b.handle, quiet);
        double units = feeding.length > 0 ? feeding.length : 0;
        if (feeding.element && m_view.isFeed(feeding.element)) {
            const RiserLength riser = kolonhattibeslemeboyu(m_cad, b.label);
            if (riser.length > 0)
                units += riser.length;
        }
        // The riser on the plan and 3 m for each floor up to the board.
        const double metres = unitsToMetres(units, m_scale) + 3 * m_out.settings.floor;
        const int64_t eg = criticalBoardDemand(b.label, b.totalW);
        double section = drawnSection(feedingLineOf(m_view, b.handle), m_out.settings.riserSection);
        if (section <= 0)
            section = searchCable(CableTable::RiserInAir, m_k.riserPhases,
                                  lineCurrent(eg, m_k.riserPhases, m_opt.cosPhi))
                          .section;
        const double drop = section > 0 ? r2(riserUnitDrop(m_k.riser, eg, metres) / section) : 0;
        m_riserDrop[b.handle] = drop;
        return drop;
    }

    // The main feeder's share by the calculation's shape: none in variant 1 (its drop is
    // checked on its own), per metre in variant 2, in full in variant 3.
    double mainShare() {
        const FeedSettings& s = m_out.settings;
        if (s.variant != DropVariant::Two && s.variant != DropVariant::Three)
            return 0;
        const double section = mainSection();
        if (section <= 0)
            return 0;
        const double e = mainUnitDrop(m_k.main, m_mainDemand, s.mainMetres) / section;
        return s.variant == DropVariant::Two ? r2(e / s.mainMetres) : r2(e);
    }

    double mainSection() {
        const BoardCheck* main = mainBoard();
        double section = drawnSection(main ? feedingLineOf(m_view, main->handle) : EntityId{},
                                      m_out.settings.mainSection);
        if (section <= 0) {
            const double current = lineCurrent(m_mainDemand, m_k.mainPhases, m_opt.cosPhi);
            section = searchCable(m_out.settings.inGround ? CableTable::CopperInGround
                                                          : CableTable::MainInAir,
                                  m_k.mainPhases, current)
                          .section;
        }
        return section;
    }

    void circuitDrop(const CircuitSockets& c) {
        BoardCheck* b = board(c.board);
        if (!b || b->count != CountStatus::Counted)
            return;
        const auto number = m_numbers.find(c.line);
        const int known = number == m_numbers.end() ? 0 : number->second;
        for (EntityId socket : c.sockets) {
            if (!endSocket(m_view, socket))
                continue;
            QuietInteraction quiet;
            const auto path = collectCriticalPath(m_cad, quiet, socket, m_labels, m_entries, known);
            if (!path || path->board != c.board)
                continue;
            const double circuit = r2(circuitUnitDrop(m_k.circuit, path->circuit, m_scale) * 2.5 /
                                      m_out.settings.circuitSection);
            const bool fed = m_feeder.count(c.board) > 0;
            const double total = r2(circuit + (fed ? riserDrop(*b) + mainShare() : 0));
            if (b->criticalCircuit == 0 || total > b->dropPercent) {
                b->criticalCircuit = path->circuitNumber;
                b->criticalSocket = socket;
                b->dropPercent = total;
            }
        }
    }

    void riserCurrent(const FeedEdge& e) {
        const EntityId fedHandle = m_reach.graph.boards[e.fed];
        const BoardCheck* fed = board(fedHandle);
        const BoardCheck* feeding = board(m_reach.graph.boards[e.feeding]);
        if (!fed || !feeding || fed->count != CountStatus::Counted)
            return;
        if (!startsWithIgnoreCase(m_view.layerName(e.via), layer::kRiserPrefix))
            return;
        const double section = drawnSection(e.via, m_out.settings.riserSection);
        if (section <= 0)
            return;
        const int64_t eg = criticalBoardDemand(fed->label, fed->totalW);
        const double current = lineCurrent(eg, m_k.riserPhases, m_opt.cosPhi);
        const CableAnswer cable = describeCable(CableTable::RiserInAir, m_k.riserPhases, section);
        if (!cable.found() || current < cable.airCapacity)
            return;
        m_out.findings.push_back(
            {FindingKind::OverCapacity,
             Severity::Error,
             checkmsg::riserOverCapacity(feeding->label, fed->label, cable.label, r2(current),
                                         cable.airCapacity),
             {e.via, fedHandle}});
    }

    void mainCurrent(const BoardCheck& main) {
        const EntityId line = feedingLineOf(m_view, main.handle);
        const double section = drawnSection(line, m_out.settings.mainSection);
        if (section <= 0)
            return;
        const double current = lineCurrent(m_mainDemand, m_k.mainPhases, m_opt.cosPhi);
        const auto cable = mainCable(m_out.settings, m_k.mainPhases, section);
        if (!cable || current < cable->capacity)
            return;
        std::vector<EntityId> handles;
        if (line)
            handles.push_back(line);
        handles.push_back(main.handle);
        m_out.findings.push_back(
            {FindingKind::OverCapacity, Severity::Error,
             checkmsg::mainOverCapacity(main.label, cable->label, r2(current), cable->capacity),
             handles});
    }

    Cad& m_cad;
    LabelIndex& m_labels;
    const CircuitReach& m_reach;
    const std::map<EntityId, int>& m_numbers;
    const ProjectCheckOptions& m_opt;
    ProjectCheck& m_out;
    TraceView m_view;
    DropCoefficients m_k;
    int m_scale;
    int64_t m_mainDemand = 0;
    std::map<EntityId, size_t> m_index;
    std::multimap<EntityId, FeedEdge> m_feeder; // fed board → the edge feeding it
    std::map<EntityId, double> m_riserDrop;
    std::map<EntityId, std::vector<int>> m_entryCache;
    CircuitEntryCounter m_entries;
};

} // namespace

double sectionOfLabel(const std::string& label) {
    const size_t x = label.find_first_of("xX");
    if (x == std::string::npos)
        return 0;
    const double s = parseLeadingNumber(std::string_view(label).substr(x + 1));
    return std::isfinite(s) && s > 0 ? s : 0;
}

std::string sectionMarkerOn(const TraceView& view, EntityId line) {
    const int n = view.vertexCount(line);
    for (int i = 1; i < n; ++i) {
        const Point fence[2] = {view.vertex(line, i - 1), view.vertex(line, i)};
        for (EntityId e : view.probePolygon(fence, {line}))
            if (view.isBlock(e) && view.nameEndsWith(e, "Kesit"))
                return view.firstAttribute(e).value_or("");
    }
    return {};
}

void checkElectrics(Cad& cad, LabelIndex& labels, const CircuitReach& reach,
                    const std::map<EntityId, int>& circuitNumbers, const ProjectCheckOptions& opt,
                    ProjectCheck& out) {
    Electrics(cad, labels, reach, circuitNumbers, opt, out).run();
}

} // namespace dvp
