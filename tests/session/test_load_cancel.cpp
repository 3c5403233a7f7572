// A big drawing's load cancelled from its progress: the drawing that was open stays as it
// was, and no failure is reported.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/scripted_interaction.h"
#include "files/drawing_files.h"
#include "files/file_commands.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

TEST(LoadCancel, ACancelledOpenLeavesTheDrawingAsItWas) {
    const fs::path user =
        fs::temp_directory_path() / ("devreplan-cancel-" + std::to_string(::getpid()));
    fs::create_directories(user);
    {
        // A drawing big enough to report its load on the way (more than 8192 entities).
        DrawingFiles files;
        Cad big;
        big.setFileIo(&files);
        for (int i = 0; i < 30000; ++i)
            big.cadAddLine(0, i, 100, i);
        ScriptedInteraction quiet;
        const std::string bigFile = (user / "buyuk.dvp").string();
        ASSERT_TRUE(writeProgramFile(big, bigFile, quiet));
        Cad small;
        small.setFileIo(&files);
        small.cadAddLine(0, 0, 10, 10);
        const std::string smallFile = (user / "kucuk.dvp").string();
        ASSERT_TRUE(writeProgramFile(small, smallFile, quiet));

        ScriptedInteraction ui;
        SessionOptions o;
        o.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, user);
        Session session(ui, o);
        session.startUp();
        ASSERT_TRUE(session.documents().dsacdvp(smallFile));
        const size_t before = session.cad().drawing().entityCount();
        ui.clearTranscript();

        // Cancelled at the first report: nothing of the big file is taken, no message.
        ui.cancelAtCheck(1);
        ui.queueFile(bigFile);
        session.documents().openDrawing();
        EXPECT_EQ(session.cad().drawing().entityCount(), before);
        EXPECT_EQ(session.state().drawingPath, smallFile);
        EXPECT_FALSE(session.cad().cadIsModified());
        EXPECT_TRUE(ui.messages().empty());
        EXPECT_EQ(ui.status(), "Yükleme iptal edildi: " + bigFile);
        ASSERT_FALSE(ui.progressSteps().empty());
        EXPECT_EQ(ui.progressSteps().back().second, -1) << "the bar goes";

        // Not cancelled, the same file opens.
        ui.queueFile(bigFile);
        session.documents().openDrawing();
        EXPECT_GT(session.cad().drawing().entityCount(), 30000u - 1);
        EXPECT_EQ(session.state().drawingPath, bigFile);
    }
    fs::remove_all(user);
}

} // namespace
} // namespace dvp
