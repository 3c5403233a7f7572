// The shipped symbol library (data/sembol/sembol.dxf): every symbol the program names is
// there with its kind and first attribute, and each has its geometry where the placing
// tools, the pen, the walks and the count probe for it.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "library_fixture.h"
#include "model/element_kind.h"
#include "model/symbol_library.h"

namespace dvp::datatest {
namespace {

class SymbolLibrary : public ::testing::Test {
protected:
    void SetUp() override {
        m_cad.setFileIo(&m_io);
        std::string error;
        ASSERT_TRUE(importSymbolLibrary(m_cad, shippedPaths(), error)) << error;
        m_cad.cadAddLayer("elksembol", 4, kContinuous, 30);
        m_cad.cadSetCurrentLayerByName("elksembol");
    }

    EntityId place(const std::string& name, const Placement& p = {}) {
        const EntityId e = m_cad.cadInsertBlock(name, p.at.x, p.at.y, p.scale, p.angle);
        EXPECT_TRUE(e) << name;
        return e;
    }
    bool touchesAt(EntityId e, const Placement& p, Point local, double h) const {
        return touches(m_cad.drawing(), e, p.map(local), h);
    }
    const Block* block(const std::string& name) const {
        return m_cad.drawing().block(m_cad.drawing().blockByName(name));
    }
    std::vector<std::string> namesEndingWith(std::string_view ending) const {
        std::vector<std::string> out;
        for (const Block& b : m_cad.drawing().blocks())
            if (blockNameEndsWith(b.name, ending, NameMatch::Exact))
                out.push_back(b.name);
        return out;
    }
    // The block's drawing without its attribute definitions lies within the box.
    bool geometryWithin(const std::string& name, Box box) const {
        for (const Entity& e : block(name)->entities) {
            if (e.tryAs<AttDefGeom>())
                continue;
            Drawing scratch;
            Entity copy = e;
            copy.handle = {};
            copy.layer = {};
            const EntityId id = scratch.add(copy);
            const Box b = scratch.extentsOf(id);
            if (b.min.x < box.min.x - 1e-9 || b.min.y < box.min.y - 1e-9 ||
                b.max.x > box.max.x + 1e-9 || b.max.y > box.max.y + 1e-9)
                return false;
        }
        return true;
    }

    DrawingFiles m_io;
    Cad m_cad;
};

struct NamedSymbol {
    const char* name;
    ElementKind kind;
    const char* tag;   // first attribute's tag, nullptr when the symbol has no attribute
    const char* value; // its default value
    bool hidden;
};

// Every symbol the placing tools, the counting, the tracing and the schedules name.
const NamedSymbol kNamed[] = {
    {"Tek Faz Topraklı Priz", ElementKind::Socket, "GUC", "300W", true},
    {"Üç Faz Topraklı Priz", ElementKind::Socket, "GUC", "3000W", true},
    {"Motor Tek Faz Priz", ElementKind::Socket, "GUC", "750W", true},
    {"Motor 3 Faz Priz", ElementKind::Socket, "GUC", "2200W", true},
    {"Motor Tek Faz2 Priz", ElementKind::Socket, "GUC", "750W", true},
    {"Telefon Priz", ElementKind::Socket, "GUC", "0W", true},
    {"Televizyon Priz", ElementKind::Socket, "GUC", "0W", true},
    {"Data Priz", ElementKind::Socket, "GUC", "0W", true},
    {"Data2 Priz", ElementKind::Socket, "GUC", "0W", true},
    {"UPS Priz", ElementKind::Socket, "GUC", "300W", true},
    {"Bulaşık Makinesi Priz", ElementKind::Socket, "GUC", "2000W", true},
    {"Çamaşır Makinesi Priz", ElementKind::Socket, "GUC", "2000W", true},
    {"Fırın Priz", ElementKind::Socket, "GUC", "2000W", true},
    {"Tali Işık Panosu", ElementKind::Panel, "6040", "ZT", false},
    {"Ana Işık Panosu", ElementKind::Panel, "45", "AT", false},
    {"Ana Kuvvet Panosu", ElementKind::Panel, "100", "KT", false},
    {"Merdiven Panosu", ElementKind::Panel, "100", "M", false},
    {"Sayac Panosu", ElementKind::Panel, "100", "SP", false},
    {"Telefon Dağıtım Kutusu", ElementKind::Box, "ADI", "TK", false},
    {"Avize Armatür", ElementKind::Luminaire, "ETIKET", "A-5x60W", false},
    {"Fluoresant 40 W Armatür", ElementKind::Luminaire, "ETIKET", "P-1x40W", false},
    {"Fluoresant 20 W Armatür", ElementKind::Luminaire, "ETIKET", "P-1x20W", false},
    {"Fluoresant Simit Armatür", ElementKind::Luminaire, "ETIKET", "S-1x32W", false},
    {"Sensörlü Armatür", ElementKind::Luminaire, "ETIKET", "B1-20W", false},
    {"Duy Armatür", ElementKind::Luminaire, "ETIKET", "J-60W", false},
    {"Aplik Armatür", ElementKind::WallLuminaire, "ETIKET", "B-40W", false},
    {"Adi Anahtar", ElementKind::Switch, nullptr, nullptr, false},
    {"Vaviyen Anahtar", ElementKind::Switch, nullptr, nullptr, false},
    {"Permütatör Anahtar", ElementKind::Switch, nullptr, nullptr, false},
    {"Komütatör Anahtar", ElementKind::Switch, nullptr, nullptr, false},
    {"Butonlu Anahtar", ElementKind::Switch, nullptr, nullptr, false},
    {"Buat ile Besleme", ElementKind::Feed, nullptr, nullptr, false},
    {"Linye Gonderme ile Besleme", ElementKind::Feed, "ETIKET", "L:", false},
    {"Linye Alma ile Besleme", ElementKind::Feed, "ETIKET", "L:", false},
    {"Klemens Kutusu Besleme", ElementKind::Feed, "ETIKET", "", true},
    {"Zil Trafosu zyf", ElementKind::WeakCurrent, nullptr, nullptr, false},
    {"Zil Butonu zyf", ElementKind::WeakCurrent, nullptr, nullptr, false},
    {"Kapı Otomatği zyf", ElementKind::WeakCurrent, nullptr, nullptr, false},
    {"Kapı Oto Butonu zyf", ElementKind::WeakCurrent, nullptr, nullptr, false},
    {"Çoklu Zil Butonu zyf", ElementKind::WeakCurrent, nullptr, nullptr, false},
    {"Duman Dedektörü zyf", ElementKind::WeakCurrent, nullptr, nullptr, false},
    {"1x Kesit", ElementKind::SectionMarker, "KESIT", "1x1.5", false},
    {"2x Kesit", ElementKind::SectionMarker, "KESIT", "2x1.5", false},
    {"3x Kesit", ElementKind::SectionMarker, "KESIT", "3x2.5", false},
    {"4x Kesit", ElementKind::SectionMarker, "KESIT", "4x2.5", false},
    {"5x Kesit", ElementKind::SectionMarker, "KESIT", "5x6", false},
    {"cokluhat", ElementKind::Other, nullptr, nullptr, false},
    {"cokluhat1", ElementKind::Other, nullptr, nullptr, false},
    {"Tek Faz Otm Sigorta", ElementKind::Other, nullptr, nullptr, false},
    {"Üç Faz Otm Sigorta", ElementKind::Other, nullptr, nullptr, false},
    {"Pano", ElementKind::Other, nullptr, nullptr, false},
};

TEST_F(SymbolLibrary, HoldsEveryNamedSymbolWithItsKindAndFirstAttribute) {
    for (const NamedSymbol& s : kNamed) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(block(s.name));
        EXPECT_EQ(elementKindOf(s.name, NameMatch::Exact), s.kind);
        const EntityId ref = place(s.name);
        const EntityId attr = m_cad.cadFirstAttrib(ref);
        if (!s.tag) {
            EXPECT_FALSE(attr) << "has an attribute";
            continue;
        }
        ASSERT_TRUE(attr);
        EXPECT_EQ(m_cad.cadAttribTag(attr), s.tag);
        EXPECT_EQ(m_cad.cadAttribValue(attr), s.value);
        EXPECT_EQ(m_cad.cadAttribHidden(attr), s.hidden);
    }
}

// Every luminaire label in the library parses to a power; every socket's power is in W.
TEST_F(SymbolLibrary, AttributesOfKindsCarryTheirData) {
    for (const Block& b : m_cad.drawing().blocks()) {
        const ElementKind k = elementKindOf(b.name, NameMatch::Exact);
        if (k != ElementKind::Socket && k != ElementKind::Luminaire &&
            k != ElementKind::WallLuminaire && k != ElementKind::Panel)
            continue;
        SCOPED_TRACE(b.name);
        const EntityId attr = m_cad.cadFirstAttrib(place(b.name));
        ASSERT_TRUE(attr) << "no first attribute";
        const std::string v = m_cad.cadAttribValue(attr);
        if (k == ElementKind::Socket)
            EXPECT_TRUE(v.size() > 1 && v.back() == 'W' && std::isdigit(v[0])) << v;
        else if (k == ElementKind::Panel)
            EXPECT_GT(std::atoi(m_cad.cadAttribTag(attr).c_str()), 0) << "demand factor tag";
        else
            EXPECT_NE(v.find('-'), std::string::npos) << v;
    }
}

// Part of the library maintenance: after a symbol is added, every definition nothing refers
// to is purged. Each shipped symbol has its own reference at the origin, so none goes.
TEST(SymbolLibraryFile, EveryBlockHasAReferenceAtTheOriginSoPurgingKeepsIt) {
    Cad lib;
    ASSERT_TRUE(load(lib, "sembol/sembol.dxf"));
    std::set<std::string> referenced;
    lib.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>()) {
            EXPECT_EQ(ins->position, (Point{0, 0}));
            EXPECT_DOUBLE_EQ(ins->rotation, 0);
            EXPECT_DOUBLE_EQ(ins->xScale, 1);
            referenced.insert(lib.cadBlockName(ins->block));
        }
    });
    const size_t before = lib.drawing().blocks().size();
    std::vector<BlockId> ids;
    for (const Block& b : lib.drawing().blocks())
        ids.push_back(b.handle);
    for (BlockId id : ids)
        lib.cadPurgeBlock(id);
    EXPECT_EQ(lib.drawing().blocks().size(), before);
    EXPECT_EQ(referenced.size(), before);
}

// A board (or box) at a turned and scaled placement: its circuits' edge lies 12 units (times
// the scale) off the axis on the +90° side along its 50 units; the count's fence 13 off it and
// the pen's free-output probes 17 off it meet nothing of the board; its diagonal passes
// through the insertion point, where the feeding line ends.
TEST_F(SymbolLibrary, BoardsHaveTheirCircuitEdgeWhereTheProbesLook) {
    std::vector<std::string> boards = namesEndingWith("Panosu");
    for (const std::string& b : namesEndingWith("Kutusu"))
        if (!blockNameEndsWith(b, "Besleme", NameMatch::Exact))
            boards.push_back(b);
    ASSERT_GE(boards.size(), 6u);
    for (const std::string& name : boards)
        for (double scale : {1.0, 0.8}) {
            SCOPED_TRACE(name + " scale " + std::to_string(scale));
            Placement p;
            p.scale = scale;
            const EntityId b = place(name, p);
            const int slots = static_cast<int>(std::lround(10 * scale));
            for (int k = 1; k <= slots; ++k) {
                // Slot k in drawing units from the insertion point, counted from the +θ end.
                const double along = 25 * scale - 2.5 - 5 * (k - 1);
                EXPECT_TRUE(touchesAt(b, p, {along / scale, 12}, 0.3)) << "slot " << k;
                // The pen looks for a free output 17 drawing units off the axis, ±1 around.
                EXPECT_FALSE(touches(
                    m_cad.drawing(), b,
                    p.at + unitVector(p.angle) * along + unitVector(p.angle + kPi / 2) * 17, 1))
                    << "free-output probe " << k;
            }
            const std::vector<Point> fence{p.map({25, 13}), p.map({-25, 13})};
            EXPECT_FALSE(touches(m_cad.drawing(), b, fence)) << "count fence";
            EXPECT_TRUE(touchesAt(b, p, {0, 0}, 0.2)) << "insertion point";
            EXPECT_TRUE(touchesAt(b, p, {25, 12}, 0.2) && touchesAt(b, p, {-25, 12}, 0.2));
            EXPECT_FALSE(touchesAt(b, p, {25.6, 12}, 0.2) || touchesAt(b, p, {-25.6, 12}, 0.2));
            m_cad.cadEraseEntity(b);
        }
}

// The outlines the pen cuts lines back to and the count's rectangle probes around
// luminaires; every other luminaire meets its lines at the insertion point.
TEST_F(SymbolLibrary, LuminaireOutlinesMatchTheCutBackAndProbeSizes) {
    struct Outline {
        const char* name;
        double halfLength, halfWidth; // a rectangle, or a circle when halfWidth is 0
    };
    const Outline outlines[] = {{"Fluoresant 40 W Armatür", 50, 2},
                                {"Fluoresant 20 W Armatür", 25, 2},
                                {"Fluoresant Simit Armatür", 25, 0},
                                {"Sensörlü Armatür", 10, 0},
                                {"Avize Armatür", 9, 0}};
    const Placement p;
    for (const Outline& o : outlines) {
        SCOPED_TRACE(o.name);
        const EntityId l = place(o.name, p);
        if (o.halfWidth > 0) {
            for (Point q : {Point{o.halfLength, 0}, Point{-o.halfLength, 0}, Point{0, o.halfWidth},
                            Point{0, -o.halfWidth}, Point{0, 0}})
                EXPECT_TRUE(touchesAt(l, p, q, 0.2)) << q.x << "," << q.y;
            EXPECT_FALSE(touchesAt(l, p, {0, -o.halfWidth - 0.6}, 0.2));
            EXPECT_FALSE(touchesAt(l, p, {o.halfLength + 0.6, 0}, 0.2));
        } else {
            for (double deg : {0, 90, 180, 225, 270, 315}) {
                const double a = deg * kPi / 180;
                EXPECT_TRUE(
                    touchesAt(l, p, {o.halfLength * std::cos(a), o.halfLength * std::sin(a)}, 0.2))
                    << deg;
            }
            const double a = 225 * kPi / 180;
            EXPECT_FALSE(touchesAt(
                l, p, {(o.halfLength + 0.6) * std::cos(a), (o.halfLength + 0.6) * std::sin(a)},
                0.2));
        }
        m_cad.cadEraseEntity(l);
    }
    for (std::string name : namesEndingWith("Armatür")) {
        bool outlined = false;
        for (const Outline& o : outlines)
            outlined = outlined || name == o.name;
        if (outlined)
            continue;
        SCOPED_TRACE(name);
        const EntityId l = place(name, p);
        EXPECT_TRUE(touchesAt(l, p, {0, 0}, 0.2)) << "no geometry at the insertion point";
        m_cad.cadEraseEntity(l);
    }
}

// Feed symbols are circles of radius 2.4 on which the lines stop, and nothing of them (but
// their label) reaches past the 2.42 square the count probes around them.
TEST_F(SymbolLibrary, FeedSymbolsAreCirclesOfTheJunctionRadius) {
    const Placement p;
    for (const std::string& name : namesEndingWith("Besleme")) {
        if (name == "Klemens Kutusu Besleme")
            continue;
        SCOPED_TRACE(name);
        const EntityId f = place(name, p);
        for (int deg = 0; deg < 360; deg += 45) {
            const double a = deg * kPi / 180;
            EXPECT_TRUE(touchesAt(f, p, {2.4 * std::cos(a), 2.4 * std::sin(a)}, 0.1)) << deg;
        }
        EXPECT_TRUE(geometryWithin(name, Box::around({0, 0}, 2.42)));
        m_cad.cadEraseEntity(f);
    }
}

// The terminal box: its insertion point on its lower side, four terminals up each end and
// six along the top, all within the outline 16 / 21 / 32 the walks probe.
TEST_F(SymbolLibrary, TerminalBoxTerminalsAndOutline) {
    const Placement p;
    const EntityId k = place("Klemens Kutusu Besleme", p);
    EXPECT_TRUE(touchesAt(k, p, {0, 0}, 0.2));
    for (double end : {15.0, -15.0}) {
        const double inward = end > 0 ? -1 : 1;
        for (int t = 1; t <= 10; ++t) {
            const Point q = t <= 4 ? Point{end, 2.5 + 5 * (t - 1)}
                                   : Point{end + inward * (2.5 + 5 * (t - 5)), 20};
            const auto found = queryPolygon(m_cad.drawing(), square(p.map(q), 1));
            EXPECT_EQ(found, std::vector<EntityId>{k}) << "terminal " << t << " at end " << end;
        }
    }
    EXPECT_TRUE(geometryWithin("Klemens Kutusu Besleme", {{-16, 0}, {16, 21}}));
}

// Lines end at the insertion point of sockets and weak-current symbols, on the circle of
// radius 2.4 of a switch, and at the connection of the bell transformer 38 units along its
// rotation (its body stands at the insertion point).
TEST_F(SymbolLibrary, SocketsSwitchesAndWeakCurrentMeetTheirLineEnds) {
    const Placement p;
    for (std::string_view ending : {"Priz", "zyf"})
        for (const std::string& name : namesEndingWith(ending)) {
            if (name == "Zil Trafosu zyf")
                continue;
            SCOPED_TRACE(name);
            const EntityId s = place(name, p);
            EXPECT_TRUE(touchesAt(s, p, {0, 0}, 0.2));
            m_cad.cadEraseEntity(s);
        }
    for (const std::string& name : namesEndingWith("Anahtar")) {
        SCOPED_TRACE(name);
        const EntityId s = place(name, p);
        EXPECT_TRUE(touchesAt(s, p, {-2.4, 0}, 0.1));
        m_cad.cadEraseEntity(s);
    }
    const EntityId bell = place("Zil Trafosu zyf", p);
    EXPECT_TRUE(touchesAt(bell, p, {38, 0}, 0.2));
}

// A multi-line symbol's exit line has its midpoint 3 units (rounded) off the insertion point,
// and its base line passes through the insertion point.
TEST_F(SymbolLibrary, MultiLineSymbolsHaveTheirExitLineAtDistanceThree) {
    for (const char* name : {"cokluhat", "cokluhat1"}) {
        SCOPED_TRACE(name);
        int exits = 0, bases = 0;
        for (const Entity& e : block(name)->entities)
            if (const auto* l = e.tryAs<LineGeom>()) {
                const Point mid{(l->a.x + l->b.x) / 2, (l->a.y + l->b.y) / 2};
                exits += std::lround(distance(mid, {0, 0})) == 3;
                bases += distanceToSegment({0, 0}, {l->a, l->b}) < 1e-9;
            }
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(bases, 1);
    }
}

TEST_F(SymbolLibrary, SectionMarkersHaveOneStrokePerConductor) {
    for (int k = 1; k <= 5; ++k) {
        const std::string name = std::to_string(k) + "x Kesit";
        int strokes = 0;
        for (const Entity& e : block(name)->entities)
            strokes += e.tryAs<LineGeom>() != nullptr;
        EXPECT_EQ(strokes, k) << name;
    }
}

} // namespace
} // namespace dvp::datatest
