// The irrigation project's figures and sheet (see irrigation.h). The sheet lies at fixed
// drawing coordinates: the tables and calculation texts are written with the table writer
// from the drawing origin, the diagram labels directly beside the library's diagram.
#include "generated/irrigation.h"

#include <array>
#include <cmath>
#include <numbers>

#include "calc/compensation.h"
#include "engine/numbers.h"
#include "generated/fuse_steps.h"
#include "generated/generated_drawing.h"
#include "model/layer_names.h"
#include "model/layers.h"
#include "model/table_writer.h"

namespace dvp {

namespace {

// One cable section with its labels and its current capacities in amperes, in the ground and in
// the air.
struct CableRow {
    double section;
    const char* single; // label of the single-phase table, null when not in it
    const char* three;  // label of the three-phase table
    int ground, air;
};

// Rows whose single-phase label is null (16 and 25) are refused by irrigationCable for a
// single-phase supply.
constexpr std::array<CableRow, 6> kCables = {{
    {2.5, "2x2.5", "4x2.5", 26, 26},
    {4, "2x4", "4x4", 53, 38},
    {6, "2x6", "4x6", 66, 48},
    {10, "2x10", "4x10", 88, 66},
    {16, nullptr, "4x16", 100, 80},
    {25, nullptr, "3x25/16", 130, 105},
}};

// A quarter turn in radians, used for the vertical cable labels.
constexpr double kUp = std::numbers::pi / 2;
const char* kText = layer::kTexts;

std::string num(double v) {
    return formatNumber(v);
}
std::string num(int v) {
    return formatNumber(v);
}

// "   <  1.5" where the drop is below the limit; otherwise the comparison that holds.
std::string dropVerdict(double drop) {
    // A drop below 1.5 gives "<", exactly 1.5 gives "=", and anything above gives ">". Each caller
    // passes the same figure it prints beside the verdict.
    if (drop < 1.5)
        return "   <  1.5";
    return drop > 1.5 ? "   >  1.5" : "   =  1.5";
}

} // namespace

std::optional<IrrigationCable> irrigationCable(bool threePhase, double section, bool motorCircuit) {
    // Sections are matched by exact equality, so only listed values pass. 3 mm² finds no row and
    // is refused.
    for (const CableRow& r : kCables) {
        if (r.section != section)
            continue;
        const char* label = threePhase ? r.three : r.single;
        // Single-phase 6 gives "2x6" and three-phase 25 gives "3x25/16". 2.5 is refused on the
        // main and column lines in both cases.
        if (!label || (section == 2.5 && !motorCircuit))
            return std::nullopt;
        return IrrigationCable{section, label, r.ground, r.air};
    }
    return std::nullopt;
}

double irrigationShift(const IrrigationInput& in) {
    // The value is the x offset added to the diagram and to the compensation branch: Switch 0,
    // Direct -550, StarDelta -900. IrrigationForm also places the overhead-line texts at this
    // offset.
    if (!in.threePhase)
        return 0;
    switch (in.start) {
    case StartingMethod::Switch:
        return 0;
    case StartingMethod::Direct:
        return -550;
    case StartingMethod::StarDelta:
        return -900;
    }
    // Reached only for a value outside the enumerators.
    return 0;
}

std::optional<IrrigationFigures> irrigationFigures(const IrrigationInput& in, std::string& error) {
    IrrigationFigures f;
    // An unreadable number becomes 0. A zero section finds no cable row and is refused.
    // IrrigationForm requires lengths and power to be positive before calling.
    const auto value = [](const std::string& s) { return parseDialogNumber(s).value_or(0); };
    f.l1 = value(in.l1);
    f.l2 = value(in.l2);
    f.l3 = value(in.l3);
    f.n = value(in.power);
    const auto c1 = irrigationCable(in.threePhase, value(in.s1), false);
    const auto c2 = irrigationCable(in.threePhase, value(in.s2), false);
    // Only the third, the motor line, may use 2.5 mm².
    const auto c3 = irrigationCable(in.threePhase, value(in.s3), true);
    if (!c1 || !c2 || !c3) {
        error = in.threePhase ? irrigationmsg::kThreePhaseSections
                              : irrigationmsg::kSinglePhaseSections;
        return std::nullopt;
    }
    f.c1 = *c1;
    f.c2 = *c2;
    f.c3 = *c3;
    double k = 0;
    if (in.threePhase) {
        // Example: 3 kW gives 3000/380/1.732/0.8 ≈ 5.70 A. It rounds to 6, so p1 =
        // motorsigortasec(6) = 6.
        f.current = f.n * 1000 / 380 / std::sqrt(3.0) / 0.8;
        const double whole = roundHalfEven(f.current);
        // The guard keeps the cast inside int. A current too large gives 0, which the chain check
        // below refuses.
        f.p1 = whole <= 300 ? motorsigortasec(static_cast<int>(whole)) : 0;
        k = 0.0124;
    } else {
        f.current = f.n * 1000 / 220;
        const double base = roundHalfEven(1.5 * f.current);
        // Example: 3 kW gives 13.64 A. 1.5 times that is 20.45, which rounds to 20, so p1 =
        // sigortasec(20) = 20.
        f.p1 = base <= 630 ? sigortasec(static_cast<int>(base)) : 0;
        k = 0.074;
    }
    // Each fuse is the standard step above the previous one. From p1 = 6 this gives p2 =
    // sigortasec(7) = 10, p3 = 16 and p4 = 20.
    f.p2 = f.p1 ? sigortasec(f.p1 + 1) : 0;
    f.p3 = f.p2 ? sigortasec(f.p2 + 1) : 0;
    f.p4 = f.p3 ? sigortasec(f.p3 + 1) : 0;
    // A chain that runs past the last step would write a 0 A fuse: refused.
    if (!f.p1 || !f.p2 || !f.p3 || !f.p4) {
        error = irrigationmsg::kNoFuse;
        return std::nullopt;
    }
    if (!in.threePhase) {
        // The single-phase floors apply after the chain: p3 is at least 20 A and p4 at least 25 A.
        // With 3 kW the chain 20, 25, 32, 40 is already above them.
        f.p3 = std::max(f.p3, 20);
        f.p4 = std::max(f.p4, 25);
    }
    // Drop = k × P × L / S. The three-phase defaults give 0.0124 × 3 × 30 / 6 = 0.186, stored as
    // 0.19. Single-phase k = 0.074 gives 1.11.
    f.e = roundHalfEven(k * f.n * f.l1 / f.c1.section, 2);
    // e1 and e2 are kept unrounded next to their rounded forms e1r and e2r. The single-phase sheet
    // prints the unrounded ones, while the sums use the rounded ones.
    f.e1 = k * f.n * f.l2 / f.c2.section;
    f.e2 = k * f.n * f.l3 / f.c3.section;
    f.e1r = roundHalfEven(f.e1, 2);
    f.e2r = roundHalfEven(f.e2, 2);
    return f;
}

namespace {

class IrrigationDrawer {
public:
    // The layer current when drawing begins becomes the table layer. tableLayer() returns to it
    // after label() has switched away.
    IrrigationDrawer(Cad& cad, const IrrigationInput& in, const IrrigationFigures& f)
        : m_cad(cad), m_in(in), m_f(f), o(irrigationShift(in)),
          m_tableLayer(cad.drawing().currentLayer()) {}

    // The text style is set first so that every text uses it. Compensation is drawn only when
    // ticked, and starter draws nothing for a single-phase supply.
    void draw() {
        useElectricalTextStyle(m_cad);
        diagram();
        schedule();
        voltageDrop();
        currentCheck();
        if (m_in.compensation)
            compensation();
        starter();
        titleBlock();
    }

private:
    // Each label switches the current layer to the texts layer, so every table step calls
    // tableLayer() first.
    EntityId label(double x, double y, double h, const std::string& s, double angle = 0,
                   int alignment = kAlignLeft) {
        useLayer(m_cad, kText);
        return m_cad.cadAddText(s, x, y, h, angle, alignment);
    }
    // Texts and lines of the tables stay on the layer that was current.
    void tableLayer() { m_cad.cadSetCurrentLayer(m_tableLayer); }
    // Table texts and lines are placed by the table writer from the drawing origin and are
    // unaffected by o.
    void text(int c, int r, double h, const std::string& s) {
        tableText(m_cad, TableOrigin{}, c, r, h, s);
    }
    void line(int x1, int y1, int x2, int y2) { tableLine(m_cad, TableOrigin{}, x1, y1, x2, y2); }
    std::string watts() const { return num(m_f.n * 1000); }
    std::string lineLabel(const std::string& typed, const IrrigationCable& c) const {
        // The single-phase label is "2x" plus the section as typed, so "2,5" keeps its comma.
        // Three-phase uses the table's label.
        return m_in.threePhase ? c.label : "2x" + typed;
    }

    void diagram() {
        useLayer(m_cad, layer::kSymbols);
        // The library's diagram block is exploded at -51 + o. A missing block draws nothing, and
        // the labels below are still written.
        insertExploded(m_cad, m_in.threePhase ? "Sulama kolon üç faz" : "Sulama kolon tek faz",
                       -51 + o, 75);
        // Each cable's section ends just below its "2" exponent whatever its length, so a
        // long label ("2x2,5", "3x25/16") never runs into the exponent or the "NYY" text.
        label(30 + o, -72, 10, lineLabel(m_in.s1, m_f.c1) + "  mm", kUp, kAlignRight);
        label(25 + o, -70, 8, "2", kUp);
        label(30 + o, -48, 10, "NYY   " + num(m_f.l1) + " m", kUp);
        label(113 + o, -158, 8, m_in.threePhase ? "3x10A(60A) / 380V" : "1x10A(60A) / 220V");
        // The fuse values p3, p4, p2 and p1 go to their places on the diagram. p2 is written
        // twice.
        label(105 + o, -220, 8, num(m_f.p3) + " A");
        label(280 + o, -200, 8, num(m_f.p4) + " A");
        label(412 + o, -231, 8, num(m_f.p2) + " A");
        // Ends left of the pump board's riser (x 520) instead of running over it.
        label(516 + o, -510, 8, num(m_f.p2) + " A", 0, kAlignRight);
        label(485 + o, -584, 8, num(m_f.p1) + " A");
        label(500 + o, -331, 10, lineLabel(m_in.s2, m_f.c2) + "  mm", kUp, kAlignRight);
        label(495 + o, -329, 8, "2", kUp);
        label(500 + o, -317, 10, "NYY   " + num(m_f.l2) + " m", kUp);
        label(500 + o, -739, 10, lineLabel(m_in.s3, m_f.c3) + "  mm", kUp, kAlignRight);
        label(495 + o, -737, 8, "2", kUp);
        label(500 + o, -725, 10, "NYY   " + num(m_f.l3) + " m", kUp);
        // Ends left of the motor's circle (x 500), however many digits the power has.
        label(496 + o, -988, 10, num(m_f.n) + " kW", 0, kAlignRight);
    }

    void schedule() {
        tableLayer();
        text(996, 150, 30, "YÜKLEME CETVELİ");
        text(674, 105, 10, "Tablonun");
        text(694, 85, 10, "Adı");
        text(759, 105, 10, "Linye");
        text(764, 85, 10, "No");
        text(869, 105, 10, "Sortiler");
        text(829, 85, 10, "Işık");
        text(874, 85, 10, "Priz");
        text(929, 85, 10, "Motor");
        text(986, 105, 10, "Sigorta");
        text(989, 85, 10, "Amper");
        text(1119, 105, 10, "  Kurulu Güç (W)");
        text(1079, 85, 10, "R");
        text(1179, 85, 10, "S");
        text(1279, 85, 10, "T");
        text(1349, 105, 10, "Toplam");
        text(1349, 85, 10, "Güç(W)");
        text(1449, 105, 10, "İletken");
        text(1449, 85, 10, "Kesiti");
        text(1599, 105, 10, "Açıklamalar");
        // Header band.
        line(669, 105, 1769, 105);
        line(669, 65, 1769, 65);
        for (int x : {669, 754, 819, 979, 1039, 1339, 1439, 1539, 1769})
            line(x, 105, x, 65);
        // These sub-columns span only the lower header row, under the shared "Sortiler" and
        // "Kurulu Güç" captions.
        for (int x : {869, 919, 1139, 1239})
            line(x, 85, x, 65);
        line(819, 85, 1339, 85);
        // Body.
        for (int x : {669, 754, 819, 869, 919, 979, 1039, 1139, 1239, 1339, 1439, 1539, 1769})
            line(x, 65, x, -15);
        for (int y : {45, 25, 5})
            line(754, y, 1769, y);
        line(669, -15, 1769, -15);
        text(784, 65, 10, "1");
        text(784, 45, 10, "2");
        text(784, 25, 10, "3");
        text(774, 5, 10, "Top");
        // Rows, placed directly.
        auto entry = [&](double x, double y, const std::string& s) {
            // Entries are written on the current layer at absolute coordinates, bypassing the
            // table writer.
            m_cad.cadAddText(s, x, y, 10);
        };
        entry(942, 50, "1");
        entry(995, 50, num(m_f.p1));
        // Single-phase writes the load in column R as well as the total. Three-phase writes only
        // the total column.
        if (!m_in.threePhase)
            entry(1055, 50, watts());
        entry(1360, 50, watts());
        // The motor row's conductor cell shows "3x" plus the motor line section as typed.
        entry(1465, 50, "3x" + m_in.s3);
        // The total starts with the motor's watts and adds 300 W for a socket and 40 W for a lamp
        // when ticked. 3 kW with both gives 3340.
        double total = m_f.n * 1000;
        if (m_in.socket) {
            entry(887, 30, "1");
            entry(995, 30, "16");
            entry(1063, 30, "300");
            entry(1368, 30, "300");
            entry(1465, 30, "3x2,5");
            total += 300;
        }
        if (m_in.lamp) {
            entry(838, 10, "1");
            entry(995, 10, "10");
            entry(1071, 10, "40");
            entry(1376, 10, "40");
            entry(1465, 10, "2x1,5");
            total += 40;
        }
        entry(942, -10, "1");
        if (m_in.socket)
            entry(887, -10, "1");
        if (m_in.lamp)
            entry(838, -10, "1");
        entry(995, -10, num(m_f.p3));
        if (!m_in.threePhase)
            entry(1055, -10, num(total));
        entry(1360, -10, num(total));
        // The demand line shows the motor power alone, not the total above.
        m_cad.cadAddText("Toplam Taleb Gücü=" + watts() + " W", 680, -40, 15);
    }

    void voltageDrop() {
        tableLayer();
        const bool three = m_in.threePhase;
        // k is printed with a point and has the same values irrigationFigures used.
        const std::string k = three ? "0.0124" : "0.074";
        auto formula = [&](const std::string& name, const std::string& l, const std::string& s) {
            return "%" + name + "=" + k + "x(PxL)/S=" + k + "x(" + m_in.power + "x" + l + ")/" + s +
                   "= ";
        };
        text(950, -80, 20, "GERİLİM DÜŞÜMÜ HESABI");
        text(700, -180, 15, "ANA BESLEME HATTI:");
        // The main line always shows its rounded drop with a verdict.
        text(1000, -180, 14, formula("e", m_in.l1, m_in.s1) + num(m_f.e) + dropVerdict(m_f.e));
        text(700, -230, 15, "KRİTİK KOLON HATTI:");
        // Three-phase shows the rounded drop with a verdict. Single-phase prints the unrounded e1
        // with no verdict.
        text(1000, -230, 14,
             formula("e1", m_in.l2, m_in.s2) +
                 (three ? num(m_f.e1r) + dropVerdict(m_f.e1r) : num(m_f.e1)));
        text(700, -280, 15, std::string("KRİTİK LİNYE HATTI:") + "(1 Nolu)");
        text(1000, -280, 14,
             formula("e2", m_in.l3, m_in.s3) +
                 (three ? num(m_f.e2r) + dropVerdict(m_f.e2r) : num(m_f.e2)));
        // The critical drop is the sum of the rounded drops. The three-phase defaults give 0.0093
        // → 0.01 and 0.1488 → 0.15, so 0.16.
        const double critical = m_f.e1r + m_f.e2r;
        text(1000, -330, 14,
             "%e = %e1+%e2 = " + num(m_f.e1r) + " + " + num(m_f.e2r) + " = " + num(critical) +
                 dropVerdict(critical));
        // The verdict only when every drop is below the limit.
        text(1300, -380, 14, m_f.dropsOk() ? "KESİTLER UYGUNDUR." : "KESİTLER UYGUN DEĞİLDİR.");
        // The totals as the single-precision sums they have always been written as.
        const float sum = static_cast<float>(critical);
        const float total = static_cast<float>(m_f.e + critical);
        text(1000, -430, 14,
             "%etop=%e(ABH)+%e(Kritik)=" + num(m_f.e) + " + " + formatNumber(sum) + " = " +
                 formatNumber(total));
        // input() sets the total to 0 when Check6 is unticked, so this line is written only for a
        // ticked overhead line with a nonzero total.
        if (m_in.overheadTotal != 0) {
            const float h = static_cast<float>(m_in.overheadTotal);
            text(1000, -480, 14,
                 "%etop=%e(Havai)+%e(Sulama)=" + formatNumber(h) + " + " + formatNumber(total) +
                     " = " +
                     formatNumber(static_cast<float>(m_in.overheadTotal + m_f.e + critical)));
        }
    }

    void currentCheck() {
        tableLayer();
        // The current is rounded to two decimals before formatting. The three-phase default 5.698
        // becomes 5.70.
        const std::string current = num(roundHalfEven(m_f.current, 2));
        text(950, -530, 20, "ISINMA KONTROLÜ HESABI");
        // The same current is printed on all three rows.
        const int rows[] = {-630, -680, -730};
        const char* names[] = {"ANA BESLEME HATTI:", "KRİTİK KOLON HATTI:", "MOTOR LİNYE HATTI:"};
        for (int i = 0; i < 3; ++i) {
            text(700, rows[i], 15, names[i]);
            if (m_in.threePhase) {
                text(1000, rows[i], 14,
                     std::string("I=P/(1.73xUxCos") + "Ø" + ") = " + watts() +
                         "/(1,73x380x0,8) = " + current + " A");
            } else {
                text(1000, rows[i], 14, "I=P/U=");
                // The first row's value starts at x 1060 and the others at x 1080.
                text(i == 0 ? 1060 : 1080, rows[i], 14, watts() + "/220=" + current + " A");
            }
        }
        // c1 and c2 are compared with both capacities, the motor line c3 with the ground one only.
        // currentOk gives the result.
        auto capacity = [&](const IrrigationCable& c, bool airToo) {
            std::string s = c.label + " mm" + "²" + " kablonun akım taşıma kapasitesi toprakta " +
                            num(c.ground) + " A";
            if (airToo)
                s += " ve havada " + num(c.air) + " A dir.";
            else
                s += " dir.";
            const bool below = m_f.currentOk(c, airToo);
            if (airToo)
                s += current + (below ? " A her iki değerden küçüktür."
                                      : " A her iki değerden küçük değildir.");
            else
                s += current +
                     (below ? " A bu değerden küçüktür." : " A bu değerden küçük değildir.");
            return s;
        };
        text(700, -780, 14, capacity(m_f.c1, true));
        text(700, -830, 14, capacity(m_f.c2, true));
        text(700, -880, 14, capacity(m_f.c3, false));
        text(800, -930, 14,
             m_f.currentsOk() ? "Seçilen koblolar UYGUNDUR." : "Seçilen kablolar UYGUN DEĞİLDİR.");
    }

    void compensation() {
        tableLayer();
        const Compensation c = kompanzasyon(m_f.n);
        drawCompensation(m_cad, TableOrigin{}, 700, -930, c);
        if (m_in.threePhase && m_in.start == StartingMethod::StarDelta)
            return; // the star-delta starter carries its own capacitors
        useLayer(m_cad, layer::kSocket);
        // The feeder runs from the pump board's riser at x 520 to the capacitor branch at x 601,
        // shifted by o like the diagram.
        m_cad.cadAddLine(520 + o, -918, 601 + o, -918);
        m_cad.cadAddLine(601 + o, -918, 601 + o, -958);
        useLayer(m_cad, layer::kSymbols);
        const EntityId fuse =
            insertIfPresent(m_cad, m_in.threePhase ? "Üç Faz Otm Sigorta" : "Tek Faz Otm Sigorta",
                            601 + o, -970, 90);
        label(619 + o, -970, 8, num(m_f.p1) + " A");
        double y = -970;
        // The capacitor is drawn only under a fuse block that was present. The kVAR label then
        // moves below whichever symbol came last.
        if (fuse) {
            useLayer(m_cad, layer::kSocket);
            m_cad.cadAddLine(601 + o, -982, 601 + o, -1022);
            useLayer(m_cad, layer::kSymbols);
            insertIfPresent(m_cad, "Kondansator", 601 + o, -1022);
            y = -1022;
        }
        // The label lands at y -1037 with a capacitor and at -985 without one.
        label(619 + o, y - 15, 8, num(c.chosen) + " kVAR");
    }

    void starter() {
        if (!m_in.threePhase)
            return;
        useLayer(m_cad, layer::kSymbols);
        // Both starter blocks sit at fixed coordinates, without o. Star-delta picks its block by
        // compensation, and Switch inserts nothing.
        if (m_in.start == StartingMethod::Direct)
            insertIfPresent(m_cad, "Direk Yol Verme Üç Faz", 92, -170);
        else if (m_in.start == StartingMethod::StarDelta)
            insertIfPresent(m_cad, m_in.compensation ? "Yildizucgen" : "Yildizucgenyok", -210, -50);
    }

    void titleBlock() {
        useLayer(m_cad, layer::kSymbols);
        insertExploded(m_cad, "Kapak sulama", 1930, 204);
        // Each value narrowed, when it must be, to stay inside its cell.
        fitTextWidth(m_cad, label(2972, -898, 12, m_in.province), 3130 - 2972 - 4);
        fitTextWidth(m_cad, label(3142, -898, 12, m_in.district), 3240 - 3142 - 4);
        fitTextWidth(m_cad, label(3254, -898, 12, m_in.village), 3900 - 3254 - 4);
        // The owner cell carries the owner's name followed by district and province.
        fitTextWidth(m_cad,
                     label(3153, -961, 20, m_in.owner + " " + m_in.district + " " + m_in.province),
                     3900 - 3153 - 4);
        fitTextWidth(m_cad, label(3400, -1165, 25, watts()), 3750 - 3400 - 4);
        fitTextWidth(m_cad, label(3764, -1165, 25, "SULAMA"), 3900 - 3764 - 4);
    }

    Cad& m_cad;
    // Held by reference: the drawer must not outlive the input and figures it was built from.
    const IrrigationInput& m_in;
    const IrrigationFigures& m_f;
    // The x offset from irrigationShift, added to the diagram and compensation-branch coordinates.
    double o;
    LayerId m_tableLayer;
};

} // namespace

void drawIrrigation(Cad& cad, const IrrigationInput& in, const IrrigationFigures& f) {
    // The temporary drawer lives only for this call, so its references stay valid.
    IrrigationDrawer(cad, in, f).draw();
}

} // namespace dvp
