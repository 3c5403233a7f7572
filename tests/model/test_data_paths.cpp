// The program data folder and the user folder with its copies of writable files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/data_paths.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

// Each test gets its own root under the temp folder, named from the run's random seed and the test
// name, so runs and tests do not share files.
class DataPathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("dvp-paths-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                  "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run with the same name before creating the program
        // folder.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "program");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // Creates the parent folders first; the temporary ofstream writes and closes before the
    // function returns.
    static void write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Reads the whole file into one string.
    static std::string read(const fs::path& p) {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path m_root;
};

// The first writableFile call copies the shipped file into the user folder; later calls return
// that copy untouched even after the shipped file changes, and the shipped file is left as it is.
TEST_F(DataPathsTest, WritableFileIsCopiedOnFirstUseThenUsedInPlace) {
    const DataPaths paths(m_root / "program", m_root / "user");
    write(paths.programFile("ayar.ayr"), "shipped");
    std::string error;
    const auto first = paths.writableFile("ayar.ayr", error);
    ASSERT_TRUE(first) << error;
    EXPECT_EQ(*first, m_root / "user" / "ayar.ayr");
    EXPECT_EQ(read(*first), "shipped");

    write(*first, "edited by the user");
    write(paths.programFile("ayar.ayr"), "a newer shipped file");
    EXPECT_EQ(read(*paths.writableFile("ayar.ayr", error)), "edited by the user");
    EXPECT_EQ(read(paths.programFile("ayar.ayr")), "a newer shipped file");

    // A file the program folder does not ship: the path, for a writer to create.
    const auto fresh = paths.writableFile("katman/liste.txt", error);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fs::exists(*fresh));
    EXPECT_TRUE(fs::is_directory(fresh->parent_path()));
}

TEST_F(DataPathsTest, UserFolderThatCannotBeMadeIsReported) {
    // A plain file sits where the user folder's parent should be, so the folder cannot be made,
    // writableFile returns nothing and the error mentions "oluşturulamadı".
    write(m_root / "blocker", "a file where the folder should be");
    const DataPaths paths(m_root / "program", m_root / "blocker" / "user");
    std::string error;
    EXPECT_FALSE(paths.writableFile("ayar.ayr", error));
    EXPECT_NE(error.find("oluşturulamadı"), std::string::npos);
}

// An installed program finds its data beside it or in its prefix's share folder; a program
// in the build tree has neither and falls back to the source tree's data folder.
TEST_F(DataPathsTest, InstalledProgramFindsItsDataFolder) {
    // Lookup order shown here: a "data" folder beside the binary first, then
    // "share/devreplan/data" under its parent, else an empty path.
    fs::create_directories(m_root / "prefix" / "bin");
    EXPECT_EQ(DataPaths::installedDataDir(m_root / "prefix" / "bin"), fs::path());
    fs::create_directories(m_root / "prefix" / "share" / "devreplan" / "data");
    EXPECT_EQ(DataPaths::installedDataDir(m_root / "prefix" / "bin"),
              m_root / "prefix" / "share" / "devreplan" / "data");
    fs::create_directories(m_root / "prefix" / "bin" / "data");
    EXPECT_EQ(DataPaths::installedDataDir(m_root / "prefix" / "bin"),
              m_root / "prefix" / "bin" / "data");
}

TEST_F(DataPathsTest, EnvironmentDecidesBothFolders) {
    const char* oldData = std::getenv("DEVREPLAN_DATA_DIR");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The values are copied into strings because a later setenv may overwrite the storage that
    // getenv returned.
    const std::string keepData = oldData ? oldData : "", keepXdg = oldXdg ? oldXdg : "";

    ::setenv("DEVREPLAN_DATA_DIR", (m_root / "program").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (m_root / "xdg").c_str(), 1);
    DataPaths p = DataPaths::fromEnvironment(m_root / "beside");
    EXPECT_EQ(p.programDir(), m_root / "program");
    EXPECT_EQ(p.userDir(), m_root / "xdg" / "devreplan");

    ::unsetenv("DEVREPLAN_DATA_DIR");
    fs::create_directories(m_root / "beside");
    EXPECT_EQ(DataPaths::fromEnvironment(m_root / "beside").programDir(), m_root / "beside");
    EXPECT_EQ(DataPaths::fromEnvironment().programDir(), fs::path(DEVREPLAN_SOURCE_DATA_DIR));

    // Puts both variables back as they were so later tests see the original environment.
    oldData ? ::setenv("DEVREPLAN_DATA_DIR", keepData.c_str(), 1)
            : ::unsetenv("DEVREPLAN_DATA_DIR");
    oldXdg ? ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
}

} // namespace
} // namespace dvp
