// Start-up of the main window, the command-line file and closing with unsaved changes.
#include <QFrame>

#include <fstream>

#include "app/electrical_toolbar.h"
#include "app/status_panel.h"
#include "files/drawing_files.h"
#include "files/file_commands.h"
#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

// Checks the main window from start-up to close. A fresh window must have its base layers, text
// style, program state and mode labels. A file named on the command line is opened or imported by
// its extension. Closing with unsaved changes asks whether to save first. ClosingTest opens a
// window with real file commands and adds a line, so each closing test starts from a modified
// drawing. Answers and file choices are queued before the call that asks for them, so the order of
// queueAnswer and queueFile must match the order of the window's questions.
TEST_F(WindowTest, StartupCreatesBaseLayersTextStyleAndState) {
    struct Expected {
        const char* name;
        int colour;
    };
    // Each base layer is checked for its colour, and all six must share line weight 20.
    for (const Expected& e : {Expected{"elkDuvar", 7},
                              {"elkKolon", 2},
                              {"elkBaca", 2},
                              {"elkTefris", 9},
                              {"elkmahal", 2},
                              {"elkkatlar", 7}}) {
        const Layer* l = cad().drawing().layer(cad().cadLayerId(e.name));
        ASSERT_NE(l, nullptr) << e.name;
        EXPECT_EQ(l->colour, e.colour) << e.name;
        EXPECT_EQ(l->lineWeight, 20) << e.name;
    }
    // elkTefris must also have an entry in the state's layer handles, not only exist in the
    // drawing.
    EXPECT_TRUE(win().state().layerHandles.count("elkTefris"));

    const TextStyle* st = cad().drawing().textStyle(cad().cadFindTextStyle("Standard"));
    ASSERT_NE(st, nullptr);
    EXPECT_EQ(st->font, "cm");
    EXPECT_EQ(st->height, 8);
    // The state must hold the very handle the drawing gave the Standard style.
    EXPECT_EQ(win().state().standardTextStyle, st->handle);

    const ProgramState& s = win().state();
    EXPECT_EQ(s.offsetDistance, 5.0f);
    EXPECT_EQ(s.powerFactor, 0.8f);
    EXPECT_EQ(s.lightingSectionText, "2x1.5");
    EXPECT_EQ(s.scheduleVariant, 1);
    EXPECT_EQ(win().electricalToolbar()->extent(), 12);
    // Object snap and polar tracking start on; the grid modes off.
    StatusPanel* sp = win().statusPanel();
    EXPECT_TRUE(sp->modeOn(DrawingMode::ObjectSnap));
    EXPECT_TRUE(sp->modeOn(DrawingMode::Polar));
    EXPECT_FALSE(sp->modeOn(DrawingMode::Grid));
    EXPECT_FALSE(sp->modeOn(DrawingMode::SnapToGrid));
    // An off mode has a grey label and an on mode a black one.
    EXPECT_EQ(sp->label(DrawingMode::Grid)->palette().color(QPalette::WindowText),
              QColor(128, 128, 128));
    EXPECT_EQ(sp->label(DrawingMode::ObjectSnap)->palette().color(QPalette::WindowText),
              QColor(0, 0, 0));
    EXPECT_EQ(sp->label(DrawingMode::SnapToGrid)->text(),
              QString::fromUtf8(" Izgara Noktası Yakala  F9"));
    // The top frame appears with the first resize; a fresh window has nothing to save.
    EXPECT_TRUE(win().topFrame()->isVisible());
    // With no drawing path, the caption ends after the empty brackets and a blank.
    EXPECT_EQ(win().windowTitle(), QString("Devreplan () "));
    EXPECT_FALSE(cad().cadIsModified());
}

TEST_F(WindowTest, CommandLineFileOpensByExtensionIgnoringCase) {
    struct Case {
        const char* commandLine;
        const char* opened;   // path given to the program-drawing open, or ""
        const char* imported; // path given to the plan import, or ""
    };
    // Quotes around a path with blanks are stripped. DWG and DXF in any letter case go to the plan
    // import, and DVP in any case to the program-drawing open. Any other extension goes to
    // neither.
    const Case cases[] = {
        {"\"/tmp/a b/Kat Planı.DWG\"", "", "/tmp/a b/Kat Planı.DWG"},
        {"/tmp/proje/kat1.dvp", "/tmp/proje/kat1.dvp", ""},
        {"\"/tmp/c d/proje.DVP\"", "/tmp/c d/proje.DVP", ""},
        {"/tmp/plan.DxF", "", "/tmp/plan.DxF"},
        {"/tmp/notlar.txt", "", ""},
    };
    for (const Case& c : cases) {
        std::string opened, imported;
        MainWindowOptions o;
        o.fileCommands = false;
        o.commandLine = QString::fromUtf8(c.commandLine);
        // The hooks are set by the callback given to open, so they are in place before the pending
        // command-line open can run.
        open(o, [&](MainWindow& w) {
            w.documents().dsacdvp = [&](const std::string& p) {
                opened = p;
                return true;
            };
            w.documents().dsacdwg = [&](const std::string& p) {
                imported = p;
                return true;
            };
        });
        // Processing events lets the pending open run, after which its pending flag must be
        // cleared.
        QCoreApplication::processEvents();
        EXPECT_EQ(opened, c.opened) << c.commandLine;
        EXPECT_EQ(imported, c.imported) << c.commandLine;
        EXPECT_FALSE(win().state().commandLineOpenPending) << c.commandLine;
        // Only once: later resizes open nothing more.
        opened.clear();
        imported.clear();
        // The flag is already cleared, so a further resize must not open the file again.
        win().resize(900, 650);
        QCoreApplication::processEvents();
        EXPECT_TRUE(opened.empty() && imported.empty()) << c.commandLine;
    }
}

// Each test here starts with real file commands and a drawing modified by one line, so closing
// always asks whether to save.
class ClosingTest : public WindowTest {
protected:
    void SetUp() override {
        MainWindowOptions o;
        o.fileCommands = true; // the real save
        open(o);
        cad().cadAddLine(0, 0, 100, 0);
        ASSERT_TRUE(cad().cadIsModified());
    }
};

TEST_F(ClosingTest, CancelKeepsTheWindowAndTheDrawing) {
    // A tool window of the program, to see what closing does with it.
    QWidget layers;
    layers.setObjectName("Layer");
    layers.show();
    answers.queueAnswer(Answer::Cancel);
    // Cancel makes close return false, leaves both windows shown and keeps the line, after exactly
    // one question.
    EXPECT_FALSE(win().close());
    EXPECT_TRUE(win().isVisible());
    EXPECT_TRUE(layers.isVisible());
    EXPECT_EQ(cad().cadEntityCount(), 1u);
    ASSERT_EQ(answers.transcript().size(), 1u);
    EXPECT_EQ(answers.transcript()[0].text, "Değişiklikler  dosyasına Kaydedilsin mi ?");
}

TEST_F(ClosingTest, NoClosesWithoutWritingAndClosesTheOtherWindows) {
    QWidget layers;
    layers.setObjectName("Layer");
    layers.show();
    answers.queueAnswer(Answer::No);
    EXPECT_TRUE(win().close());
    EXPECT_FALSE(win().isVisible());
    // Unlike Cancel, closing also hides the other top-level widget named Layer.
    EXPECT_FALSE(layers.isVisible());
    // No .dvp file appears anywhere under the temporary folder, so nothing was written.
    for (const auto& f : std::filesystem::recursive_directory_iterator(temp.path))
        EXPECT_NE(f.path().extension(), ".dvp") << f.path();
}

TEST_F(ClosingTest, YesSavesUnderTheChosenNameThenCloses) {
    const std::filesystem::path target = temp.path / "kat1.dvp";
    answers.queueAnswer(Answer::Yes);
    // The file name is queued after the answer because Yes goes on to ask where to save.
    answers.queueFile(target.string());
    EXPECT_TRUE(win().close());
    EXPECT_FALSE(win().isVisible());
    ASSERT_TRUE(std::filesystem::exists(target));
    EXPECT_GT(std::filesystem::file_size(target), 0u);
}

TEST_F(ClosingTest, YesWithTheSaveDialogCancelledKeepsTheWindowOpen) {
    answers.queueAnswer(Answer::Yes);
    // An empty choice acts as a cancelled save dialog, so close fails and the drawing stays.
    answers.queueFile(std::nullopt);
    EXPECT_FALSE(win().close());
    EXPECT_TRUE(win().isVisible());
    EXPECT_EQ(cad().cadEntityCount(), 1u);
}

} // namespace
} // namespace dvp::app::testing

namespace dvp::app::testing {
namespace {

TEST_F(WindowTest, ProgramDrawingOnTheCommandLineOpensWithTheToolbarExpanded) {
    // A program drawing written by the save core, in a folder whose name has blanks.
    const std::filesystem::path file = temp.path / "proje klasörü" / "Kat 1.DVP";
    std::filesystem::create_directories(file.parent_path());
    {
        Cad source;
        DrawingFiles io;
        source.setFileIo(&io);
        source.cadAddLine(0, 0, 250, 100);
        ASSERT_TRUE(writeProgramFile(source, file.string(), answers));
    }
    MainWindowOptions o;
    o.fileCommands = true;
    // The path is quoted because the folder has blanks; the upper-case extension still selects the
    // program-drawing open.
    o.commandLine = QString::fromStdString("\"" + file.string() + "\"");
    open(o);
    QCoreApplication::processEvents();
    EXPECT_EQ(cad().cadEntityCount(), 1u);
    // The toolbar extent must be 800 here, against the 12 a fresh start-up gives.
    EXPECT_EQ(win().electricalToolbar()->extent(), 800);
    EXPECT_EQ(win().windowTitle().toStdString(), "Devreplan () " + file.string());
    // Loading the file does not count as a change.
    EXPECT_FALSE(cad().cadIsModified());
}

} // namespace
} // namespace dvp::app::testing
