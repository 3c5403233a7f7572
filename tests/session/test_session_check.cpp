// "Proje Denetimi" through the Session: the feed settings asked once and kept, the totals as
// one undo step, the quiet re-check after an edit, and a finding shown in the drawing.
#include <gtest/gtest.h>

#include <filesystem>

#include "calc/feed_settings.h"
#include "calc/project_check.h"
#include "session/replay.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

class SessionCheck : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id in the directory name keeps concurrently running test processes apart;
        // TearDown releases the session before removing the directory.
        m_user = fs::temp_directory_path() / ("devreplan-check-" + std::to_string(::getpid()));
        fs::create_directories(m_user);
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_user);
        m_session = std::make_unique<Session>(m_ui, o);
        m_session->startUp();
        // Every test starts from the sample project opened through dsacdvp, so the finding counts
        // and undo sizes below are measured against that one drawing.
        ASSERT_TRUE(m_session->documents().dsacdvp(
            (fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "ornek" / "ornek.dvp").string()));
    }
    void TearDown() override {
        m_session.reset();
        fs::remove_all(m_user);
    }
    // A parse failure is recorded as a test failure, and a default-constructed outcome is returned
    // without playing anything.
    ReplayOutcome play(const std::string& script) {
        std::string error;
        auto parsed = parseReplayScript(script, error);
        EXPECT_TRUE(parsed) << error;
        return parsed ? playReplay(*m_session, m_ui, *parsed) : ReplayOutcome{};
    }
    Drawing& drawing() { return m_session->cad().drawing(); }

    fs::path m_user;
    ReplayInteraction m_ui;
    std::unique_ptr<Session> m_session;
};

TEST_F(SessionCheck, MenuAsksTheSupplyOnceAndStoresTotalsAsOneStep) {
    const ReplayOutcome first = play(R"({"events": [
        {"kind": "menu", "name": "mnuprojedenetimi"},
        {"kind": "dialog", "form": "frmToprak", "edits": [["anaboy", "45"]], "button": "TAMAM"}]})");
    ASSERT_EQ(first.exitCode, 0) << first.error;
    ASSERT_TRUE(m_session->lastProjectCheck());
    EXPECT_TRUE(m_session->lastProjectCheck()->findings.empty());
    ASSERT_TRUE(readFeedSettings(drawing()));
    EXPECT_EQ(readFeedSettings(drawing())->mainMetres, 45);
    EXPECT_EQ(drawing().history().undoName(), "Proje Denetimi");
    // Recorded so the second run can be shown to add no undo step.
    const size_t steps = drawing().history().size();

    // The second check asks nothing: the supply is the drawing's now. Nothing changed, so no
    // further undo step.
    const ReplayOutcome second =
        play(R"({"events": [{"kind": "menu", "name": "mnuprojedenetimi"}]})");
    ASSERT_EQ(second.exitCode, 0) << second.error;
    EXPECT_EQ(drawing().history().size(), steps);

    // A single undo removes the stored feed settings, so the settings and totals were written as
    // the one "Proje Denetimi" step.
    ASSERT_TRUE(drawing().history().undo());
    EXPECT_FALSE(readFeedSettings(drawing()));
}

TEST_F(SessionCheck, RecheckAfterAnEditChangesNothingAndAFindingIsShown) {
    m_session->cad().cadEraseEntity(EntityId{0x307}); // a junction box of ZT1
    const size_t steps = drawing().history().size();
    // The flag is cleared first so the check below shows that recheckProject leaves it unset.
    drawing().setModified(false);
    // Unlike the menu command, the quiet re-check records nothing: no undo step, no modified flag
    // and no stored total.
    ASSERT_TRUE(m_session->recheckProject());
    const ProjectCheck* c = m_session->lastProjectCheck();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->findings.size(), 1u);
    EXPECT_EQ(c->findings[0].kind, FindingKind::LineReachesNoBoard);
    EXPECT_EQ(drawing().history().size(), steps);
    EXPECT_FALSE(drawing().isModified());
    EXPECT_EQ(drawing().entity(EntityId{0x305})->tag, 0); // ZT1's total not stored

    ASSERT_TRUE(m_session->showFinding(0));
    Cad& cad = m_session->cad();
    // Showing a finding selects exactly its handles, and the view is expected to contain the full
    // extents of each one.
    EXPECT_EQ(cad.cadSelectedCount(), c->findings[0].handles.size());
    const Box seen = cad.view().visibleBox();
    for (EntityId id : c->findings[0].handles) {
        const Box b = drawing().extentsOf(id);
        EXPECT_TRUE(seen.contains(b.min) && seen.contains(b.max)) << id.value;
    }
    // There is only one finding, so index 1 is refused.
    EXPECT_FALSE(m_session->showFinding(1));
}

} // namespace
} // namespace dvp
