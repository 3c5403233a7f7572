// Drawing the riser diagram (see riser_diagram.h). The skeleton: the main board's origin
// (x0, y0), five bus bars 10 apart, one column per flat at a pitch of 80 placed right to
// left, flat boards 120 apart per level (150 with a fuse before the meter). Around it: the
// supply and main devices left of the bars, the common board in the last slot of the bars,
// the stair lighting, the elevator and the bell or intercom riser to the right.
#include "generated/riser_diagram.h"

#include <algorithm>

#include "generated/generated_drawing.h"
#include "model/layer_names.h"
#include "model/layers.h"

namespace dvp {

namespace {

constexpr double kLabel = 6; // height of the labels beside the columns
constexpr double kFloor = 8; // floor labels, bar labels, earthing notes

// Layer names used by the drawer's helpers; each helper switches to its layer before adding an
// entity.
const char* kTextLayer = layer::kTexts;
const char* kSymbolLayer = layer::kSymbols;
const char* kEarthLayer = layer::kEarthing;
const char* kFloorLayer = layer::kFloors;
const char* kBellLayer = layer::kBell;

// Puts the first attribute of a reference upright at (x, y).
void placeFirstAttribute(Cad& cad, EntityId insert, const std::string& value, double x, double y) {
    // A null reference, or a reference whose block has no attribute, leaves the drawing unchanged.
    if (!insert)
        return;
    const EntityId attrib = cad.cadFirstAttrib(insert);
    if (!attrib)
        return;
    cad.cadSetAttribValue(attrib, value);
    // Set upright, so the name reads horizontally even on references inserted at 90 or 270
    // degrees.
    cad.cadSetAttribAngle(attrib, 0);
    cad.cadSetAttribPoint(attrib, {x, y});
}

// Lays out the whole diagram from the options once, in the constructor, then draw() adds bars,
// columns, floors and the systems to the right, each at coordinates derived from those fields. It
// holds references to the Cad and the options, so both must outlive the drawer.
class RiserDrawer {
public:
    RiserDrawer(Cad& cad, const RiserOptions& o) : m_cad(cad), m_o(o) {
        // Counts are clamped so that a flat count of zero or negative floor counts cannot produce
        // negative slot numbers.
        D = std::max(1, o.flatsPerFloor);
        F = std::max(0, o.normalFloors);
        B = std::max(0, o.basements);
        // NF counts the flats on normal floors, NB the flats in basements, and T every column slot
        // including the ground floor. With D = 2, F = 3 and B = 1: NF = 6, NB = 2 and T = 10.
        NF = F * D;
        NB = B * D;
        T = (F + B + 1) * D;
        // Each basement flat moves the origin 8 units right and 100 units up, to make room for the
        // columns that hang below the bars. With NB = 2, x0 = 216 and y0 = 128.
        x0 = 200 + 8 * NB;
        y0 = 100 * NB - 72;
        pitch = o.fuseBeforeMeter ? 150 : 120;
        // The ground floor plus the normal floors; basements are drawn separately, below the bars.
        levels = F + 1;
        riserLayer = o.threePhaseRisers ? layer::kRiser3F : layer::kRiser1F;
        // The common board stands one column right of the last flat slot. With T = 10 and x0 =
        // 216, xc = 1076.
        xc = x0 + 80 * T + 60;
        lamps = std::clamp(o.stairLamps, 1, 10);
        // An odd lamp count puts the extra lamp on the right: 3 lamps give 2 on the right and 1 on
        // the left.
        rightLamps = (lamps + 1) / 2;
        leftLamps = lamps / 2;
        // Each column to the right leaves room for the lamps beside the previous one. With xc =
        // 1076 and 3 lamps: xs = 1241 and xe = 1491. Then xb = 1641, or 1791 with an elevator, and
        // xRight = xb + 200.
        xs = xc + 90 + 75 * leftLamps;
        xe = xs + 75 * rightLamps + 100;
        xb = (o.elevator ? xe + 150 : xe) + 150;
        xRight = xb + 200;
    }

    void draw() {
        useElectricalTextStyle(m_cad);
        busBars();
        supplyAndMainBoard();
        // Every above-ground flat: the D ground-floor flats plus the NF flats on normal floors.
        for (int j = 1; j <= NF + D; ++j)
            aboveGroundColumn(j);
        for (int j = 1; j <= NB; ++j)
            basementColumn(j);
        floors();
        commonBoard();
        stairLighting();
        if (m_o.elevator)
            elevator();
        if (m_o.intercom)
            intercomSystem();
        else
            bellSystem();
        // The title goes above the top level, and higher with an elevator so that it clears the
        // roof board and shaft lighting.
        text(10, levelY(levels) + (m_o.elevator ? pitch + 110 : 80), 20, "KOLON ŞEMASI");
    }

private:
    // Board level f above ground (1 = lowest) and basement level k.
    double levelY(int f) const { return y0 + 250 + (f - 1) * pitch; }
    // Basement levels step down 150 units whatever the pitch.
    double basementY(int k) const { return y0 - 230 - (k - 1) * 150.0; }
    // Slot 1 is the rightmost column, at x0 + 80(T − 1) + 60. The NB basement columns take the
    // leftmost slots instead.
    double columnX(int slot) const { return x0 + 80.0 * (T - slot) + 60; }
    std::string riserPrefix() const { return m_o.threePhaseRisers ? "5x" : "2x"; }

    EntityId text(double x, double y, double h, const std::string& s, double angle = 0) {
        useLayer(m_cad, kTextLayer);
        // Angles are given in degrees and passed to Cad in radians.
        return m_cad.cadAddText(s, x, y, h, angle * 3.14159265358979323846 / 180.0);
    }
    void line(const char* layer, double x1, double y1, double x2, double y2) {
        useLayer(m_cad, layer);
        m_cad.cadAddLine(x1, y1, x2, y2);
    }
    void dot(const char* layer, double x, double y) {
        useLayer(m_cad, layer);
        connectionDot(m_cad, x, y);
    }
    EntityId block(const char* name, double x, double y, double angle = 0) {
        useLayer(m_cad, kSymbolLayer);
        return insertIfPresent(m_cad, name, x, y, angle);
    }
    const char* fuseBlock(bool three) const {
        return three ? "Üç Faz Otm Sigorta" : "Tek Faz Otm Sigorta";
    }
    const char* meterBlock(bool three) const { return three ? "Üç Faz Sayaç" : "Tek Faz Sayaç"; }

    void busBars() {
        // The bars run one slot past the flat columns, reaching 20 units beyond the common board
        // column at xc.
        const double xEnd = x0 + 80.0 * (T + 1);
        // From the bottom, the bars are earth at y0, then N, T, S and R at +10, +20, +30 and +40;
        // the labels below follow this order.
        line(kEarthLayer, x0, y0, xEnd, y0);
        dot(kEarthLayer, x0, y0);
        for (int i = 1; i <= 4; ++i) {
            line(riserLayer, x0, y0 + 10 * i, xEnd, y0 + 10 * i);
            dot(riserLayer, x0, y0 + 10 * i);
        }
        text(x0 - 20, y0 - 3, kFloor, "TP");
        text(x0 - 17, y0 + 7, kFloor, "N");
        text(x0 - 17, y0 + 17, kFloor, "T");
        text(x0 - 17, y0 + 27, kFloor, "S");
        text(x0 - 17, y0 + 37, kFloor, "R");
    }

    void supplyAndMainBoard() {
        const double xs0 = x0 - 190; // the supply cable
        const double yf = y0 + 60;   // the feeder into the main board
        const double yE = y0 - 150;  // the energy take-off point
        line(riserLayer, xs0, yE, xs0, yf);
        line(riserLayer, xs0, yf, x0 - 132, yf);
        block("Kaçak Akım 2 Rölesi", x0 - 120, yf);
        line(riserLayer, x0 - 108, yf, x0 - 72, yf);
        block("Manyetik Şalter Rölesi", x0 - 60, yf);
        line(riserLayer, x0 - 48, yf, x0 + 20, yf);
        // The feeder drops at x0 + 20 and is dotted onto all four phase and neutral bars.
        line(riserLayer, x0 + 20, yf, x0 + 20, y0 + 10);
        for (int i = 1; i <= 4; ++i)
            dot(riserLayer, x0 + 20, y0 + 10 * i);
        line(kEarthLayer, x0 + 20, y0 + 10, x0 + 20, y0);
        dot(kEarthLayer, x0 + 20, y0);
        useLayer(m_cad, kTextLayer);
        // The circle marks the energy take-off point at the bottom of the supply cable.
        m_cad.cadAddCircle(xs0, yE - 4, 4);
        text(xs0 - 5, yE - 22, 7, "ENERJİ ALIŞ NOKTASI");
        text(xs0 - 4, y0 - 95, kFloor, "4x" + m_o.mainSection + " NYY", 90);
        text(xs0 + 12, y0 - 95, kFloor, "30 m TEDAŞ", 90);
        text(x0 - 150, yf + 20, 10, "30-500mA");
        text(x0 - 145, yf + 6, 10, "4x" + m_o.mainFuse + "A");
        text(x0 - 78, yf + 6, kFloor, "3x" + m_o.mainFuse + "A");
        text(x0 - 150, yf + 42, kFloor, "ANA PANO (AT)");
        // Earthing of the main board.
        // The earth electrode below the notes, which end left of the earth conductor.
        line(kEarthLayer, x0 + 20, y0, x0 + 20, y0 - 70);
        // Three shrinking horizontals below the earth conductor form the earth electrode symbol.
        line(kEarthLayer, x0 + 12, y0 - 70, x0 + 28, y0 - 70);
        line(kEarthLayer, x0 + 15, y0 - 73, x0 + 25, y0 - 73);
        line(kEarthLayer, x0 + 18, y0 - 76, x0 + 22, y0 - 76);
        text(x0 - 172, y0 - 14, kFloor, "1x50 mm2 CU");
        text(x0 - 172, y0 - 26, kFloor, "0.5 mm2 CU LEVHA");
        text(x0 - 172, y0 - 38, kFloor, "TOPRAKLAMA YöNETMELiĞiNE");
        text(x0 - 172, y0 - 50, kFloor, "UYGUN YAPILACAKTIR.");
    }

    // The phase dots of a column: one phase by turn, or all three.
    void phaseDots(int j, double x, bool three) {
        // Every column is tied to the N bar at y0 + 10.
        dot(riserLayer, x, y0 + 10);
        if (three) {
            for (int i = 2; i <= 4; ++i)
                dot(riserLayer, x, y0 + 10 * i);
        } else {
            // Single-phase columns take the phases in turn: j % 3 = 1 gives S (y0 + 30), 2 gives T
            // (y0 + 20), and 0 gives R (y0 + 40).
            dot(riserLayer, x, y0 + 40 - 10 * (j % 3));
        }
    }

    // The flat board with its residual-current relay; the relay's bottom at yb − 36.
    void flatBoard(double x, double yb, const std::string& name) {
        // The relay is rotated 90 degrees and centred 24 below the board, so it spans yb − 36 to
        // yb − 12.
        block("Kaçak Akım 2 Rölesi", x, yb - 24, 90);
        text(x + 12, yb - 22, kLabel, "30mA");
        text(x + 12, yb - 32, kLabel, (m_o.threePhaseRisers ? "4x" : "") + m_o.riserFuse + "A");
        const EntityId board = block("Tali Işık Panosu", x, yb);
        // The name above the board: beside it, it would run into the next column's board.
        placeFirstAttribute(m_cad, board, name, x - 25, yb + 16);
    }

    void aboveGroundColumn(int j) {
        const double x = columnX(j);
        // Column j is flat p on level f. With D = 3, j = 5 gives f = 2 and p = 2, and j = 6 gives
        // p = 3.
        const int f = (j - 1) / D + 1;
        const int p = j % D == 0 ? D : j % D;
        const bool three = m_o.threePhaseRisers;
        phaseDots(j, x, three);
        // The line runs from the N bar up to the bottom of the first fuse, which is centred at y0
        // + 82 with a 12-unit half length.
        line(riserLayer, x, y0 + 10, x, y0 + 70);
        block(fuseBlock(three), x, y0 + 82, 90);
        text(x + 6, y0 + 84, kLabel, m_o.riserFuse + "A");
        text(x + 6, y0 + 74, kLabel, "10kA");
        block(meterBlock(three), x, y0 + 94);
        text(x + 9, y0 + 97, kLabel, "kWh");
        double top = y0 + 106;
        // An extra fuse above the meter raises the column's top from y0 + 106 to y0 + 130.
        if (m_o.fuseBeforeMeter) {
            block(fuseBlock(three), x, y0 + 118, 90);
            text(x + 6, y0 + 120, kLabel, m_o.riserFuse + "A");
            top = y0 + 130;
        }
        const double yb = levelY(f);
        // The line ends at the relay's bottom, set by flatBoard.
        line(riserLayer, x, top, x, yb - 36);
        text(x - 4, top + 6, kLabel, riserCableLabel(m_o, riserLength(m_o, f, p)), 90);
        flatBoard(x, yb, riserBoardName(f, p, D, m_o.mainInBasement));
    }

    void basementColumn(int j) {
        const double x = x0 + 80.0 * (NB - j) + 60;
        const int k = (j - 1) / D + 1;
        const int p = j % D == 0 ? D : j % D;
        const bool three = m_o.threePhaseRisers;
        // Tied to the phase bars like the others, the devices hang below the bars.
        if (three) {
            for (int i = 2; i <= 4; ++i)
                dot(riserLayer, x, y0 + 10 * i);
        } else {
            dot(riserLayer, x, y0 + 40 - 10 * (j % 3));
        }
        dot(riserLayer, x, y0 + 10);
        // A three-phase column starts from the top (R) bar, a single-phase one from the phase
        // picked by j % 3.
        const double yPhase = three ? y0 + 40 : y0 + 40 - 10 * (j % 3);
        line(riserLayer, x, yPhase, x, y0 - 12);
        block(fuseBlock(three), x, y0 - 24, 90);
        text(x + 6, y0 - 22, kLabel, m_o.riserFuse + "A");
        text(x + 6, y0 - 32, kLabel, "10kA");
        // The line joins the bottom of the fuse at y0 − 36 to the top of the meter at y0 − 38.
        line(riserLayer, x, y0 - 36, x, y0 - 50 + 12);
        block(meterBlock(three), x, y0 - 50);
        text(x + 9, y0 - 47, kLabel, "kWh");
        double bottom = y0 - 50;
        if (m_o.fuseBeforeMeter) {
            block(fuseBlock(three), x, y0 - 62, 90);
            text(x + 6, y0 - 60, kLabel, m_o.riserFuse + "A");
            bottom = y0 - 74;
        }
        const double yb = basementY(k);
        // The line ends at the top of the relay, which is centred 24 above the board.
        line(riserLayer, x, bottom, x, yb + 36);
        block("Kaçak Akım 2 Rölesi", x, yb + 24, 90);
        text(x + 12, yb + 26, kLabel, "30mA");
        text(x + 12, yb + 16, kLabel, (three ? "4x" : "") + m_o.riserFuse + "A");
        // The length grows by 3 per basement level below the bars. Distance 1, level k = 2 and
        // shaftDistance 5 give 12 m. Index p − 1 must lie within distances.
        const int length = m_o.distances[static_cast<size_t>(p - 1)] + 3 * k + m_o.shaftDistance;
        text(x - 4, yb + 38, kLabel, riserCableLabel(m_o, length), 90);
        const EntityId board = block("Tali Işık Panosu", x, yb);
        // The name goes below the board, the side away from the columns above it.
        placeFirstAttribute(m_cad, board, D > 1 ? "BT" + std::to_string(p) : std::string("BT"),
                            x - 25, yb - 24);
    }

    void floors() {
        for (int f = 1; f <= levels; ++f) {
            const double yb = levelY(f);
            text(10, yb + 10, kFloor, riserFloorLabel(f, m_o.mainInBasement));
            // Only the top level with an elevator gets the roof line. It runs at least 3200 units
            // so that the roof spans the drawing.
            const bool roof = f == levels && m_o.elevator;
            if (roof) {
                // The roof above the top floor, from the drawing's left edge.
                line(kFloorLayer, 0, yb + 50, std::max(3200.0, xRight), yb + 50);
                text(10, yb + 60, kFloor, "Çatı Katı");
            } else {
                line(kFloorLayer, 0, yb + 50, xRight, yb + 50);
            }
        }
        for (int k = 1; k <= B; ++k) {
            const double yb = basementY(k);
            // Above the cable labels of the level's flats (they end about yb + 115).
            line(kFloorLayer, 0, yb + 125, xRight, yb + 125);
            text(10, yb + 10, kFloor, std::to_string(k) + ". Bodrum Kat");
        }
    }

    void commonBoard() {
        const bool three = m_o.commonThreePhase;
        const double x = xc;
        // j = 3 gives j % 3 = 0, so a single-phase common board sits on R.
        phaseDots(3, x, three); // single-phase: on R
        line(riserLayer, x, y0 + 10, x, y0 + 70);
        block(fuseBlock(three), x, y0 + 82, 90);
        text(x + 6, y0 + 84, kLabel, m_o.stairFuse + "A");
        block(meterBlock(three), x, y0 + 94);
        text(x + 9, y0 + 97, kLabel, "kWh");
        line(riserLayer, x, y0 + 106, x, y0 + 176);
        text(x - 4, y0 + 110, kLabel, (three ? "5x" : "3x") + m_o.stairSection + " mm2 NYY " + "1m",
             90);
        block("Kaçak Akım 2 Rölesi", x, y0 + 188, 90);
        text(x + 12, y0 + 186, kLabel, "30mA");
        const double yb = levelY(1);
        // The line runs up to the stair board, which is rotated 270 degrees and reached 25 below
        // its insertion point.
        line(riserLayer, x, y0 + 200, x, yb - 25);
        const EntityId board = block("Merdiven Panosu", x, yb, 270);
        placeFirstAttribute(m_cad, board, "MT", x + 15, yb - 4);
    }

    void stairLighting() {
        const double y1 = levelY(1);
        const double yBranch = y1 - 20;
        // The stair branch leaves the common board's riser 20 below level 1, passes a 10 A fuse,
        // and runs across to xs before rising to the top level.
        line(layer::kLighting, xc + 12, yBranch, xc + 28, yBranch);
        block("Tek Faz Otm Sigorta", xc + 40, yBranch);
        text(xc + 32, yBranch - 12, kLabel, "10A");
        line(layer::kLighting, xc + 52, yBranch, xs, yBranch);
        line(layer::kLighting, xs, yBranch, xs, levelY(levels));
        const EntityId mark = block("2x Kesit", xs, y1 + 70, 90);
        placeFirstAttribute(m_cad, mark, "2.5", xs + 5, y1 + 66);
        for (int f = 1; f <= levels; ++f) {
            const double yb = levelY(f);
            block("Buat ile Besleme", xs, yb);
            double right = xs, left = xs;
            for (int i = 1; i <= lamps; ++i) {
                // Lamps alternate sides, odd-numbered on the right. For i = 1, 3 the x positions
                // are xs + 40 and xs + 115; for i = 2, 4 they are xs − 70 and xs − 145.
                const int k = (i - 1) / 2;
                const bool onRight = i % 2 == 1;
                const double lx = onRight ? xs + 40 + 75.0 * k : xs - 70 - 75.0 * k;
                if (onRight) {
                    // The wire starts 2.4 from the box for the first lamp on a side, otherwise 10
                    // past the previous lamp. It stops 10 short of the new lamp.
                    line(layer::kLighting, right + (right == xs ? 2.4 : 10), yb, lx - 10, yb);
                    right = lx;
                } else {
                    line(layer::kLighting, left - (left == xs ? 2.4 : 10), yb, lx + 10, yb);
                    left = lx;
                }
                block("Sensörlü Armatür", lx, yb); // labelled "B1-20W" by the block
            }
        }
    }

    void elevator() {
        const double y1 = levelY(1);
        const double yBranch = y1 + 20;
        // The elevator board stands one pitch above the top level. Its riser stops 12 below the
        // board.
        const double yRoof = levelY(levels) + pitch;
        line(riserLayer, xc + 12, yBranch, xc + 28, yBranch);
        block("Üç Faz Otm Sigorta", xc + 40, yBranch);
        text(xc + 30, yBranch + 6, kLabel, "3x" + m_o.elevatorFuse);
        line(riserLayer, xc + 52, yBranch, xe, yBranch);
        line(riserLayer, xe, yBranch, xe, yRoof - 12);
        text(xe - 4, yBranch + 45, kLabel, "5x" + m_o.elevatorSection + " mm2 NYY", 90);
        const EntityId board = block("Ana Kuvvet Panosu", xe, yRoof);
        // Only the value is set here; the attribute keeps its position in the block.
        setFirstAttribute(m_cad, board, "T-ASANSÖR");
        // Shaft lighting: a box above the board, a switch and two lamp holders.
        line(layer::kLighting, xe, yRoof + 12, xe, yRoof + 37.6);
        block("Buat ile Besleme", xe, yRoof + 40);
        line(layer::kLighting, xe, yRoof + 42.4, xe, yRoof + 62.6);
        block("Adi Anahtar", xe, yRoof + 65);
        line(layer::kLighting, xe + 2.4, yRoof + 40, xe + 56, yRoof + 40);
        line(layer::kLighting, xe - 2.4, yRoof + 40, xe - 56, yRoof + 40);
        // Two lamp holders, 60 units either side of the shaft box.
        for (double lx : {xe + 60, xe - 60}) {
            const EntityId lamp = block("Duy Armatür", lx, yRoof + 40);
            setFirstAttribute(m_cad, lamp, "B40W");
        }
    }

    // The lowest and highest points the bell or intercom riser reaches.
    double systemBottom() const { return B > 0 ? basementY(B) - 36 : y0 + 170; }

    void handsets(const char* right, const char* left) {
        auto floor = [&](double yb) {
            for (int p = 1; p <= D; ++p) {
                // Handsets pair up on the same line: odd p to the right, even p to the left, each
                // pair 12 lower. D = 5 puts p 1 and 2 at yb, 3 and 4 at yb − 12, and 5 at yb − 24.
                const double y = yb - 12.0 * ((p - 1) / 2);
                block(p % 2 == 1 ? right : left, xb, y);
            }
        };
        for (int f = 1; f <= levels; ++f)
            floor(levelY(f));
        for (int k = 1; k <= B; ++k)
            floor(basementY(k));
    }

    // The head of the system: fuse, section mark and transformer, left of the riser box.
    void systemHead(const std::string& transformer) {
        const double yh = y0 + 170;
        line(kBellLayer, xb - 160, yh, xb - 142, yh);
        block("Tek Faz Otm Sigorta", xb - 130, yh);
        text(xb - 138, yh + 6, kLabel, "10A");
        line(kBellLayer, xb - 118, yh, xb - 66.5, yh);
        const EntityId mark = block("2x Kesit", xb - 100, yh);
        placeFirstAttribute(m_cad, mark, "2.5", xb - 104, yh + 6);
        block("Zil Trafosu zyf", xb - 60, yh);
        text(xb - 90, yh - 20, kLabel, transformer);
        line(kBellLayer, xb - 22, yh, xb - 2.4, yh);
        block("Buat ile Besleme", xb, yh);
        useLayer(m_cad, kBellLayer);
        // The riser below the box reaches down to the lowest basement board. Without basements,
        // both ends lie at yh − 2.4.
        m_cad.cadAddLine(xb, std::min(systemBottom(), yh - 2.4), xb, yh - 2.4);
        // Above the box, the riser goes up to the top level.
        m_cad.cadAddLine(xb, yh + 2.4, xb, levelY(levels));
    }

    void bellSystem() {
        const double yh = y0 + 170;
        systemHead("TR220 / 3-5-8 V");
        // The door devices hang on a drop 70 units right of the riser box.
        line(kBellLayer, xb + 2.4, yh, xb + 70, yh);
        line(kBellLayer, xb + 70, yh, xb + 70, yh - 60);
        block("Kapı Otomatği zyf", xb + 70, yh - 20);
        block("Kapı Oto Butonu zyf", xb + 70, yh - 40);
        block("Çoklu Zil Butonu zyf", xb + 70, yh - 60);
        text(xb - 4, yh + 20, kLabel, "3x0.75", 90);
        handsets("zzksag", "zzksol");
    }

    void intercomSystem() {
        const double yh = y0 + 170;
        systemHead("TR220 / 24-8 V");
        const EntityId mark = block("1x Kesit", xb, yh + 40, 90);
        placeFirstAttribute(m_cad, mark, "2.5", xb + 5, yh + 36);
        line(kBellLayer, xb + 2.4, yh, xb + 35, yh);
        // The intercom centre and the door panel sit on the head's line, to the right of the box.
        block("DiafonSantral", xb + 50, yh);
        line(kBellLayer, xb + 65, yh, xb + 92, yh);
        block("DiafonKapi", xb + 100, yh);
        text(xb + 90, yh - 26, kLabel, "DT-8");
        handsets("DiafonSag", "DiafonSol");
    }

    Cad& m_cad;
    // A reference only; draw() must finish while the options passed in are still alive.
    const RiserOptions& m_o;
    // D is the flats per floor, F the normal floors, B the basement levels, and levels is F + 1.
    int D, F, B, NF, NB, T, levels, lamps, rightLamps, leftLamps;
    double x0, y0, pitch, xc, xs, xe, xb, xRight;
    const char* riserLayer;
};

} // namespace

// With the main board in the basement, level 1 is the basement and level 2 the ground floor, so
// level 5 is "3.Kat". Otherwise level 1 is the ground floor.
std::string riserFloorLabel(int level, bool mainInBasement) {
    if (mainInBasement) {
        if (level == 1)
            return "Bodrum Kat";
        if (level == 2)
            return "Zemin Kat";
        return std::to_string(level - 2) + ".Kat";
    }
    if (level == 1)
        return "Zemin Kat";
    return std::to_string(level - 1) + ".Kat";
}

// Level 3, position 2, with 2 flats per floor and no basement main board, gives floor 2 and
// "NT2-2". With a basement main board, level 2 gives "ZT2".
std::string riserBoardName(int level, int position, int flatsPerFloor, bool mainInBasement) {
    const bool many = flatsPerFloor > 1;
    const std::string p = std::to_string(position);
    const int floor = mainInBasement ? level - 2 : level - 1;
    if (mainInBasement && level == 1)
        return many ? "BT" + p : "BT";
    if (floor == 0)
        return many ? "ZT" + p : "ZT";
    return many ? "NT" + std::to_string(floor) + "-" + p : "NT" + std::to_string(floor);
}

int riserLength(const RiserOptions& o, int level, int position) {
    // at() throws std::out_of_range for a position outside the distances list.
    const int d = o.distances.at(static_cast<size_t>(position - 1));
    if (level == 1)
        return d;
    // Level 1 uses the plain distance. Above it, 3 is added per level plus the shaft distance: d =
    // 4, level 3 and shaft 2 give 12.
    return d + 3 * (level - 1) + o.shaftDistance;
}

std::string riserCableLabel(const RiserOptions& o, int length) {
    return (o.threePhaseRisers ? "5x" : "2x") + o.riserSection + " mm2 NYY " +
           std::to_string(length) + " m";
}

void drawRiserDiagram(Cad& cad, const RiserOptions& o) {
    // A temporary drawer; it holds the Cad and options only for this call.
    RiserDrawer(cad, o).draw();
}

bool drawDetachedBuilding(Cad& cad, bool threePhase) {
    useLayer(cad, layer::kSymbols);
    // Inserts the matching single-storey block, exploded, at the origin, and returns what
    // insertExploded reports.
    return insertExploded(cad, threePhase ? "tekkat üçfaz kolon" : "tekkat tekfaz kolon", 0, 0);
}

} // namespace dvp
