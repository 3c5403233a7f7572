// The project check's electrical part and its connection findings: the voltage drop of every
// socket circuit with the critical circuit of each board, the current check of every riser and
// of the main feeder, and the lines, symbols and boards that nothing connects.
#pragma once

#include <map>
#include <vector>

#include "calc/project_check.h"
#include "calc/project_check_walk.h"
#include "schedule/count_board.h"

namespace dvp {

// The section (mm²) a conductor label gives: "5x16" → 16, "3x2.5" → 2.5; 0 when it gives none.
double sectionOfLabel(const std::string& label);

// The conductor label of the section marker ("1x Kesit" … "5x Kesit") standing on the line;
// empty when there is none.
std::string sectionMarkerOn(const TraceView& view, EntityId line);

// Fills each counted board's critical circuit and drop in `out.boards` and adds the drop and
// current findings.
// `circuitNumbers`: each counted circuit's line at its board with the number the count lists
// it under.
void checkElectrics(Cad& cad, LabelIndex& labels, const CircuitReach& reach,
                    const std::map<EntityId, int>& circuitNumbers, const ProjectCheckOptions& opt,
                    ProjectCheck& out);

// What the check looks at, gathered in one pass over the drawing: the boards (in the
// drawing's order), every luminaire, every socket and luminaire, and the lines on circuit
// layers (candidates: the findings leave out what the walks reached and test the rest).
struct ConnectionScan {
    std::vector<EntityId> boards;
    std::vector<EntityId> luminaires;
    std::vector<EntityId> consumers;
    std::vector<EntityId> circuitLines;
};
ConnectionScan scanConnections(const Drawing& d);

// Installation lines on circuit layers that no board's circuits reach, grouped by what joins
// them (line ends meeting at a junction box or feed symbol, a luminaire's reach); a group
// touching a board (its feeding line) is left out.
struct LooseLines {
    std::vector<EntityId> lines;      // in the drawing's order
    std::vector<EntityId> nearBoards; // boards whose reached lines end where the group starts
};
std::vector<LooseLines> looseLines(const Cad& cad, const CircuitReach& reach,
                                   const ConnectionScan& scan);

// Adds the findings of boards never reached, lines reaching no board and symbols on no line.
void checkConnections(const Cad& cad, const CircuitReach& reach, const ConnectionScan& scan,
                      const std::vector<LooseLines>& loose, ProjectCheck& out);

} // namespace dvp
