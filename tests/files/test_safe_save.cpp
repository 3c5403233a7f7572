// Saves that lose nothing: the working file of a save has a unique name and replaces only
// the target; the target keeps its permissions, group and links; read-only targets are
// refused; leftovers of killed saves go with the next save; a save killed at any moment
// leaves the old or the new drawing. Opening reads the drawing in place.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/scripted_interaction.h"
#include "files/drawing_files.h"
#include "files/dxf_writer.h"
#include "files/file_commands.h"
#include "files/program_file.h"
#include "files/safe_file.h"
#include "files_test_support.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::UnorderedElementsAreArray;

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder))
        out.push_back(e.path().filename().string());
    return out;
}

mode_t modeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

class LoggingFiles : public DrawingFiles {
public:
    bool load(Drawing& d, const std::string& path, std::string& error) override {
        loaded.push_back(path);
        return DrawingFiles::load(d, path, error);
    }
    std::vector<std::string> loaded;
};

struct SafeSave : ::testing::Test {
    test::ScratchDir dir;
    LoggingFiles files;
    Cad view;
    ScriptedInteraction ui;
    SafeSave() {
        view.setFileIo(&files);
        test::buildSampleDrawing(view.drawing());
    }
    bool save(const std::string& target) { return writeProgramFile(view, target, ui); }
};

TEST_F(SafeSave, FilesNamedLikeAWorkingFileStayByteForByte) {
    // Earlier saves wrote "<name without extension>mx.dvp" beside the target and renamed
    // it over the target, so these were users' own drawings that a save destroyed.
    const struct {
        const char* target;
        const char* neighbour;
    } cases[] = {{"a.dvp", "amx.dvp"}, {"plan .dvp", "plan mx.dvp"}, {"Kat1.DVP", "Kat1mx.dvp"}};
    for (const auto& c : cases) {
        const std::string mine = "kullanıcının kendi çizimi: " + std::string(c.neighbour);
        test::writeFile(dir.file(c.neighbour), mine);
        ASSERT_TRUE(save(dir.file(c.target))) << c.target;
        EXPECT_EQ(test::readFile(dir.file(c.neighbour)), mine) << c.target;
        EXPECT_TRUE(isProgramFile(test::readFile(dir.file(c.target))));
    }
    EXPECT_THAT(namesIn(dir.path()),
                UnorderedElementsAreArray(
                    {"a.dvp", "amx.dvp", "plan .dvp", "plan mx.dvp", "Kat1.DVP", "Kat1mx.dvp"}));
}

TEST_F(SafeSave, LeftoversOfKilledSavesGoWithTheNextSaveAndUsersFilesStay) {
    std::string wrapped(kNativePreamble);
    wrapProgramBytes(wrapped);
    const std::string partialDxf(kNativePreamble.substr(0, 20));
    const struct {
        const char* name;
        std::string content;
        mode_t mode;
        bool leftover;
    } files[] = {
        {".devreplan-save-Q7xk2P", partialDxf, 0600, true},
        {".devreplan-save-000000", "", 0644, true},
        // Written by earlier versions: private, and empty or the start of our text.
        {"amx.dvp.T0mk6c", wrapped + "0\nSEC", 0600, true},
        {"a.dxf.aVb3q8", "", 0600, true},
        {"a.dvb.9Qw2Ez", wrapped, 0600, true}, // a killed backup copy
        // A user's files with similar names stay.
        {"a.dvp.backup", wrapped, 0600, false},        // no mix of letter cases and digits
        {"a.dvp.Yedek1", wrapped, 0644, false},        // not private: the user's copy
        {"a.dxf.Xy12ab", "0\nSECTION\n", 0600, false}, // another program's text
        {"notlar.txt.Ab12cd", "", 0600, false},        // not a drawing's name
        {".devreplan-save-kisa", "", 0600, false},
        {"devreplan-save-Ab12cd", "", 0600, false},
    };
    for (const auto& f : files) {
        test::writeFile(dir.file(f.name), f.content);
        ::chmod(dir.file(f.name).c_str(), f.mode);
    }
    // A save that is still running in another program holds its working file locked.
    const std::string running = dir.file(".devreplan-save-Run123");
    test::writeFile(running, partialDxf);
    const int lock = ::open(running.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);

    ASSERT_TRUE(save(dir.file("a.dvp")));
    std::vector<std::string> expected = {"a.dvp", ".devreplan-save-Run123"};
    for (const auto& f : files)
        if (!f.leftover)
            expected.push_back(f.name);
    EXPECT_THAT(namesIn(dir.path()), UnorderedElementsAreArray(expected));
    for (const auto& f : files)
        if (!f.leftover)
            EXPECT_EQ(test::readFile(dir.file(f.name)), f.content) << f.name;
    ::close(lock);
}

TEST_F(SafeSave, TheTargetKeepsItsModeAndGroup) {
    for (const mode_t mode : {0600, 0640, 0664, 0604}) {
        const std::string target = dir.file("izin" + std::to_string(mode) + ".dvp");
        test::writeFile(target, "önceki");
        ::chmod(target.c_str(), mode);
        ASSERT_TRUE(save(target));
        EXPECT_EQ(modeOf(target), mode);
        EXPECT_TRUE(isProgramFile(test::readFile(target)));
    }
    // A new file gets the usual permissions of the user's mask.
    const mode_t mask = ::umask(022);
    ASSERT_TRUE(save(dir.file("yeni.dvp")));
    ::umask(mask);
    EXPECT_EQ(modeOf(dir.file("yeni.dvp")), 0644u);

    // The group, where the user may give the file to another group.
    const std::string shared = dir.file("ortak.dvp");
    test::writeFile(shared, "önceki");
    const gid_t other = ::getegid() == 0 ? 65534 : ::getegid();
    if (::chown(shared.c_str(), static_cast<uid_t>(-1), other) != 0 || other == ::getegid())
        GTEST_SKIP() << "no second group to give the file to";
    ASSERT_TRUE(save(shared));
    struct stat st {};
    ::stat(shared.c_str(), &st);
    EXPECT_EQ(st.st_gid, other);
}

TEST_F(SafeSave, AReadOnlyTargetIsRefusedWithAMessage) {
    const std::string target = dir.file("kilitli.dvp");
    test::writeFile(target, "önceki sürüm");
    ::chmod(target.c_str(), 0444);
    EXPECT_FALSE(save(target));
    EXPECT_THAT(ui.messages(),
                ElementsAre(target + " salt okunur bir dosya; üzerine kaydedilemez."));
    EXPECT_EQ(test::readFile(target), "önceki sürüm");
    EXPECT_EQ(modeOf(target), 0444u);
    EXPECT_THAT(namesIn(dir.path()), ElementsAre("kilitli.dvp"));

    // DXF export and every other safe write refuse it the same way.
    std::string error;
    EXPECT_FALSE(writeFileSafely(target, "yeni", error));
    EXPECT_EQ(error, target + " salt okunur bir dosya; üzerine kaydedilemez.");
    EXPECT_EQ(test::readFile(target), "önceki sürüm");
}

TEST_F(SafeSave, ASaveThroughALinkWritesTheFileItPointsToAndKeepsTheLink) {
    fs::create_directories(dir.path() / "gercek");
    const std::string real = dir.file("gercek/kat1.dvp");
    test::writeFile(real, "önceki");
    ::chmod(real.c_str(), 0600);
    fs::create_symlink("gercek/kat1.dvp", dir.path() / "ara.dvp"); // a chain of two links
    fs::create_symlink(dir.path() / "ara.dvp", dir.path() / "kat1.dvp");
    ASSERT_TRUE(save(dir.file("kat1.dvp")));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "kat1.dvp"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "ara.dvp"));
    EXPECT_TRUE(isProgramFile(test::readFile(real)));
    EXPECT_EQ(modeOf(real), 0600u);
    EXPECT_THAT(namesIn(dir.path() / "gercek"), ElementsAre("kat1.dvp"));

    // A link to a file that does not exist yet: the file is made where the link points.
    fs::create_symlink("gercek/yeni.dxf", dir.path() / "yeni.dxf");
    std::string error;
    ASSERT_TRUE(writeFileSafely(dir.file("yeni.dxf"), "0\nEOF\n", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir.path() / "yeni.dxf"));
    EXPECT_EQ(test::readFile(dir.file("gercek/yeni.dxf")), "0\nEOF\n");
}

TEST_F(SafeSave, OpeningReadsTheDrawingInPlaceWithoutACopy) {
    const std::string target = dir.file("proje.dvp");
    ASSERT_TRUE(save(target));
    test::ScratchDir temp;
    const char* before = std::getenv("TMPDIR");
    const std::string saved = before ? before : "";
    ::setenv("TMPDIR", temp.path().c_str(), 1);
    Cad other, scratch;
    other.setFileIo(&files);
    ProgramState state;
    ScriptedInteraction otherUi;
    FileCommandContext ctx{other, scratch, state, otherUi};
    const CommandResult r = dsacdvp(ctx, target);
    if (before)
        ::setenv("TMPDIR", saved.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
    ASSERT_EQ(r, CommandResult::Done);
    EXPECT_THAT(files.loaded, ElementsAre(target));
    EXPECT_TRUE(namesIn(temp.path()).empty());
    EXPECT_EQ(other.drawing().entityIds().size(), view.drawing().entityIds().size());
}

// A save killed with SIGKILL at a random moment leaves the target as it was or as the
// save writes it, never anything else; the next save removes what the killed one left.
TEST_F(SafeSave, ASaveKilledAtAnyMomentLeavesTheOldOrTheNewDrawing) {
    const std::string target = dir.file("kat1.dvp");
    ASSERT_TRUE(save(target));
    const std::string oldBytes = test::readFile(target);
    // The new version is large enough that a save takes a while.
    for (int i = 0; i < 40000; ++i)
        view.cadAddLine(i, 0, i, 100 + i % 7);
    const std::string newBytes = [&] {
        test::ScratchDir other;
        EXPECT_TRUE(save(other.file("k.dvp")));
        return test::readFile(other.file("k.dvp"));
    }();
    ASSERT_NE(oldBytes, newBytes);

    std::mt19937 random(19);
    int sawOld = 0, sawNew = 0;
    for (int round = 0; round < 24; ++round) {
        test::writeFile(target, round % 2 ? newBytes : oldBytes);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ScriptedInteraction quiet;
            for (;;)
                writeProgramFile(view, target, quiet);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 120000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        const std::string now = test::readFile(target);
        ASSERT_TRUE(now == oldBytes || now == newBytes) << "round " << round;
        (now == oldBytes ? sawOld : sawNew)++;
    }
    EXPECT_GT(sawNew, 0);
    ASSERT_TRUE(save(target));
    EXPECT_EQ(test::readFile(target), newBytes);
    EXPECT_THAT(namesIn(dir.path()), ElementsAre("kat1.dvp"));
}

} // namespace
} // namespace dvp
