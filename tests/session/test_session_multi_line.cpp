// The multi-line tool `teklicokluhat` as the user runs it: a line drawn across parallel
// installation lines cuts them back and puts a multi-line symbol where they end, which the
// tracing then finds them through.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

#include "session/replay.h"
#include "session/session.h"
#include "topology/fixture_builder.h"
#include "topology/multi_line.h"
#include "topology/trace_view.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

bool near(Point a, Point b) {
    return distance(a, b) < 1e-9;
}

class MultiLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_user = fs::temp_directory_path() / ("devreplan-multiline-" + std::to_string(::getpid()));
        fs::create_directories(m_user);
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        o.fileCommands = false;
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
        m_fixture = std::make_unique<fixture::Installation>(cad());
    }
    void TearDown() override {
        m_fixture.reset();
        m_session.reset();
        fs::remove_all(m_user);
    }
    Cad& cad() { return m_session->cad(); }
    fixture::Installation& f() { return *m_fixture; }

    // Switches the tool on and draws the cutter from `a` to `b`; returns the messages.
    std::vector<std::string> cut(Point a, Point b) {
        auto click = [](Point p) {
            const std::string xy =
                R"("x": )" + std::to_string(p.x) + R"(, "y": )" + std::to_string(p.y);
            return R"(,{"kind": "press", )" + xy + R"(},{"kind": "release", )" + xy + "}";
        };
        std::string error;
        auto parsed =
            parseReplayScript(R"({"events": [{"kind": "toolbar", "name": "teklicokluhat"})" +
                                  click(a) + click(b) + "]}",
                              error);
        EXPECT_TRUE(parsed) << error;
        m_ui.shown.clear();
        const ReplayOutcome out = playReplay(*m_session, m_ui, *parsed);
        EXPECT_NE(out.exitCode, 2) << out.error;
        std::vector<std::string> messages;
        for (const auto& m : m_ui.shown)
            if (m.kind == "message")
                messages.push_back(m.text);
        return messages;
    }
    // The multi-line symbols of the drawing, by block name.
    std::map<std::string, EntityId> symbols() {
        std::map<std::string, EntityId> out;
        cad().drawing().forEachEntity([&](const Entity& e) {
            if (const auto* ins = e.tryAs<InsertGeom>()) {
                const std::string name = cad().cadBlockName(ins->block);
                if (name.starts_with("cokluhat"))
                    out[name] = e.handle;
            }
        });
        return out;
    }

    fs::path m_user;
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<fixture::Installation> m_fixture;
};

TEST_F(MultiLineTest, CutterGathersTheLinesIntoOneSymbolThatTracingFollows) {
    // Three circuits from their sockets towards the board on the right; the third is a
    // straight line as the pen draws it. A wall crossed by the cutter is left alone.
    const EntityId l1 = f().line({{0, 0}, {100, 0}, {200, 0}});
    const EntityId l2 = f().line({{0, 10}, {200, 10}}, "elkisikhat");
    const EntityId l3 = f().straightLine({0, 20}, {200, 20});
    const EntityId wall = f().straightLine({140, -20}, {160, 40}, "elkDuvar");
    UndoHistory& history = cad().drawing().history();
    const size_t steps = history.size();

    EXPECT_EQ(
        cut({150, -10}, {150, 30}),
        std::vector<std::string>{"Tek hat olarak göstereceğiniz hatları kesen bir çizgi çizin."});
    EXPECT_FALSE(m_session->isToolDown("teklicokluhat"));
    // The whole gathering is one undo step.
    EXPECT_EQ(history.size(), steps + 1);
    // Each line now stops at the cutter, keeping its consumer end.
    EXPECT_EQ(cad().cadGetVertex(l1, 0), (Point{0, 0}));
    EXPECT_TRUE(near(cad().cadGetVertex(l1, cad().cadVertexCount(l1) - 1), {150, 0}));
    EXPECT_TRUE(near(cad().cadGetVertex(l2, 1), {150, 10}));
    EXPECT_EQ(cad().cadLineStart(l3), (Point{0, 20}));
    EXPECT_TRUE(near(cad().cadLineEnd(l3), {150, 20}));
    EXPECT_EQ(cad().cadLineEnd(wall), (Point{160, 40}));

    const auto made = symbols();
    ASSERT_EQ(made.size(), 1u);
    const EntityId symbol = made.at("cokluhat1");
    // Inserted 3 units towards the supply from the middle of the cut, on the lines' layer.
    EXPECT_TRUE(near(cad().cadInsertPoint(symbol), {153, 15}));
    EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(symbol)), "elkprizhat");
    const TraceView view(cad().drawing(), TraceScope::WholeDrawing);
    EXPECT_EQ(multiLineBranches(view, symbol), (std::vector<EntityId>{l1, l2, l3}));
    // A single line from the symbol to the board carries the three circuits.
    const EntityId trunk = f().line({cad().cadInsertPoint(symbol), {250, 15}});
    EXPECT_EQ(cokluhatdallari(view, trunk), (std::vector<EntityId>{l1, l2, l3}));

    // The cutter is gone; undoing the gathering brings the lines back.
    EXPECT_EQ(cad().cadEntityCount(), 6u);
    while (history.size() > steps)
        history.undo();
    EXPECT_TRUE(symbols().empty());
    EXPECT_EQ(cad().cadLineEnd(l3), (Point{200, 20}));
    EXPECT_EQ(cad().cadEntityCount(), 4u);
}

TEST_F(MultiLineTest, SecondGatheringTakesTheNextName) {
    f().line({{0, 0}, {200, 0}});
    f().line({{0, 10}, {200, 10}});
    f().line({{0, 100}, {200, 100}});
    f().line({{0, 110}, {200, 110}});
    cut({150, -5}, {150, 15});
    cut({120, 95}, {120, 115});
    const auto made = symbols();
    ASSERT_EQ(made.size(), 2u);
    EXPECT_TRUE(near(cad().cadInsertPoint(made.at("cokluhat2")), {123, 107.5}));
    // A cutter across no installation line leaves the drawing as it was.
    const size_t count = cad().cadEntityCount();
    cut({300, -5}, {300, 15});
    EXPECT_EQ(cad().cadEntityCount(), count);
    EXPECT_EQ(symbols().size(), 2u);
}

// The script beside this test on the sample plan: the five socket circuits that run side by
// side into board ZT1 are gathered, one line leads from the symbol into a free slot, and the
// board's count lists what the separate lines gave.
TEST(MultiLineReplay, BundleOnTheSamplePlanCountsLikeTheSeparateLines) {
    const fs::path user =
        fs::temp_directory_path() / ("devreplan-bundle-" + std::to_string(::getpid()));
    fs::create_directories(user);
    std::ifstream in(fs::path(DEVREPLAN_TEST_DATA_DIR) / "replay" / "multi_line_bundle.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto script = parseReplayScript(text.str(), error);
    ASSERT_TRUE(script) << error;
    ReplayInteraction ui;
    Session session(ui, {.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, user)});
    session.startUp();
    ASSERT_TRUE(
        session.documents().dsacdvp(std::string(DEVREPLAN_SOURCE_DATA_DIR) + "/ornek/ornek.dvp"));
    session.documents().saveDrawing = [] { return true; }; // the count saves first
    const ReplayOutcome out = playReplay(session, ui, *script);
    fs::remove_all(user);
    ASSERT_NE(out.exitCode, 2) << out.error;
    const json r = json::parse(out.json);
    EXPECT_EQ(r["added"][0]["block"], "cokluhat2"); // the library brings a "cokluhat1"
    const std::vector<std::string> list = r["forms"]["Mesaj"]["List1"];
    EXPECT_EQ(list,
              (std::vector<std::string>{
                  "1 nolu linye 1 adet Priz gücü 2000 W", "2 nolu linye 4 adet Lamba gücü 340 W",
                  "3 nolu linye 4 adet Lamba gücü 460 W", "4 nolu linye 5 adet Priz gücü 1500 W",
                  "5 nolu linye 5 adet Priz gücü 1500 W", "6 nolu linye 3 adet Priz gücü 900 W",
                  "7 nolu linye 1 adet Priz gücü 2000 W", "8 nolu linye 1 adet Priz gücü 2000 W",
                  "", "Toplamda16 adet Priz ve 8 adet Lamba 10700 W"}));
}

} // namespace
} // namespace dvp
