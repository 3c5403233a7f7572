// The "Yükleme Cetveli" settings form: filled from the file, "TAMAM" writing it (and refusing
// ratings that are not 0 to 255), "İPTAL" leaving it, the variant kept for the run only.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "engine/scripted_interaction.h"
#include "schedule/forms/schedule_settings_form.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

class FormInteraction : public ScriptedInteraction {
public:
    std::function<void(Form&)> script;
    void runForm(Form& form) override {
        form.setInteraction(this);
        if (script)
            script(form);
        if (form.isOpen())
            form.cancel();
    }
};

class SettingsForm : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("dvp-cetvel-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_root);
        fs::create_directories(m_root / "user");
        std::ofstream(m_root / "user" / "ayar.ayr", std::ios::binary)
            << "Kolon\t25\r\nPriz\t16\r\nIşık\t6\r\nÖzel\t20\r\nMotor\t20\r\nAna Kolon\t40\r\n"
               "hesap tipi\t3\r\n";
    }
    void TearDown() override { fs::remove_all(m_root); }
    DataPaths paths() const { return DataPaths(m_root / "program", m_root / "user"); }
    std::string file() const {
        std::ifstream in(m_root / "user" / "ayar.ayr", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path m_root;
};

TEST_F(SettingsForm, OpensFilledAndTamamWritesTheFile) {
    FormInteraction ui;
    std::map<std::string, std::string> shown;
    ui.script = [&](Form& f) {
        shown = f.values();
        f.edit("Text2", "13");
        f.edit("Combo2", kDemandMethodItems[0]);
        f.edit("Combo1", kScheduleVariantItems[1]);
        f.press("TAMAM");
    };
    uint8_t variant = 1;
    const auto saved = mnucetvel(ui, paths(), variant);
    EXPECT_EQ(shown.at("Text3"), "6");
    EXPECT_EQ(shown.at("Text6"), "40");
    EXPECT_EQ(shown.at("Combo2"), kDemandMethodItems[2]);
    EXPECT_EQ(shown.at("Combo1"), "1-Devreplan Biçimi");
    ASSERT_TRUE(saved);
    EXPECT_EQ(variant, 2);
    EXPECT_EQ(file(), "Kolon\t25\r\nPriz\t13\r\nIşık\t6\r\nÖzel\t20\r\nMotor\t20\r\n"
                      "Ana Kolon\t40\r\nhesap tipi\t1\r\n");
    EXPECT_TRUE(ui.messages().empty());
}

// A rating that is not a number, or not 0 to 255, keeps the form open with a message and
// writes nothing; "İPTAL" then leaves the file and the variant as they were.
TEST_F(SettingsForm, RefusesBadRatingsAndCancelKeepsTheFile) {
    const std::string before = file();
    for (const char* bad : {"256", "-1", "on", ""}) {
        SCOPED_TRACE(bad);
        FormInteraction ui;
        bool stayedOpen = false;
        ui.script = [&](Form& f) {
            f.edit("Text4", bad);
            f.edit("Combo1", kScheduleVariantItems[1]);
            f.press("TAMAM");
            stayedOpen = f.isOpen();
            f.press("İPTAL");
        };
        uint8_t variant = 1;
        EXPECT_FALSE(mnucetvel(ui, paths(), variant));
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(ui.messages(),
                  (std::vector<std::string>{"Özel için 0 ile 255 arasında bir sayı giriniz."}));
        EXPECT_EQ(variant, 1);
        EXPECT_EQ(file(), before);
    }
}

} // namespace
} // namespace dvp
