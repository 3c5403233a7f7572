// The electrical symbols' tools and the selections dialog played as scripts against a
// Session on a small room: walls on "elkDuvar", a light line, the symbol library's blocks.
// Each case places or edits through the toolbar, the mouse and the dialogs, and checks the
// drawing that results.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "files/workbook.h"
#include "model/feed_label.h"
#include "model/symbol_library.h"
#include "session/replay.h"
#include "session/session.h"
#include "symbols/forms/ileti_form.h"
#include "symbols/luminaire_workbook.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Formats an entity id as upper-case hex with no prefix, matching the "picked" and "handle"
// strings of the replay scripts and their results.
std::string hex(EntityId e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", e.value);
    return buf;
}

// A room of 400 × 300 units with its corner at the origin, a light line from (100, 100) to
// (150, 100), and the electrical layers the tools use.
class SymbolToolsTest : public ::testing::Test {
protected:
    // SetUp can be run again inside a test: it builds a new Session at the same per-process user
    // folder. It imports the symbol library, adds the layers, draws the room and the light line,
    // and clears the history.
    void SetUp() override {
        m_user = fs::temp_directory_path() / ("devreplan-symbols-" + std::to_string(::getpid()));
        fs::create_directories(m_user);
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
        Cad& cad = m_session->cad();
        std::string error;
        ASSERT_TRUE(importSymbolLibrary(cad, m_session->paths(), error)) << error;
        for (const char* l : {"elksembol", "elkDuvar", "elkisikhat", "elkprizhat", "elkmetin"})
            cad.cadAddLayer(l, 7, "Continuous", 20);
        cad.cadSetCurrentLayerByName("elkDuvar");
        m_floor = cad.cadAddLine(0, 0, 400, 0);
        cad.cadAddLine(400, 0, 400, 300);
        cad.cadAddLine(400, 300, 0, 300);
        cad.cadAddLine(0, 300, 0, 0);
        cad.cadSetCurrentLayerByName("elkisikhat");
        cad.cadClearVertices();
        cad.cadAddVertex(100, 100);
        cad.cadAddVertex(150, 100);
        m_light = cad.cadAddPolyline();
        // Returning to layer "0" leaves the choice of layer to each tool. The results expect the
        // placed symbols on "elksembol".
        cad.cadSetCurrentLayerByName("0");
        // Gives the view a size before zooming it to the drawing.
        cad.cadSetViewRect(0, 0, 800, 600);
        cad.cadZoomExtents();
        // With the history empty, an undo in a test reverses only that test's own steps.
        cad.drawing().history().clear();
    }
    void TearDown() override {
        m_session.reset();
        fs::remove_all(m_user);
    }
    // Takes a whole script (settings and events) and returns the replay's JSON with its "added",
    // "changed", "removed", "messages", "forms" and "state". On a parse error or exit code 2 the
    // test is failed and an empty JSON is returned.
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
    // A symbol put in by hand (not through a tool).
    EntityId insert(const char* block, Point at, double angle = 0) {
        Cad& cad = m_session->cad();
        // Scale 1. The angle is in radians: kPi here shows up as a rotation of 180 in the results,
        // which report degrees.
        const EntityId e = cad.cadInsertBlock(block, at.x, at.y, 1, angle);
        cad.cadSetEntityLayer(e, cad.cadLayerId("elksembol"));
        return e;
    }

public:
    // Public so that the free function countBoard can reach it. It selects the board by handle and
    // runs "mnusecpanlin". It returns the "Mesaj" form's List1, or null if that form never opened.
    json countOf(const std::string& board) {
        const json r = play(json{{"settings", {{"selection", {board}}}},
                                 {"events", {{{"kind", "menu"}, {"name", "mnusecpanlin"}}}}}
                                .dump());
        return r["forms"].contains("Mesaj") ? r["forms"]["Mesaj"]["List1"] : json{};
    }

protected:
    // Collects message, question and input texts in the order they came, so input prompts such as
    // "Yeni Kesit" appear alongside the refusals.
    std::vector<std::string> messages(const json& r) {
        std::vector<std::string> out;
        for (const json& m : r["messages"])
            if (m["kind"] == "message" || m["kind"] == "question" || m["kind"] == "input")
                out.push_back(m["text"]);
        return out;
    }

    fs::path m_user;
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
    EntityId m_light;
    EntityId m_floor;
};

struct WallCase {
    const char* name;
    const char* tool;
    const char* press; // "press" or "release" places (Aplik places on release)
    Point click;
    const char* block;
    Point at;
    double rotation; // degrees
    // Only x is checked against −1, which is enough because no expected label has x = −1.
    Point label;     // first attribute's position; (−1, −1) to leave unchecked
};

TEST_F(SymbolToolsTest, WallToolsPlaceAgainstTheNearestWallFacingTheRoom) {
    // Room walls are at x 0 and 400 and at y 0 and 300. A socket sits 5 from its wall, for example
    // x 5. A board sits 10 from the floor with its label 45 further in, at y 55. The wall
    // luminaire sits 5 below the ceiling, at y 295, with its label at y 240.
    const WallCase cases[] = {
        // 30 units from the left wall: found once the search distance reaches 30.
        {"socket", "priz", "press", {30, 150}, "Tek Faz Topraklı Priz", {5, 150}, 0, {-1, -1}},
        {"board on the floor wall",
         "Pano",
         "press",
         {200, 30},
         "Tali Işık Panosu",
         {200, 10},
         0,
         {200, 55}},
        // A board on a vertical wall keeps its name inside the room.
        {"board on the left wall",
         "Pano",
         "press",
         {30, 150},
         "Tali Işık Panosu",
         {10, 150},
         270,
         {55, 150}},
        {"wall luminaire",
         "Aplik",
         "release",
         {200, 270},
         "Aplik Armatür",
         {200, 295},
         270,
         {200, 240}},
    };
    // Each case reruns SetUp so it starts on a fresh room, and TearDown removes the folder before
    // the next case.
    for (const WallCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Each case sends move, press and release at the same point, so the tools that place on
        // press and the one that places on release both get their event.
        const json r = play(json{{"settings", {{"tool", c.tool}}},
                                 {"events",
                                  {{{"kind", "move"}, {"x", c.click.x}, {"y", c.click.y}},
                                   {{"kind", "press"}, {"x", c.click.x}, {"y", c.click.y}},
                                   {{"kind", "release"}, {"x", c.click.x}, {"y", c.click.y}}}}}
                                .dump());
        ASSERT_EQ(r["added"].size(), 1u) << r.dump(1);
        const json& s = r["added"][0];
        EXPECT_EQ(s["block"], c.block);
        EXPECT_EQ(s["layer"], "elksembol");
        EXPECT_EQ(s["position"], json::array({c.at.x, c.at.y}));
        EXPECT_EQ(s["rotation"], c.rotation);
        if (c.label.x != -1) {
            const Cad& cad = m_session->cad();
            // The result's handle string is read back as hex into an EntityId.
            const EntityId ref{
                static_cast<uint32_t>(std::stoul(s["handle"].get<std::string>(), nullptr, 16))};
            const Point p = cad.cadAttribPoint(cad.cadFirstAttrib(ref));
            EXPECT_NEAR(p.x, c.label.x, 1e-9);
            EXPECT_NEAR(p.y, c.label.y, 1e-9);
            EXPECT_FALSE(cad.cadAttribHidden(cad.cadFirstAttrib(ref)));
        }
        TearDown();
    }
}

TEST_F(SymbolToolsTest, ConflictsAreRefusedWithTheirMessage) {
    // Existing symbols for the two refusals. The toolbar event in the middle of the script
    // switches to the board tool.
    insert("Tek Faz Topraklı Priz", {5, 150});
    insert("Tali Işık Panosu", {200, 10});
    // Under the first board's edge, the second would come 10.2 units from it.
    const json r = play(json{{"settings", {{"tool", "priz"}}},
                             {"events",
                              {{{"kind", "press"}, {"x", 32}, {"y", 155}},
                               {{"kind", "release"}, {"x", 32}, {"y", 155}},
                               {{"kind", "toolbar"}, {"name", "Pano"}},
                               {{"kind", "press"}, {"x", 210}, {"y", 18}, {"picked", hex(m_floor)}},
                               {{"kind", "release"}, {"x", 210}, {"y", 18}}}}}
                            .dump());
    EXPECT_TRUE(r["added"].empty()) << r["added"].dump(1);
    EXPECT_EQ(messages(r),
              (std::vector<std::string>{"Altında priz var başka bir noktayı deneyin",
                                        "Altında pano var başka bir noktayı deneyin"}));
}

// (300, 150) is 100 from the nearest wall and is refused. (0, 150) lies on the wall line itself
// and gets the same message.
TEST_F(SymbolToolsTest, AClickFarFromEveryWallOrOnTheWallLineIsRefused) {
    const json r = play(R"({"settings": {"tool": "priz"}, "events": [
        {"kind": "press", "x": 300, "y": 150}, {"kind": "press", "x": 0, "y": 150}]})");
    EXPECT_TRUE(r["added"].empty());
    EXPECT_EQ(messages(r),
              (std::vector<std::string>{"Duvarlara daha yakın başka bir noktayı deneyin",
                                        "Duvarlara daha yakın başka bir noktayı deneyin"}));
}

// Expected: the new socket at x 95, 5 from the wall's left face, turned 180. It faces away from
// the existing socket at x 115, which sits 5 from the right face.
TEST_F(SymbolToolsTest, SocketOppositeAnotherFacesItAcrossTheWall) {
    // A wall 10 thick at x 100..110; a socket on its right face at y 150 facing +x.
    Cad& cad = m_session->cad();
    cad.cadSetCurrentLayerByName("elkDuvar");
    cad.cadAddLine(100, 200, 100, 120);
    cad.cadAddLine(110, 120, 110, 200);
    insert("Tek Faz Topraklı Priz", {115, 150}, 0);
    const json r = play(R"({"settings": {"tool": "priz"}, "events": [
        {"kind": "press", "x": 80, "y": 160}]})");
    ASSERT_EQ(r["added"].size(), 1u) << r.dump(1);
    EXPECT_EQ(r["added"][0]["position"], json::array({95, 150}));
    EXPECT_EQ(r["added"][0]["rotation"], 180);
}

// (157, 101) is sqrt(7² + 1²) ≈ 7.07 from the line end at (150, 100). The switch lands on that
// end, and the light layer becomes current.
TEST_F(SymbolToolsTest, SwitchAndBellTransformerSnapToTheLightLineEnd) {
    // 7 units from the end: found on the second search step.
    const json sw = play(R"({"settings": {"tool": "Anahtar"}, "events": [
        {"kind": "move", "x": 157, "y": 101}, {"kind": "press", "x": 157, "y": 101}]})");
    ASSERT_EQ(sw["added"].size(), 1u);
    EXPECT_EQ(sw["added"][0]["block"], "Adi Anahtar");
    EXPECT_EQ(sw["added"][0]["position"], json::array({150, 100}));
    EXPECT_EQ(sw["added"][0]["rotation"], 0);
    EXPECT_EQ(sw["state"]["currentLayer"], "elkisikhat");

    // The bell transformer is turned about, its connection point 38 units along its rotation
    // landing on the line end.
    const json bell = play(R"({"settings": {"tool": "zayif"}, "events": [
        {"kind": "move", "x": 92, "y": 100}, {"kind": "press", "x": 92, "y": 100}]})");
    ASSERT_EQ(bell["added"].size(), 1u);
    EXPECT_EQ(bell["added"][0]["block"], "Zil Trafosu zyf");
    EXPECT_EQ(bell["added"][0]["position"], json::array({62, 100}));
    EXPECT_EQ(bell["added"][0]["rotation"], 0);
}

TEST_F(SymbolToolsTest, JunctionBoxCutsTheLineItIsPutOn) {
    // A socket at the point steps aside along its rotation; a block of the plan stays.
    const EntityId socket = insert("Tek Faz Topraklı Priz", {126, 99}, kPi / 2);
    Cad& cad = m_session->cad();
    const EntityId planBlock = cad.cadInsertBlock("Tek Faz Topraklı Priz", 124, 101, 1, 0);
    cad.cadSetEntityLayer(planBlock, cad.cadLayerId("elkDuvar"));
    // The box lands at (125, 100) on the line. The line is cut 2.4 either side, to 122.6 and from
    // 127.4. The original keeps the first part and a new line takes the rest.
    const json r =
        play(json{{"settings", {{"tool", "buat"}}},
                  {"events",
                   {{{"kind", "press"}, {"x", 125}, {"y", 101}, {"picked", hex(m_light)}},
                    {{"kind", "release"}, {"x", 125}, {"y", 101}}}}}
                 .dump());
    json box;
    std::vector<json> lines;
    for (const json& a : r["added"])
        (a["type"] == "INSERT" ? box : lines.emplace_back()) = a;
    EXPECT_EQ(box["block"], "Buat ile Besleme");
    EXPECT_EQ(box["position"], json::array({125, 100}));
    // The light line stops on the box's circle on both sides.
    ASSERT_EQ(r["changed"].size(), 2u) << r.dump(1);
    EXPECT_EQ(r["changed"][0]["after"]["points"], json::parse("[[100,100],[122.6,100]]"));
    EXPECT_EQ(r["changed"][1]["handle"], hex(socket));
    // The socket at (126, 99) is moved to (125, 102.4).
    EXPECT_EQ(r["changed"][1]["after"]["position"], json::parse("[125,102.4]"));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["points"], json::parse("[[127.4,100],[150,100]]"));
}

TEST_F(SymbolToolsTest, JunctionBoxByASocketSaysOneIsThere) {
    // The click at (7, 151) is about 2.2 from the socket at (5, 150), so the box is refused with
    // its message.
    insert("Tek Faz Topraklı Priz", {5, 150});
    const json r = play(R"({"settings": {"tool": "buat"}, "events": [
        {"kind": "press", "x": 7, "y": 151}]})");
    EXPECT_TRUE(r["added"].empty());
    EXPECT_EQ(messages(r), std::vector<std::string>{"Zaten Burada Buat Var."});
}

TEST_F(SymbolToolsTest, PushAndSpecialMove) {
    const EntityId socket = insert("Tek Faz Topraklı Priz", {5, 150});
    // The "Yana Geri" direction moves the socket from (5, 150) to (5, 155).
    const json pushed =
        play(json{{"settings", {{"tool", "ittir"}, {"currentPushDirection", "Yana Geri"}}},
                  {"events",
                   {{{"kind", "press"}, {"x", 5}, {"y", 150}, {"picked", hex(socket)}},
                    {{"kind", "release"}, {"x", 5}, {"y", 150}}}}}
                 .dump());
    ASSERT_EQ(pushed["changed"].size(), 1u);
    EXPECT_EQ(pushed["changed"][0]["after"]["position"], json::array({5, 155}));

    // Dragged into the room, the socket goes back against the nearest wall.
    const json moved =
        play(json{{"settings", {{"tool", "oztasi"}}},
                  {"events",
                   {{{"kind", "press"}, {"x", 5}, {"y", 155}, {"picked", hex(socket)}},
                    {{"kind", "move"}, {"x", 30}, {"y", 100}},
                    {{"kind", "release"}, {"x", 40}, {"y", 270}}}}}
                 .dump());
    ASSERT_EQ(moved["changed"].size(), 1u) << moved.dump(1);
    EXPECT_EQ(moved["changed"][0]["after"]["position"], json::array({40, 295}));
    // Adding 360 before fmod maps a reported −90 to 270, so either form of the angle passes.
    EXPECT_EQ(std::fmod(moved["changed"][0]["after"]["rotation"].get<double>() + 360, 360), 270);
    // One undo step.
    m_session->cad().drawing().history().undo();
    EXPECT_NEAR(m_session->cad().cadInsertPoint(socket).x, 5, 1e-9);
    EXPECT_NEAR(m_session->cad().cadInsertPoint(socket).y, 155, 1e-9);
}

TEST_F(SymbolToolsTest, QuickPickerSetsTheCurrentSymbolAndPressesTheTool) {
    // The right toolbar button opens a "secim" list of socket block names. Picking one makes it
    // the current socket and makes "priz" the active tool.
    const json r = play(R"({"events": [
        {"kind": "toolbar", "name": "priz", "button": "right"},
        {"kind": "dialog", "form": "secim", "edits": [["List1", "Klima Priz"]]}]})");
    EXPECT_EQ(r["state"]["currentSocketName"], "Klima Priz");
    EXPECT_EQ(r["state"]["tool"], "priz");
    const auto& list = r["forms"]["secim"]["List1"];
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
    for (const json& name : list)
        EXPECT_TRUE(name.get<std::string>().ends_with("Priz")) << name;
}

// ---- The selections dialog on a double-click ------------------------------------------------

// The edits of a dialog event, [control, value] pairs in order.
json edits(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    // For example, edits({{"padi", "nt3"}}) gives [["padi", "nt3"]], in the order the pairs were
    // given.
    json out = json::array();
    for (const auto& [control, value] : pairs)
        out.push_back(json::array({control, value}));
    return out;
}

json attributeOf(const json& entity) {
    // Null when the entity has no "attribute" entry, so the tests' ["value"] or ["tag"] checks
    // fail instead of finding a value.
    return entity.contains("attribute") ? entity["attribute"] : json{};
}

TEST_F(SymbolToolsTest, DoubleClickOnABoardEditsItInPlace) {
    const EntityId board = insert("Tali Işık Panosu", {200, 10});
    Cad& cad = m_session->cad();
    cad.cadSetAttribPoint(cad.cadFirstAttrib(board), {200, 55});
    // The dialog edits the name to "nt3", which is stored as "NT3", and Combo3 to 12, which
    // becomes a scale of 1.2. Command7 applies the change to the existing insert, the same handle.
    const json r = play(json{{"settings", {{"tool", "Pano"}}},
                             {"events",
                              {{{"kind", "double"}, {"x", 200}, {"y", 10}, {"picked", hex(board)}},
                               {{"kind", "dialog"},
                                {"form", "ileti"},
                                {"edits", edits({{"padi", "nt3"}, {"Combo3", "12"}})},
                                {"button", "Command7"}}}}}
                            .dump());
    ASSERT_EQ(r["changed"].size(), 1u) << r.dump(1);
    const json& after = r["changed"][0]["after"];
    EXPECT_EQ(after["handle"], hex(board));
    EXPECT_EQ(after["scale"], json::array({1.2, 1.2}));
    EXPECT_EQ(attributeOf(after)["value"], "NT3");
    // The library's board name "ZT" gave the factor when the dialog opened.
    EXPECT_EQ(attributeOf(after)["tag"], "6040");
    EXPECT_EQ(r["forms"]["ileti"]["SSTab1"], "1");
}

TEST_F(SymbolToolsTest, DoubleClickOnASocketWritesItsPower) {
    const EntityId socket = insert("Tek Faz Topraklı Priz", {5, 150});
    // The power 1000 is written as "1000W". The socket is replaced by a new insert at the same
    // point, so the old handle appears under "removed".
    const json r = play(json{{"settings", {{"tool", "priz"}}},
                             {"events",
                              {{{"kind", "double"}, {"x", 5}, {"y", 150}, {"picked", hex(socket)}},
                               {{"kind", "dialog"},
                                {"form", "ileti"},
                                {"edits", edits({{"elprizguc", "1000"}, {"im1", "1"}})},
                                {"button", "Command4"}}}}}
                            .dump());
    ASSERT_EQ(r["added"].size(), 1u) << r.dump(1);
    EXPECT_EQ(r["removed"], json::array({hex(socket)}));
    EXPECT_EQ(r["added"][0]["block"], "Tek Faz Topraklı Priz");
    EXPECT_EQ(r["added"][0]["position"], json::array({5, 150}));
    EXPECT_EQ(attributeOf(r["added"][0])["value"], "1000W");
    const Cad& cad = m_session->cad();
    const EntityId ref{
        static_cast<uint32_t>(std::stoul(r["added"][0]["handle"].get<std::string>(), nullptr, 16))};
    // The label 45 units along the socket's angle.
    EXPECT_EQ(cad.cadAttribPoint(cad.cadFirstAttrib(ref)), (Point{50, 150}));
    EXPECT_FALSE(cad.cadAttribHidden(cad.cadFirstAttrib(ref)));
}

TEST_F(SymbolToolsTest, DoubleClickOnALuminaireChangesItsLabelAndAngle) {
    const EntityId lamp = insert("Avize Armatür", {200, 150});
    const json r = play(json{{"settings", {{"tool", "sec"}}},
                             {"events",
                              {{{"kind", "double"}, {"x", 200}, {"y", 150}, {"picked", hex(lamp)}},
                               {{"kind", "dialog"},
                                {"form", "ileti"},
                                {"edits", edits({{"letiket", "B-40W"}, {"lambaci", "90"}})},
                                {"button", "Command3"}}}}}
                            .dump());
    ASSERT_EQ(r["added"].size(), 1u) << r.dump(1);
    EXPECT_EQ(attributeOf(r["added"][0])["value"], "B-40W");
    EXPECT_EQ(r["added"][0]["rotation"], 90);
    const Cad& cad = m_session->cad();
    const EntityId ref{
        static_cast<uint32_t>(std::stoul(r["added"][0]["handle"].get<std::string>(), nullptr, 16))};
    // The luminaire's label ends up 15 from its insert point, at (215, 150).
    EXPECT_EQ(cad.cadAttribPoint(cad.cadFirstAttrib(ref)), (Point{215, 150}));
}

TEST_F(SymbolToolsTest, FeedsTabWritesTheLabelGrammarAndReadsItBack) {
    const EntityId feed = insert("Linye Gonderme ile Besleme", {300, 150});
    // With Combo6 set to "Linye Hattı", board NT1 and circuit 5 give the label "L:NT1-5". "mhladi"
    // becomes the feed record.
    json r = play(json{{"settings", {{"tool", "buat"}}},
                       {"events",
                        {{{"kind", "double"}, {"x", 300}, {"y", 150}, {"picked", hex(feed)}},
                         {{"kind", "dialog"},
                          {"form", "ileti"},
                          {"edits", edits({{"Combo6", "Linye Hattı"},
                                           {"Combo1", "NT1"},
                                           {"Combo7", "5"},
                                           {"mhladi", "Mutfak"},
                                           {"im2", "1"}})},
                          {"button", "Command11"}}}}}
                      .dump());
    ASSERT_EQ(r["added"].size(), 1u) << r.dump(1);
    const json& made = r["added"][0];
    EXPECT_EQ(attributeOf(made)["value"], "L:NT1-5");
    EXPECT_EQ(made["feedRecord"], "Mutfak");
    // The angle field showed 0 + 45; OK with 45 puts the feed back at 0.
    EXPECT_EQ(r["forms"]["ileti"]["Combo5"], "45");
    EXPECT_EQ(made["rotation"], 0);

    // Opening it again reads the label back into the kind and the two fields.
    const std::string again = made["handle"];
    // The second play starts from the toolbar so no setting is needed. Its empty dialog edit only
    // opens the form, and the fields it reports are the ones read back from the label.
    r = play(json{{"events",
                   {{{"kind", "toolbar"}, {"name", "sec"}},
                    {{"kind", "double"}, {"x", 300}, {"y", 150}, {"picked", again}},
                    {{"kind", "dialog"}, {"form", "ileti"}, {"edits", json::array()}}}}}
                 .dump());
    const json fields = r["forms"]["ileti"];
    EXPECT_EQ(fields["Combo6"], "Linye Hattı");
    EXPECT_EQ(fields["Combo1"], "NT1");
    EXPECT_EQ(fields["Combo7"], "5");
    EXPECT_EQ(fields["mhladi"], "Mutfak");
}

TEST_F(SymbolToolsTest, CrossSectionLabelIsReinsertedWithTheNewText) {
    const EntityId label = insert("3x Kesit", {120, 100});
    Cad& cad = m_session->cad();
    cad.cadSetAttribValue(cad.cadFirstAttrib(label), "3x2.5");
    // "7x1" is refused and the question is asked again. "4x2.5" then selects the "4x Kesit" block
    // from its leading count, and the old label is removed.
    const json r = play(json{{"settings", {{"tool", "sec"}}},
                             {"events",
                              {{{"kind", "double"}, {"x", 120}, {"y", 100}, {"picked", hex(label)}},
                               {{"kind", "answer"}, {"text", "7x1"}},
                               {{"kind", "answer"}, {"text", "4x2.5"}}}}}
                            .dump());
    EXPECT_EQ(messages(r),
              (std::vector<std::string>{"Yeni Kesit", "lütfen 5x dan fazla değer girmeyiniz",
                                        "Yeni Kesit"}));
    ASSERT_EQ(r["added"].size(), 1u) << r.dump(1);
    EXPECT_EQ(r["added"][0]["block"], "4x Kesit");
    EXPECT_EQ(attributeOf(r["added"][0])["value"], "4x2.5");
    EXPECT_EQ(r["removed"], json::array({hex(label)}));
}

TEST_F(SymbolToolsTest, BoardDemandFactorFollowsTheName) {
    // "DT21" gets a factor only when the second flag is set, and the lower-case "at2" only when
    // the third is. With both flags false each gets nullopt.
    EXPECT_EQ(demandFactorFor("ZT1", false, false), "6040");
    EXPECT_EQ(demandFactorFor("U1", false, false), "100");
    EXPECT_EQ(demandFactorFor("DT21", true, false), "100");
    EXPECT_EQ(demandFactorFor("DT21", false, false), std::nullopt);
    EXPECT_EQ(demandFactorFor("AS1", false, false), "55");
    EXPECT_EQ(demandFactorFor("AT2", false, false), "45");
    EXPECT_EQ(demandFactorFor("at2", false, true), "45");
    EXPECT_EQ(demandFactorFor("at2", false, false), std::nullopt);
}

// ---- The label editor ------------------------------------------------------------------------

TEST_F(SymbolToolsTest, LabelEditorAddsARowToTheUsersWorkbookOnly) {
    const EntityId lamp = insert("Avize Armatür", {200, 150});
    // The shipped workbook's time is taken before the play, to show that only the user's copy in
    // the user folder is written.
    const auto shipped =
        fs::last_write_time(fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "aydinlatma.xlsx");
    // "lisekle" opens the editor, which splits "Q-2x25W" into Q, 2 and 25. Command2 asks for
    // confirmation, and the "yes" answer adds the row.
    const json r = play(json{{"settings", {{"tool", "sec"}}},
                             {"events",
                              {{{"kind", "double"}, {"x", 200}, {"y", 150}, {"picked", hex(lamp)}},
                               {{"kind", "dialog"},
                                {"form", "ileti"},
                                {"edits", edits({{"letiket", "Q-2x25W"}})},
                                {"button", "lisekle"}},
                               {{"kind", "dialog"},
                                {"form", "Mesaj"},
                                {"edits", edits({{"Text7", "1200"}, {"Combo1", "E"}})},
                                {"button", "Command2"}},
                               {{"kind", "answer"}, {"text", "yes"}}}}}
                            .dump());
    const json editor = r["forms"]["Mesaj"];
    EXPECT_EQ(editor["Text1"], "Q");
    EXPECT_EQ(editor["Text2"], "2");
    EXPECT_EQ(editor["Text3"], "25");
    EXPECT_EQ(editor["Text6"], "Q-2x25W");
    EXPECT_EQ(messages(r).back(), "Q-2x25W etiketini listeye eklemek istediğinizden emin misiniz?");
    const auto labels = loadLuminaireLabels(m_session->paths());
    EXPECT_NE(std::find(labels.begin(), labels.end(), "Q-2x25W"), labels.end());
    const auto row = findLabelRow(m_session->paths(), "Q-2x25W");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->second.energySaving, "E");
    EXPECT_EQ(fs::last_write_time(fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "aydinlatma.xlsx"),
              shipped);
    // The label box kept its text and lists the new label.
    const auto& items = r["forms"]["ileti"]["letiket"];
    EXPECT_EQ(items, "Q-2x25W");
}

TEST_F(SymbolToolsTest, LabelEditorRefusesALabelAlreadyListed) {
    const EntityId lamp = insert("Avize Armatür", {200, 150});
    // "J-60W" is already in the list, so the editor stops with its message.
    const json r = play(json{{"settings", {{"tool", "sec"}}},
                             {"events",
                              {{{"kind", "double"}, {"x", 200}, {"y", 150}, {"picked", hex(lamp)}},
                               {{"kind", "dialog"},
                                {"form", "ileti"},
                                {"edits", edits({{"letiket", "J-60W"}})},
                                {"button", "lisekle"}},
                               {{"kind", "dialog"},
                                {"form", "Mesaj"},
                                {"edits", edits({{"Text5", "60"}, {"Text4", "B"}})},
                                {"button", "Command2"}}}}}
                            .dump());
    EXPECT_EQ(messages(r).back(), "Etiket listede var. İşlem iptal edilecek.");
}

// ---- Counting what the tools placed ----------------------------------------------------------

// The circuits of a board counted through "Linyeleri Say": the list the count shows.
json countBoard(SymbolToolsTest& t, const std::string& board);

// Both drawings get the same lines and symbols; only the way the symbols were placed differs. The
// two count lists must match.
TEST_F(SymbolToolsTest, CountOfToolPlacedSymbolsEqualsTheCountOfTheSameDrawnByHand) {
    // The lines, drawn by hand in both drawings: a socket ring of two sockets into slot 1 and
    // a luminaire into slot 2 of a board on the floor wall.
    auto drawLines = [](Cad& cad) {
        cad.cadSetCurrentLayerByName("elkprizhat");
        cad.cadClearVertices();
        // The socket ring runs (5, 200) → (5, 150), then on to the board at x 222.5. The light
        // line runs (200, 150) to x 217.5. Those two x positions put the lines on the board's
        // slots 1 and 2.
        for (Point p : {Point{5, 200}, Point{5, 150}})
            cad.cadAddVertex(p.x, p.y);
        cad.cadAddPolyline();
        cad.cadClearVertices();
        for (Point p : {Point{5, 150}, Point{100, 150}, Point{222.5, 60}, Point{222.5, 22}})
            cad.cadAddVertex(p.x, p.y);
        cad.cadAddPolyline();
        cad.cadSetCurrentLayerByName("elkisikhat");
        cad.cadClearVertices();
        for (Point p : {Point{200, 150}, Point{217.5, 60}, Point{217.5, 22}})
            cad.cadAddVertex(p.x, p.y);
        cad.cadAddPolyline();
    };

    // By hand: the symbols inserted where the tools put them, with the same attributes.
    Cad& cad = m_session->cad();
    EntityId handBoard = insert("Tali Işık Panosu", {200, 10});
    // The board's tag is cleared so the hand-drawn set carries the same attributes as the board
    // the tool places.
    cad.cadSetAttribTag(cad.cadFirstAttrib(handBoard), "");
    insert("Tek Faz Topraklı Priz", {5, 150});
    insert("Tek Faz Topraklı Priz", {5, 200});
    const EntityId handLamp = insert("Avize Armatür", {200, 150});
    cad.cadSetAttribValue(cad.cadFirstAttrib(handLamp), "B-60W");
    drawLines(cad);
    const json byHand = countBoard(*this, hex(handBoard));

    // Through the tools, on a fresh room; the lines are drawn after the symbols, as the pen
    // would draw them.
    TearDown();
    SetUp();
    const EntityId lamp = insert("Avize Armatür", {200, 150});
    const json placed =
        play(json{{"settings", {{"tool", "Pano"}}},
                  {"events",
                   {{{"kind", "press"}, {"x", 200}, {"y", 30}},
                    {{"kind", "toolbar"}, {"name", "priz"}},
                    {{"kind", "press"}, {"x", 30}, {"y", 152}},
                    {{"kind", "press"}, {"x", 30}, {"y", 198}},
                    {{"kind", "toolbar"}, {"name", "sec"}},
                    {{"kind", "double"}, {"x", 200}, {"y", 150}, {"picked", hex(lamp)}},
                    {{"kind", "dialog"},
                     {"form", "ileti"},
                     {"edits", edits({{"letiket", "B-60W"}})},
                     {"button", "Command3"}}}}}
                 .dump());
    std::string board;
    // The tool-placed board's handle is found among the added entities by its block name.
    for (const json& a : placed["added"])
        if (a["block"] == "Tali Işık Panosu")
            board = a["handle"];
    ASSERT_FALSE(board.empty()) << placed.dump(1);
    drawLines(m_session->cad());
    const json byTools = countBoard(*this, board);
    ASSERT_EQ(byHand.size(), 4u);
    // Slot 1 counts the two sockets, 600 W together; slot 2 counts the one 60 W lamp.
    EXPECT_EQ(byHand[0], "1 nolu linye 2 adet Priz gücü 600 W");
    EXPECT_EQ(byHand[1], "2 nolu linye 1 adet Lamba gücü 60 W");
    EXPECT_EQ(byTools, byHand);
}

json countBoard(SymbolToolsTest& t, const std::string& board) {
    return t.countOf(board);
}

TEST_F(SymbolToolsTest, BuatWithATextAndAFeedSelectedAttachesTheText) {
    Cad& cad = m_session->cad();
    const EntityId text = cad.cadAddText("Salon", 300, 160, 8);
    const EntityId feed = insert("Linye Gonderme ile Besleme", {300, 150});
    // The text selected first and the feed second: the toolbar button puts the text into the
    // feed's record, leaves no tool active and clears the selection.
    json r = play(json{{"settings", {{"selection", {hex(text), hex(feed)}}}},
                       {"events", {{{"kind", "toolbar"}, {"name", "buat"}}}}}
                      .dump());
    ASSERT_EQ(r["changed"].size(), 1u) << r.dump(1);
    EXPECT_EQ(r["changed"][0]["after"]["feedRecord"], "Salon");
    EXPECT_EQ(r["state"]["tool"], "");
    EXPECT_TRUE(r["state"]["selection"].empty());

    // The wrong order is refused with its message.
    r = play(json{{"settings", {{"selection", {hex(feed), hex(text)}}}},
                  {"events", {{{"kind", "toolbar"}, {"name", "buat"}}}}}
                 .dump());
    EXPECT_EQ(messages(r), std::vector<std::string>{
                               "Bu işlem için önce yazıyı sonra besleme sembolünü seçiniz."});
}

TEST_F(SymbolToolsTest, ShiftPlacesSwitchesAndFeedsOnTheWall) {
    // With shift held, the switch far from any line end goes against the right wall at x 395,
    // turned 180. The feed goes against the ceiling at y 295, also turned 180.
    const json r = play(R"({"settings": {"tool": "Anahtar"}, "events": [
        {"kind": "press", "x": 370, "y": 150, "shift": true},
        {"kind": "toolbar", "name": "buat"},
        {"kind": "press", "x": 200, "y": 280, "shift": true}]})");
    ASSERT_EQ(r["added"].size(), 2u) << r.dump(1);
    EXPECT_EQ(r["added"][0]["block"], "Adi Anahtar");
    EXPECT_EQ(r["added"][0]["position"], json::array({395, 150}));
    EXPECT_EQ(r["added"][0]["rotation"], 180);
    // A feed on the ceiling wall: 5 off it, turned n − 90°.
    EXPECT_EQ(r["added"][1]["block"], "Buat ile Besleme");
    EXPECT_EQ(r["added"][1]["position"], json::array({200, 295}));
    EXPECT_EQ(r["added"][1]["rotation"], 180);
}

TEST_F(SymbolToolsTest, GeneralTabReplacesEverySymbolOfTheSameNameAfterTheQuestion) {
    const EntityId a = insert("Tek Faz Topraklı Priz", {5, 150});
    insert("Tek Faz Topraklı Priz", {395, 100}, kPi);
    // Tab 6 with "hepsi" set replaces every socket of the clicked one's name once the question is
    // answered yes. The one at (395, 100), inserted at kPi, keeps its point and its 180°.
    const json r =
        play(json{{"settings", {{"tool", "sec"}}},
                  {"events",
                   {{{"kind", "double"}, {"x", 5}, {"y", 150}, {"picked", hex(a)}},
                    {{"kind", "dialog"},
                     {"form", "ileti"},
                     {"edits", edits({{"SSTab1", "6"}, {"tumu", "Klima Priz"}, {"hepsi", "1"}})},
                     {"button", "Command16"}},
                    {{"kind", "answer"}, {"text", "yes"}}}}}
                 .dump());
    ASSERT_EQ(r["added"].size(), 2u) << r.dump(1);
    EXPECT_EQ(r["removed"].size(), 2u);
    for (const json& e : r["added"])
        EXPECT_EQ(e["block"], "Klima Priz");
    EXPECT_EQ(r["added"][1]["position"], json::array({395, 100}));
    EXPECT_EQ(r["added"][1]["rotation"], 180);
    EXPECT_EQ(messages(r).back(),
              "Üzerine çift tıklayarak seçmiş ve bu pencereyi açmış olan sembol adındaki tüm "
              "semboller listede seçili olan sembol ile değiştirilecektir. Bundan emin misiniz?");
}

TEST_F(SymbolToolsTest, CircuitLineKindFindsTheBoardAndCircuitByTracing) {
    Cad& cad = m_session->cad();
    const EntityId board = insert("Tali Işık Panosu", {200, 10});
    cad.cadSetAttribValue(cad.cadFirstAttrib(board), "ZT1");
    const EntityId feed = insert("Linye Gonderme ile Besleme", {300, 150});
    // A socket line from the feed to x 222.5 by the ZT1 board. Tracing it gives board ZT1 and
    // circuit 1, and the label "L:ZT1-1".
    cad.cadSetCurrentLayerByName("elkprizhat");
    cad.cadClearVertices();
    for (Point p : {Point{300, 150}, Point{222.5, 60}, Point{222.5, 22}})
        cad.cadAddVertex(p.x, p.y);
    cad.cadAddPolyline();
    const json r = play(json{{"settings", {{"tool", "sec"}}},
                             {"events",
                              {{{"kind", "double"}, {"x", 300}, {"y", 150}, {"picked", hex(feed)}},
                               {{"kind", "dialog"},
                                {"form", "ileti"},
                                {"edits", edits({{"Combo6", "Linye Hattı"}})},
                                {"button", "Command11"}}}}}
                            .dump());
    EXPECT_EQ(r["forms"]["ileti"]["Combo1"], "ZT1");
    EXPECT_EQ(r["forms"]["ileti"]["Combo7"], "1");
    ASSERT_EQ(r["added"].size(), 1u) << r.dump(1);
    EXPECT_EQ(attributeOf(r["added"][0])["value"], "L:ZT1-1");
}

} // namespace
} // namespace dvp
