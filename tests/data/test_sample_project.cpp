// The sample project (data/ornek/ornek.dvp): a plan an engineer recognises, whose boards
// count to the circuits it was drawn with: the flat boards first, then the main board that
// feeds them and, through the riser feeds, the flats of the upper floors.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/scripted_interaction.h"
#include "library_fixture.h"
#include "model/element_kind.h"
#include "model/layer_table.h"
#include "schedule/count_board.h"

namespace dvp::datatest {
namespace {

class SampleProject : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(load(m_cad, "ornek/ornek.dvp")); }

    EntityId board(const std::string& label) const {
        EntityId found;
        m_cad.drawing().forEachEntity([&](const Entity& e) {
            const auto* ins = e.tryAs<InsertGeom>();
            if (ins && m_cad.cadBlockName(ins->block).ends_with("Panosu") &&
                !ins->attributes.empty() && ins->attributes.front().text.text == label)
                found = e.handle;
        });
        return found;
    }
    CountResult count(const std::string& label) {
        const EntityId b = board(label);
        EXPECT_TRUE(b) << label;
        return linyesay(m_cad, b, m_ui);
    }

    Cad m_cad;
    ScriptedInteraction m_ui;
};

TEST_F(SampleProject, BoardsCountToTheirCircuits) {
    const CountResult zt1 = count("ZT1");
    EXPECT_EQ(zt1.outcome, CountResult::Outcome::Listed);
    EXPECT_EQ(zt1.list, (std::vector<std::string>{
                            "1 nolu linye 1 adet Priz gücü 2000 W",
                            "2 nolu linye 4 adet Lamba gücü 340 W",
                            "3 nolu linye 4 adet Lamba gücü 460 W",
                            "4 nolu linye 5 adet Priz gücü 1500 W",
                            "5 nolu linye 5 adet Priz gücü 1500 W",
                            "6 nolu linye 3 adet Priz gücü 900 W",
                            "7 nolu linye 1 adet Priz gücü 2000 W",
                            "8 nolu linye 1 adet Priz gücü 2000 W",
                            "",
                            "Toplamda16 adet Priz ve 8 adet Lamba 10700 W",
                        }));
    // Flat 2 is flat 1 mirrored: the same circuits in the mirrored slot order.
    const CountResult zt2 = count("ZT2");
    EXPECT_EQ(zt2.total, 10700);
    ASSERT_EQ(zt2.list.size(), 10u);
    EXPECT_EQ(zt2.list[0], "1 nolu linye 1 adet Priz gücü 2000 W");
    EXPECT_EQ(zt2.list[5], "6 nolu linye 4 adet Lamba gücü 460 W");

    // The main board: its own flats, three upper flats per riser feed ("T:" lists), and the
    // stair lighting with two lamps here and 3 floors x 2 x 20 W through the "M:" feed.
    const CountResult at = count("AT");
    EXPECT_EQ(at.outcome, CountResult::Outcome::Listed);
    EXPECT_EQ(at.list, (std::vector<std::string>{
                           "1 nolu linye 1 adet kolon gücü 10700 W",
                           "2 nolu linye 1 adet kolon gücü 10700 W",
                           "3 nolu linye 1 adet kolon gücü 10700 W",
                           "4 nolu linye 1 adet kolon gücü 10700 W",
                           "5 nolu linye 1 adet kolon gücü 10700 W",
                           "6 nolu linye 1 adet kolon gücü 10700 W",
                           "7 nolu linye 1 adet kolon gücü 10700 W",
                           "8 nolu linye 8 adet Lamba gücü 160 W",
                           "9 nolu linye 1 adet kolon gücü 10700 W",
                           "",
                           "Toplamda8 adet Priz ve 8 adet Lamba 85760 W",
                       }));
    EXPECT_EQ(m_cad.cadEntityTag(board("AT")), 85760);
    EXPECT_TRUE(m_ui.messages().empty());
}

// The counts above rely on the direction rule; here the plan itself: walls, room names and
// symbols on their layers, and every installation line a polyline on its layer starting at
// the consumer (its first vertex is not on a board edge).
TEST_F(SampleProject, PlanAndInstallationLieOnTheirLayers) {
    std::set<std::string> rooms;
    std::map<ElementKind, int> symbols;
    size_t walls = 0, lines = 0;
    m_cad.drawing().forEachEntity([&](const Entity& e) {
        const std::string layer = m_cad.cadLayerName(e.layer);
        if (layer == "elkDuvar" && e.tryAs<LineGeom>())
            ++walls;
        if (layer == "elkmahal")
            if (const auto* t = e.tryAs<TextGeom>())
                rooms.insert(t->text);
        if (const auto* ins = e.tryAs<InsertGeom>()) {
            EXPECT_EQ(layer, "elksembol");
            ++symbols[elementKindOf(m_cad.cadBlockName(ins->block))];
        }
        if (e.tryAs<PolylineGeom>() && layer != "elkTefris") {
            EXPECT_TRUE(isInstallationLayer(layer)) << layer;
            ++lines;
        }
    });
    EXPECT_GT(walls, 100u);
    EXPECT_GT(lines, 60u);
    // Two flats of 16 sockets, 7 luminaires and a wall luminaire, 6 switches, 2 junction boxes,
    // 6 cross-section markers and a board each; the stair hall's main board, 2 luminaires,
    // 4 feed symbols and 2 markers.
    EXPECT_EQ(symbols, (std::map<ElementKind, int>{{ElementKind::Panel, 3},
                                                   {ElementKind::Socket, 32},
                                                   {ElementKind::Luminaire, 16},
                                                   {ElementKind::WallLuminaire, 2},
                                                   {ElementKind::Switch, 12},
                                                   {ElementKind::Feed, 8},
                                                   {ElementKind::SectionMarker, 14}}));
    for (const char* room :
         {"Oturma Odası", "Yatak Odası", "Çocuk Odası", "Mutfak", "Banyo", "Hol", "Merdiven Holü"})
        EXPECT_TRUE(rooms.count(room)) << room;
}

} // namespace
} // namespace dvp::datatest
