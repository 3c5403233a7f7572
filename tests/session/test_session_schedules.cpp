// The load schedules in the session: "Tablo Ekle" and its point, the header button and its
// press, the board detail, and the settings entry, driven as the window drives them.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/scripted_interaction.h"
#include "session/session.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

struct ScheduleSession : testing::Test {
    fs::path root =
        fs::temp_directory_path() / ("dvp-sched-session-" + std::to_string(::getpid()) + "-" +
                                     testing::UnitTest::GetInstance()->current_test_info()->name());
    ScriptedInteraction ui;
    std::unique_ptr<Session> s;
    EntityId nt;

    void SetUp() override {
        fs::create_directories(root / "program");
        SessionOptions options{.paths = DataPaths(root / "program", root / "user"),
                               .fileCommands = false};
        s = std::make_unique<Session>(ui, options);
        s->startUp();
        fixture::Installation f(s->cad());
        nt = f.board({0, 0}, "NT1", 0, 1, "6040");
        const EntityId socket = f.socket({-20, 100}, "2000W");
        f.lineToSlot(f.at(socket), nt, 1);
    }
    void TearDown() override { fs::remove_all(root); }

    // Where the text `text` was drawn, if it was.
    std::optional<Point> textAt(const std::string& text) {
        std::optional<Point> at;
        s->cad().drawing().forEachEntity([&](const Entity& e) {
            if (const auto* t = e.tryAs<TextGeom>(); t && t->text == text)
                at = t->position;
        });
        return at;
    }
};

TEST_F(ScheduleSession, TabloEkleTakesItsPointAndDrawsTheSchedule) {
    s->cad().cadSelectEntity(nt);
    ui.queueInput("RST");
    ASSERT_TRUE(s->menu("mnutabloekle"));
    EXPECT_EQ(s->state().pendingPointAction, "11");
    s->press({500.2, 700}, button::Left, false);
    EXPECT_EQ(s->state().pendingPointAction, "");
    const auto total = textAt("Toplam");
    ASSERT_TRUE(total);
    EXPECT_EQ(*total, (Point{640, 700 - 20 - 15}));
    EXPECT_EQ(s->cad().cadEntityTag(nt), 2000);
    // The settings file was made in the user folder by the schedule's reading of it.
    EXPECT_TRUE(fs::exists(root / "user" / "ayar.ayr"));
}

TEST_F(ScheduleSession, HeaderButtonAndBoardDetail) {
    ASSERT_TRUE(s->hasTool("kopyala"));
    s->toolbar("kopyala", button::Left);
    EXPECT_EQ(s->state().pendingPointAction, "10");
    s->press({100, 100}, button::Left, false);
    EXPECT_EQ(textAt("YÜKLEME CETVELİ"), (Point{475, 135}));

    s->cad().cadUnselectAll();
    s->cad().cadSelectEntity(nt);
    s->toolbar("SSCommand19", button::Left);
    EXPECT_EQ(s->state().pendingPointAction, "13");
    s->press({-500, -500}, button::Left, false);
    EXPECT_EQ(textAt("2000W"), (Point{-200, -500 + 12 - 15}));
    EXPECT_EQ(s->cad().cadEntityTag(nt), 0);
}

TEST_F(ScheduleSession, EntriesAreAvailable) {
    for (const char* name : {"mnucetvel", "mnutabloekle", "mnubloklist", "cetvelexcel"})
        EXPECT_TRUE(s->available(name)) << name;
    // The settings form, cancelled, changes nothing.
    EXPECT_TRUE(s->menu("mnucetvel"));
    EXPECT_EQ(s->state().scheduleVariant, 1);
}

} // namespace
} // namespace dvp
