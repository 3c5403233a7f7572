// The luminaire layout tools played as scripts against a Session with the symbol library:
// the grid of a dragged room (`lamba`), of a rectangle room (right press on `lambayam`), the
// outline of a room with a building column (left press on `lambayam`), and the dialog path:
// outline a room, calculate in `Ayd`, lay out that many luminaires, count them with
// "Armatürleri Say".
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "model/symbol_library.h"
#include "session/replay.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Each test gets its own user folder and a started Session. The folder name carries the process id
// and the test's name. The symbol library is imported so that the tools can insert blocks such as
// "Avize Armatür". One line on layer 0 gives zoom extents something to frame. The history is
// cleared, so any undo step a test checks belongs to the tool alone.
class LayoutToolsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name in the path keeps the folders of different tests in one run apart, so
        // one test's TearDown never removes another test's files.
        m_user = fs::temp_directory_path() /
                 ("devreplan-layout-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(m_user);
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
        Cad& cad = m_session->cad();
        std::string error;
        // On failure importSymbolLibrary leaves its reason in `error`, and the ASSERT prints it
        // and stops SetUp before any layers are made.
        ASSERT_TRUE(importSymbolLibrary(cad, m_session->paths(), error)) << error;
        // These are the layers the layout tools draw on: luminaires go to elksembol, as the first
        // test checks.
        for (const char* l : {"elksembol", "elkDuvar", "elkmetin", "elkKolon"})
            cad.cadAddLayer(l, 7, "Continuous", 20);
        // Layer 0 is made current again so that the fixture line, and anything the scripts draw by
        // default, goes there.
        cad.cadSetCurrentLayerByName("0");
        // The view is set and then zoomed to the line from (-100, -100) to (700, 500). That line
        // encloses every point the scripts press at, from (0, 0) to (600, 400).
        cad.cadSetViewRect(0, 0, 800, 600);
        cad.cadAddLine(-100, -100, 700, 500);
        cad.cadZoomExtents();
        cad.drawing().history().clear();
    }
    void TearDown() override {
        m_session.reset();
        fs::remove_all(m_user);
    }
    // Parses a JSON replay script and plays it against the session through m_ui. Exit code 2
    // counts as a failed replay: it is reported, and an empty json is returned instead of the
    // outcome.
    json play(const std::string& script) {
        std::string error;
        auto parsed = parseReplayScript(script, error);
        EXPECT_TRUE(parsed) << error;
        if (!parsed)
            return {};
        const ReplayOutcome out = playReplay(*m_session, m_ui, *parsed);
        EXPECT_NE(out.exitCode, 2) << out.error;
        return out.exitCode == 2 ? json{} : json::parse(out.json);
    }
    // Keeps the texts of message, question and input entries in the order they were shown, and
    // drops every other kind.
    static std::vector<std::string> messages(const json& r) {
        std::vector<std::string> out;
        for (const json& m : r["messages"])
            if (m["kind"] == "message" || m["kind"] == "question" || m["kind"] == "input")
                out.push_back(m["text"]);
        return out;
    }
    // The positions of the luminaires added, in insertion order.
    static std::vector<json> luminaires(const json& r) {
        std::vector<json> out;
        for (const json& e : r["added"])
            if (e.value("block", "") == "Avize Armatür")
                out.push_back(e["position"]);
        return out;
    }

    // The user folder is removed in TearDown, after the session is reset.
    fs::path m_user;
    // Declared before m_session, so the Session, which is built on this interaction, is destroyed
    // first.
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
};

// The drag from (0, 0) to (600, 400) is split into 3 columns and 2 rows, which gives cells 200
// wide and 200 high. The centres fall at x = 100, 300, 500 and y = 100, 300. The expected order
// lists a whole column before moving right.
TEST_F(LayoutToolsTest, DraggedRoomGetsAGridColumnByColumnAsOneStep) {
    const json r = play(R"({"events": [
        {"kind": "toolbar", "name": "lamba"},
        {"kind": "press", "x": 0, "y": 0},
        {"kind": "release", "x": 600, "y": 400},
        {"kind": "dialog", "form": "ileti",
         "edits": [["yatsay", "3"], ["diksay", "2"], ["Check1", "1"]], "button": "Command3"}
    ]})");
    // 600 × 400 units at scale 50: 6 × 4 m; cells of 200 × 200 centred.
    EXPECT_EQ(luminaires(r),
              (std::vector<json>{
                  {100, 100}, {100, 300}, {300, 100}, {300, 300}, {500, 100}, {500, 300}}));
    // The dialog's spacing boxes are filled in from the cell size: 600/3 and 400/2.
    EXPECT_EQ(r["forms"]["ileti"]["Text3"], "200");
    EXPECT_EQ(r["forms"]["ileti"]["Text4"], "200");
    for (const json& e : r["added"])
        if (e.value("block", "") == "Avize Armatür") {
            EXPECT_EQ(e["layer"], "elksembol");
        }
    // The area label reads 6 × 4 = 24 m², and the power label reads 24 × 12 = 288 W.
    bool area = false, watts = false;
    for (const json& e : r["added"]) {
        area |= e.value("text", "") == "Alan=axb=6x4=24 m2";
        watts |= e.value("text", "") == "Alanx12W=24x12=288W";
    }
    EXPECT_TRUE(area && watts) << r["added"].dump(1);
    // The lamba tool stays down after a layout, so another room can be dragged at once.
    EXPECT_TRUE(m_session->isToolDown("lamba"));
    // The layout is one undo step.
    UndoHistory& history = m_session->cad().drawing().history();
    EXPECT_EQ(history.undoName(), "Armatür Yerleşimi");
    history.undo();
    // After one undo, only the fixture's line is left, so the luminaires and both labels were all
    // part of one step.
    size_t left = 0;
    for (EntityId e = m_session->cad().cadFirstEntity(); e; e = m_session->cad().cadNextEntity(e))
        ++left;
    EXPECT_EQ(left, 1u); // the line of the fixture
}

// The first drag is only 40 × 40, which is refused with the message and lays nothing out. The
// second drag opens the dialog. With 3 columns at spacing 150, the centres fall at 75, 225 and
// 375, half a spacing in from x = 0. They sit at y = 200, the middle of the 400 height.
TEST_F(LayoutToolsTest, SpacingBoxAndShortDrag) {
    const json r = play(R"({"events": [
        {"kind": "toolbar", "name": "lamba"},
        {"kind": "press", "x": 0, "y": 0},
        {"kind": "release", "x": 40, "y": 40},
        {"kind": "press", "x": 0, "y": 0},
        {"kind": "release", "x": 600, "y": 400},
        {"kind": "dialog", "form": "ileti",
         "edits": [["letiket", "J-60W"], ["yatsay", "3"], ["Text3", "150"]],
         "button": "Command3"}
    ]})");
    // The quick estimate of the chosen label: Round(6) × 4 = 24 m², 12·24/5 / 60 W = 0.96.
    EXPECT_EQ(r["forms"]["ileti"]["Combo2"], "0,96");
    EXPECT_EQ(messages(r),
              std::vector<std::string>{"Fare tuşu basılı iken bir alan seçmelisiniz."});
    EXPECT_EQ(luminaires(r), (std::vector<json>{{75, 200}, {225, 200}, {375, 200}}));
}

// A right press on lambayam takes a rectangle room: 400 × 200 with 2 columns gives centres at x =
// 100 and 300, at y = 100. The helper rectangle does not stay in the drawing, and unlike lamba the
// tool does not stay down.
TEST_F(LayoutToolsTest, RectangleRoomLaysOutAndTheRectangleGoes) {
    const json r = play(R"({"events": [
        {"kind": "toolbar", "name": "lambayam", "button": "right"},
        {"kind": "press", "x": 0, "y": 0},
        {"kind": "release", "x": 400, "y": 200},
        {"kind": "dialog", "form": "ileti", "edits": [["yatsay", "2"]], "button": "Command3"}
    ]})");
    EXPECT_EQ(luminaires(r), (std::vector<json>{{100, 100}, {300, 100}}));
    for (const json& e : r["added"])
        EXPECT_NE(e["type"], "RECTANGLE") << e.dump();
    EXPECT_FALSE(m_session->isToolDown("lambayam"));
}

// The 50 × 50 unit square on elkKolon is 0.25 m² at 100 units to the metre. It lies inside the
// room outlined by the four clicks, which "K" ends. The six luminaires all land at the outline's
// centre (300, 200) with a reminder message, and the outline polyline is not kept.
TEST_F(LayoutToolsTest, OutlineWithAColumnPutsTheLuminairesAtItsCentre) {
    Cad& cad = m_session->cad();
    cad.cadSetCurrentLayerByName("elkKolon");
    cad.cadClearVertices();
    for (Point p : {Point{100, 100}, Point{150, 100}, Point{150, 150}, Point{100, 150}})
        cad.cadAddVertex(p.x, p.y);
    cad.cadAddPolyline(true);
    cad.cadSetCurrentLayerByName("0");
    const json r = play(R"({"events": [
        {"kind": "toolbar", "name": "lambayam"},
        {"kind": "press", "x": 0, "y": 0}, {"kind": "release", "x": 0, "y": 0},
        {"kind": "press", "x": 600, "y": 0}, {"kind": "release", "x": 600, "y": 0},
        {"kind": "press", "x": 600, "y": 400}, {"kind": "release", "x": 600, "y": 400},
        {"kind": "press", "x": 0, "y": 400}, {"kind": "release", "x": 0, "y": 400},
        {"kind": "type", "text": "K"},
        {"kind": "dialog", "form": "ileti",
         "edits": [["yatsay", "2"], ["diksay", "3"]], "button": "Command3"}
    ]})");
    // 24 m² less the 0.25 m² column: 23.75, √ = 4.87; perimeter 20 − 2 = 18.
    EXPECT_DOUBLE_EQ(m_session->state().roomWidth, 4.87);
    EXPECT_EQ(m_session->state().roomPerimeter, 18);
    EXPECT_EQ(r["forms"]["ileti"]["Text3"], "244");
    EXPECT_EQ(luminaires(r), std::vector<json>(6, json::array({300, 200})));
    EXPECT_EQ(messages(r), std::vector<std::string>{
                               "Aynı noktaya 6 adet armatür yerleştirildi. Bunları dağıtmayı "
                               "unutmayınız."});
    for (const json& e : r["added"])
        EXPECT_NE(e["type"], "POLYLINE") << e.dump();
}

// Command2 on ileti opens the Ayd form. There Command1 works out the count and Command2 carries it
// back: Combo2 becomes "8" and the label becomes "P-1x40W". The 4 × 2 layout then places exactly
// those 8. kPayda shows h × (P/2) as 2,2x(20/2), written with a decimal comma.
TEST_F(LayoutToolsTest, OutlineCalculateLayOutAndCount) {
    const json r = play(R"({"events": [
        {"kind": "toolbar", "name": "lambayam"},
        {"kind": "press", "x": 0, "y": 0}, {"kind": "release", "x": 0, "y": 0},
        {"kind": "press", "x": 600, "y": 0}, {"kind": "release", "x": 600, "y": 0},
        {"kind": "press", "x": 600, "y": 400}, {"kind": "release", "x": 600, "y": 400},
        {"kind": "press", "x": 0, "y": 400}, {"kind": "release", "x": 0, "y": 400},
        {"kind": "type", "text": "K"},
        {"kind": "dialog", "form": "ileti", "button": "Command2"},
        {"kind": "dialog", "form": "Ayd",
         "edits": [["Text38", "200"], ["Check1", "1"]], "button": "Command1"},
        {"kind": "dialog", "form": "Ayd", "button": "Command2"},
        {"kind": "dialog", "form": "ileti",
         "edits": [["yatsay", "4"], ["diksay", "2"]], "button": "Command3"}
    ]})");
    // √24 = 4.9, P = 20, h = 3 − 0.8 = 2.2 (P-1x40W hangs on no rod): k = 24.01 / 22 = 1.09,
    // η 0.33; n = 1.25·24.01·200 / (0.33·2500) = 7.28; N = 8.
    EXPECT_EQ(r["forms"]["Ayd"]["NSonuc"], "8");
    EXPECT_EQ(r["forms"]["Ayd"]["kPayda"], "2,2x(20/2)");
    EXPECT_EQ(r["forms"]["ileti"]["Combo2"], "8");
    EXPECT_EQ(r["forms"]["ileti"]["letiket"], "P-1x40W");
    EXPECT_EQ(luminaires(r).size(), 8u);
    EXPECT_TRUE(m_session->cad().cadBlockByName("Aydinlatma"));

    // Select the room's contents and count them.
    Cad& cad = m_session->cad();
    cad.cadSetCurrentLayerByName("0");
    // Twelve plain lines at x = 700 to 810 join the selection, so the count has to pick the 8
    // luminaires out of mixed entities.
    for (int i = 0; i < 12; ++i)
        cad.cadAddLine(700 + i * 10, 0, 700 + i * 10, 100);
    for (EntityId e = cad.cadFirstEntity(); e; e = cad.cadNextEntity(e))
        cad.cadSelectEntity(e);
    const json count = play(R"({"events": [{"kind": "menu", "name": "mnuarmatsay"}]})");
    ASSERT_FALSE(messages(count).empty());
    EXPECT_EQ(messages(count).back(), "8 adet armatür var bunlar için 1 adet linye önerilir.");
}

// The selection is the guide line plus five luminaires, and the answer "3" spreads the first three
// along the 600-unit line. That gives 600/3 = 200 apart, starting half a step in, at x = 100, 300
// and 500 on y = 200. The fourth keeps its place (120, 0). The undo brings back the positions and
// the line, and leaves nothing selected.
TEST_F(LayoutToolsTest, LeftPressWithASelectionSpacesLuminairesAlongTheGuideLine) {
    Cad& cad = m_session->cad();
    std::vector<std::string> handles;
    // Entity ids are written as uppercase hex, the handle form the replay script's selection
    // setting takes.
    auto hex = [](EntityId e) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%X", e.value);
        return std::string(buf);
    };
    handles.push_back(hex(cad.cadAddLine(0, 200, 600, 200)));
    std::vector<EntityId> lums;
    for (int i = 0; i < 5; ++i) {
        lums.push_back(cad.cadInsertBlock("Avize Armatür", 40.0 * i, 0));
        handles.push_back(hex(lums.back()));
    }
    // The history is cleared after the inserts, so the single undo below takes back only the
    // tool's step.
    cad.drawing().history().clear();
    json script = {
        {"settings", {{"selection", handles}}},
        {"events",
         {{{"kind", "toolbar"}, {"name", "lambayam"}}, {{"kind", "answer"}, {"text", "3"}}}}};
    const json r = play(script.dump());
    EXPECT_EQ(cad.cadInsertPoint(lums[0]), (Point{100, 200}));
    EXPECT_EQ(cad.cadInsertPoint(lums[1]), (Point{300, 200}));
    EXPECT_EQ(cad.cadInsertPoint(lums[2]), (Point{500, 200}));
    EXPECT_EQ(cad.cadInsertPoint(lums[3]), (Point{120, 0}));
    EXPECT_FALSE(m_session->isToolDown("lambayam"));
    // One undo step puts them back and brings the line again.
    cad.drawing().history().undo();
    EXPECT_EQ(cad.cadInsertPoint(lums[0]), (Point{0, 0}));
    EXPECT_EQ(cad.cadSelectedCount(), 0u);
}

} // namespace
} // namespace dvp
