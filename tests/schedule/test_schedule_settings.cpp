// The schedule settings file "ayar.ayr": reading it by line position, refusing values out of
// range line by line, and making it from the form's values when it is missing or unreadable.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "schedule/schedule_settings.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

TEST(ScheduleSettingsFile, ReadsValuesByLinePosition) {
    struct Case {
        const char* name;
        std::string text;
        std::array<int, 7> expected;
        std::vector<size_t> refused = {};
    };
    const Case cases[] = {
        {"defaults",
         "Kolon\t25\r\nPriz\t16\r\nIşık\t10\r\nÖzel\t20\r\nMotor\t20\r\nAna Kolon\t32\r\n"
         "hesap tipi\t2\r\n",
         std::array{25, 16, 10, 20, 20, 32, 2}},
        // Names are not read: the third line is the lighting fuse whatever it is called.
        {"third line lighting", "a\t25\nb\t16\nc\t6\nd\t20\ne\t20\nf\t32\ng\t3\n",
         std::array{25, 16, 6, 20, 20, 32, 3}},
        // Blank lines do not count; a value is its leading number, rounded half to even.
        {"blank lines and numbers", "\r\nKolon\t40A\r\n\r\nPriz\t16.5\r\nIşık\tx\r\n",
         std::array{40, 16, 0, 20, 20, 32, 2}},
        {"beyond seven", "1\t1\n2\t2\n3\t3\n4\t4\n5\t5\n6\t6\n7\t1\n8\t999\n",
         std::array{1, 2, 3, 4, 5, 6, 1}},
        // A rating out of range keeps its default; the lines after it are still read.
        {"out of range",
         "Kolon\t25\nPriz\t256\nIşık\t6\n",
         std::array{25, 16, 6, 20, 20, 32, 2},
         {1}},
        {"negative", "Kolon\t-1\nPriz\t10\n", std::array{25, 10, 10, 20, 20, 32, 2}, {0}},
        {"255 is the largest", "Kolon\t255\n", std::array{255, 16, 10, 20, 20, 32, 2}},
        // A demand method other than 1 to 3 is the default method 2.
        {"method 7", "1\t1\n2\t2\n3\t3\n4\t4\n5\t5\n6\t6\n7\t7\n", std::array{1, 2, 3, 4, 5, 6, 2}},
        {"method 0", "1\t1\n2\t2\n3\t3\n4\t4\n5\t5\n6\t6\n7\t0\n", std::array{1, 2, 3, 4, 5, 6, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScheduleSettingLines lines;
        std::vector<size_t> refused;
        const ScheduleSettings s = parseScheduleSettings(c.text, {}, &lines, &refused);
        EXPECT_EQ(s.values(), c.expected);
        EXPECT_EQ(refused, c.refused);
    }
    ScheduleSettingLines lines;
    parseScheduleSettings("Kolon\t25\r\n\r\nIşık\t10 A\r\n", {}, &lines);
    EXPECT_EQ(lines.names, (std::vector<std::string>{"Kolon", "Işık"}));
    EXPECT_EQ(lines.values, (std::vector<std::string>{"25", "10 A"}));
}

class ScheduleSettingsFolders : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("dvp-ayar-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "program");
    }
    void TearDown() override { fs::remove_all(m_root); }
    DataPaths paths() const { return DataPaths(m_root / "program", m_root / "user"); }
    std::string userFile() const {
        std::ifstream in(m_root / "user" / "ayar.ayr", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path m_root;
};

// Without a file the form's values are used and the file is made with seven lines; a file
// with a value out of range is written again with that value from the form and the others as
// read; a good file is read.
TEST_F(ScheduleSettingsFolders, MissingOrUnreadableFileIsMadeFromTheFormValues) {
    std::string problem;
    EXPECT_EQ(ayaroku(paths(), {}, &problem), ScheduleSettings{});
    EXPECT_EQ(userFile(), "Kolon\t25\r\nPriz\t16\r\nIşık\t10\r\nÖzel\t20\r\nMotor\t20\r\n"
                          "Ana Kolon\t32\r\nhesap tipi\t2\r\n");

    std::ofstream(m_root / "user" / "ayar.ayr", std::ios::binary) << "Kolon\t300\r\nPriz\t13\r\n";
    ScheduleSettings form;
    form.lightingFuse = 6;
    ScheduleSettings expected = form;
    expected.socketFuse = 13;
    EXPECT_EQ(ayaroku(paths(), form, &problem), expected);
    EXPECT_FALSE(problem.empty());
    EXPECT_EQ(parseScheduleSettings(userFile()), expected);

    // Settings that could not be read back are never written.
    ScheduleSettings bad;
    bad.mainFuse = 300;
    std::string error;
    EXPECT_FALSE(writeScheduleSettings(paths(), bad, error));
    EXPECT_EQ(error, "Ayarlar 0 ile 255 arasında tam sayılar olmalıdır.");
    EXPECT_EQ(parseScheduleSettings(userFile()), expected);

    std::ofstream(m_root / "user" / "ayar.ayr", std::ios::binary) << "Kolon\t40\r\nPriz\t20\r\n";
    const ScheduleSettings read = ayaroku(paths());
    EXPECT_EQ(read.riserFuse, 40);
    EXPECT_EQ(read.socketFuse, 20);
    EXPECT_EQ(read.lightingFuse, 10);
}

// The user's copy comes from the program data folder on first use.
TEST_F(ScheduleSettingsFolders, FirstUseCopiesTheShippedFile) {
    std::ofstream(m_root / "program" / "ayar.ayr", std::ios::binary) << "Kolon\t35\r\n";
    EXPECT_EQ(ayaroku(paths()).riserFuse, 35);
    EXPECT_EQ(userFile(), "Kolon\t35\r\n");
    ScheduleSettings s;
    s.demandMethod = 3;
    std::string error;
    ASSERT_TRUE(writeScheduleSettings(paths(), s, error)) << error;
    EXPECT_EQ(ayaroku(paths()).demandMethod, 3);
}

} // namespace
} // namespace dvp
