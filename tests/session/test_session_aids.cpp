// The drafting aids as the user runs them through the session: offset, break and corner from
// their toggles, the mirror repair, room and floor names, the scale button and the print area.
// Each case is a replay script played on a small drawing built in code.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include "engine/scripted_interaction.h"
#include "engine/shape.h"
#include "engine/transform.h"
#include "schedule/count_board.h"
#include "session/replay.h"
#include "session/session.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Uppercase hex without leading zeros, the form the replay uses in "picked" and "selection", so
// scripts can name the entities built here.
std::string hex(EntityId e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", e.value);
    return buf;
}

// Points to 1/1000 of a unit: the tools work in the single precision of their distances.
Point rounded(Point p) {
    // The sum with 0.0 turns a rounded -0 into 0, so an expected 0 does not print as -0 when a
    // test fails.
    return {std::round(p.x * 1000) / 1000 + 0.0, std::round(p.y * 1000) / 1000 + 0.0};
}

std::vector<Point> pathOf(Cad& cad, EntityId e) {
    // A missing entity gives an empty path and a line gives its two ends; any other entity is read
    // as a polyline's vertices.
    std::vector<Point> out;
    const Entity* ent = cad.drawing().entity(e);
    if (!ent)
        return out;
    if (const auto* l = ent->tryAs<LineGeom>())
        return {rounded(l->a), rounded(l->b)};
    for (const Vertex& v : ent->as<PolylineGeom>().vertices)
        out.push_back(rounded(v.p));
    return out;
}

// Each test plays replay scripts on a session started without file commands. The fixture builds
// installation parts into that session's drawing.
class AidsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_user = fs::temp_directory_path() / ("devreplan-aids-" + std::to_string(::getpid()));
        fs::create_directories(m_user);
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        o.fileCommands = false;
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
        m_fixture = std::make_unique<fixture::Installation>(cad());
    }
    void TearDown() override {
        // The fixture is dropped before the session because it works on the session's Cad.
        m_fixture.reset();
        m_session.reset();
        fs::remove_all(m_user);
    }
    Cad& cad() { return m_session->cad(); }
    fixture::Installation& f() { return *m_fixture; }

    // expectedExit defaults to 0 and is checked on every play; a mismatch prints the error and up
    // to 2000 characters of the JSON. A refused script returns null JSON.
    json play(const std::string& script, int expectedExit = 0) {
        std::string error;
        auto parsed = parseReplayScript(script, error);
        EXPECT_TRUE(parsed) << error;
        if (!parsed)
            return {};
        m_ui.shown.clear();
        m_ui.messageShown = false;
        const ReplayOutcome out = playReplay(*m_session, m_ui, *parsed);
        EXPECT_EQ(out.exitCode, expectedExit) << out.error << out.json.substr(0, 2000);
        return out.exitCode == 2 ? json() : json::parse(out.json);
    }
    // Only message boxes and questions are kept; captions and any other kinds are skipped.
    std::vector<std::string> messages(const json& r) {
        std::vector<std::string> out;
        for (const json& m : r["messages"])
            if (m["kind"] == "message" || m["kind"] == "question")
                out.push_back(m["text"]);
        return out;
    }
    // Left presses at the points, each naming the entity under the cursor (or none).
    static std::string clicks(const std::vector<std::pair<Point, EntityId>>& at) {
        // Each point becomes a press and a release, each pair starting with a comma so it can
        // follow an earlier event. Scripts that begin with clicks strip that comma with substr(1).
        // "picked" is written only for a non-empty id, and std::to_string writes six decimals, so
        // 30.5 becomes "30.500000".
        std::string out;
        for (const auto& [p, e] : at) {
            out += R"(,{"kind": "press", "x": )" + std::to_string(p.x) + R"(, "y": )" +
                   std::to_string(p.y);
            if (e)
                out += R"(, "picked": ")" + hex(e) + "\"";
            out += R"(},{"kind": "release", "x": )" + std::to_string(p.x) + R"(, "y": )" +
                   std::to_string(p.y) + "}";
        }
        return out;
    }
    // The toolbar press toggles the tool, so the first call turns it on; a second call on a tool
    // still down would lift it instead.
    json useTool(const std::string& tool, const std::vector<std::pair<Point, EntityId>>& at) {
        return play(R"({"events": [{"kind": "toolbar", "name": ")" + tool + "\"}" + clicks(at) +
                    "]}");
    }

    fs::path m_user;
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<fixture::Installation> m_fixture;
};

// ---- Offset ----------------------------------------------------------------------------------

TEST_F(AidsTest, OffsetOfALineMovesItAndKeepsACopyInPlace) {
    const EntityId wall = f().straightLine({0, 0}, {100, 0}, "elkDuvar");
    cad().cadSetCurrentLayerByName("elkmahal");
    // With the default distance the line moves 5 units toward (50, 10) and takes the current
    // layer, while one new line is added.
    json r = useTool("baski", {{{50, 0}, wall}, {{50, 10}, {}}});
    EXPECT_EQ(pathOf(cad(), wall), (std::vector<Point>{{0, 5}, {100, 5}}));
    EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(wall)), "elkmahal");
    ASSERT_EQ(r["added"].size(), 1u);
    // Towards a point whose perpendicular misses the line: nothing happens.
    r = play(R"({"events": [)" + clicks({{{50, 5}, wall}, {{150, 10}, {}}}).substr(1) + "]}");
    EXPECT_TRUE(r["added"].empty());
    EXPECT_TRUE(r["changed"].empty());
    EXPECT_EQ(r["state"]["tool"], "baski");
}

TEST_F(AidsTest, OffsetOfAPolylineJoinsItsSidesAtTheirCrossings) {
    const EntityId l = f().line({{0, 0}, {100, 0}, {100, 50}}, "elkDuvar");
    const json r = useTool("baski", {{{50, 0}, l}, {{50, 10}, {}}});
    ASSERT_EQ(r["added"].size(), 1u);
    // Unlike the line, the polyline itself stays and the offset is the one added entity; its
    // handle is read back from the hex in the result.
    const EntityId made{
        static_cast<uint32_t>(std::stoul(r["added"][0]["handle"].get<std::string>(), nullptr, 16))};
    // The sides offset by 5 would be y = 5 and x = 95; they are joined where they cross, at (95,
    // 5).
    EXPECT_EQ(pathOf(cad(), made), (std::vector<Point>{{0, 5}, {95, 5}, {95, 50}}));
    EXPECT_EQ(pathOf(cad(), l), (std::vector<Point>{{0, 0}, {100, 0}, {100, 50}}));
}

TEST_F(AidsTest, OffsetOfCurvesGrowsOutsideAndShrinksInside) {
    const EntityId circle = cad().cadAddCircle(0, 0, 20);
    const EntityId arc = cad().cadAddArc(200, 0, 20, 0, kPi / 2);
    // The circle is picked at (20, 0) toward (30, 0), outside it, and again at (0, 20) toward (0,
    // 10), inside. The arc is picked at (200, 20) toward (220, 20), outside it, so its radius goes
    // from 20 to 25.
    useTool("baski", {{{20, 0}, circle},
                      {{30, 0}, {}},
                      {{0, 20}, circle},
                      {{0, 10}, {}},
                      {{200, 20}, arc},
                      {{220, 20}, {}}});
    EXPECT_DOUBLE_EQ(cad().drawing().entity(circle)->as<CircleGeom>().radius, 20);
    EXPECT_DOUBLE_EQ(cad().drawing().entity(arc)->as<ArcGeom>().radius, 25);
    std::vector<double> radii;
    cad().drawing().forEachEntity([&](const Entity& e) {
        if (const auto* c = e.tryAs<CircleGeom>())
            radii.push_back(c->radius);
    });
    std::sort(radii.begin(), radii.end());
    // The first offset grew the circle to 25 beside its copy in place; the second shrank it
    // back to 20 beside a copy of radius 25.
    EXPECT_EQ(radii, (std::vector<double>{20, 20, 25}));
}

TEST_F(AidsTest, RightPressOnOffsetAsksTheDistanceAndKeepsItOnANonNumber) {
    // The comma in "7,5" is read as a decimal point, giving 7.5. The distance lives in the
    // session, so the second play still sees 7.5 after "beş" fails to parse as a number.
    json r = play(R"({"events": [{"kind": "toolbar", "name": "baski", "button": "right"},
                                 {"kind": "answer", "text": "7,5"}]})");
    EXPECT_EQ(r["state"]["offsetDistance"], 7.5);
    ASSERT_FALSE(r["messages"].empty());
    EXPECT_EQ(r["messages"][0]["text"], "Yeni Offset Aralığını Giriniz");
    r = play(R"({"events": [{"kind": "toolbar", "name": "baski", "button": "right"},
                            {"kind": "answer", "text": "beş"}]})");
    EXPECT_EQ(r["state"]["offsetDistance"], 7.5);
}

TEST_F(AidsTest, MenuEntriesPressTheirButtons) {
    // Each menu entry leaves its tool down and the session waiting for an entity pick, as a press
    // of the button would.
    for (const auto& [entry, tool] :
         {std::pair{"mnuofset", "baski"}, {"mnukir", "kir"}, {"mnufillet", "fillet"}}) {
        const json r =
            play(R"({"events": [{"kind": "menu", "name": ")" + std::string(entry) + "\"}]}");
        EXPECT_EQ(r["state"]["tool"], tool);
        EXPECT_EQ(r["state"]["command"], "PICKENTITY");
    }
    // Pressed again, the toggle goes up and its entity pick ends.
    const json r = play(R"({"events": [{"kind": "toolbar", "name": "fillet"}]})");
    EXPECT_EQ(r["state"]["tool"], "");
    EXPECT_EQ(r["state"]["command"], "");
}

// ---- Break -----------------------------------------------------------------------------------

TEST_F(AidsTest, BreakLeavesTwoLinesMeetingAtTheFootOfThePick) {
    const EntityId wall = f().straightLine({0, 0}, {100, 0}, "elkDuvar");
    cad().cadSetCurrentLayerByName("elkmahal");
    // The pick at (30.5, 1.5) drops onto the line at (30.5, 0), where the two new pieces meet.
    const json r = useTool("kir", {{{30.5, 1.5}, wall}});
    ASSERT_EQ(r["added"].size(), 2u);
    ASSERT_EQ(r["removed"].size(), 1u);
    std::vector<std::vector<Point>> pieces;
    cad().drawing().forEachEntity([&](const Entity& e) {
        if (e.tryAs<LineGeom>()) {
            pieces.push_back(pathOf(cad(), e.handle));
            // The pieces keep the original's layer, not the current one.
            EXPECT_EQ(cad().cadLayerName(e.layer), "elkDuvar");
        }
    });
    EXPECT_EQ(pieces,
              (std::vector<std::vector<Point>>{{{0, 0}, {30.5, 0}}, {{30.5, 0}, {100, 0}}}));
    // A pick beyond the line's end breaks nothing.
    const json beyond = play(R"({"events": [)" + clicks({{{130, 1}, wall}}).substr(1) + "]}");
    EXPECT_TRUE(beyond["added"].empty());
}

// A socket fed through a line with a bend, into slot 1 of a board.
struct Circuit {
    EntityId board, socket, line;
};
// The line runs from the socket down to a bend at (-60, 60), then along slot 1's approach to its
// point, so the count finds the socket on circuit 1.
Circuit socketCircuit(fixture::Installation& f) {
    Circuit c;
    c.board = f.board({0, 0}, "AT");
    c.socket = f.socket({-60, 100}, "300W");
    c.line =
        f.line({f.at(c.socket), {-60, 60}, f.slotApproach(c.board, 1), f.slotPoint(c.board, 1)},
               "elkprizhat");
    return c;
}

// linyesay is run on its own scripted interaction, so the session's messages stay out of it.
std::vector<std::string> countList(Cad& cad, EntityId board) {
    ScriptedInteraction ui;
    return linyesay(cad, board, ui).list;
}

TEST_F(AidsTest, BreakOnAnInstallationLineKeepsItsDirectionLayerAndCount) {
    const Circuit c = socketCircuit(f());
    const std::vector<std::string> before = countList(cad(), c.board);
    ASSERT_FALSE(before.empty());
    cad().cadSetCurrentLayerByName("elkDuvar");
    // The break point (-60, 80) lies on the first leg, between the socket at y = 100 and the bend
    // at y = 60.
    const json r = useTool("kir", {{{-60, 80}, c.line}});
    ASSERT_EQ(r["added"].size(), 2u);
    for (const json& piece : r["added"])
        EXPECT_EQ(piece["layer"], "elkprizhat");
    std::vector<std::vector<Point>> pieces;
    cad().drawing().forEachEntity([&](const Entity& e) {
        if (e.tryAs<PolylineGeom>())
            pieces.push_back(pathOf(cad(), e.handle));
    });
    ASSERT_EQ(pieces.size(), 2u);
    // From the socket to the break, and from the break on to the board.
    EXPECT_EQ(pieces[0], (std::vector<Point>{{-60, 100}, {-60, 80}}));
    EXPECT_EQ(pieces[1].front(), (Point{-60, 80}));
    EXPECT_EQ(pieces[1].back(), rounded(f().slotPoint(c.board, 1)));
    EXPECT_EQ(countList(cad(), c.board), before);
}

// ---- Corner ----------------------------------------------------------------------------------

TEST_F(AidsTest, CornerOfWalls) {
    // For each case both walls are drawn, the first pick lands on a and the second on b, and wantA
    // and wantB give the paths after the corner. Picks mark the sides to keep: in the first case a
    // picked at x = 20 keeps its part left of x = 50, and b picked at y = 30 keeps its part above
    // y = 0.
    struct Case {
        const char* what;
        Point a1, a2, pick1, b1, b2, pick2;
        std::vector<Point> wantA, wantB;
    };
    const Case cases[] = {
        {"crossing lines keep the picked sides",
         {0, 0},
         {100, 0},
         {20, 0},
         {50, -50},
         {50, 50},
         {50, 30},
         {{0, 0}, {50, 0}},
         {{50, 0}, {50, 50}}},
        {"both short of the crossing are extended",
         {0, 0},
         {40, 0},
         {20, 0},
         {50, 60},
         {50, 10},
         {50, 30},
         {{0, 0}, {50, 0}},
         {{50, 60}, {50, 0}}},
        {"one passes, the other is short",
         {0, 0},
         {100, 0},
         {80, 0},
         {50, 10},
         {50, 60},
         {50, 30},
         {{50, 0}, {100, 0}},
         {{50, 0}, {50, 60}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const EntityId a = f().straightLine(k.a1, k.a2, "elkDuvar");
        const EntityId b = f().straightLine(k.b1, k.b2, "elkDuvar");
        useTool("fillet", {{k.pick1, a}, {k.pick2, b}});
        EXPECT_EQ(pathOf(cad(), a), k.wantA);
        EXPECT_EQ(pathOf(cad(), b), k.wantB);
        EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(a)), "elkDuvar");
        // Tools are lifted so the next case's toolbar press turns fillet on again instead of off.
        m_session->releaseAllTools();
        cad().cadEraseEntity(a);
        cad().cadEraseEntity(b);
    }
    // Parallel lines have no corner.
    const EntityId a = f().straightLine({0, 0}, {100, 0}, "elkDuvar");
    const EntityId b = f().straightLine({0, 10}, {100, 10}, "elkDuvar");
    // With no crossing the corner changes nothing.
    const json r = useTool("fillet", {{{50, 0}, a}, {{50, 10}, b}});
    EXPECT_TRUE(r["changed"].empty());
}

TEST_F(AidsTest, CornerOnInstallationLinesKeepsDirectionLayerAndCount) {
    // The socket's line overshoots the corner where the line to the board starts.
    const EntityId board = f().board({0, 0}, "AT");
    const EntityId socket = f().socket({-60, 100}, "300W");
    // The socket's line runs down to y = 30, past the line across at y = 50, so the corner has to
    // cut it back to (-60, 50).
    const EntityId down = f().line({f().at(socket), {-60, 30}}, "elkprizhat");
    const EntityId across =
        f().line({{-70, 50}, f().slotApproach(board, 1), f().slotPoint(board, 1)}, "elkprizhat");
    cad().cadSetCurrentLayerByName("elkDuvar");
    useTool("fillet", {{{-60, 80}, down}, {{-20, 50}, across}});
    const std::vector<Point> d = pathOf(cad(), down), a = pathOf(cad(), across);
    ASSERT_EQ(d.size(), 2u);
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(d.front(), (Point{-60, 100})); // still from the socket ...
    EXPECT_EQ(d.back(), a.front());          // ... to the corner, where the next line starts
    // The corner puts the start of the line across on x = -60, the column of the socket's line.
    EXPECT_NEAR(a.front().x, -60, 1e-9);
    EXPECT_EQ(a.back(), rounded(f().slotPoint(board, 1)));
    EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(down)), "elkprizhat");
    EXPECT_EQ(cad().cadLayerName(cad().cadEntityLayerId(across)), "elkprizhat");
    EXPECT_EQ(countList(cad(), board),
              (std::vector<std::string>{"1 nolu linye 1 adet Priz gücü 300 W", "",
                                        "Toplamda1 adet Priz ve 0 adet Lamba 300 W"}));
}

// The two lines already meet at (-60, 60), so the corner leaves both paths and the count as they
// were.
TEST_F(AidsTest, CornerOfAConnectedBendChangesNothingOnTheCount) {
    const Circuit c = socketCircuit(f());
    // Two lines meeting at a bend, as the pen draws them.
    cad().cadEraseEntity(c.line);
    const EntityId first = f().line({f().at(c.socket), {-60, 60}}, "elkprizhat");
    const EntityId second = f().line(
        {{-60, 60}, f().slotApproach(c.board, 1), f().slotPoint(c.board, 1)}, "elkprizhat");
    const std::vector<std::string> before = countList(cad(), c.board);
    useTool("fillet", {{{-60, 80}, first}, {{-30, 55}, second}});
    EXPECT_EQ(pathOf(cad(), first), (std::vector<Point>{{-60, 100}, {-60, 60}}));
    EXPECT_EQ(pathOf(cad(), second).front(), (Point{-60, 60}));
    EXPECT_EQ(countList(cad(), c.board), before);
}

// ---- Mirror repair --------------------------------------------------------------------------

// The box a text covers, as its corners rounded, sorted.
std::vector<Point> boxOf(Cad& cad, EntityId e) {
    // The corners are rounded to 1/100 and sorted by x, then y, so two boxes compare equal
    // whatever order their corners come in.
    const auto c = textCorners(cad.drawing().entity(e)->as<TextGeom>());
    std::vector<Point> out;
    for (Point p : c)
        out.push_back({std::round(p.x * 100) / 100 + 0.0, std::round(p.y * 100) / 100 + 0.0});
    std::sort(out.begin(), out.end(),
              [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    return out;
}

TEST_F(AidsTest, MirroredTextsReadNormallyOverTheirMirrorImage) {
    struct Case {
        const char* what;
        Point m1, m2; // the mirror line
        const char* erase;
    };
    // With "E" the text is mirrored in place and keeps its id; with "H" the source stays and the
    // mirrored copy is the first added entity.
    const Case cases[] = {
        {"across a vertical line, source erased", {0, 0}, {0, 10}, "E"},
        {"across a horizontal line, copies kept", {0, -5}, {10, -5}, "H"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        cad().cadSetCurrentLayerByName("elkmahal");
        const EntityId text = cad().cadAddText("Salon", 10, 10, 20);
        const std::vector<Point> box = boxOf(cad(), text);
        const json r = play(R"({"settings": {"selection": [")" + hex(text) + R"("]},
            "events": [{"kind": "menu", "name": "Mnuaynala"})" +
                            clicks({{k.m1, {}}, {k.m2, {}}}) + R"(,
                       {"kind": "type", "text": ")" +
                            k.erase + R"("}]})");
        const EntityId mirrored =
            std::string(k.erase) == "E"
                ? text
                : EntityId{static_cast<uint32_t>(
                      std::stoul(r["added"][0]["handle"].get<std::string>(), nullptr, 16))};
        const TextGeom& t = cad().drawing().entity(mirrored)->as<TextGeom>();
        // After the repair the text lies level and covers the mirror image of its old box, so it
        // reads normally where the mirrored text would be.
        EXPECT_NEAR(t.rotation, 0, 1e-9);
        std::vector<Point> want;
        const Affine m = mirrorAcross(k.m1, k.m2);
        for (Point p : box) {
            const Point q = m.apply(p);
            want.push_back({std::round(q.x * 100) / 100 + 0.0, std::round(q.y * 100) / 100 + 0.0});
        }
        std::sort(want.begin(), want.end(),
                  [](Point a, Point b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
        EXPECT_EQ(boxOf(cad(), mirrored), want);
        // Everything is erased so the second case starts on an empty drawing.
        cad().drawing().forEachEntity([&](const Entity& e) { cad().cadEraseEntity(e.handle); });
    }
}

TEST_F(AidsTest, MirroredSymbolKeepsItsLabelReadable) {
    const EntityId socket = f().socket({50, 0}, "300W");
    // label is only checked to exist; the readability checks read the insert's first attribute
    // directly.
    const EntityId label = cad().cadFirstAttrib(socket);
    play(R"({"settings": {"selection": [")" + hex(socket) + R"("]},
        "events": [{"kind": "menu", "name": "Mnuaynala"})" +
         clicks({{{0, 0}, {}}, {{0, 10}, {}}}) + R"(, {"kind": "type", "text": "E"}]})");
    const Entity* e = cad().drawing().entity(socket);
    // Mirroring across x = 0 sends the socket from x = 50 to x = -50.
    EXPECT_NEAR(e->as<InsertGeom>().position.x, -50, 1e-9);
    const TextGeom& t = e->as<InsertGeom>().attributes.front().text;
    EXPECT_NEAR(std::cos(t.rotation), 1, 1e-9); // reads left to right
    EXPECT_LT(t.position.x, 0);                 // beside the mirrored symbol
    EXPECT_TRUE(label);
}

// ---- Room and floor names --------------------------------------------------------------------

TEST_F(AidsTest, NamesHangAtTheCursorUntilPlaced) {
    struct Case {
        const char* menu;
        const char* text;
        double height;
    };
    // Each entry puts its text at the next press, on the text layer and in the Elektrik style,
    // whatever layer is current; one press is enough, with no release needed.
    for (const Case& k : {Case{"mnutuvalet", "WC", 20}, Case{"mnuoturoda", "Oturma Odası", 20},
                          Case{"mnubanyo", "Banyo", 15}, Case{"mnuhol", "Hol", 15},
                          Case{"mnuzemkat", "Zemin Kat Planı Ö:1/50", 50},
                          Case{"mnubodkat", "Bodrum Kat Planı Ö:1/50", 50}}) {
        SCOPED_TRACE(k.menu);
        cad().cadSetCurrentLayerByName("elkDuvar");
        const json r = play(R"({"events": [{"kind": "menu", "name": ")" + std::string(k.menu) +
                            R"("}, {"kind": "press", "x": 300, "y": 200}]})");
        ASSERT_EQ(r["added"].size(), 1u);
        const json& t = r["added"][0];
        EXPECT_EQ(t["text"], k.text);
        EXPECT_EQ(t["layer"], "elkmetin");
        const EntityId id{
            static_cast<uint32_t>(std::stoul(t["handle"].get<std::string>(), nullptr, 16))};
        const TextGeom& g = cad().drawing().entity(id)->as<TextGeom>();
        EXPECT_EQ(g.position, (Point{300, 200}));
        EXPECT_EQ(g.height, k.height);
        EXPECT_EQ(cad().drawing().textStyle(g.style)->name, "Elektrik");
    }
}

// ---- Scale and print area --------------------------------------------------------------------

TEST_F(AidsTest, ScaleButtonHalvesAndRestoresThePlan) {
    const EntityId wall = f().straightLine({100, 40}, {300, 40}, "elkDuvar");
    // The scale button asks first, so the run exits with 1 after the question; "yes" halves every
    // coordinate, sending (100, 40) to (50, 20), and sets the drawing scale to 2.
    json r = play(
        R"({"events": [{"kind": "menu", "name": "SSCommand1"}, {"kind": "answer", "text": "yes"}]})",
        1);
    EXPECT_EQ(messages(r),
              (std::vector<std::string>{
                  "Bu komut 1-1 cm olan çizimin ölçeğini 1-2 cm yapacaktır.Bu, yazıcıdan "
                  "1/50 ölçeğinde çıktı aldığınızda, 1/100 ölçeği demektir.Devam etmek "
                  "istiyor musunuz?"}));
    EXPECT_EQ(pathOf(cad(), wall), (std::vector<Point>{{50, 20}, {150, 20}}));
    EXPECT_EQ(r["state"]["scale"], "100");
    EXPECT_EQ(cad().cadDrawingScale(), 2);
    // A second yes doubles the plan back and returns the scale to 1, with the state's scale back
    // at "50".
    r = play(
        R"({"events": [{"kind": "menu", "name": "SSCommand1"}, {"kind": "answer", "text": "yes"}]})",
        1);
    EXPECT_EQ(pathOf(cad(), wall), (std::vector<Point>{{100, 40}, {300, 40}}));
    EXPECT_EQ(r["state"]["scale"], "50");
    EXPECT_EQ(cad().cadDrawingScale(), 1);
    // No leaves the plan alone.
    r = play(
        R"({"events": [{"kind": "menu", "name": "SSCommand1"}, {"kind": "answer", "text": "no"}]})",
        1);
    EXPECT_TRUE(r["changed"].empty());
    // Once the installation is drawn the scale stays.
    f().socket({0, 0}, "300W");
    r = play(R"({"events": [{"kind": "menu", "name": "SSCommand1"}]})", 1);
    EXPECT_EQ(messages(r),
              (std::vector<std::string>{
                  "Tesisat çizimi yaptıktan sonra bu komutu çalıştıramazsınız.Mimari "
                  "üzerindeki elektrik tesisatını sildikten sonra yeniden deneyiniz."}));
    EXPECT_TRUE(r["changed"].empty());
    EXPECT_EQ(r["state"]["scale"], "50");
}

TEST_F(AidsTest, PrintAreaOfTheSelectedRectangle) {
    // The selected rectangle is 1050 by 1485 units; a right press on the scale button reports the
    // paper size for it in both orientations.
    const EntityId rect = cad().cadAddRectangle({0, 0}, 1050, 1485);
    json r = play(R"({"settings": {"selection": [")" + hex(rect) + R"("]},
                     "events": [{"kind": "menu", "name": "SSCommand1", "button": "right"}]})",
                  1);
    EXPECT_EQ(messages(r), (std::vector<std::string>{"Yazdırma alanı kağıt boyutu mm olarak\n"
                                                     "dikey=210 x 300 veya \nyatay=300 x 210"}));
    ASSERT_EQ(r["added"].size(), 2u);
    EXPECT_EQ(r["added"][0]["text"], "dikey=210 x 300");
    EXPECT_EQ(r["added"][1]["text"], "yatay=300 x 210");
    const auto at = [&](int i) {
        const EntityId id{static_cast<uint32_t>(
            std::stoul(r["added"][i]["handle"].get<std::string>(), nullptr, 16))};
        return cad().drawing().entity(id)->as<TextGeom>();
    };
    // The two size texts are placed one below the other, 50 units apart, with height 25, and the
    // selection is cleared afterwards.
    EXPECT_EQ(at(0).position, (Point{275, -800}));
    EXPECT_EQ(at(1).position, (Point{275, -850}));
    EXPECT_EQ(at(0).height, 25);
    EXPECT_TRUE(r["state"]["selection"].empty());
    // The selection was cleared by the first run, so this one finds no rectangle and only says so.
    r = play(R"({"events": [{"kind": "menu", "name": "SSCommand1", "button": "right"}]})", 1);
    EXPECT_EQ(messages(r), (std::vector<std::string>{
                               "Eni boyu hesaplanacak seçili bir dikdörtgen yok.\nLütfen yazdırma "
                               "alanını gösteren bir dikdörtgen çizin.\nOnu seçtikten sonra tekrar "
                               "deneyin."}));
}

} // namespace
} // namespace dvp
