// The Session without a window: scripts played through replay, the menu table's rules, the
// count from its menu entry and button, the pick list, the pending point actions and the
// paste from a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/form.h"
#include "files/drawing_files.h"
#include "files/file_commands.h"
#include "session/replay.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// The sample drawing in the source data folder; the tests that open it do so through dsacdvp, so
// every case starts from the same unchanged file.
const fs::path kSample = fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "ornek" / "ornek.dvp";

// A played script: the replay's outcome, and the outcome's JSON parsed into result. When the
// script is refused (exit code 2) result stays null, so tests check the outcome before reading
// result.
struct Played {
    ReplayOutcome outcome;
    json result;
};

// Each test gets a fresh Session, started up on a user folder of its own. m_ui serves both as the
// session's interaction and as the interaction that playReplay drives, so answers queued on it
// reach the session's questions.
class SessionTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the folder name keeps test processes running side by side from sharing
        // user data; TearDown removes the folder.
        m_user = fs::temp_directory_path() / ("devreplan-session-" + std::to_string(::getpid()));
        fs::create_directories(m_user);
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
    }
    void TearDown() override {
        // The session is reset before its user folder is removed, so whatever it does as it ends
        // still finds the folder in place.
        m_session.reset();
        fs::remove_all(m_user);
    }
    void openSample() {
        // The messages and the flag are cleared after opening, so later checks see only what the
        // test itself triggers and nothing shown while loading.
        ASSERT_TRUE(m_session->documents().dsacdvp(kSample.string()));
        m_ui.shown.clear();
        m_ui.messageShown = false;
    }
    // The handle of the board whose first attribute is `label`, as info prints it.
    std::string board(const std::string& label) {
        // Every entity is visited and the last insert whose first attribute text equals label
        // wins. Its handle is printed in uppercase hex, as replay names handles: handle 42 gives
        // "2A". An empty result means no such board, which callers assert against.
        std::string out;
        m_session->cad().drawing().forEachEntity([&](const Entity& e) {
            const auto* ins = e.tryAs<InsertGeom>();
            if (ins && !ins->attributes.empty() && ins->attributes.front().text.text == label) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%X", e.handle.value);
                out = buf;
            }
        });
        return out;
    }
    // Shown messages are cleared first, so result["messages"] and m_ui.shown hold only this
    // script's output. A parse failure is reported like a refusal, with exit code 2 and the
    // parser's error, so callers check one field for both.
    Played play(const std::string& script) {
        m_ui.shown.clear();
        m_ui.messageShown = false;
        std::string error;
        auto parsed = parseReplayScript(script, error);
        Played p;
        if (!parsed) {
            p.outcome.exitCode = 2;
            p.outcome.error = error;
            return p;
        }
        p.outcome = playReplay(*m_session, m_ui, *parsed);
        // A refused run has only an error to report, so its json is not parsed and result is left
        // null.
        if (p.outcome.exitCode != 2)
            p.result = json::parse(p.outcome.json);
        return p;
    }

    fs::path m_user;
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
};

// Here the selection names the board as "#" plus its handle, while other tests give the bare
// handle; both forms select ZT1.
TEST_F(SessionTest, CountFromTheMenuListsTheBoardAndStoresItsTotal) {
    openSample();
    const std::string zt1 = board("ZT1");
    ASSERT_FALSE(zt1.empty());
    const Played p = play(R"({"settings": {"selection": ["#)" + zt1 + R"("]},
        "events": [{"kind": "menu", "name": "mnusecpanlin"},
                   {"kind": "dialog", "form": "Mesaj", "button": "Command1"}]})");
    ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.error;
    const json list = p.result["forms"]["Mesaj"]["List1"];
    // The window holds ten lines for this board, from the first circuit's line down to the totals
    // line at index 9.
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], "1 nolu linye 1 adet Priz gücü 2000 W");
    EXPECT_EQ(list[9], "Toplamda16 adet Priz ve 8 adet Lamba 10700 W");
    // The count writes the total of the last line, 10700 W, into the board's tag, which was 0
    // before; that tag is the only change the script makes.
    ASSERT_EQ(p.result["changed"].size(), 1u);
    EXPECT_EQ(p.result["changed"][0]["handle"], zt1);
    EXPECT_EQ(p.result["changed"][0]["after"]["tag"], 10700);
    EXPECT_EQ(p.result["changed"][0]["before"]["tag"], 0);
}

TEST_F(SessionTest, KesButtonReleasesTheToolsAndCountsLikeTheMenu) {
    openSample();
    // The linyenum tool is pressed first so the test can show that kes lifts it; unselecting
    // everything leaves the script's selection as the only board counted.
    ASSERT_TRUE(m_session->toolbar("linyenum"));
    EXPECT_EQ(m_session->activeTool(), "linyenum");
    m_session->cad().cadUnselectAll();
    const Played p = play(R"({"settings": {"selection": [")" + board("ZT2") + R"("]},
        "events": [{"kind": "toolbar", "name": "kes"}]})");
    ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.error;
    EXPECT_EQ(p.result["state"]["tool"], "");
    // The list window was closed as by Esc when no dialog event followed it.
    EXPECT_EQ(p.result["forms"]["Mesaj"]["List1"].back(),
              "Toplamda16 adet Priz ve 8 adet Lamba 10700 W");
}

TEST_F(SessionTest, CountWithNothingSelectedSaysSoAndExitsWithMessage) {
    openSample();
    const Played p = play(R"({"events": [{"kind": "menu", "name": "mnusecpanlin"}]})");
    // Exit code 1 marks a run that showed a message, as opposed to 0 for a clean run and 2 for a
    // refused script.
    EXPECT_EQ(p.outcome.exitCode, 1);
    bool said = false;
    for (const json& m : p.result["messages"])
        said = said || m["text"] ==
                           "Linyeleri Sayılacak Seçili Pano Yok. Lütfen Bir Pano Seçip Tekrar "
                           "Deneyin.";
    EXPECT_TRUE(said);
    EXPECT_TRUE(p.result["changed"].empty());
}

// Every case must be refused with exit code 2 and an error holding its reason fragment. The cases
// share one session, so a refused script must leave nothing behind that trips the next one.
TEST_F(SessionTest, BadScriptsAreRefusedWithTheirReason) {
    openSample();
    const struct {
        const char* script;
        const char* reason;
    } cases[] = {
        {"[1, 2]", "JSON nesnesi"},
        {R"({"events": [{"kind": "fly"}]})", "bilinmeyen olay türü"},
        {R"({"events": [{"kind": "menu", "name": "mnuyok"}]})", "Bilinmeyen menü"},
        {R"({"events": [{"kind": "toolbar", "name": "roket"}]})", "Bilinmeyen araç"},
        {R"({"settings": {"tool": "roket"}})", "bilinmeyen araç"},
        {R"({"settings": {"selection": ["FFFFF"]}})", "tanıtıcılı nesne yok"},
        {R"({"events": [{"kind": "dialog", "form": "Mesaj", "button": "Command1"}]})",
         "açık değil"},
        {R"({"events": [{"kind": "press", "x": "a"}]})", "sayı olmalı"},
        {R"({"events": [{"kind": "key", "text": "Uzay"}]})", "bilinmeyen tuş"},
    };
    for (const auto& c : cases) {
        const Played p = play(c.script);
        EXPECT_EQ(p.outcome.exitCode, 2) << c.script;
        EXPECT_NE(p.outcome.error.find(c.reason), std::string::npos)
            << c.script << " → " << p.outcome.error;
    }
}

// Editing a control the open form does not have is a script error, and the error names that
// control.
TEST_F(SessionTest, UnknownControlOfAnOpenFormIsAScriptError) {
    openSample();
    const Played p = play(R"({"settings": {"selection": [")" + board("ZT1") + R"("]},
        "events": [{"kind": "menu", "name": "mnusecpanlin"},
                   {"kind": "dialog", "form": "Mesaj", "edits": [["Text99", "1"]]}]})");
    EXPECT_EQ(p.outcome.exitCode, 2);
    EXPECT_NE(p.outcome.error.find("Text99"), std::string::npos);
}

TEST_F(SessionTest, AnswersGoToTheNextQuestionAndMissingOnesTakeTheDefault) {
    openSample();
    // The added line makes the drawing unsaved, so confirmClose has to ask before it closes.
    m_session->cad().cadAddLine(0, 0, 10, 0); // an unsaved change
    // The close question: Yes/No/Cancel with No as the default.
    m_ui.pendingAnswers.push_back("İptal");
    // The queued "İptal" is used up by this question, so the close is refused; the second call
    // finds no answer queued and takes the default.
    EXPECT_FALSE(m_session->confirmClose());
    EXPECT_EQ(m_ui.shown.back().answer, "İptal");
    EXPECT_TRUE(m_session->confirmClose());
    EXPECT_EQ(m_ui.shown.back().answer, "Hayır (varsayılan)");
}

TEST_F(SessionTest, MenuEntriesRunOnlyWhenAvailable) {
    // The window greys what is not built; the session refuses to run it.
    m_session->menus().add(
        {.name = "mnudenemeplanli", .caption = "Planlı", .parent = "mnuolaylar"});
    EXPECT_FALSE(m_session->available("mnudenemeplanli"));
    EXPECT_FALSE(m_session->menu("mnudenemeplanli"));
    EXPECT_TRUE(m_session->available("mnusecpanlin"));
    // Window entries need a window.
    EXPECT_TRUE(m_session->available("mnuoniz"));
    EXPECT_FALSE(m_session->menu("mnuoniz"));
    // The background entry flips the engine and its own caption.
    EXPECT_TRUE(m_session->menu("mnuzeminbey"));
    EXPECT_TRUE(m_session->cad().settings().whiteBackground);
    EXPECT_EQ(m_session->menus().find("mnuzeminbey")->caption, "Zemin Siyah");
    // Every entry of the Değiştir menu that presses a button is available with it.
    for (const char* name : {"mnukopya", "mnutasi", "Mnuaynala", "mnukirp"})
        EXPECT_TRUE(m_session->available(name)) << name;
}

TEST_F(SessionTest, PickListChoosesAnEntryAndHides) {
    std::string chosen;
    // The third argument is the current entry and the callback receives the chosen one; no window
    // is involved, the list is an ordinary form named "secim".
    m_session->showPickList("Beslemeler", {"Linye Gonderme ile Besleme", "Buat ile Besleme"},
                            "Buat ile Besleme", [&](const std::string& s) { chosen = s; });
    Form* list = m_session->openForm("secim");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->caption(), "Beslemeler");
    // Sorted, the current one selected.
    EXPECT_EQ(list->find("List1")->items.front(), "Buat ile Besleme");
    EXPECT_EQ(list->find("List1")->listIndex, 0);
    // Choosing an entry calls the callback with it and closes the form, so openForm then finds
    // nothing.
    ASSERT_TRUE(list->edit("List1", "Linye Gonderme ile Besleme"));
    EXPECT_EQ(chosen, "Linye Gonderme ile Besleme");
    EXPECT_EQ(m_session->openForm("secim"), nullptr);
}

TEST_F(SessionTest, PendingPointActionTakesThePressOrRefusesAPointOffTheGrid) {
    std::vector<Point> taken;
    // The action is registered under the key "10" for a mouse-down, and setting pendingPointAction
    // to that key makes the next press go to it.
    m_session->router().registerPointAction("10", PointActionTrigger::MouseDown,
                                            [&](Point p) { taken.push_back(p); });
    m_session->state().pendingPointAction = "10";
    // The press at (10.5, 20.4) sets the table origin to the whole units (10, 20), and the pending
    // action is cleared once it has run.
    m_session->press({10.5, 20.4}, button::Left, false);
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(m_session->state().tableOrigin, (TableOrigin{10, 20}));
    EXPECT_TRUE(m_session->state().pendingPointAction.empty());

    m_session->state().pendingPointAction = "10";
    // A point this far out lies outside the drawing limits: the action is not run, a message is
    // shown and the origin keeps its earlier value.
    m_session->press({1e12, 0}, button::Left, false);
    EXPECT_EQ(taken.size(), 1u);
    bool refused = false;
    for (const auto& m : m_ui.shown)
        refused = refused || m.text == "Seçilen nokta çizim sınırlarının dışında. Lütfen çizim "
                                       "alanı içinde bir nokta seçiniz.";
    EXPECT_TRUE(refused);
    EXPECT_EQ(m_session->state().tableOrigin, (TableOrigin{10, 20}));
}

TEST_F(SessionTest, PasteFromFilePlacesTheDrawingWhereTheUserClicks) {
    // The pasted drawing's middle, in whole units, goes under the click.
    DrawingFiles files;
    // The piece to paste is built in a separate Cad with its own file writer, so the session's
    // drawing is untouched until the paste.
    Cad source;
    source.setFileIo(&files);
    source.cadAddLine(100, 100, 200, 300);
    const fs::path file = m_user / "parca.dvp";
    ReplayInteraction quiet;
    ASSERT_TRUE(writeProgramFile(source, file.string(), quiet));
    const Played p = play(R"({"events": [
        {"kind": "menu", "name": "mnudosyaptir"},
        {"kind": "answer", "text": ")" +
                          file.string() + R"("},
        {"kind": "press", "x": 1000, "y": 1000},
        {"kind": "release", "x": 1000, "y": 1000}]})");
    // Exit codes 0 and 1 are both accepted; only a refused script fails here.
    ASSERT_NE(p.outcome.exitCode, 2) << p.outcome.error;
    json line;
    for (const json& e : p.result["added"])
        if (e["type"] == "LINE")
            line = e;
    ASSERT_FALSE(line.is_null()) << p.outcome.json;
    // Middle (150, 200) → (1000, 1000).
    EXPECT_EQ(line["points"][0], json::array({950.0, 900.0}));
    EXPECT_EQ(line["points"][1], json::array({1050.0, 1100.0}));
    // No message may contain "Bilinmeyen", which would mean some step of the paste went
    // unrecognized.
    for (const json& m : p.result["messages"])
        EXPECT_EQ(m["text"].get<std::string>().find("Bilinmeyen"), std::string::npos) << m;
}

TEST_F(SessionTest, LoadingAndSavingShowTheirProgressInTheCaption) {
    openSample(); // clears what opening showed
    m_ui.shown.clear();
    // Opening the sample a second time, with the shown list empty, records only this load's
    // caption changes.
    ASSERT_TRUE(m_session->documents().dsacdvp(kSample.string()));
    auto captions = [&] {
        std::vector<std::string> out;
        for (const auto& m : m_ui.shown)
            if (m.kind == "caption")
                out.push_back(m.text);
        return out;
    };
    std::vector<std::string> c = captions();
    ASSERT_FALSE(c.empty());
    EXPECT_NE(std::find(c.begin(), c.end(), "Yükleniyor: 0%"), c.end());
    // The caption is the drawing's again at the end.
    EXPECT_EQ(c.back(), "Devreplan () " + kSample.string());

    m_ui.shown.clear();
    m_session->documents().saveDrawing = nullptr; // not the sample: write a copy
    // Writing to kopya.dxf reports progress in the caption too, yet the caption ends on the
    // sample's path, not on the copy's.
    ASSERT_TRUE(m_session->cad().cadSaveFile((m_user / "kopya.dxf").string()));
    c = captions();
    EXPECT_NE(std::find(c.begin(), c.end(), "Kaydediliyor: 0%"), c.end());
    EXPECT_EQ(c.back(), "Devreplan () " + kSample.string());
}

TEST_F(SessionTest, BoardEntriesButtonDrawsAStubPerSlotAndItsRightPressRewritesLabels) {
    openSample();
    const Played p = play(R"({"settings": {"selection": [")" + board("ZT1") + R"("]},
        "events": [{"kind": "toolbar", "name": "SSCommand18"}]})");
    ASSERT_EQ(p.outcome.exitCode, 0) << p.outcome.error;
    int stubs = 0, takes = 0;
    for (const json& e : p.result["added"]) {
        // Each circuit stub may come as a line or as a light polyline; e.value gives "" for
        // entries that have no block key, so they do not count as takes.
        stubs += e["type"] == "LWPOLYLINE" || e["type"] == "LINE";
        takes += e.value("block", "") == "Linye Alma ile Besleme";
    }
    // ZT1 has ten slots, so ten stubs and ten inserts of the feed block.
    EXPECT_EQ(stubs, 10);
    EXPECT_EQ(takes, 10);
    // Nothing selected: the button says so.
    m_session->cad().cadUnselectAll();
    const Played none = play(R"({"events": [{"kind": "toolbar", "name": "SSCommand18"}]})");
    EXPECT_EQ(none.outcome.exitCode, 1);
    std::vector<std::string> boxes;
    for (const json& m : none.result["messages"])
        if (m["kind"] == "message")
            boxes.push_back(m["text"]);
    EXPECT_EQ(boxes, std::vector<std::string>{"Linyeleri Oluşturulacak Seçili Pano Yok. Lütfen "
                                              "Bir Pano Seçip Tekrar Deneyin."});
    // The right press asks for the letter; an empty answer does nothing.
    const Played rewrite = play(R"({"events": [{"kind": "toolbar", "name": "SSCommand18",
        "button": "right"}, {"kind": "answer", "text": ""}]})");
    EXPECT_TRUE(rewrite.result["changed"].empty());
}

TEST_F(SessionTest, SaveAsImageTurnsTheBackgroundWhiteAndWritesTheFileNamed) {
    std::string written;
    // The stub writer records the path instead of writing an image and reports success, so the
    // test needs no display.
    m_session->setImageWriter([&](const std::string& path, std::string&) {
        written = path;
        return true;
    });
    const Played p = play(R"({"events": [{"kind": "menu", "name": "mnureskay"},
        {"kind": "answer", "text": "/tmp/plan.png"}]})");
    // Exit code 1 because the warning about the background was shown; the background and the
    // background entry's caption change just as when that entry runs.
    EXPECT_EQ(p.outcome.exitCode, 1);
    EXPECT_EQ(p.result["messages"][0]["text"],
              "Zemin Renginiz Beyaz Yapılacak. Tekrar Siyah Yapmak İsterseniz Bu İşlemden Sonra; "
              "Ayarlar/Zemin Siyah Menüsünü kullanın.");
    EXPECT_TRUE(m_session->cad().settings().whiteBackground);
    EXPECT_EQ(m_session->menus().find("mnuzeminbey")->caption, "Zemin Siyah");
    EXPECT_EQ(written, "/tmp/plan.png");
    // Cancelling the file dialog writes nothing.
    written.clear();
    // With no answer queued the file question gets no path, and the writer is never called.
    play(R"({"events": [{"kind": "menu", "name": "mnureskay"}]})");
    EXPECT_TRUE(written.empty());
}

TEST_F(SessionTest, DefaultLayersAreOfferedOnlyWhileTheElectricalLayersAreMissing) {
    // A drawing without them: the question, and Yes creates them.
    m_ui.pendingAnswers.push_back("Evet");
    EXPECT_TRUE(m_session->setDefaultLayers());
    ASSERT_FALSE(m_ui.shown.empty());
    EXPECT_EQ(m_ui.shown.back().text,
              "Katmanlar varsayılan değerlerine ayarlanacak. Emin misiniz?");
    EXPECT_TRUE(m_session->cad().cadLayerId("elkprizhat"));
    // Now that they exist nothing is asked and nothing changes.
    m_ui.shown.clear();
    // Once the layers exist the call returns false without showing anything.
    EXPECT_FALSE(m_session->setDefaultLayers());
    EXPECT_TRUE(m_ui.shown.empty());
}

} // namespace
} // namespace dvp
