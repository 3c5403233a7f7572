// The electrical pen `kalem` played as replay scripts against a Session on a room of
// 400 × 300 units (walls on an architectural layer) with the symbol library's blocks. Every
// expected coordinate below is worked out by hand from the pen's rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "model/symbol_library.h"
#include "session/replay.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Writes an id as the uppercase hex handle the replay settings and the "picked" field take.
std::string hex(EntityId e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", e.value);
    return buf;
}

// A line made by a press, read back as its layer's name and its two end points for comparison.
struct DrawnLine {
    std::string layer;
    Point a, b;
};

// Each test starts in a 400 × 300 room walled on DUVAR, with the electrical layers made and the
// history cleared so step counts cover only the pen. The pen tool `kalem` is already down. The
// folder is named by process id only, so tests of this fixture share that name within a run.
class PenTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_user = fs::temp_directory_path() / ("devreplan-pen-" + std::to_string(::getpid()));
        fs::create_directories(m_user);
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
        Cad& cad = m_session->cad();
        std::string error;
        ASSERT_TRUE(importSymbolLibrary(cad, m_session->paths(), error)) << error;
        for (const char* l : {"elksembol", "elkDuvar", "elkisikhat", "elkprizhat", "elkmetin",
                              "elktelefonhat", "DUVAR"})
            cad.cadAddLayer(l, 7, "Continuous", 20);
        cad.cadSetCurrentLayerByName("DUVAR");
        cad.cadAddLine(0, 0, 400, 0);
        cad.cadAddLine(400, 0, 400, 300);
        cad.cadAddLine(400, 300, 0, 300);
        cad.cadAddLine(0, 300, 0, 0);
        cad.cadSetViewRect(0, 0, 800, 600);
        cad.cadZoomExtents();
        cad.drawing().history().clear();
        // The pen is put down last, after the room is drawn and the history cleared, so setting up
        // the room is never a pen action.
        m_session->toolbar("kalem");
    }
    void TearDown() override {
        m_session.reset();
        fs::remove_all(m_user);
    }
    Cad& cad() { return m_session->cad(); }

    // The degrees are turned into radians for cadInsertBlock. The insert is then moved onto
    // elksembol, whatever layer is current (DUVAR after SetUp).
    EntityId insert(const char* block, Point at, double degrees = 0, double scale = 1) {
        const EntityId e = cad().cadInsertBlock(block, at.x, at.y, scale, degrees * kPi / 180);
        cad().cadSetEntityLayer(e, cad().cadLayerId("elksembol"));
        return e;
    }
    // Draws on the given layer and then makes the previous layer current again, so later helpers
    // are unaffected. The default elkDuvar is the layer the pen's own unconverted lines are
    // expected on.
    EntityId line(Point a, Point b, const char* layer = "elkDuvar") {
        const LayerId current = cad().drawing().currentLayer();
        cad().cadSetCurrentLayerByName(layer);
        const EntityId e = cad().cadAddLine(a.x, a.y, b.x, b.y);
        cad().cadSetCurrentLayer(current);
        return e;
    }
    // A snapshot of every entity id. The tests take it before a press to tell new entities from
    // old.
    std::set<EntityId> entities() {
        std::set<EntityId> out;
        for (EntityId e = cad().cadFirstEntity(); e; e = cad().cadNextEntity(e))
            out.insert(e);
        return out;
    }

    // One press with `from` as the only selection (none: keep the selection as it is) at g,
    // with `picked` under the cursor.
    json press(EntityId from, Point g, EntityId picked = {}, bool shift = false,
               json settings = json::object()) {
        if (from)
            settings["selection"] = {hex(from)};
        json ev = {{"kind", "press"},       {"x", g.x},      {"y", g.y}, {"button", "left"},
                   {"picked", hex(picked)}, {"shift", shift}};
        json rel = {{"kind", "release"}, {"x", g.x}, {"y", g.y}, {"button", "left"}};
        return play(json{{"settings", settings}, {"events", {ev, rel}}});
    }
    json play(const json& script) {
        std::string error;
        auto parsed = parseReplayScript(script.dump(), error);
        EXPECT_TRUE(parsed) << error;
        if (!parsed)
            return {};
        // The interaction's `shown` record is emptied before each script, so what one play records
        // does not carry into the next.
        m_ui.shown.clear();
        const ReplayOutcome out = playReplay(*m_session, m_ui, *parsed);
        EXPECT_NE(out.exitCode, 2) << out.error;
        return out.exitCode == 2 ? json{} : json::parse(out.json);
    }
    // Only "message" entries count here, unlike in the layout tests, where questions and inputs
    // are also collected.
    std::vector<std::string> messages(const json& r) {
        std::vector<std::string> out;
        for (const json& m : r["messages"])
            if (m["kind"] == "message")
                out.push_back(m["text"]);
        return out;
    }
    // The lines drawn since `before`, in the order they were made.
    std::vector<DrawnLine> linesSince(const std::set<EntityId>& before) {
        std::vector<DrawnLine> out;
        for (EntityId e : entities()) {
            const Entity* ent = cad().drawing().entity(e);
            // Entities in the snapshot, and anything that is not a line (inserts, boxes,
            // polylines), are skipped.
            if (before.count(e) || ent->kind() != EntityKind::Line)
                continue;
            out.push_back({cad().cadLayerName(cad().cadEntityLayerId(e)), cad().cadLineStart(e),
                           cad().cadLineEnd(e)});
        }
        return out;
    }
    // Inserts made since the snapshot whose block has the given name, such as the junction boxes a
    // press adds.
    std::vector<EntityId> insertsSince(const std::set<EntityId>& before, const char* block) {
        std::vector<EntityId> out;
        for (EntityId e : entities())
            if (!before.count(e) && cad().cadBlockName(cad().cadBlockId(e)) == block)
                out.push_back(e);
        return out;
    }
    // The ASSERT on the count comes first so that the index loop stays in range. A tolerance of
    // 0.006 lets expected values rounded to two decimals, such as 207.74, match. A null layer
    // skips the layer check.
    void expectLines(const std::vector<DrawnLine>& got,
                     const std::vector<std::pair<Point, Point>>& want, const char* layer) {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE("line " + std::to_string(i));
            EXPECT_NEAR(got[i].a.x, want[i].first.x, 0.006);
            EXPECT_NEAR(got[i].a.y, want[i].first.y, 0.006);
            EXPECT_NEAR(got[i].b.x, want[i].second.x, 0.006);
            EXPECT_NEAR(got[i].b.y, want[i].second.y, 0.006);
            if (layer)
                EXPECT_EQ(got[i].layer, layer);
        }
    }
    // The direction rule: the lines of one press form a path from the consumer, each
    // starting where the one before ended.
    void expectPathFrom(Point consumer, const std::vector<DrawnLine>& lines) {
        ASSERT_FALSE(lines.empty());
        EXPECT_NEAR(distance(lines.front().a, consumer), 0, 0.01);
        for (size_t i = 1; i < lines.size(); ++i)
            EXPECT_NEAR(distance(lines[i - 1].b, lines[i].a), 0, 0.01) << "line " << i;
    }
    // The selection as hex handles, in the order cadSelectedEntity returns it.
    std::vector<std::string> selection() {
        std::vector<std::string> out;
        for (size_t i = 0; i < cad().cadSelectedCount(); ++i)
            out.push_back(hex(cad().cadSelectedEntity(i)));
        return out;
    }
    fs::path m_user;
    // Declared before m_session, so the Session built on this interaction is destroyed before it.
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
};

// The line ends at y = 295, 5 off the top wall at y = 300. It then becomes the only selection,
// with its start at the socket's x = 5, so the next press continues from it. The whole press is
// one history step.
TEST_F(PenTest, SymbolToPointEndsFiveOffTheWallAndContinuesFromTheNewLine) {
    const EntityId socket = insert("Tek Faz Topraklı Priz", {5, 150});
    const auto before = entities();
    const size_t steps = cad().drawing().history().size();
    // 3 units below the top wall: the search finds it at distance 7 and stops 5 off it.
    press(socket, {200, 297});
    const auto lines = linesSince(before);
    expectLines(lines, {{{5, 150}, {200, 295}}}, "elkDuvar");
    ASSERT_EQ(selection().size(), 1u);
    EXPECT_EQ(cad().cadLineStart(cad().cadSelectedEntity(0)).x, 5);
    EXPECT_EQ(cad().drawing().history().size(), steps + 1);
}

// The first press draws the guide from (200, 5) up to (200, 100) and leaves it selected. The
// second press, with no selection given, extends the guide to y = 295 and turns along the wall to
// x = 250. That gives two chained lines and one step per press.
TEST_F(PenTest, GuideAtRightAnglesToAWallBecomesAnLRoute) {
    const EntityId socket = insert("Tek Faz Topraklı Priz", {200, 5}, 90);
    const auto before = entities();
    const size_t steps = cad().drawing().history().size();
    press(socket, {200, 100});
    ASSERT_EQ(selection().size(), 1u);
    // The guide runs up x = 200; the press 3 below the top wall turns it along y = 295.
    press({}, {250, 297});
    const auto lines = linesSince(before);
    expectLines(lines, {{{200, 5}, {200, 295}}, {{200, 295}, {250, 295}}}, "elkDuvar");
    expectPathFrom({200, 5}, lines);
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(cad().drawing().history().size(), steps + 2);
}

// Pressing on a second symbol puts the line on the socket layer and makes that symbol the
// selection, so the chain goes on from it.
TEST_F(PenTest, SymbolToSymbolConvertsToTheSocketLayerAndMovesTheChainOn) {
    const EntityId socket = insert("Tek Faz Topraklı Priz", {5, 150});
    const EntityId socket2 = insert("Tek Faz Topraklı Priz", {200, 295}, 270);
    const auto before = entities();
    press(socket, {200, 295}, socket2);
    expectLines(linesSince(before), {{{5, 150}, {200, 295}}}, "elkprizhat");
    EXPECT_EQ(selection(), (std::vector<std::string>{hex(socket2)}));
}

// At 10° the press is g ≈ (198.48, 167.36) from (100, 150). It is straightened to horizontal: end
// ≈ (198.48, 150), since |SE| is about 100 and 100·cos 10° ≈ 98.48. At 20° the angle is past the
// 15° limit, and the line ends at g ≈ (293.97, 94.20) as pressed.
TEST_F(PenTest, PolarTrackingStraightensWithinFifteenDegrees) {
    auto round2 = [](double v) { return std::round(v * 100) / 100; };
    for (double degrees : {10.0, 20.0}) {
        SCOPED_TRACE(degrees);
        // Far from the walls and from each other.
        const Point s = degrees == 10 ? Point{100, 150} : Point{200, 60};
        const double c = std::cos(degrees * kPi / 180), sn = std::sin(degrees * kPi / 180);
        // g is rounded to two decimals so that the expected end stays within expectLines'
        // tolerance of 0.006.
        const Point g{round2(s.x + 100 * c), round2(s.y + 100 * sn)};
        // 10° off: horizontal, |SE|·cos 10° long; 20° off: as pressed.
        const Point end =
            degrees == 10 ? Point{s.x + std::hypot(g.x - s.x, g.y - s.y) * c, s.y} : g;
        const EntityId socket = insert("Tek Faz Topraklı Priz", s);
        const auto before = entities();
        press(socket, g, {}, false, {{"polar", true}});
        expectLines(linesSince(before), {{s, end}}, "elkDuvar");
    }
}

// Each lead is made in two presses: the guide to guideEnd, then a press on the board that routes
// the guide into an output. The earlier leads stay in the drawing, so the second left lead finds
// output 1 taken. It nests outside at x = 165, y = 32, and ends at 182.5.
TEST_F(PenTest, GuideLedIntoTheFreeBoardOutputsFromTheNearerEnd) {
    const EntityId board = insert("Tali Işık Panosu", {200, 10});
    // Ends at x = 175 and 225; the edge 12 off the axis at y = 22; outputs 5 apart.
    struct Lead {
        Point consumer, guideEnd;
        std::vector<std::pair<Point, Point>> lines;
    };
    const Lead leads[] = {
        // From the left: output 1 of the left end, jogging 5 out and 17 off the axis.
        {{5, 150},
         {100, 150},
         {{{5, 150}, {170, 150}},
          {{170, 150}, {170, 27}},
          {{170, 27}, {177.5, 27}},
          {{177.5, 27}, {177.5, 22}}}},
        // The next one nests outside it: output 2, 10 out and 22 off the axis.
        {{5, 60},
         {100, 60},
         {{{5, 60}, {165, 60}},
          {{165, 60}, {165, 32}},
          {{165, 32}, {182.5, 32}},
          {{182.5, 32}, {182.5, 22}}}},
        // From the right: output 1 of the right end.
        {{395, 150},
         {300, 150},
         {{{395, 150}, {230, 150}},
          {{230, 150}, {230, 27}},
          {{230, 27}, {222.5, 27}},
          {{222.5, 27}, {222.5, 22}}}},
    };
    for (const Lead& l : leads) {
        SCOPED_TRACE(l.consumer.y);
        const EntityId socket =
            insert("Tek Faz Topraklı Priz", l.consumer, l.consumer.x < 200 ? 0 : 180);
        const auto before = entities();
        press(socket, l.guideEnd);
        press({}, {200, 10}, board);
        const auto lines = linesSince(before);
        expectLines(lines, l.lines, "elkprizhat");
        expectPathFrom(l.consumer, lines);
        EXPECT_TRUE(selection().empty());
    }
}

TEST_F(PenTest, ScaledBoardHasEightOutputsThenSaysItIsFull) {
    const EntityId board = insert("Tali Işık Panosu", {200, 10}, 0, 0.8);
    // Ends at x = 180 and 220; output k ends at x = 182.5 + 5(k − 1).
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        // y = 250 − 10k runs from 240 down to 160, so no two guides meet and each press picks out
        // only its own guide.
        const double y = 250 - 10 * k;
        const EntityId guide = line({20, y}, {60, y});
        const auto before = entities();
        const json r = press(guide, {200, 10}, board);
        const auto lines = linesSince(before);
        if (k <= 8) {
            ASSERT_EQ(lines.size(), 4u);
            EXPECT_NEAR(lines.back().b.x, 182.5 + 5 * (k - 1), 0.001);
            EXPECT_NEAR(lines.back().b.y, 22, 0.001);
            EXPECT_TRUE(messages(r).empty());
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_TRUE(cad().drawing().contains(guide));
            EXPECT_EQ(messages(r), (std::vector<std::string>{
                                       "Pano dolu. Panonun linye sayısını arttırınız.Unutulmuş "
                                       "priz hattını çekme adlı video yardıma bakabilirsiniz."}));
        }
    }
}

// Terminals 1–4 take one straight line to N at x = 285, at y = 102.5 to 117.5. Terminals 5–10 go
// in two lines. For k = 5 (j = 0) the line from y = 175 runs to q = (287.5, 122.5), then down to p
// = (287.5, 120). For k = 10 (j = 5) it runs to (312.5, 147.5). The eleventh press is refused.
TEST_F(PenTest, TerminalBoxTakesFourOnTheNormalAndSixAlongTheRowThenIsFull) {
    const EntityId box = insert("Klemens Kutusu Besleme", {300, 100});
    // The left end N = (285, 100); terminals 1–4 up its normal, 5–10 along y = 120.
    for (int k = 1; k <= 11; ++k) {
        SCOPED_TRACE(k);
        const double y = k <= 4 ? 102.5 + 5 * (k - 1) : 150 + 5 * k;
        const EntityId guide = line({200, y}, {250, y});
        const auto before = entities();
        const json r = press(guide, {300, 100}, box);
        const auto lines = linesSince(before);
        if (k <= 4) {
            expectLines(lines, {{{200, y}, {285, y}}}, nullptr);
        } else if (k <= 10) {
            const double j = k - 5;
            const Point p{287.5 + 5 * j, 120}, q{287.5 + 5 * j, 122.5 + 5 * j};
            expectLines(lines, {{{200, y}, q}, {q, p}}, nullptr);
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(messages(r), (std::vector<std::string>{
                                       "Klemens dolu.Diğer taraf boş ise o taraftan deneyin."}));
        }
    }
}

// The guide from (150, 100) to (160, 117.3205) climbs at 60°, since 17.3205/10 = tan 60°. It meets
// the light line y = 200 at x = 207.74. The box of radius 2.4 sits there, the light line is cut
// back on each side, and the guide is not kept. All of this is one step.
TEST_F(PenTest, GuideMeetingALightLineAtSixtyDegreesGetsAJunctionBox) {
    const EntityId socket = insert("Tek Faz Topraklı Priz", {150, 100}, 90);
    const EntityId light = line({100, 200}, {300, 200}, "elkisikhat");
    const EntityId guide = line({150, 100}, {160, 117.3205});
    const auto before = entities();
    const size_t steps = cad().drawing().history().size();
    press(guide, {208, 200}, light);
    // The crossing of the guide's line with y = 200 is x = 150 + 100/tan 60° = 207.74; the new
    // line and the light line stop on the box's circle of radius 2.4.
    const auto lines = linesSince(before);
    ASSERT_EQ(lines.size(), 2u);
    std::vector<DrawnLine> pieces;
    // The light-layer pieces are gathered, with the original line put first when it remains.
    // Either way, one piece must end at 205.34 and the other start at 210.14.
    for (const DrawnLine& l : lines)
        if (l.layer == "elkisikhat")
            pieces.push_back(l);
    const bool lightKept = cad().drawing().contains(light);
    if (lightKept)
        pieces.insert(pieces.begin(),
                      {"elkisikhat", cad().cadLineStart(light), cad().cadLineEnd(light)});
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_NEAR(pieces[0].b.x, 207.74 - 2.4, 0.006);
    EXPECT_NEAR(pieces[1].a.x, 207.74 + 2.4, 0.006);
    const auto boxes = insertsSince(before, "Buat ile Besleme");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NEAR(cad().cadInsertPoint(boxes[0]).x, 207.74, 1e-9);
    EXPECT_NEAR(cad().cadInsertPoint(boxes[0]).y, 200, 1e-9);
    EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(boxes[0])), "elksembol");
    EXPECT_FALSE(cad().drawing().contains(guide));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(cad().drawing().history().size(), steps + 1);
    (void)socket;
}

// With shift held, the line stops 2.4 short of the press at x = 197.6. A junction box stands at
// (200, 150), and the pen passes over to the Anahtar tool.
TEST_F(PenTest, ShiftEndsInAJunctionBoxAndHandsOverToTheSwitchTool) {
    const EntityId socket = insert("Tek Faz Topraklı Priz", {100, 150});
    const auto before = entities();
    press(socket, {200, 150}, {}, true);
    expectLines(linesSince(before), {{{100, 150}, {197.6, 150}}}, "elkprizhat");
    const auto boxes = insertsSince(before, "Buat ile Besleme");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(cad().cadInsertPoint(boxes[0]), (Point{200, 150}));
    EXPECT_TRUE(selection().empty());
    EXPECT_TRUE(m_session->isToolDown("Anahtar"));
}

// Each line starts on the luminaire's outline, 9, 10 or 25 units right of the centre at x = 200.
// The two bars start at the centre itself and go to elkisikhat at once. Each case erases what it
// made and its luminaire, so the next case starts from the same drawing.
TEST_F(PenTest, LuminaireLinesStartOnTheOutline) {
    struct Case {
        const char* block;
        double startX; // the line from (200, 150) towards (300, 150)
        const char* layer;
    };
    // The bars are not cut back in a plain step; a line from a luminaire's centre goes to
    // the light layer as soon as it is added.
    const Case cases[] = {{"Avize Armatür", 209, "elkDuvar"},
                          {"Sensörlü Armatür", 210, "elkDuvar"},
                          {"Fluoresant Simit Armatür", 225, "elkDuvar"},
                          {"Fluoresant 40 W Armatür", 200, "elkisikhat"},
                          {"Fluoresant 20 W Armatür", 200, "elkisikhat"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.block);
        const EntityId lum = insert(c.block, {200, 150});
        const auto before = entities();
        press(lum, {300, 150});
        const auto lines = linesSince(before);
        expectLines(lines, {{{c.startX, 150}, {300, 150}}}, c.layer);
        for (EntityId e : entities())
            if (!before.count(e))
                cad().cadEraseEntity(e);
        cad().cadEraseEntity(lum);
    }
}

// Turned 90°, the bar's edge is 2 off its centre, so the line starts at x = 202. It stops at
// 297.6, 2.4 short of the box put on the vertical light line at (300, 100). The box is turned π/2
// to follow that line.
TEST_F(PenTest, TJunctionFromABarLuminaireStartsAtItsEdge) {
    // A 40 W bar turned 90°: its outline is 4 wide across the line's direction.
    const EntityId lum = insert("Fluoresant 40 W Armatür", {200, 100}, 90);
    const EntityId light = line({300, 50}, {300, 250}, "elkisikhat");
    const auto before = entities();
    press(lum, {300, 100}, light);
    const auto lines = linesSince(before);
    ASSERT_FALSE(lines.empty());
    EXPECT_NEAR(lines[0].a.x, 202, 1e-6);
    EXPECT_NEAR(lines[0].b.x, 297.6, 1e-6);
    EXPECT_EQ(lines[0].layer, "elkisikhat");
    const auto boxes = insertsSince(before, "Buat ile Besleme");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(cad().cadInsertPoint(boxes[0]), (Point{300, 100}));
    EXPECT_NEAR(cad().cadInsertAngle(boxes[0]), kPi / 2, 1e-9);
}

// The guide at y = 210 meets the transformer's axis x = 300. The route steps 10 back to x = 290,
// rises 28 to the connection's height 238, and crosses to (300, 238).
TEST_F(PenTest, BellTransformerLeadJogsAlongItsAxis) {
    // Turned 90°: connected at (300, 238).
    const EntityId bell = insert("Zil Trafosu zyf", {300, 200}, 90);
    const EntityId guide = line({200, 210}, {250, 210});
    const auto before = entities();
    press(guide, {300, 200}, bell);
    // Crossing the axis at (300, 210), 10 back to (290, 210), 28 up, across to the connection.
    const auto lines = linesSince(before);
    expectLines(lines,
                {{{200, 210}, {290, 210}}, {{290, 210}, {290, 238}}, {{290, 238}, {300, 238}}},
                nullptr);
    expectPathFrom({200, 210}, lines);
    EXPECT_TRUE(selection().empty());
}

// The first line stops at 97.6, 2.4 short of the feed's centre. The second press continues from
// the feed and starts at 102.4.
TEST_F(PenTest, LinesAtAFeedStopOnItsEdge) {
    const EntityId socket = insert("Tek Faz Topraklı Priz", {5, 150});
    const EntityId feed = insert("Buat ile Besleme", {100, 150});
    const auto before = entities();
    press(socket, {100, 150}, feed);
    // From the feed on, the next line starts 2.4 off its centre too.
    press({}, {200, 150});
    expectLines(linesSince(before), {{{5, 150}, {97.6, 150}}, {{102.4, 150}, {200, 150}}}, nullptr);
}

TEST_F(PenTest, ConversionLayerIsDecidedByTheSymbolTheChainStartsFrom) {
    struct Case {
        const char* from;
        Point fromAt;
        const char* to;
        Point toAt;
        const char* layer;
    };
    // The pen moves a plain switch 2.4 along its rotation when it is added: inserted at
    // (297.6, 150), it stands at (300, 150).
    const Case cases[] = {
        {"Telefon Priz", {100, 150}, "Telefon Dağıtım Kutusu", {300, 150}, "elktelefonhat"},
        {"Avize Armatür", {100, 150}, "Adi Anahtar", {297.6, 150}, "elkisikhat"},
        {"Tek Faz Topraklı Priz", {100, 150}, "Tek Faz Topraklı Priz", {300, 150}, "elkprizhat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const EntityId a = insert(c.from, c.fromAt);
        const EntityId t = insert(c.to, c.toAt);
        const auto before = entities();
        press(a, {200, 150});
        press({}, cad().cadInsertPoint(t), t);
        // A box takes the line into an output like a board does.
        const auto lines = linesSince(before);
        ASSERT_FALSE(lines.empty());
        for (const DrawnLine& l : lines)
            EXPECT_EQ(l.layer, c.layer);
        for (EntityId e : entities())
            if (!before.count(e))
                cad().cadEraseEntity(e);
        cad().cadEraseEntity(a);
        cad().cadEraseEntity(t);
    }
}

// Each guide is 3 long. With 100 guides the chain ends at x = 305 and the target stands at 325.
// Following 100 lines converts them all. Following 101 undoes the whole press: the entity set and
// step count are as before, and the last guide stays on elkDuvar.
TEST_F(PenTest, ConversionFollowingMoreThanAHundredLinesUndoesThePress) {
    for (int guides : {100, 101}) {
        SCOPED_TRACE(guides);
        const EntityId socket = insert("Tek Faz Topraklı Priz", {5, 150});
        EntityId last;
        for (int i = 0; i < guides; ++i)
            last = line({5.0 + 3 * i, 150}, {5.0 + 3 * (i + 1), 150});
        const double end = 5.0 + 3 * guides;
        const EntityId target = insert("Tek Faz Topraklı Priz", {end + 20, 150});
        const auto before = entities();
        const size_t steps = cad().drawing().history().size();
        const json r = press(last, {end + 20, 150}, target);
        if (guides == 100) {
            // The new line and 99 guides: a hundred lines followed, all converted.
            EXPECT_TRUE(messages(r).empty());
            EXPECT_EQ(m_session->state().convertedLines.size(), 100u);
            EXPECT_EQ(cad().cadLayerName(
                          cad().cadEntityLayerId(m_session->state().convertedLines.back())),
                      "elkprizhat");
        } else {
            EXPECT_EQ(messages(r), (std::vector<std::string>{
                                       "Hatalı bir hamle yaptınız. Son yaptığınız çizim geri "
                                       "alınacaktır.Tekrar doğrusunu deneyiniz."}));
            EXPECT_EQ(entities(), before);
            EXPECT_EQ(cad().drawing().history().size(), steps);
            EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(last)), "elkDuvar");
        }
        // Everything, walls included, is erased before the second round, so each round starts on
        // an empty drawing.
        cad().cadEraseAll();
    }
}

TEST_F(PenTest, PressesWithoutAnAnswerLeaveTheDrawingAsItWas) {
    const EntityId bell = insert("Zil Trafosu zyf", {300, 200}, 90);
    const EntityId socket = insert("Tek Faz Topraklı Priz", {100, 100});
    const EntityId loose = line({50, 250}, {150, 250}, "elkisikhat");
    struct Case {
        const char* name;
        EntityId from; // a guide made below when 0
        Point a, b;    // the guide
        Point at;
        EntityId picked;
        std::vector<std::string> messages;
    };
    // The message shared by the first two refused cases.
    const std::string wrong = "Hatalı bir şeçim yaptınız.Lütfen tekrar deneyiniz.";
    const Case cases[] = {
        // A guide of no length has no direction to cross anything with.
        {"zero-length guide", {}, {200, 100}, {200, 100}, {100, 100}, socket, {wrong}},
        // A guide along the transformer's axis never crosses it.
        {"guide along the bell axis", {}, {300, 100}, {300, 150}, {300, 200}, bell, {wrong}},
        // A guide parallel to a line that leads to no board: the route copy refuses.
        {"route copy to nowhere",
         {},
         {60, 245},
         {110, 245},
         {100, 250},
         loose,
         {"Takip Edilen Linyede Hata"}},
        // An L-route with no wall within reach.
        {"no wall", {}, {150, 150}, {180, 150}, {200, 150}, {}, {}},
    };
    // Each refused press must leave the entity set and the history size unchanged. Its guide is
    // erased afterwards, so the cases do not meet.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EntityId guide = line(c.a, c.b);
        const auto before = entities();
        const size_t steps = cad().drawing().history().size();
        const json r = press(guide, c.at, c.picked);
        EXPECT_EQ(messages(r), c.messages);
        EXPECT_EQ(entities(), before);
        EXPECT_EQ(cad().drawing().history().size(), steps);
        cad().cadEraseEntity(guide);
    }
}

// The board's edge is at y = 52, and output 1 of its right end is at x = 222.5. The new socket's
// guide runs 5 below the circuit, at y = 145. Picking the circuit copies its route 5 to that side.
// The copy goes from (60, 145) to (217.5, 145) and down to output 2 at (217.5, 52), as one
// polyline replacing the guide.
TEST_F(PenTest, ParallelGuideStartsTheRouteCopy) {
    insert("Tali Işık Panosu", {200, 40});
    insert("Tek Faz Topraklı Priz", {100, 150}, 270);
    // A circuit into output 1 (x = 222.5 on the edge y = 52), and a new socket whose guide
    // runs alongside it, 5 below.
    cad().cadSetCurrentLayerByName("elkprizhat");
    cad().cadClearVertices();
    for (Point p : {Point{100, 150}, Point{222.5, 150}, Point{222.5, 52}})
        cad().cadAddVertex(p.x, p.y);
    const EntityId circuit = cad().cadAddPolyline();
    insert("Tek Faz Topraklı Priz", {60, 145}, 90);
    const EntityId guide = line({60, 145}, {115, 145});
    const auto before = entities();
    const size_t steps = cad().drawing().history().size();
    press(guide, {110, 150}, circuit);
    // The copy of the circuit's route 5 units to the guide's side, into output 2, from the
    // new socket.
    std::vector<EntityId> added;
    for (EntityId e : entities())
        if (!before.count(e))
            added.push_back(e);
    ASSERT_EQ(added.size(), 1u);
    ASSERT_EQ(cad().cadVertexCount(added[0]), 3);
    EXPECT_NEAR(distance(cad().cadGetVertex(added[0], 0), {60, 145}), 0, 1e-9);
    EXPECT_NEAR(distance(cad().cadGetVertex(added[0], 1), {217.5, 145}), 0, 1e-9);
    EXPECT_NEAR(distance(cad().cadGetVertex(added[0], 2), {217.5, 52}), 0, 1e-9);
    EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(added[0])), "elkprizhat");
    EXPECT_FALSE(cad().drawing().contains(guide));
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(cad().drawing().history().size(), steps + 1);
}

// Moves only preview. With previews on, the move at (200, 297) shows the same single segment a
// press there would draw, ending at (200, 295). Over the light line the junction box's outline
// also appears. With previews off both are empty, and no move adds a history step.
TEST_F(PenTest, PreviewShowsThePressInGreenUnlessSwitchedOff) {
    const EntityId socket = insert("Tek Faz Topraklı Priz", {5, 150});
    const EntityId light = line({50, 200}, {300, 200}, "elkisikhat");
    const size_t steps = cad().drawing().history().size();
    auto move = [&](Point at, bool off) {
        play(json{{"settings", {{"selection", {hex(socket)}}, {"previewsOff", off}}},
                  {"events", {{{"kind", "move"}, {"x", at.x}, {"y", at.y}}}}});
    };
    move({200, 297}, false);
    ASSERT_EQ(m_session->penLines().segments.size(), 1u);
    EXPECT_EQ(m_session->penLines().segments[0].b, (Point{200, 295}));
    EXPECT_TRUE(m_session->penSymbols().empty());
    // Over the light line: the line to it and the junction box's outline.
    move({100, 200}, false);
    EXPECT_FALSE(m_session->penSymbols().empty());
    move({200, 297}, true);
    EXPECT_TRUE(m_session->penLines().empty());
    EXPECT_TRUE(m_session->penSymbols().empty());
    EXPECT_EQ(cad().drawing().history().size(), steps);
    (void)light;
}

// With nothing selected, a press on a DUVAR wall selects nothing, while a press on a socket
// selects that socket.
TEST_F(PenTest, PickingWithNothingSelectedKeepsOnlyElectricalEntities) {
    const EntityId wall = line({0, 100}, {100, 100}, "DUVAR");
    const EntityId socket = insert("Tek Faz Topraklı Priz", {5, 150});
    press({}, {50, 100}, wall, false, {{"selection", json::array()}});
    EXPECT_TRUE(selection().empty());
    press({}, {5, 150}, socket);
    EXPECT_EQ(selection(), (std::vector<std::string>{hex(socket)}));
}

// Each tool's press at (203, y + 2) lands near the guide's end at (200, y), and adds exactly one
// symbol. The light guide starts on the chandelier's rim at x = 109 and turns elkisikhat. The
// socket guide turns elkprizhat.
TEST_F(PenTest, SymbolsPlacedOnAGuideEndConvertTheGuide) {
    // A guide from a chandelier's rim; a switch snapped to its end, and a junction box put on
    // the end of a guide from a socket.
    insert("Avize Armatür", {100, 150});
    const EntityId light = line({109, 150}, {200, 150});
    insert("Tek Faz Topraklı Priz", {100, 60});
    const EntityId socket = line({100, 60}, {200, 60});
    struct Case {
        const char* tool;
        Point at;
        EntityId guide;
        const char* layer;
    };
    for (const Case& c : {Case{"Anahtar", {203, 152}, light, "elkisikhat"},
                          Case{"buat", {203, 62}, socket, "elkprizhat"}}) {
        SCOPED_TRACE(c.tool);
        const auto before = entities();
        play(json{{"events",
                   {{{"kind", "toolbar"}, {"name", c.tool}},
                    {{"kind", "move"}, {"x", c.at.x}, {"y", c.at.y}},
                    {{"kind", "press"}, {"x", c.at.x}, {"y", c.at.y}, {"button", "left"}},
                    {{"kind", "release"}, {"x", c.at.x}, {"y", c.at.y}, {"button", "left"}}}}});
        EXPECT_EQ(entities().size(), before.size() + 1);
        EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(c.guide)), c.layer);
    }
}

// A two-point polyline on the socket layer, selected as the chain's end, is refused as soon as the
// cursor moves: the message is shown and the selection is emptied.
TEST_F(PenTest, PolylineChainEndIsRefusedOnTheMove) {
    cad().cadSetCurrentLayerByName("elkprizhat");
    cad().cadClearVertices();
    cad().cadAddVertex(50, 50);
    cad().cadAddVertex(100, 50);
    const EntityId pl = cad().cadAddPolyline();
    const json r = play(json{{"settings", {{"selection", {hex(pl)}}}},
                             {"events", {{{"kind", "move"}, {"x", 150}, {"y", 60}}}}});
    EXPECT_EQ(messages(r),
              (std::vector<std::string>{"Lütfen seçtiginiz hat parçasını silip yeniden çiziniz."}));
    EXPECT_TRUE(selection().empty());
}

// The layer is chosen when the line is added, with no press involved. The line ending exactly on
// the luminaire's centre (100, 100) goes to elkisikhat. The one ending 0.5 off stays on the
// current elkDuvar.
TEST_F(PenTest, LineAddedEndingOnALuminaireGoesToTheLightLayer) {
    insert("Avize Armatür", {100, 100});
    cad().cadSetCurrentLayerByName("elkDuvar");
    const EntityId on = cad().cadAddLine(50, 50, 100, 100);
    const EntityId off = cad().cadAddLine(50, 60, 100, 100.5);
    EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(on)), "elkisikhat");
    EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(off)), "elkDuvar");
}

} // namespace
} // namespace dvp
