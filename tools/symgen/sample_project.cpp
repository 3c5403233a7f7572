// The sample project (see sample_project.h). Coordinates are drawing units (1 unit = 1 cm at
// the drawing scale 50); the building is 20.40 m x 12.40 m with the stair hall in the middle.
// Flat 2 is flat 1 mirrored about the building's axis x = 1020.
#include "sample_project.h"

#include "library_builder.h"
#include "model/feed_label.h"
#include "model/geometry_helpers.h"
#include "model/layer_table.h"
#include "model/layers.h"
#include "model/program_state.h"
#include "sample_plan.h"

namespace dvp::symgen {

namespace {

constexpr double kDeg = kPi / 180;
constexpr double kAxis = 1020;      // the building's axis of symmetry
constexpr double kFeedRadius = 2.4; // lines stop on the circle of a feed symbol

// Where flat 1's parts go for flat 1 itself or, mirrored, for flat 2.
struct Side {
    bool mirror = false;
    Point p(Point q) const { return mirror ? Point{2 * kAxis - q.x, q.y} : q; }
    double x(double v) const { return mirror ? 2 * kAxis - v : v; }
    // A direction (degrees) after mirroring.
    double dir(double deg) const { return mirror ? 180 - deg : deg; }
    // A board's rotation: its circuits' side (rotation + 90°) is the direction mirrored.
    double boardAngle(double deg) const { return mirror ? -deg : deg; }
    Rect r(Rect q) const {
        if (!mirror)
            return q;
        return {2 * kAxis - q.x2, q.y1, 2 * kAxis - q.x1, q.y2};
    }
};

// Places symbols and lines the way the program's tools leave them.
class Builder {
public:
    explicit Builder(Cad& cad) : m_cad(cad) {}

    EntityId symbol(const char* name, Point at, double angleDeg = 0) {
        m_cad.cadSetCurrentLayerByName("elksembol");
        const EntityId e = m_cad.cadInsertBlock(name, at.x, at.y, 1, angleDeg * kDeg);
        applyLayerStyle(m_cad, e);
        return e;
    }
    // A symbol whose first attribute gets `value`, shown at `labelAt` (angle 0).
    EntityId labelled(const char* name, Point at, double angleDeg, const std::string& value,
                      Point labelAt, int halign = 0) {
        const EntityId e = symbol(name, at, angleDeg);
        const EntityId a = m_cad.cadFirstAttrib(e);
        m_cad.cadSetAttribValue(a, value);
        m_cad.cadSetAttribAngle(a, 0);
        m_cad.cadSetAttribHidden(a, false);
        m_cad.drawing().modifyAttribute(a, [&](Attribute& att) {
            att.text.halign = halign;
            att.text.position = att.text.alignPoint = labelAt;
        });
        return e;
    }
    // A luminaire with its label where the selections dialog puts it for the angle 0.
    EntityId luminaire(const char* name, Point at, const std::string& label, double angleDeg = 0) {
        return labelled(name, at, angleDeg, label, {at.x - 30, at.y + 15});
    }
    EntityId board(const char* name, Point at, double angleDeg, const std::string& label,
                   const std::string& demand, Point labelAt) {
        const EntityId b = labelled(name, at, angleDeg, label, labelAt);
        m_cad.cadSetAttribTag(m_cad.cadFirstAttrib(b), demand);
        return b;
    }
    // A conductor cross-section marker on a line, turned across the line, as the section
    // tool leaves it (its text 10 units right of and above the point, unless moved).
    EntityId section(int conductors, Point at, double angleDeg, const std::string& text) {
        return section(conductors, at, angleDeg, text, {at.x + 10, at.y + 10});
    }
    EntityId section(int conductors, Point at, double angleDeg, const std::string& text,
                     Point textAt) {
        const std::string name = std::to_string(conductors) + "x Kesit";
        return labelled(name.c_str(), at, angleDeg, text, textAt);
    }
    EntityId line(const std::vector<Point>& pts, const char* layer) {
        m_cad.cadSetCurrentLayerByName(layer);
        m_cad.cadClearVertices();
        for (Point p : pts)
            m_cad.cadAddVertex(p.x, p.y);
        const EntityId e = m_cad.cadAddPolyline();
        m_cad.cadClearVertices();
        applyLayerStyle(m_cad, e);
        return e;
    }

    Cad& cad() { return m_cad; }

private:
    Cad& m_cad;
};

// The point on a circle of radius r around c on the way to `towards`.
Point onCircle(Point c, double r, Point towards) {
    return polar(c, angleOf(c, towards), r);
}

// Where a line enters slot k of a board: on the edge 12 off the axis on the +90° side,
// 2.5 + 5 (k - 1) from the board's +θ end.
Point slotPoint(Point board, double angleDeg, int k) {
    const double t = angleDeg * kDeg;
    return board + unitVector(t) * (25 - 2.5 - 5 * (k - 1)) + unitVector(t + kPi / 2) * 12;
}

// ---- Architecture ----------------------------------------------------------------------

void flatPlan(FloorPlan& plan, const Side& s) {
    // Interior walls of the flat.
    for (Rect w : {Rect{520, 25, 530, 1215}, Rect{25, 560, 520, 570}, Rect{25, 900, 520, 910},
                   Rect{530, 380, 870, 390}, Rect{630, 980, 870, 990}, Rect{630, 980, 640, 1215}})
        plan.wall(s.r(w));
    // Windows in the outer walls.
    for (Rect w : {Rect{180, 0, 360, 25}, Rect{0, 180, 25, 360}, Rect{0, 650, 25, 820},
                   Rect{150, 1215, 330, 1240}, Rect{620, 0, 780, 25}, Rect{700, 1215, 790, 1240}})
        plan.window(s.r(w));
    // Doors: the opening, the hinge on the room side, the open leaf and its swing.
    struct D {
        Rect opening;
        Point hinge;
        double leaf, sweep;
    };
    for (const D& d : {D{{520, 430, 530, 520}, {520, 520}, 180, 90},    // living room
                       D{{520, 700, 530, 790}, {520, 790}, 180, 90},    // bedroom
                       D{{520, 1010, 530, 1100}, {520, 1100}, 180, 90}, // child's room
                       D{{700, 380, 790, 390}, {790, 380}, 270, -90},   // kitchen
                       D{{630, 1050, 640, 1130}, {640, 1130}, 0, -90},  // bathroom
                       D{{870, 560, 890, 660}, {870, 660}, 180, 90}})   // flat entrance
        plan.door({s.r(d.opening), s.p(d.hinge), s.dir(d.leaf), s.mirror ? -d.sweep : d.sweep});
    plan.room("Oturma Odası", s.p({272.5, 420}), 4.95 * 5.35);
    plan.room("Yatak Odası", s.p({272.5, 840}), 4.95 * 3.30);
    plan.room("Çocuk Odası", s.p({272.5, 1150}), 4.95 * 3.05);
    plan.room("Mutfak", s.p({620, 300}), 3.40 * 3.55);
    plan.room("Hol", s.p({620, 480}), 3.40 * 5.90 + 1.00 * 2.35);
    plan.room("Banyo", s.p({780, 1180}), 2.30 * 2.25);

    // Furniture: sofa and table, beds, kitchen counter, bathroom fittings.
    auto box = [&](Rect r) {
        const Rect m = s.r(r);
        plan.furniture({{m.x1, m.y1}, {m.x2, m.y1}, {m.x2, m.y2}, {m.x1, m.y2}});
    };
    box({60, 60, 120, 260});                    // sofa
    box({200, 120, 320, 200});                  // coffee table
    box({120, 600, 280, 800});                  // double bed
    box({330, 1100, 430, 1190});                // child's bed
    box({790, 25, 870, 330});                   // kitchen counter along the east wall
    box({660, 1180, 860, 1212});                // bath tub
    box({650, 995, 700, 1040});                 // washing machine
    plan.furnitureCircle(s.p({840, 1045}), 14); // washbasin
}

void buildingPlan(FloorPlan& plan) {
    // Outer walls and the stair hall's walls.
    for (Rect w : {Rect{0, 0, 2040, 25}, Rect{0, 1215, 2040, 1240}, Rect{0, 0, 25, 1240},
                   Rect{2015, 0, 2040, 1240}, Rect{870, 25, 890, 1215}, Rect{1150, 25, 1170, 1215}})
        plan.wall(w);
    plan.window({960, 1215, 1080, 1240});
    plan.door({{970, 0, 1070, 25}, {970, 25}, 90, -90}); // building entrance
    plan.stairs({895, 640, 1015, 1000}, 12, true);
    plan.stairs({1025, 640, 1145, 1000}, 12, false);
    plan.room("Merdiven Holü", {1080, 560}, 2.60 * 11.90);
    flatPlan(plan, Side{false});
    flatPlan(plan, Side{true});
}

// ---- Installation ----------------------------------------------------------------------

// The flat board, its circuits and everything they feed. Returns the board.
EntityId flatInstallation(Builder& b, const Side& s, const std::string& name) {
    const Point zt = s.p({860, 760});
    const double za = s.boardAngle(90);
    const EntityId board = b.board("Tali Işık Panosu", zt, za, name, "6040",
                                   s.mirror ? s.p({870, 790}) : s.p({850, 790}));
    // Slot of flat 1's circuit k on either board (mirroring reverses the slot order).
    auto slotOf = [&](int k) { return slotPoint(zt, za, s.mirror ? 11 - k : k); };

    // Lighting 1: living room, kitchen and hall through the junction box B1.
    const Point b1 = s.p({760, 720});
    b.symbol("Buat ile Besleme", b1);
    const Point a1 = s.p({272.5, 292.5}), sa = s.p({515, 415});
    b.luminaire("Avize Armatür", a1, "A-5x60W");
    b.symbol("Adi Anahtar", sa, s.dir(180));
    b.line({onCircle(a1, 9, sa), sa}, "elkisikhat");
    b.line({sa, onCircle(b1, kFeedRadius, sa)}, "elkisikhat");
    const Point f1 = s.p({700, 202.5}), sm = s.p({685, 375});
    b.luminaire("Fluoresant 40 W Armatür", f1, "P-1x40W", s.dir(0));
    b.symbol("Adi Anahtar", sm, s.dir(270));
    b.line({f1, sm}, "elkisikhat");
    b.line({sm, onCircle(b1, kFeedRadius, sm)}, "elkisikhat");
    const Point g1 = s.p({700, 600}), g2 = s.p({700, 870}), sh = s.p({865, 675});
    b.luminaire("Glop Armatür", g1, "B-60W");
    b.luminaire("Glop Armatür", g2, "B-60W");
    b.symbol("Adi Anahtar", sh, s.dir(180));
    b.line({g2, g1}, "elkisikhat");
    b.line({g1, sh}, "elkisikhat");
    b.line({sh, onCircle(b1, kFeedRadius, sh)}, "elkisikhat");
    const Point c3 = s.p({785, 720});
    b.line({onCircle(b1, kFeedRadius, c3), c3, s.p({785, slotOf(3).y}), slotOf(3)}, "elkisikhat");

    // Lighting 2: bedrooms and bathroom through the junction box B2.
    const Point b2 = s.p({600, 940});
    b.symbol("Buat ile Besleme", b2);
    const Point ya = s.p({272.5, 735}), sy = s.p({515, 685});
    b.luminaire("Avize Armatür", ya, "A-3x60W");
    b.symbol("Adi Anahtar", sy, s.dir(180));
    b.line({onCircle(ya, 9, sy), sy}, "elkisikhat");
    b.line({sy, onCircle(b2, kFeedRadius, sy)}, "elkisikhat");
    const Point ca = s.p({272.5, 1062.5}), sc = s.p({515, 995});
    b.luminaire("Glop Armatür", ca, "B-60W");
    b.symbol("Adi Anahtar", sc, s.dir(180));
    b.line({ca, sc}, "elkisikhat");
    b.line({sc, onCircle(b2, kFeedRadius, sc)}, "elkisikhat");
    const Point ea = s.p({755, 1102.5}), ap = s.p({865, 1100}), sb = s.p({625, 1145});
    b.luminaire("Etanj Armatür", ea, "E-1x60W");
    b.labelled("Aplik Armatür", ap, s.dir(180), "B-40W", s.p({805, 1075}));
    b.symbol("Adi Anahtar", sb, s.dir(180));
    b.line({ap, ea}, "elkisikhat");
    b.line({ea, sb}, "elkisikhat");
    b.line({sb, onCircle(b2, kFeedRadius, sb)}, "elkisikhat");
    const Point c2 = s.p({832, 940});
    b.line({onCircle(b2, kFeedRadius, c2), c2, s.p({832, slotOf(2).y}), slotOf(2)}, "elkisikhat");

    // Washing machine in the bathroom.
    const Point wm = s.p({700, 995});
    b.symbol("Çamaşır Makinesi Priz", wm, s.dir(90));
    b.line({wm, s.p({842, 995}), s.p({842, slotOf(1).y}), slotOf(1)}, "elkprizhat");

    // Sockets of the bedroom and the child's room, along the walls 5 units off them.
    const Point k1 = s.p({420, 1210}), k2 = s.p({30, 1062}), y1 = s.p({30, 735}),
                y2 = s.p({272, 575}), y3 = s.p({515, 640});
    b.symbol("Tek Faz Topraklı Priz", k1, s.dir(270));
    b.symbol("Tek Faz Topraklı Priz", k2, s.dir(0));
    b.symbol("Tek Faz Topraklı Priz", y1, s.dir(0));
    b.symbol("Tek Faz Topraklı Priz", y2, s.dir(90));
    b.symbol("Tek Faz Topraklı Priz", y3, s.dir(180));
    b.line({k1, s.p({30, 1210}), k2}, "elkprizhat");
    b.line({k2, y1}, "elkprizhat");
    b.line({y1, s.p({30, 575}), y2}, "elkprizhat");
    b.line({y2, s.p({515, 575}), y3}, "elkprizhat");
    b.line({y3, s.p({795, 640}), s.p({795, slotOf(4).y}), slotOf(4)}, "elkprizhat");

    // Sockets of the living room.
    const Point o4 = s.p({420, 30}), o3 = s.p({30, 100}), o2 = s.p({30, 450}), o1 = s.p({272, 555}),
                o0 = s.p({500, 555});
    b.symbol("Tek Faz Topraklı Priz", o4, s.dir(90));
    b.symbol("Tek Faz Topraklı Priz", o3, s.dir(0));
    b.symbol("Tek Faz Topraklı Priz", o2, s.dir(0));
    b.symbol("Tek Faz Topraklı Priz", o1, s.dir(270));
    b.symbol("Tek Faz Topraklı Priz", o0, s.dir(270));
    b.line({o4, s.p({30, 30}), o3}, "elkprizhat");
    b.line({o3, o2}, "elkprizhat");
    b.line({o2, s.p({30, 555}), o1}, "elkprizhat");
    b.line({o1, o0}, "elkprizhat");
    b.line({o0, s.p({805, 555}), s.p({805, slotOf(5).y}), slotOf(5)}, "elkprizhat");

    // Kitchen: the refrigerator and counter sockets, the dishwasher and the oven.
    const Point m3 = s.p({535, 200}), m1 = s.p({865, 100}), m2 = s.p({865, 180});
    b.symbol("Tek Faz Topraklı Priz", m3, s.dir(0));
    b.symbol("Tek Faz Topraklı Priz", m1, s.dir(180));
    b.symbol("Tek Faz Topraklı Priz", m2, s.dir(180));
    b.line({m3, s.p({535, 30}), s.p({865, 30}), m1}, "elkprizhat");
    b.line({m1, m2}, "elkprizhat");
    b.line({m2, s.p({815, 180}), s.p({815, slotOf(6).y}), slotOf(6)}, "elkprizhat");
    const Point dw = s.p({865, 260}), ov = s.p({865, 340});
    b.symbol("Bulaşık Makinesi Priz", dw, s.dir(180));
    b.symbol("Fırın Priz", ov, s.dir(180));
    b.line({dw, s.p({825, 260}), s.p({825, slotOf(7).y}), slotOf(7)}, "elkprizhat");
    b.line({ov, s.p({835, 340}), s.p({835, slotOf(8).y}), slotOf(8)}, "elkprizhat");
    // Conductor cross-sections of the circuits; in flat 2 the texts are moved to the left of
    // the markers, off the outer wall.
    auto section = [&](Point at, double angleDeg, const char* text) {
        const Point p = s.p(at);
        b.section(3, p, angleDeg, text,
                  s.mirror ? Point{p.x - 38, p.y + 10} : Point{p.x + 10, p.y + 10});
    };
    section({770, 995}, 90, "3x2.5");
    section({720, 940}, 90, "3x1.5");
    section({700, 800}, 0, "3x1.5");
    section({30, 1000}, 0, "3x2.5");
    section({30, 300}, 0, "3x2.5");
    section({700, 30}, 90, "3x2.5");
    return board;
}

void stairHallInstallation(Builder& b) {
    // The main board on the stair hall's west wall, its circuits leaving towards +x.
    const Point at{900, 300};
    const double aa = 270;
    b.board("Ana Işık Panosu", at, aa, "AT", "45", {904, 262});
    auto slot = [&](int k) { return slotPoint(at, aa, k); };

    // Its feed from the energy take-off point at the entrance (three-phase).
    const Point ean{900, 60};
    b.labelled("Linye Alma ile Besleme", ean, 0, "T:EAN=EAN", {905, 48});
    b.line({at, {ean.x, ean.y + kFeedRadius}}, "elkkolonhat3F");

    // Risers of the flats of this floor, through the stair hall's walls.
    b.line({{860, 760}, {880, 760}, {880, 340}, {935, 340}, {935, slot(10).y}, slot(10)},
           "elkkolonhat1F");
    b.line({{1180, 760}, {1160, 760}, {1160, 230}, {945, 230}, {945, slot(1).y}, slot(1)},
           "elkkolonhat1F");

    b.section(3, {1000, 230}, 90, "3x6");
    b.section(5, {900, 150}, 0, "5x16");

    // Risers to the flats of the three upper floors, through the riser feeds at the
    // electrical shaft: each feeds three boards like the flat board below them.
    const Point t1{1110, 200}, t2{1130, 170};
    b.labelled("Linye Gonderme ile Besleme", t1, 0, "T:NT1-1,NT2-1,NT3-1=ZT1", {1104, 205}, 2);
    b.labelled("Linye Gonderme ile Besleme", t2, 0, "T:NT1-2,NT2-2,NT3-2=ZT2", {1124, 175}, 2);
    b.line({onCircle(t1, kFeedRadius, {0, t1.y}), {935, t1.y}, {935, slot(2).y}, slot(2)},
           "elkkolonhat1F");
    b.line({onCircle(t2, kFeedRadius, {0, t2.y}), {925, t2.y}, {925, slot(3).y}, slot(3)},
           "elkkolonhat1F");

    // Stair lighting: sensor luminaires at the entrance and on the landing, and the feed of
    // the three upper floors' stair lighting (two 20 W lamps each).
    const Point s1{1010, 450}, s2{1010, 1140}, m{1110, 1140};
    b.luminaire("Sensörlü Armatür", s1, "B1-20W");
    b.luminaire("Sensörlü Armatür", s2, "B1-20W");
    b.labelled("Linye Gonderme ile Besleme", m, 0, "M:3=2x20", {1115, 1146});
    b.line({onCircle(m, kFeedRadius, s2), onCircle(s2, 10, m)}, "elkisikhat");
    b.line({onCircle(s2, 10, s1), onCircle(s1, 10, s2)}, "elkisikhat");
    const Point down{1010, 440};
    b.line({down, {1010, slot(9).y}, slot(9)}, "elkisikhat");
}

} // namespace

std::shared_ptr<Cad> sampleProject(const SymLibrary& symbols, const LinetypeFile& linetypes,
                                   std::string& error) {
    auto cad = std::make_shared<Cad>();
    ProgramState state;
    createElectricalLayers(*cad, state, builtInLayerDefaults(),
                           [&](std::string_view name) { return linetypes.find(name); });
    createBaseLayers(*cad, state);
    if (!addLibraryBlocks(*cad, symbols, linetypes, false, error))
        return nullptr;

    FloorPlan plan;
    buildingPlan(plan);
    plan.draw(*cad);

    Builder b(*cad);
    flatInstallation(b, Side{false}, "ZT1");
    flatInstallation(b, Side{true}, "ZT2");
    stairHallInstallation(b);

    cad->cadSetCurrentLayerByName("elkDuvar");
    cad->drawing().setCurrentTextStyle(electricalStyle(*cad));
    cad->drawing().history().clear();
    cad->drawing().setModified(false);
    return cad;
}

} // namespace dvp::symgen
