// "Proje Dosyası Oluştur" through the Session: the file asked for, the set written as a PDF
// (by the window's writer) and a workbook beside it, the user's drawing untouched, and a
// cancelled question writing nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/scripted_interaction.h"
#include "files/dxf_writer.h"
#include "generated/project_set.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

// Fixture that starts a Session on the shipped sample drawing, with its user folder under a temp
// directory named by process id. It swaps the project PDF writer for a fake that records how many
// pages the set had and copies the sample file to the requested path. The tests can then tell
// whether the writer ran, and with what, without producing a real PDF.
struct SampleSession : testing::Test {
    fs::path dir = fs::temp_directory_path() / ("dvp-set-" + std::to_string(::getpid()));
    ScriptedInteraction ui;
    std::unique_ptr<Session> session;
    size_t pagesWritten = 0;

    void SetUp() override {
        fs::create_directories(dir / "user");
        session = std::make_unique<Session>(
            ui, SessionOptions{.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, dir / "user")});
        session->startUp();
        ASSERT_TRUE(session->documents().dsacdvp(std::string(DEVREPLAN_SOURCE_DATA_DIR) +
                                                 "/ornek/ornek.dvp"));
        session->setProjectPdfWriter([this](const ProjectSet& set, const std::string& path,
                                            std::string&) {
            // Stays 0 unless the writer is called, so the cancelled cases can prove it never ran.
            pagesWritten = set.pages.size();
            return fs::copy_file(fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "ornek" / "ornek.dvp", path);
        });
        // Clears what startUp and the load put in the transcript, so ui.messages() holds only the
        // menu command's own output.
        ui.clearTranscript();
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(SampleSession, ProjectSetWritesPdfAndWorkbookAndLeavesTheDrawing) {
    Cad& cad = session->cad();
    // The drawing's DXF text and modified flag are taken before the command so the test can show
    // the set was built without touching the user's drawing.
    const std::string before = writeDxf(cad.drawing());
    const bool modified = cad.drawing().isModified();
    const std::string pdf = (dir / "proje.pdf").string();
    ui.queueFile(pdf);
    ASSERT_TRUE(session->menu("mnuprojedosyasi"));

    EXPECT_EQ(pagesWritten, 10u);
    EXPECT_TRUE(fs::exists(dir / "proje.xlsx"));
    // A single message joins the PDF path with its page count and the workbook path, with CRLF
    // between them. The workbook takes the PDF's name with ".xlsx", in the same folder.
    EXPECT_EQ(ui.messages(),
              (std::vector<std::string>{"Proje dosyası oluşturuldu:\r\n" + pdf + " (10 sayfa)\r\n" +
                                        (dir / "proje.xlsx").string()}));
    EXPECT_EQ(writeDxf(cad.drawing()), before);
    EXPECT_EQ(cad.drawing().isModified(), modified);
}

TEST_F(SampleSession, CancelledQuestionsWriteNothing) {
    // A nullopt answer is the file question cancelled: no writer call, no message, no workbook.
    ui.queueFile(std::nullopt);
    ASSERT_TRUE(session->menu("mnuprojedosyasi"));
    EXPECT_EQ(pagesWritten, 0u);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(fs::exists(dir / "proje.xlsx"));

    // A workbook of that name is there: replaced only on Yes (No is the default).
    { std::ofstream(dir / "proje.xlsx") << "eski"; }
    // No answer is queued for the overwrite question, so its default decides and the command stops
    // before the PDF is written.
    ui.queueFile((dir / "proje.pdf").string());
    ASSERT_TRUE(session->menu("mnuprojedosyasi"));
    EXPECT_EQ(ui.messages(),
              (std::vector<std::string>{(dir / "proje.xlsx").string() +
                                        " dosyası zaten var. Üzerine yazılsın mı?"}));
    EXPECT_EQ(pagesWritten, 0u);
    EXPECT_FALSE(fs::exists(dir / "proje.pdf"));
    std::ifstream in(dir / "proje.xlsx");
    std::string kept;
    in >> kept;
    // `in >> kept` reads one word, which is enough to show the old workbook's contents are
    // untouched.
    EXPECT_EQ(kept, "eski");
}

} // namespace
} // namespace dvp
