// The diagram and the lines of the voltage-drop calculation (see voltage_drop_drawing.h).
#include "calc/voltage_drop_drawing.h"

#include "engine/numbers.h"

namespace dvp {

namespace {

// Every diagram label is written at text height 10.
void label(Cad& cad, const TableOrigin& o, int x, int y, const std::string& s) {
    tableText(cad, o, x, y, 10, s);
}

// A flow arrow: the shaft from (x1, y) to (x2, y) and the head's stroke from (x1, y) to
// (xs, y − 3).
void arrow(Cad& cad, const TableOrigin& o, int x1, int x2, int xs) {
    // Arrows always lie at y −55, just below the bus at y −50.
    tableLine(cad, o, x1, -55, x2, -55);
    tableLine(cad, o, x1, -55, xs, -58);
}

// A drop to a load: the line down from the bus and its arrow stroke.
void drop(Cad& cad, const TableOrigin& o, int x) {
    // The load line runs down from the bus at y −50 to −105. The stroke from its foot up to (x −
    // 5, −95) forms the arrowhead.
    tableLine(cad, o, x, -50, x, -105);
    tableLine(cad, o, x, -105, x - 5, -95);
}

std::string watts(int64_t w) {
    return std::to_string(w) + "W";
}

} // namespace

// The socket hangs at x 1100, and junction k hangs 80 units further left. Below each drop goes the
// branch power. Above the bus go the power carried toward the board and then that segment's
// length, rounded half-even to 2 decimals. With two branches, the drops stand at 1100, 1020 and
// 940, and the length labels at 1050, 970 and 890.
void drawCircuitDiagram(Cad& cad, const TableOrigin& o, const CriticalCircuit& c, int scale,
                        int64_t installed, int64_t demand) {
    const int n = static_cast<int>(c.branchPowers.size());
    const int xB = boardEdge(c.branchPowers.size());
    tableText(cad, o, 650, 50, 18, "GERİLİM DÜŞÜMÜ HESABI");
    drop(cad, o, 1100);
    label(cad, o, 1088, -110, watts(c.socketPower));
    label(cad, o, 1040, -60, watts(c.carried(0)));
    label(cad, o, 1050, -30, formatNumber(roundHalfEven(c.segmentMetres(0, scale), 2)) + " m");
    for (int k = 1; k <= n; ++k) {
        const int x = 1100 - 80 * k;
        // Each pass redraws the bus from the socket, so successive lines overlap up to the new
        // junction.
        tableLine(cad, o, 1100, -50, x, -50);
        arrow(cad, o, 1090 - 80 * (k - 1), 1110 - 80 * k, 1080 - 80 * (k - 1));
        drop(cad, o, x);
        label(cad, o, 1088 - 80 * k, -110, watts(c.branchPowers[k - 1]));
        // carried(k) is P0 + … + Pk, the power on the segment left of junction k, toward the
        // board.
        label(cad, o, 1040 - 80 * k, -60, watts(c.carried(k)));
        label(cad, o, 1050 - 80 * k, -30,
              formatNumber(roundHalfEven(c.segmentMetres(k, scale), 2)) + " m");
    }
    arrow(cad, o, 1090 - 80 * n, 1030 - 80 * n, 1080 - 80 * n);
    // The bus continues to the board's right edge xB, and the board is 12 units wide to its left.
    tableLine(cad, o, 1100, -50, xB, -50);
    // The critical board: a rectangle with one diagonal.
    tableLine(cad, o, xB - 12, -40, xB, -40);
    tableLine(cad, o, xB, -40, xB, -90);
    tableLine(cad, o, xB, -90, xB - 12, -90);
    tableLine(cad, o, xB - 12, -90, xB - 12, -40);
    tableLine(cad, o, xB, -40, xB - 12, -90);
    label(cad, o, xB - 30, -90, watts(installed));
    label(cad, o, xB - 30, -103, "EG=" + watts(demand));
}

// The riser runs from the critical board's left edge at xB − 12 to the main board's right edge at
// xB − 150. Its length label uses the unrounded metres.
void drawRiserAndMainBoard(Cad& cad, const TableOrigin& o, int xB, const std::string& mainName,
                           double riserMetres, int64_t installed, const std::string& mainPower,
                           int64_t mainDemand) {
    tableLine(cad, o, xB - 12, -50, xB - 150, -50);
    // The main board: a rectangle with both diagonals.
    const int l = xB - 162, r = xB - 150;
    tableLine(cad, o, l, -40, r, -40);
    tableLine(cad, o, r, -40, r, -90);
    tableLine(cad, o, r, -90, l, -90);
    tableLine(cad, o, l, -90, l, -40);
    tableLine(cad, o, l, -40, r, -90);
    tableLine(cad, o, r, -40, l, -90);
    label(cad, o, xB - 170, -20, mainName);
    label(cad, o, xB - 105, -30, formatNumber(riserMetres) + " m");
    label(cad, o, xB - 105, -60, watts(installed));
    arrow(cad, o, xB - 50, xB - 110, xB - 60);
    label(cad, o, xB - 170, -90, mainPower + "W");
    label(cad, o, xB - 170, -103, "EG=" + watts(mainDemand));
}

// The bracket lies at y −140 with ticks 8 units upward and its text at the midpoint. Callers pass
// either end first.
void drawBracket(Cad& cad, const TableOrigin& o, int xa, int xb, const std::string& text) {
    tableLine(cad, o, xa, -140, xb, -140);
    tableLine(cad, o, xa, -140, xa, -132);
    tableLine(cad, o, xb, -140, xb, -132);
    label(cad, o, (xa + xb) / 2, -140, text);
}

// Each bracket marks the span one %e term covers. Direct draws the main feeder in the riser's
// place and returns before the cable labels below. One and Three add a main feeder from the main
// board's left edge at xB − 162 to xB − 350. Two places a service box at xB − 280 to xB − 262,
// with a 1 m line to the main board and the main feeder beyond it.
void drawFeederLines(Cad& cad, const TableOrigin& o, int xB, DropVariant variant,
                     const FeederLabels& f) {
    const std::string length = formatNumber(f.mainMetres) + " m";
    switch (variant) {
    case DropVariant::Direct:
        drawBracket(cad, o, xB, 1096, "%e");
        drawBracket(cad, o, xB - 4, xB - 150, "%e");
        tableLine(cad, o, xB - 12, -50, xB - 150, -50);
        label(cad, o, xB - 105, -60, watts(f.installed));
        label(cad, o, xB - 105, -30, length);
        label(cad, o, xB - 120, -10, f.mainCable);
        return;
    case DropVariant::One:
    case DropVariant::Three: {
        const bool one = variant == DropVariant::One;
        drawBracket(cad, o, xB, 1096, one ? "%e2" : "%e3");
        drawBracket(cad, o, xB - 4, xB - 150, one ? "%e1" : "%e2");
        drawBracket(cad, o, xB - 154, xB - 350, one ? "%e" : "%e1");
        tableLine(cad, o, xB - 162, -50, xB - 350, -50);
        label(cad, o, xB - 285, -60, f.mainPower + "W");
        label(cad, o, xB - 285, -30, length);
        arrow(cad, o, xB - 230, xB - 290, xB - 240);
        break;
    }
    case DropVariant::Two: {
        drawBracket(cad, o, xB, 1096, "%e3");
        drawBracket(cad, o, xB - 4, xB - 150, "%e2");
        drawBracket(cad, o, xB - 154, xB - 262, "%e1");
        drawBracket(cad, o, xB - 266, xB - 380, "%e");
        // The service box: a square with both diagonals and the fuse's point T.
        const int l = xB - 280, r = xB - 262;
        tableLine(cad, o, l, -59, r, -59);
        tableLine(cad, o, r, -59, r, -41);
        tableLine(cad, o, r, -41, l, -41);
        tableLine(cad, o, l, -41, l, -59);
        tableLine(cad, o, l, -59, r, -41);
        tableLine(cad, o, l, -41, r, -59);
        const int tx = xB - 253, ty = -50;
        tableLine(cad, o, r, -41, tx, ty);
        tableLine(cad, o, r, -59, tx, ty);
        tableLine(cad, o, xB - 162, -50, tx, ty);
        tableLine(cad, o, xB - 280, -50, xB - 380, -50);
        label(cad, o, xB - 235, -60, f.mainPower + "W");
        label(cad, o, xB - 235, -30, "1 m");
        arrow(cad, o, xB - 200, xB - 230, xB - 210);
        label(cad, o, xB - 335, -60, f.mainPower + "W");
        label(cad, o, xB - 335, -30, length);
        arrow(cad, o, xB - 300, xB - 360, xB - 310);
        break;
    }
    }
    // Reached by One, Two and Three only. An empty riser label writes nothing visible.
    label(cad, o, xB - 285, -10, f.mainCable);
    label(cad, o, xB - 115, -10, f.riserCable);
}

} // namespace dvp
