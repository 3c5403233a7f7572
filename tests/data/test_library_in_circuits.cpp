// The shipped symbols in circuits the count walks: a terminal box with sockets on its
// terminals, a multi-line bundle, a circuit sent to another place of the drawing through a
// pair of feed symbols, and a chain of a ring and a short fluorescent luminaire. What the
// sample project does not draw, counted with the library's own blocks.
#include <gtest/gtest.h>

#include "engine/scripted_interaction.h"
#include "library_fixture.h"
#include "model/symbol_library.h"
#include "schedule/count_board.h"

namespace dvp::datatest {
namespace {

class LibraryInCircuits : public ::testing::Test {
protected:
    void SetUp() override {
        m_cad.setFileIo(&m_io);
        std::string error;
        ASSERT_TRUE(importSymbolLibrary(m_cad, shippedPaths(), error)) << error;
        for (const char* layer : {"elksembol", "elkprizhat", "elkisikhat"})
            m_cad.cadAddLayer(layer, 7, kContinuous, 50);
    }
    EntityId symbol(const char* name, Point at, const std::string& value = {}) {
        m_cad.cadSetCurrentLayerByName("elksembol");
        const EntityId e = m_cad.cadInsertBlock(name, at.x, at.y);
        EXPECT_TRUE(e) << name;
        if (!value.empty())
            m_cad.cadSetAttribValue(m_cad.cadFirstAttrib(e), value);
        return e;
    }
    // A line from the fed element (first point) towards the board (last point).
    void line(std::vector<Point> pts, const char* layer = "elkprizhat") {
        m_cad.cadSetCurrentLayerByName(layer);
        m_cad.cadClearVertices();
        for (Point p : pts)
            m_cad.cadAddVertex(p.x, p.y);
        m_cad.cadAddPolyline();
    }

    DrawingFiles m_io;
    Cad m_cad;
    ScriptedInteraction m_ui;
};

TEST_F(LibraryInCircuits, CountWalksTheLibrarySymbols) {
    // The board at the origin, turned 0: its circuits enter its edge 12 above the axis, slot k
    // at x = 22.5 - 5 (k - 1).
    const EntityId board = symbol("Tali Işık Panosu", {0, 0}, "ZT");

    // Slot 1: a terminal box; sockets on the first terminal of each end.
    symbol("Klemens Kutusu Besleme", {22.5, 100});
    symbol("Tek Faz Topraklı Priz", {-20, 110});
    symbol("Tek Faz Topraklı Priz", {60, 110});
    line({{-20, 110}, {-20, 102.5}, {7.5, 102.5}});
    line({{60, 110}, {60, 102.5}, {37.5, 102.5}});
    line({{22.5, 100}, {22.5, 12}});

    // Slot 2: a bundle of two socket circuits ending on the exit line of "cokluhat1".
    symbol("cokluhat1", {-40, 60});
    symbol("Tek Faz Topraklı Priz", {-45, 100});
    symbol("Tek Faz Topraklı Priz", {-35, 100});
    line({{-45, 100}, {-45, 63}});
    line({{-35, 100}, {-35, 63}});
    line({{-40, 60}, {-40, 40}, {17.5, 40}, {17.5, 12}});

    // Slot 3: the circuit taken at the board by "Linye Alma ile Besleme" continues at the
    // "Linye Gonderme ile Besleme" of the same label, where a socket hangs.
    symbol("Linye Alma ile Besleme", {120, 60}, "L:ZT-3");
    symbol("Linye Gonderme ile Besleme", {200, 200}, "L:ZT-3");
    symbol("Tek Faz Topraklı Priz", {200, 250});
    line({{200, 250}, {200, 202.4}});
    line({{117.6, 60}, {12.5, 60}, {12.5, 12}});

    // Slot 4: a 60 cm fluorescent luminaire fed through a ring luminaire.
    symbol("Fluoresant Simit Armatür", {-100, 150}, "S-1x32W");
    symbol("Fluoresant 20 W Armatür", {-100, 250}, "P-1x20W");
    line({{-100, 250}, {-100, 175}}, "elkisikhat");
    line({{-100, 125}, {-100, 30}, {7.5, 30}, {7.5, 12}}, "elkisikhat");

    const CountResult r = linyesay(m_cad, board, m_ui);
    EXPECT_TRUE(m_ui.messages().empty());
    EXPECT_EQ(r.list, (std::vector<std::string>{
                          "1 nolu linye 2 adet Priz gücü 600 W",
                          "2 nolu linye 1 adet Priz gücü 300 W",
                          "3 nolu linye 1 adet Priz gücü 300 W",
                          "4 nolu linye 1 adet Priz gücü 300 W",
                          "5 nolu linye 2 adet Lamba gücü 52 W",
                          "",
                          "Toplamda5 adet Priz ve 2 adet Lamba 1552 W",
                      }));
}

} // namespace
} // namespace dvp::datatest
