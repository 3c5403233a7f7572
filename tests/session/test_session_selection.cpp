// The selection helpers as the user runs them: the "Seç" menu with its pick list, the
// selection buttons with their messages, the target-layer button and its tip, and the tidying
// of the lines around a feed symbol erased with the Delete key.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <unistd.h>

#include "session/replay.h"
#include "session/session.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Formats an entity id as upper-case hex with no prefix, the form the replay scripts take in
// "picked" and that the results report as handles.
std::string hex(EntityId e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", e.value);
    return buf;
}

// Each test gets a Session reading data from the source tree, with a per-process user folder, file
// commands turned off, and a fixture builder over the session's Cad. play() drives the session
// through replay events and keeps the last outcome's JSON in m_result.
class SelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_user = fs::temp_directory_path() / ("devreplan-selection-" + std::to_string(::getpid()));
        fs::create_directories(m_user);
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        o.fileCommands = false;
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
        m_fixture = std::make_unique<fixture::Installation>(cad());
    }
    void TearDown() override {
        // The builder goes first so it never outlives the Cad it was built on. The folder goes
        // last, after the session that writes into it.
        m_fixture.reset();
        m_session.reset();
        fs::remove_all(m_user);
    }
    Cad& cad() { return m_session->cad(); }
    fixture::Installation& f() { return *m_fixture; }

    // Plays the events with `selected` as the selection; returns the messages shown.
    std::vector<std::string> play(const std::string& events,
                                  const std::vector<EntityId>& selected = {}) {
        // Clearing and then reselecting means each play starts from exactly `selected`, whatever
        // the previous play left behind.
        cad().cadUnselectAll();
        for (EntityId e : selected)
            cad().cadSelectEntity(e);
        std::string error;
        // `events` is a comma-separated run of JSON event objects; wrapping it gives the script
        // object the replay parser expects.
        auto parsed = parseReplayScript(R"({"events": [)" + events + "]}", error);
        EXPECT_TRUE(parsed) << error;
        // Resetting the transcript and its flag limits the returned messages to this play.
        m_ui.shown.clear();
        m_ui.messageShown = false;
        const ReplayOutcome out = playReplay(*m_session, m_ui, *parsed);
        EXPECT_NE(out.exitCode, 2) << out.error;
        // Exit code 2 means the replay could not run; m_result is then null, and later lookups
        // such as ["state"]["currentLayer"] fail the test instead of reading an old result.
        m_result = out.exitCode == 2 ? json() : json::parse(out.json);
        std::vector<std::string> messages;
        // Only entries of kind "message" are returned; questions and other dialogs are left out.
        for (const auto& m : m_ui.shown)
            if (m.kind == "message")
                messages.push_back(m.text);
        return messages;
    }
    // The selection buttons sit in the top frame; each mouse button does its own job.
    static std::string button(const std::string& name, const char* mouse = "left") {
        // For example, button("onceki", "right") gives {"kind": "menu", "name": "onceki",
        // "button": "right"}.
        return R"({"kind": "menu", "name": ")" + name + R"(", "button": ")" + mouse + "\"}";
    }
    static std::string menu(const std::string& name) {
        return R"({"kind": "menu", "name": ")" + name + "\"}";
    }
    // A set, so comparisons ignore the order in which the selection was built.
    std::set<EntityId> selection() {
        const auto& items = cad().selection().items();
        return {items.begin(), items.end()};
    }
    std::string layerOf(EntityId e) { return cad().cadLayerName(cad().cadEntityLayerId(e)); }

    fs::path m_user;
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<fixture::Installation> m_fixture;
    json m_result;
};

// ---- The "Seç" menu ---------------------------------------------------------------------------

TEST_F(SelectionTest, InstallationAndTheRestSplitTheDrawing) {
    const EntityId socketLine = f().straightLine({0, 0}, {50, 0}, "elkprizhat");
    const EntityId tv = f().line({{0, 10}, {50, 10}}, "elktelevizhat");
    const EntityId speaker = f().line({{0, 20}, {50, 20}}, "elkhoperlor");
    const EntityId riser = f().line({{0, 25}, {50, 25}}, "elkkolonhat3F");
    const EntityId ups = f().line({{0, 30}, {50, 30}}, "elkupshat");
    const EntityId wall = f().straightLine({0, 40}, {50, 40}, "elkDuvar");
    const EntityId socket = f().socket({60, 0});
    cad().cadSetCurrentLayerByName("elkmetin");
    const EntityId text = cad().cadAddText("SALON", 0, 50, 5);
    // A locked installation layer and a locked plan layer are left out of both.
    cad().cadAddLayer("kilitli", 7, kContinuous, 20);
    f().straightLine({0, 60}, {50, 60}, "kilitli");
    f().straightLine({0, 70}, {50, 70}, "elkisikhat");
    for (const char* name : {"kilitli", "elkisikhat"})
        cad().drawing().modifyLayer(cad().cadLayerId(name), [](Layer& l) { l.locked = true; });

    // The pre-selected wall does not stay: the command replaces the selection with the
    // installation entities. The socket and the "elkmetin" text are included; the locked layers'
    // lines are not.
    play(menu("mnutessec"), {wall});
    EXPECT_EQ(selection(), (std::set<EntityId>{socketLine, tv, speaker, riser, socket, text}));
    // Television and loudspeaker lines are installation; UPS lines and "elkmetin" are not.
    play(menu("mnutesolsec"), {socketLine});
    EXPECT_EQ(selection(), (std::set<EntityId>{ups, wall, text}));
}

TEST_F(SelectionTest, ElementKindFromThePickList) {
    // Blocks from the pick list's kinds, including a wall luminaire, which the "Armatür" choice
    // must catch as well.
    const EntityId marker = cad().cadInsertBlock("2x Kesit", 0, 0);
    const EntityId board = f().board({100, 0}, "NT1");
    const EntityId bell = f().bellTransformer({200, 0});
    const EntityId lamp = f().luminaire({300, 0}, "J-60W");
    const EntityId wallLamp = f().luminaire({350, 0}, "J-60W", "Aplik Armatür");
    const EntityId socket = f().socket({400, 0});
    struct Case {
        const char* choice;
        std::set<EntityId> selected;
    };
    // Each case plays the menu followed by a dialog event that picks the kind. After the choice
    // the "secim" form must be closed.
    for (const Case& c :
         {Case{"Kesit", {marker}}, Case{"Pano", {board}}, Case{"Zayıf Akım Sembolleri", {bell}},
          Case{"Armatür", {lamp, wallLamp}}}) {
        SCOPED_TRACE(c.choice);
        play(menu("mnuteselsec") + R"(,{"kind": "dialog", "form": "secim", "edits": [["List1", ")" +
             c.choice + "\"]]}");
        EXPECT_EQ(selection(), c.selected);
        EXPECT_EQ(m_session->openForm("secim"), nullptr);
    }
    // The list offers the eight kinds; the choice adds to what was selected.
    play(menu("mnuteselsec"), {socket});
    Form* list = m_session->openForm("secim");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->find("List1")->items.size(), 8u);
    EXPECT_EQ(list->caption(), "Tesisat Elemanları");
    // Editing the open form applies the choice at once, and adds to the socket that was already
    // selected.
    ASSERT_TRUE(list->edit("List1", "Pano"));
    EXPECT_EQ(selection(), (std::set<EntityId>{socket, board}));
}

TEST_F(SelectionTest, CurrentLayerAndTextSearchRunTheEngineCommands) {
    const EntityId wall1 = f().straightLine({0, 0}, {50, 0}, "elkDuvar");
    const EntityId wall2 = f().line({{0, 10}, {50, 10}}, "elkDuvar");
    f().straightLine({0, 20}, {50, 20}, "elkprizhat");
    cad().cadSetCurrentLayerByName("elkDuvar");
    // Both the line and the polyline on the current layer are taken; the socket line on
    // "elkprizhat" is not.
    play(menu("mnugeckatsec"));
    EXPECT_EQ(selection(), (std::set<EntityId>{wall1, wall2}));

    cad().cadSetCurrentLayerByName("elkmetin");
    const EntityId hall = cad().cadAddText("SALON 1", 0, 50, 5);
    cad().cadAddText("MUTFAK", 0, 60, 5);
    const EntityId board = f().board({100, 0}, "SALON-P");
    // The search clears the selection first and ignores letter case.
    play(menu("mnuyazbulsec") + R"(,{"kind": "answer", "text": "salon"})", {wall1});
    EXPECT_EQ(selection(), (std::set<EntityId>{hall, board}));
}

// ---- The selection buttons -------------------------------------------------------------------

TEST_F(SelectionTest, SameLayerAndTypeAddsAndCounts) {
    const EntityId a = f().straightLine({0, 0}, {50, 0}, "elkprizhat");
    const EntityId b = f().straightLine({0, 10}, {50, 10}, "elkprizhat");
    f().line({{0, 20}, {50, 20}}, "elkprizhat"); // a polyline: another type
    f().straightLine({0, 30}, {50, 30}, "elkisikhat");
    const EntityId wall = f().straightLine({0, 40}, {50, 40}, "elkDuvar");
    // The model is the first selected; entities of other layers stay selected.
    EXPECT_EQ(play(button("onceki"), {a, wall}),
              std::vector<std::string>{"2 adet çizim elemanı seçildi."});
    EXPECT_EQ(selection(), (std::set<EntityId>{a, b, wall}));
    // With nothing selected, the message is shown and the selection stays empty.
    EXPECT_EQ(play(button("onceki")), std::vector<std::string>{"Seçili çizim elemanı yok"});
    EXPECT_TRUE(selection().empty());
}

TEST_F(SelectionTest, SameColourAndLinetypeNeedExactlyOneModel) {
    const EntityId a = f().straightLine({0, 0}, {50, 0}, "elkprizhat");
    const EntityId b = f().straightLine({0, 10}, {50, 10}, "elkDuvar");
    const EntityId c = f().straightLine({0, 20}, {50, 20}, "elkDuvar");
    const EntityId d = f().straightLine({0, 30}, {50, 30}, "elkDuvar");
    for (EntityId e : {a, b, c})
        cad().drawing().modify(e, [](Entity& x) { x.colour = 3; });
    cad().drawing().modify(c, [](Entity& x) { x.linetype = "DASHED"; });

    // The right button on "onceki" leaves out c, which is also colour 3 but has a different
    // linetype. The right button on "SSCommand3" then takes c too, and still leaves out d, which
    // has the default colour.
    EXPECT_TRUE(play(button("onceki", "right"), {a}).empty());
    EXPECT_EQ(selection(), (std::set<EntityId>{a, b}));
    EXPECT_TRUE(play(button("SSCommand3", "right"), {a}).empty());
    EXPECT_EQ(selection(), (std::set<EntityId>{a, b, c}));
    // Left on SSCommand3: everything on the model's layer; the current layer stays.
    cad().cadSetCurrentLayerByName("elkmetin");
    // The model b is on "elkDuvar", so every entity on that layer is selected, d included,
    // whatever its colour.
    play(button("SSCommand3"), {b});
    EXPECT_EQ(selection(), (std::set<EntityId>{b, c, d}));
    EXPECT_EQ(m_result["state"]["currentLayer"], "elkmetin");

    const std::string several =
        "Birden fazla nesne seçilmiş.Lütfen sadece bir nesne seçili iken deneyin.";
    const std::string none = "Seçili nesne yok.Lütfen bir nesne seçip öyle deneyin.";
    // Both right-button commands, and SSCommand3's left button below, refuse two models or none
    // with the same two messages.
    for (const char* name : {"onceki", "SSCommand3"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(play(button(name, "right"), {a, b}), std::vector<std::string>{several});
        EXPECT_EQ(play(button(name, "right")), std::vector<std::string>{none});
    }
    EXPECT_EQ(play(button("SSCommand3"), {a, b}), std::vector<std::string>{several});
    EXPECT_EQ(play(button("SSCommand3")), std::vector<std::string>{none});
}

TEST_F(SelectionTest, SameBlockCountsTheModel) {
    const EntityId s1 = f().socket({0, 0});
    const EntityId s2 = f().socket({20, 0});
    const EntityId s3 = f().socket({40, 0});
    f().board({100, 0}, "NT1");
    const EntityId line = f().straightLine({0, 30}, {50, 30});
    // The model s2 counts itself: all three sockets are selected and the board is not.
    EXPECT_EQ(play(button("SSCommand6"), {s2}),
              std::vector<std::string>{"Tek Faz Topraklı Priz adındaki 3 adet blok seçildi."});
    EXPECT_EQ(selection(), (std::set<EntityId>{s1, s2, s3}));
    // The first selected entity is a line, not a block. The message is shown and the selection is
    // cleared, the socket s1 with it.
    EXPECT_EQ(play(button("SSCommand6"), {line, s1}),
              std::vector<std::string>{"Seçili olon blok değil"});
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(play(button("SSCommand6")), std::vector<std::string>{"Seçili blok yok"});
}

TEST_F(SelectionTest, KeepInstallationNeedsAnArea) {
    const EntityId line = f().straightLine({0, 0}, {50, 0}, "elkprizhat");
    const EntityId socket = f().socket({60, 0});
    const EntityId wall = f().straightLine({0, 40}, {50, 40}, "elkDuvar");
    cad().cadSetCurrentLayerByName("elkmetin");
    const EntityId text = cad().cadAddText("L1", 0, 50, 5);
    const std::string noArea =
        "Seçili Alan Yok.Lütfen Bu Komutu Çalıştırmadan Önce Bir Alanı Seçiniz";
    // With no wall in the selection, the message appears and the selection is left as it was.
    EXPECT_EQ(play(button("SSCommand14"), {line}), std::vector<std::string>{noArea});
    EXPECT_EQ(selection(), std::set<EntityId>{line});
    // With a wall among the selection, the installation entities and the text are kept and the
    // wall is dropped, without any message.
    EXPECT_TRUE(play(button("SSCommand14"), {wall, line, socket, text}).empty());
    EXPECT_EQ(selection(), (std::set<EntityId>{line, socket, text}));
}

TEST_F(SelectionTest, TargetLayerMovesEntitiesAndBlockDefinitions) {
    const EntityId wall = f().straightLine({0, 0}, {50, 0}, "elkDuvar");
    const EntityId socket = f().socket({60, 0});
    const EntityId other = f().socket({80, 0});
    EXPECT_EQ(play(button("tefris")),
              std::vector<std::string>{"Seçili nesne yok.Lütfen bir nesne seçip öyle deneyin."});

    // The move must be exactly one history step, so that a single undo restores every entity.
    const size_t steps = cad().drawing().history().size();
    EXPECT_TRUE(play(button("tefris"), {wall, socket}).empty());
    EXPECT_EQ(layerOf(wall), "elkTefris");
    EXPECT_EQ(layerOf(socket), "elkTefris");
    EXPECT_EQ(layerOf(other), "elksembol");
    // Colour 9 is copied from the target layer onto the entity itself.
    EXPECT_EQ(cad().drawing().entity(wall)->colour, 9); // the layer's colour, as its own
    // The block definition's own entities are moved to the target layer as well. The other
    // socket's insert stays on "elksembol".
    const Block* def = cad().drawing().block(cad().cadBlockId(socket));
    for (const Entity& e : def->entities)
        EXPECT_EQ(cad().cadLayerName(e.layer), "elkTefris");
    EXPECT_TRUE(selection().empty());
    EXPECT_EQ(cad().drawing().history().size(), steps + 1);
    cad().drawing().history().undo();
    EXPECT_EQ(layerOf(wall), "elkDuvar");

    // The right button chooses the target from the layers but "elkDuvar"; the tip follows.
    play(button("tefris", "right"));
    Form* list = m_session->openForm("secim");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Katmanlar");
    const auto& items = list->find("List1")->items;
    EXPECT_EQ(std::count(items.begin(), items.end(), "elkDuvar"), 0);
    EXPECT_EQ(list->find("List1")->items[list->find("List1")->listIndex], "elkTefris");
    // Choosing a layer sets the session's target and rewrites the button's tip with that layer's
    // name; the next left press uses it.
    ASSERT_TRUE(list->edit("List1", "elkmahal"));
    EXPECT_EQ(m_session->state().retargetLayerName, "elkmahal");
    EXPECT_EQ(m_session->menus().find("tefris")->toolTip,
              "Seçili Elemanların katmanlarını elkmahal katmanına dönüştürür.");
    play(button("tefris"), {wall});
    EXPECT_EQ(layerOf(wall), "elkmahal");
}

// ---- Erasing a feed symbol ---------------------------------------------------------------------

TEST_F(SelectionTest, ErasedFeedPullsInTheLinesThatMetIt) {
    // A feed symbol at p, with entities placed around it at measured distances.
    const Point p{100, 100};
    const EntityId feed = f().junctionBox(p);
    // Ends 3.5 from the point: kept. Starts 3.5 from it: pulled in. Ends 2 from it: pulled in.
    const EntityId endsNear = f().straightLine({98, 60}, {98, 102.87});
    const EntityId startsNear = f().line({{102, 102.87}, {102, 60}});
    const EntityId endsClose = f().line({{60, 100}, {98, 100}}, "elkDuvar");
    // About 1.4 from p, but on "elkmahal". That layer is not a line layer, so its end stays put.
    const EntityId wallPlan = f().straightLine({99, 60}, {99, 101}, "elkmahal"); // not a line layer
    // The switch is inserted about 1.4 from p and is moved onto p. The board, 12 below, keeps its
    // place.
    const EntityId switchNear = cad().cadInsertBlock("Adi Anahtar", 101, 99);
    const EntityId board = f().board({100, 100 - 12}, "NT1");
    const Point boardAt = f().at(board);

    // The press picks the feed by its hex handle, and Delete erases it along with the tidying.
    play(R"({"kind": "press", "x": 100, "y": 100, "picked": ")" + hex(feed) +
         R"("}, {"kind": "release", "x": 100, "y": 100}, {"kind": "key", "text": "Delete"})");
    EXPECT_FALSE(cad().drawing().contains(feed));
    EXPECT_EQ(cad().cadLineEnd(endsNear), (Point{98, 102.87}));
    EXPECT_EQ(cad().cadGetVertex(startsNear, 0), p);
    EXPECT_EQ(cad().cadGetVertex(endsClose, 1), p);
    EXPECT_EQ(cad().cadLineEnd(wallPlan), (Point{99, 101}));
    EXPECT_EQ(f().at(switchNear), p);
    EXPECT_EQ(f().at(board), boardAt);
    // The remembered feed point goes back to the kNoFeedPoint pair once the feed is gone.
    EXPECT_EQ(m_session->state().selectedFeedPoint, (Point{kNoFeedPoint, kNoFeedPoint}));

    // The tidying is part of the erase's undo step.
    cad().drawing().history().undo();
    EXPECT_TRUE(cad().drawing().contains(feed));
    EXPECT_EQ(cad().cadGetVertex(startsNear, 0), (Point{102, 102.87}));
    EXPECT_EQ(f().at(switchNear), (Point{101, 99}));

    // Erasing something else leaves the lines alone.
    play(R"({"kind": "press", "x": 98, "y": 80, "picked": ")" + hex(endsNear) +
         R"("}, {"kind": "release", "x": 98, "y": 80}, {"kind": "key", "text": "Delete"})");
    EXPECT_FALSE(cad().drawing().contains(endsNear));
    EXPECT_EQ(cad().cadGetVertex(startsNear, 0), (Point{102, 102.87}));
}

} // namespace
} // namespace dvp
