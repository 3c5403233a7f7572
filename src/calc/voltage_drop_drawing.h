// What the voltage-drop calculation draws at its origin: the circuit diagram from the socket
// to the critical board, the riser with the main board, the dimension brackets and cable
// labels of each variant. Positions are grid offsets from the origin (the upper left corner
// of the calculation); xB = 1000 − 80n is the right edge of the critical board's symbol.
#pragma once

#include <string>

#include "calc/voltage_drop.h"
#include "engine/cad.h"
#include "model/table_writer.h"

namespace dvp {

// xB for a circuit with n junction boxes.
inline int boardEdge(size_t junctions) {
    return 1000 - 80 * static_cast<int>(junctions);
}

// The title, the socket, each junction box with its branch power, the powers carried and
// lengths of the segments, the flow arrows and the critical board with N and EG.
void drawCircuitDiagram(Cad& cad, const TableOrigin& o, const CriticalCircuit& c, int scale,
                        int64_t installed, int64_t demand);

// The riser from the critical board to the main board, the main board with its name, the
// riser length, N, PM and EGM.
void drawRiserAndMainBoard(Cad& cad, const TableOrigin& o, int xB, const std::string& mainName,
                           double riserMetres, int64_t installed, const std::string& mainPower,
                           int64_t mainDemand);

// A dimension bracket from xa to xb at y = −140 with its label.
void drawBracket(Cad& cad, const TableOrigin& o, int xa, int xb, const std::string& label);

// The brackets, the main feeder and its labels after the section page, by variant.
struct FeederLabels {
    int64_t installed = 0; // N, the direct variant's main feeder power
    std::string mainPower; // PM
    double mainMetres = 30;
    std::string mainCable;  // "4x16 mm²"
    std::string riserCable; // "5x10 mm²"
};
void drawFeederLines(Cad& cad, const TableOrigin& o, int xB, DropVariant variant,
                     const FeederLabels& labels);

} // namespace dvp
