// The generated drawings as the user runs them: the replay scripts beside this test played
// against a Session through the menu entries, and the save-changes question that guards the
// current drawing before a generated sheet replaces it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "generated_test_support.h"
#include "session/replay.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

// Each test gets a new user directory named by process id, a started Session reading data from the
// source tree and writing to that directory, and the opened copy of the sample as the current
// drawing.
class GeneratedReplay : public ::testing::Test {
protected:
    void SetUp() override {
        m_user = fs::temp_directory_path() / ("dvp-generated-replay-" + std::to_string(::getpid()));
        // Clearing the directory first stops leftovers of an earlier run from affecting this one.
        // It is also required by the copy below, which fails if the target already exists.
        fs::remove_all(m_user);
        fs::create_directories(m_user);
        // Data is read from the source data directory, and user files go under the fresh temporary
        // directory.
        SessionOptions options{.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user)};
        m_session = std::make_unique<Session>(m_ui, options);
        m_session->startUp();
        // A copy of the sample: the save question's Yes writes it.
        m_copy = m_user / "ornek.dvp";
        fs::copy_file(test::dataFile("ornek/ornek.dvp"), m_copy);
        // The copy is opened, not the source file, so a save or backup written during a test lands
        // in the temporary directory.
        ASSERT_TRUE(m_session->documents().dsacdvp(m_copy.string()));
    }
    void TearDown() override {
        // The session is destroyed before its user directory is deleted.
        m_session.reset();
        fs::remove_all(m_user);
    }
    // Parses a JSON replay script and plays it against the session. A parse error fails the test
    // and returns a default outcome without playing anything.
    ReplayOutcome play(const std::string& scriptText) {
        std::string error;
        const auto script = parseReplayScript(scriptText, error);
        EXPECT_TRUE(script) << error;
        if (!script)
            return {};
        // Clearing the shown messages makes questions() report only what this play showed.
        m_ui.shown.clear();
        return playReplay(*m_session, m_ui, *script);
    }
    ReplayOutcome playFile(const std::string& name) {
        // Scripts are read from the test data directory as replay/<name>.json. A missing file
        // gives empty text, and the parse check above then fails.
        std::ifstream in(fs::path(DEVREPLAN_TEST_DATA_DIR) / "replay" / (name + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        return play(text.str());
    }
    // An unsaved change to the current drawing.
    void touchDrawing() { m_session->cad().cadAddLine(0, 0, 10, 10); }
    // Picks the texts of the shown messages whose kind is "question", in the order they were
    // shown.
    std::vector<std::string> questions() const {
        std::vector<std::string> out;
        for (const auto& s : m_ui.shown)
            if (s.kind == "question")
                out.push_back(s.text);
        return out;
    }
    Cad& cad() { return m_session->cad(); }

    fs::path m_user;
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
    fs::path m_copy;
};

TEST_F(GeneratedReplay, RiserDiagramOfFourFloorsTwoFlatsWithElevator) {
    const ReplayOutcome r = playFile("riser_4x2_elevator");
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(questions().empty()); // the sample had no unsaved changes
    EXPECT_EQ(test::blockNames(cad(), "Tali Işık Panosu"),
              (std::vector<std::string>{"ZT1", "ZT2", "NT1-1", "NT1-2", "NT2-1", "NT2-2", "NT3-1",
                                        "NT3-2"}));
    EXPECT_TRUE(test::hasText(cad(), "2x6 mm2 NYY 26 m")); // 15 + 3 × 3 + 2
    EXPECT_TRUE(test::hasText(cad(), "Çatı Katı"));
    // The sample's plan is gone: the diagram is a fresh drawing, one undo step.
    EXPECT_EQ(test::blockNames(cad(), "Sigorta Panosu").size(), 0u);
    EXPECT_TRUE(cad().drawing().history().canUndo());
    // A history of exactly one step shows the sample's history did not carry over into the new
    // drawing.
    EXPECT_EQ(cad().drawing().history().size(), 1u);
}

TEST_F(GeneratedReplay, SaveQuestionGuardsTheDrawingBeforeTheRiserDiagram) {
    touchDrawing();
    const size_t before = cad().cadEntityCount();
    // The answer is listed ahead of the menu entry so it is already queued when the save question
    // is asked.
    play(R"({"events": [{"kind": "answer", "text": "cancel"},
                        {"kind": "menu", "name": "mnukolsem"}]})");
    ASSERT_EQ(questions().size(), 1u);
    EXPECT_NE(questions()[0].find("Kaydedilsin mi ?"), std::string::npos);
    // Cancel stops the command before anything is replaced, so the touched drawing keeps its
    // entity count.
    EXPECT_EQ(cad().cadEntityCount(), before);
    EXPECT_FALSE(fs::exists(m_user / "ornek.dvb")); // not saved

    // Yes saves the drawing, then the menu goes on to the riser dialog, and its Command6 button
    // draws the diagram.
    play(R"({"events": [{"kind": "answer", "text": "yes"},
                        {"kind": "menu", "name": "mnukolsem"},
                        {"kind": "dialog", "form": "Kolon", "button": "Command6"}]})");
    EXPECT_TRUE(fs::exists(m_user / "ornek.dvb")); // saved, the backup kept
    // "5.Kat" only appears once the diagram has replaced the saved drawing.
    EXPECT_TRUE(test::hasText(cad(), "5.Kat"));
}

TEST_F(GeneratedReplay, CoverIsPastedAsOneUndoStepAtTheClickedCorner) {
    touchDrawing();
    const size_t before = cad().cadEntityCount();
    const size_t undoSteps = cad().drawing().history().size();
    const ReplayOutcome r = playFile("cover");
    EXPECT_EQ(r.error, "");
    EXPECT_TRUE(questions().empty()); // the drawing is kept: nothing to ask
    // The paste adds to the existing drawing instead of replacing it, so the count grows past the
    // touched drawing's entities.
    EXPECT_GT(cad().cadEntityCount(), before + 16);
    EXPECT_EQ(cad().drawing().history().size(), undoSteps + 1);
    // The template's upper left corner went to the clicked point (5000, 3000): its sheet
    // border (-10, -50)–(1050, 1430) moved by (5010, 1570).
    const auto demand = test::textsStartingWith(cad(), "5555");
    ASSERT_EQ(demand.size(), 1u);
    // The demand text stands at (680, 38) in the template and is moved by the same offset as the
    // sheet border.
    EXPECT_EQ(demand[0].at.x, 680 + 5010);
    EXPECT_EQ(demand[0].at.y, 38 + 1570);
    // One undo removes the whole pasted cover, bringing the count back to the touched drawing's,
    // including its added line.
    EXPECT_TRUE(cad().drawing().history().undo());
    EXPECT_EQ(cad().cadEntityCount(), before);
}

TEST_F(GeneratedReplay, CoverClosedWithoutTamamTouchesNothing) {
    const size_t before = cad().cadEntityCount();
    play(R"({"events": [{"kind": "menu", "name": "mnukapak"},
                        {"kind": "dialog", "form": "kapak", "button": "cancel"}]})");
    EXPECT_EQ(cad().cadEntityCount(), before);
    // The sample was opened unmodified, so a false here shows that cancelling the dialog did not
    // mark it changed.
    EXPECT_FALSE(cad().cadIsModified());
}

TEST_F(GeneratedReplay, IrrigationSinglePhaseWithSocketLampAndCompensation) {
    const ReplayOutcome r = playFile("irrigation_single_phase");
    EXPECT_EQ(r.error, "");
    for (const char* t : {"YÜKLEME CETVELİ", "%etop=%e(ABH)+%e(Kritik)=1,11 + 0,95 = 2,06",
                          "KOMPANZASYON HESABI", "1,5 kVAR", "HASAN KAYA ÇUMRA KONYA", "3340"})
        EXPECT_TRUE(test::hasText(cad(), t)) << t;
    // The capacitor is kept as a block reference, not exploded, so it can be counted by name.
    EXPECT_EQ(test::blockCounts(cad())["Kondansator"], 1);
    EXPECT_EQ(cad().drawing().history().size(), 1u);
}

TEST_F(GeneratedReplay, IrrigationStarDeltaWithOverheadLine) {
    const ReplayOutcome r = playFile("irrigation_star_delta");
    EXPECT_EQ(r.error, "");
    // 7,5 kW: 14,24 A; overhead 0,43 + 0,22 = 0,65 %.
    for (const char* t : {"I=P/(1.73xUxCosØ) = 7500/(1,73x380x0,8) = 14,24 A",
                          "%etop=%e(Havai)+%e(Sulama)=0,65 + 0,52 = 1,17",
                          "AG HAVAİ HAT GERİLİM DÜŞÜMÜ HESABI", "3x10A(60A) / 380V"})
        EXPECT_TRUE(test::hasText(cad(), t)) << t;
    const auto counts = test::blockCounts(cad());
    // count() on the map returns whether the name is present at all, not how many references there
    // are.
    EXPECT_EQ(counts.count("Yildizucgen"), 1u);
    EXPECT_EQ(counts.count("Kondansator"), 0u);
    // The sheet, the overhead texts with it, is one undo step.
    EXPECT_EQ(cad().drawing().history().size(), 1u);
}

TEST_F(GeneratedReplay, IrrigationRefusalLeavesTheNewDrawingEmpty) {
    play(R"({"events": [{"kind": "menu", "name": "mnusulamapr"},
        {"kind": "dialog", "form": "Kolon", "edits": [["Text5", "16"]], "button": "Command1"}]})");
    bool shown = false;
    // Every shown message is searched, whatever its kind, for the refusal text matched character
    // for character.
    for (const auto& m : m_ui.shown)
        shown |=
            m.text == "Tek faz beslemede 10 mm2 den büyük kablo kullanılmaz. İşlem Sonlarılacak.";
    EXPECT_TRUE(shown);
    // The refused project draws nothing, so the sheet's table heading is absent.
    EXPECT_FALSE(test::hasText(cad(), "YÜKLEME CETVELİ"));
}

} // namespace
} // namespace dvp
