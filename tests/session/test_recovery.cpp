// Autosave, recovery after a crash and the recent-files list: the copy goes to the user
// folder and never to the drawing's own file, a clean save removes it, a session killed
// in the middle of an autosave or a save leaves complete files only, and the next start
// offers the copy.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "files/drawing_files.h"
#include "files/program_file.h"
#include "session/recovery.h"
#include "session/replay.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "ornek" / "ornek.dvp";

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The number of entities of a program drawing, or -1 when it is not a complete one.
long entitiesIn(const fs::path& p) {
    std::string error;
    if (!checkProgramFile(p.string(), error))
        return -1;
    DrawingFiles io;
    Drawing d;
    if (!io.load(d, p.string(), error))
        return -1;
    return static_cast<long>(d.entityCount());
}

class RecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("devreplan-recovery-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir / "kullanici");
        m_plan = m_dir / "plan.dvp";
        fs::copy_file(kSample, m_plan);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::unique_ptr<Session> newSession(Interaction& ui) {
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, m_dir / "kullanici");
        auto s = std::make_unique<Session>(ui, o);
        s->startUp();
        return s;
    }
    fs::path recoveryFolder() const { return m_dir / "kullanici" / kRecoveryFolder; }
    std::vector<fs::path> recoveryDrawings() const {
        std::vector<fs::path> out;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(recoveryFolder(), ec))
            if (e.path().extension() == ".dvp")
                out.push_back(e.path());
        return out;
    }

    fs::path m_dir;
    fs::path m_plan;
};

TEST_F(RecoveryTest, AutosaveCopiesOnlyChangesAndCleanSaveRemovesTheCopy) {
    ReplayInteraction ui;
    auto s = newSession(ui);
    ASSERT_TRUE(s->documents().dsacdvp(m_plan.string()));
    const std::string before = readAll(m_plan);
    EXPECT_FALSE(s->autosave()) << "an unchanged drawing needs no copy";

    s->cad().cadAddLine(0, 0, 100, 50);
    ASSERT_TRUE(s->autosave());
    const fs::path copy = s->recoveryFile();
    ASSERT_FALSE(copy.empty());
    EXPECT_EQ(copy.parent_path(), recoveryFolder());
    EXPECT_EQ(readAll(m_plan), before) << "the drawing's own file is never touched";
    EXPECT_TRUE(s->cad().cadIsModified()) << "an autosave is not a save";
    EXPECT_EQ(entitiesIn(copy), static_cast<long>(s->cad().drawing().entityCount()));
    EXPECT_FALSE(s->autosave()) << "nothing changed since the last copy";

    // A running session's copy is not an orphan: a second session does not offer it.
    ReplayInteraction otherUi;
    auto other = newSession(otherUi);
    EXPECT_FALSE(other->offerRecovery());
    EXPECT_FALSE(otherUi.messageShown);

    ASSERT_TRUE(s->documents().saveDrawing());
    EXPECT_FALSE(fs::exists(copy)) << "a clean save removes the copy";
    EXPECT_TRUE(recoveryDrawings().empty());
    ASSERT_FALSE(s->recentFiles().empty());
    EXPECT_EQ(s->recentFiles().front(), m_plan.string());
}

TEST_F(RecoveryTest, CleanCloseRemovesTheCopyAndSettingsPersist) {
    ReplayInteraction ui;
    auto s = newSession(ui);
    ASSERT_TRUE(s->documents().dsacdvp(m_plan.string()));
    s->cad().cadAddLine(0, 0, 100, 50);
    ASSERT_TRUE(s->autosave());
    ui.pendingAnswers.push_back("no"); // "Değişiklikler ... Kaydedilsin mi ?"
    ASSERT_TRUE(s->confirmClose());
    EXPECT_TRUE(recoveryDrawings().empty());
    s->setAutosaveMinutes(3);
    s.reset();

    ReplayInteraction again;
    auto next = newSession(again);
    EXPECT_EQ(next->autosaveMinutes(), 3);
    ASSERT_EQ(next->recentFiles().size(), 1u);
    EXPECT_EQ(next->recentFiles().front(), m_plan.string());
    EXPECT_FALSE(next->offerRecovery());

    // A recent file that is gone is said so and leaves the list.
    fs::remove(m_plan);
    EXPECT_FALSE(next->openRecent(m_plan.string()));
    ASSERT_FALSE(again.shown.empty());
    EXPECT_EQ(again.shown.back().text, m_plan.string() + " bulunamadı.");
    EXPECT_TRUE(next->recentFiles().empty());
}

TEST_F(RecoveryTest, DecliningACopyDeletesItAndCancelKeepsIt) {
    {
        // A session that ends without a clean close (its lock goes with it).
        ReplayInteraction ui;
        auto s = newSession(ui);
        ASSERT_TRUE(s->documents().dsacdvp(m_plan.string()));
        s->cad().cadAddLine(0, 0, 100, 50);
        ASSERT_TRUE(s->autosave());
    }
    ASSERT_EQ(recoveryDrawings().size(), 1u);
    ReplayInteraction later;
    later.pendingAnswers.push_back("iptal");
    auto s = newSession(later);
    EXPECT_FALSE(s->offerRecovery());
    EXPECT_EQ(recoveryDrawings().size(), 1u) << "Cancel asks again at the next start";
    later.pendingAnswers.push_back("hayır");
    EXPECT_FALSE(s->offerRecovery());
    EXPECT_TRUE(recoveryDrawings().empty()) << "No deletes the copy";
}

// The child: opens the plan, then forever adds lines, autosaves, adds lines and saves, with
// a drawing big enough that each write takes a while. Before each autosave it writes 'a' to
// `marks`, before each save 's', so that the parent can kill it in the middle of either.
[[noreturn]] void autosaveAndSaveForever(const fs::path& userDir, const fs::path& plan, int marks) {
    ReplayInteraction ui;
    SessionOptions o;
    o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, userDir);
    Session s(ui, o);
    s.startUp();
    if (!s.documents().dsacdvp(plan.string()))
        ::_exit(3);
    for (int round = 0;; ++round) {
        for (int i = 0; i < 20000; ++i)
            s.cad().cadAddLine(i, round, i + 1, round + 1);
        if (::write(marks, "a", 1) != 1)
            ::_exit(4);
        s.autosave();
        for (int i = 0; i < 100; ++i)
            s.cad().cadAddLine(i, -round, i + 1, -round - 1);
        if (::write(marks, "s", 1) != 1)
            ::_exit(4);
        s.documents().saveDrawing();
    }
}

TEST_F(RecoveryTest, KilledMidAutosaveOrSaveLeavesCompleteFilesAndOffersTheCopy) {
    const long sampleCount = entitiesIn(m_plan);
    ASSERT_GT(sampleCount, 0);
    struct Kill {
        char during; // 'a' autosave, 's' save
        int nth;
        int afterMs;
    };
    // Early and late in the first and the second of each write.
    for (const Kill k : {Kill{'a', 1, 5}, Kill{'a', 2, 5}, Kill{'a', 2, 40}, Kill{'s', 1, 5},
                         Kill{'s', 2, 5}, Kill{'s', 2, 40}}) {
        SCOPED_TRACE(std::string("killed ") + std::to_string(k.afterMs) + " ms into " +
                     (k.during == 'a' ? "autosave " : "save ") + std::to_string(k.nth));
        fs::remove_all(recoveryFolder());
        fs::copy_file(kSample, m_plan, fs::copy_options::overwrite_existing);
        int marks[2];
        ASSERT_EQ(::pipe(marks), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(marks[0]);
            autosaveAndSaveForever(m_dir / "kullanici", m_plan, marks[1]);
        }
        ::close(marks[1]);
        for (int seen = 0; seen < k.nth;) {
            char c = 0;
            ASSERT_EQ(::read(marks[0], &c, 1), 1) << "the child ended early";
            seen += c == k.during;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(k.afterMs));
        ::kill(child, SIGKILL);
        ::close(marks[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped on its own: " << status;

        // The drawing file holds one complete version: the old or a new one.
        // Each round adds 20000 lines before its autosave and 100 before its save.
        const long planCount = entitiesIn(m_plan);
        ASSERT_GE(planCount, sampleCount);
        EXPECT_EQ((planCount - sampleCount) % 20100, 0) << planCount;
        const auto copies = recoveryDrawings();
        ASSERT_LE(copies.size(), 1u);
        if (copies.empty())
            continue; // killed before the first autosave finished
        const long copyCount = entitiesIn(copies.front());
        ASSERT_GT(copyCount, sampleCount) << "a recovery copy is complete";
        EXPECT_EQ((copyCount - sampleCount) % 20100, 20000) << copyCount;

        // The next start offers the copy; Yes opens it as the plan's unsaved version.
        ReplayInteraction ui;
        ui.pendingAnswers.push_back("evet");
        auto s = newSession(ui);
        ASSERT_TRUE(s->offerRecovery());
        ASSERT_FALSE(ui.shown.empty());
        EXPECT_NE(ui.shown.front().text.find(m_plan.string() + " çiziminin"), std::string::npos)
            << ui.shown.front().text;
        EXPECT_EQ(s->state().drawingPath, m_plan.string());
        EXPECT_TRUE(s->cad().cadIsModified());
        EXPECT_EQ(static_cast<long>(s->cad().drawing().entityCount()), copyCount);
        // The copy is this session's now: a clean save writes the plan and removes it.
        ASSERT_TRUE(s->documents().saveDrawing());
        EXPECT_TRUE(recoveryDrawings().empty());
        EXPECT_EQ(entitiesIn(m_plan), copyCount);
    }
}

} // namespace
} // namespace dvp
