// The sample project's schedules as the user makes them: the flat boards counted, the header
// placed with "Cetvel Başlık", ZT1's schedule under it and AT's with its own header and the
// building summary, played from the script beside this test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "session/replay.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

TEST(ScheduleReplay, SampleProjectSchedules) {
    const fs::path user =
        fs::temp_directory_path() / ("dvp-schedule-replay-" + std::to_string(::getpid()));
    fs::remove_all(user);
    fs::create_directories(user);
    std::ifstream in(fs::path(DEVREPLAN_TEST_DATA_DIR) / "replay" / "schedules.json");
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto script = parseReplayScript(text.str(), error);
    ASSERT_TRUE(script) << error;
    ReplayInteraction ui;
    Session session(ui, {.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, user)});
    session.startUp();
    ASSERT_TRUE(
        session.documents().dsacdvp(std::string(DEVREPLAN_SOURCE_DATA_DIR) + "/ornek/ornek.dvp"));
    session.documents().saveDrawing = [] { return true; };
    const ReplayOutcome out = playReplay(session, ui, *script);
    fs::remove_all(user);
    EXPECT_EQ(out.error, "");
    for (const char* s : {
             "\"text\": \"YÜKLEME CETVELİ\"",
             "\"text\": \"EG=8000x0.6+(10700-8000)x0.4\"",
             "\"text\": \"EG=85600x0,43+160\"",
             "\"text\": \"Bina Talep Faktörü=36968/85760=0,43\"",
             "\"text\": \"Yükleme Cetvelinin Yerleştirileceği Yer için çizim üzerinde bir noktaya "
             "bir kez tıklayın.\\r\\nBu nokta Cetvelin sol üst köşesi olacaktır.\"",
         })
        EXPECT_NE(out.json.find(s), std::string::npos) << s;
    // ZT1's totals row under the header placed at (0, -1200): its first row at -1240, eight
    // rows of 20, the text 15 below its row.
    EXPECT_NE(out.json.find("140.0,\n    -1415.0\n"), std::string::npos);
}

} // namespace
} // namespace dvp
