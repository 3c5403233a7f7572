// The file commands as the main window runs them: questions, dialogs, messages, the state
// they leave, and the sound forms (no lost work, no stray temporary files, failed opens and
// pastes that leave the drawing and its path alone).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/dump.h"
#include "engine/scripted_interaction.h"
#include "files/drawing_files.h"
#include "files/dxf_writer.h"
#include "files/file_commands.h"
#include "files/program_file.h"
#include "files_test_support.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Records what the commands type into the engine's command line.
class RecordingHost : public CommandHost {
public:
    // Each command is recorded and reported as succeeded, so the code under test goes on as if the
    // engine had run it.
    bool runCommand(Cad&, std::string_view c) override {
        commands.emplace_back(c);
        return true;
    }
    void cancelCommand(Cad&) override { ++cancels; }
    void typeText(Cad&, std::string_view t) override { typed.emplace_back(t); }
    // An empty name tells callers that no engine command is running.
    std::string activeCommand() const override { return {}; }
    std::vector<std::string> commands, typed;
    int cancels = 0;
};

// Also records the filters and proposed names of the file dialogs.
class RecordingUi : public ScriptedInteraction {
public:
    // The filter, the proposed path and the filter index are recorded before delegating. The
    // queued scripted answer still decides what the dialog returns.
    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        const std::string& initialPath, int index) override {
        filters.push_back(filter);
        proposals.push_back(initialPath);
        filterIndexes.push_back(index);
        return ScriptedInteraction::openFile(title, filter, initialPath, index);
    }
    // A save dialog has no filter index. Recording 0 keeps filterIndexes the same length as
    // filters and proposals.
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& initialPath,
                                        const std::string& ext) override {
        filters.push_back(filter);
        proposals.push_back(initialPath);
        filterIndexes.push_back(0);
        return ScriptedInteraction::saveFile(title, filter, initialPath, ext);
    }
    // Every caption is kept in order, while ui.caption() from the base class gives only the
    // latest. The import test needs a passing caption that was later replaced.
    void setCaption(const std::string& text) override {
        captions.push_back(text);
        ScriptedInteraction::setCaption(text);
    }
    std::vector<std::string> filters, proposals, captions;
    std::vector<int> filterIndexes;
};

class FileCommands : public ::testing::Test {
protected:
    // Sets TMPDIR to the test's own tmp folder, so leftover temporary files can be counted. It
    // also wires both Cad objects to the same file I/O and host, and replaces the hooks with
    // counters.
    FileCommands() {
        // The program's temporary files go to a folder of this test, which must end empty.
        const char* old = std::getenv("TMPDIR");
        // An unset TMPDIR is stored as an empty string, and the destructor then unsets it. A
        // TMPDIR that was set but empty is also unset at the end.
        m_oldTmp = old ? old : "";
        fs::create_directories(dir.file("tmp"));
        setenv("TMPDIR", dir.file("tmp").c_str(), 1);
        for (Cad* c : {&view, &scratch}) {
            c->setFileIo(&files);
            c->setCommandHost(&host);
        }
        // Besides counting, the electrical layers hook adds elkprizhat with colour 1 and returns
        // true so the command goes on.
        ctx.hooks.createElectricalLayers = [this](Cad& cad, ProgramState&) {
            ++electricalLayers;
            cad.cadAddLayer("elkprizhat", 1, kContinuous, 50);
            return true;
        };
        ctx.hooks.createBaseLayers = [this](Cad& cad, ProgramState&) {
            ++baseLayers;
            cad.cadAddLayer("elkDuvar", 7, kContinuous, 20);
        };
        ctx.hooks.importSymbolLibrary = [this](Cad&) {
            ++symbolLibrary;
            return true;
        };
        ctx.hooks.openLayersDialog = [this] { ++layersDialog; };
    }
    // Restores TMPDIR as the constructor found it, or removes it.
    ~FileCommands() override {
        if (m_oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
    }

    // Counts the entries in the tmp folder. Tests expect 0 after each command to show that no
    // temporary file was left behind.
    size_t tempFilesLeft() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir.file("tmp")))
            ++n;
        return n;
    }
    // A program drawing file with the sample drawing, written the way Save writes it.
    std::string programFile(const std::string& name, Drawing* content = nullptr) {
        // Writes with a Cad of its own on the same file I/O, so the fixture's view is untouched.
        // Messages go to a quiet ScriptedInteraction instead of ui. A failed write is flagged but
        // the path is still returned.
        Cad c;
        c.setFileIo(&files);
        if (content)
            c.drawing().takeContents(*content);
        else
            test::buildSampleDrawing(c.drawing());
        ScriptedInteraction quiet;
        EXPECT_TRUE(writeProgramFile(c, dir.file(name), quiet));
        return dir.file(name);
    }

    // Members are built in declaration order: dir exists before the constructor body uses it, and
    // ctx comes last because it holds references to view, scratch, state and ui.
    test::ScratchDir dir;
    DrawingFiles files;
    RecordingHost host;
    Cad view, scratch;
    ProgramState state;
    RecordingUi ui;
    FileCommandContext ctx{view, scratch, state, ui};
    // Call counters for the hooks set in the constructor.
    int electricalLayers = 0, baseLayers = 0, symbolLibrary = 0, layersDialog = 0;

private:
    std::string m_oldTmp;
};

TEST_F(FileCommands, SaveChangesQuestionNeverDropsWorkTheUserWantedSaved) {
    // One row per answer to the save-changes question. dialog is the name the save dialog returns,
    // and fileWritten says whether any of the three target files should exist afterwards.
    struct Case {
        const char* name;
        std::string path;
        Answer answer;
        std::optional<std::string> dialog; // the save dialog's answer, when one is shown
        bool exportByExtension;
        SaveAnswer expected;
        bool fileWritten;
    };
    const std::string kat = dir.file("kat.dvp");
    const Case cases[] = {
        {"No goes on", kat, Answer::No, {}, false, SaveAnswer::Proceed, false},
        {"Cancel stops", kat, Answer::Cancel, {}, false, SaveAnswer::Cancel, false},
        {"Yes saves a program drawing", kat, Answer::Yes, {}, false, SaveAnswer::Proceed, true},
        {"Yes on a new drawing asks a name", "", Answer::Yes, dir.file("yeni.dvp"), true,
         SaveAnswer::Proceed, true},
        {"Yes, name dialog cancelled: stop", "", Answer::Yes, std::nullopt, true,
         SaveAnswer::Cancel, false},
        {"Yes exports an imported DXF plan", dir.file("mimari.DXF"), Answer::Yes,
         dir.file("mimari2.dxf"), true, SaveAnswer::Proceed, true},
    };
    // Each case starts from a modified new drawing with one line, so the question is always asked.
    // Target files and the transcript are cleared so cases cannot see each other.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(kat);
        fs::remove(dir.file("yeni.dvp"));
        fs::remove(dir.file("mimari2.dxf"));
        ui.clearTranscript();
        view.cadNewDrawing();
        view.cadAddLine(0, 0, 10, 10);
        state.drawingPath = c.path;
        // A name dialog is queued only when the answer is Yes and the path is not the program
        // drawing kat.dvp, which is saved in place without a dialog.
        if (c.path != kat && c.answer == Answer::Yes)
            ui.queueFile(c.dialog);
        ui.queueAnswer(c.answer);
        EXPECT_EQ(askSaveChanges(ctx, "Başlık", c.exportByExtension), c.expected);
        ASSERT_FALSE(ui.messages().empty());
        // The question quotes the current path; for a new drawing the path is empty.
        EXPECT_EQ(ui.messages()[0], "Değişiklikler " + c.path + " dosyasına Kaydedilsin mi ?");
        EXPECT_EQ(ui.transcript()[0].title, "Başlık");
        const bool written = fs::exists(kat) || fs::exists(dir.file("yeni.dvp")) ||
                             fs::exists(dir.file("mimari2.dxf"));
        EXPECT_EQ(written, c.fileWritten);
    }
    // An unchanged drawing is not asked about.
    view.cadNewDrawing();
    ui.clearTranscript();
    EXPECT_EQ(askSaveChanges(ctx, "Başlık"), SaveAnswer::Proceed);
    EXPECT_THAT(ui.messages(), IsEmpty());
}

TEST_F(FileCommands, SavingAskForANameUnlessThePathIsAProgramDrawing) {
    test::buildSampleDrawing(view.drawing());
    // An empty path, a DWG file and the bare word "dvp" are all not program drawings. Each save
    // must open the save dialog, and a cancelled dialog must leave the path unchanged.
    for (const std::string& path : {std::string(), dir.file("plan.DWG"), std::string("dvp")}) {
        SCOPED_TRACE(path);
        state.drawingPath = path;
        ui.clearTranscript();
        ui.queueFile(std::nullopt); // cancelled
        EXPECT_EQ(saveDrawing(ctx), CommandResult::Cancelled);
        ASSERT_FALSE(ui.transcript().empty());
        EXPECT_EQ(ui.transcript()[0].kind, TranscriptEntry::Kind::SaveFile);
        EXPECT_EQ(ui.transcript()[0].title, "Kaydet");
        EXPECT_EQ(state.drawingPath, path);
    }
    // Save As of a program drawing: a cancelled dialog restores the remembered name.
    state.drawingPath = dir.file("kat1.dvp");
    ui.queueFile(std::nullopt);
    EXPECT_EQ(saveDrawingAs(ctx), CommandResult::Cancelled);
    EXPECT_EQ(state.drawingPath, dir.file("kat1.dvp"));
    // A name chosen: electrical layers and symbols come in, the toolbar opens.
    state.drawingPath = dir.file("mimari.DWG");
    ui.queueFile(dir.file("proje"));
    EXPECT_EQ(saveDrawing(ctx), CommandResult::Done);
    EXPECT_EQ(state.drawingPath, dir.file("proje.dvp"));
    EXPECT_TRUE(isProgramFile(test::readFile(dir.file("proje.dvp"))));
    EXPECT_EQ(electricalLayers, 1);
    EXPECT_EQ(symbolLibrary, 1);
    EXPECT_EQ(state.toolbarWidth, kToolbarExpanded);
}

TEST_F(FileCommands, OpenReadsAProgramDrawingAndSetsTheWindowUp) {
    const std::string file = programFile("kat2.dvp");
    ui.queueFile(file);
    ASSERT_EQ(openDrawing(ctx), CommandResult::Done);
    EXPECT_EQ(ui.transcript()[0].title, "Aç");
    // Exactly one filter is recorded, so Open showed one dialog, limited to .dvp files.
    EXPECT_THAT(ui.filters, ElementsAre("dvp Dosyaları|*.dvp||"));
    EXPECT_EQ(state.drawingPath, file);
    EXPECT_EQ(state.toolbarWidth, kToolbarExpanded);
    // Scale 2 shows as "100" here, and scale 1 shows as "50" after a new drawing, so in both tests
    // the caption is 50 times the scale.
    EXPECT_EQ(state.scaleCaption, "100"); // the sample drawing has scale 2
    EXPECT_TRUE(state.toolFramesEnabled);
    EXPECT_EQ(view.cadLayerName(view.drawing().currentLayer()), "elkprizhat");
    const TextStyle* standard = view.drawing().textStyle(view.cadFindTextStyle("Standard"));
    EXPECT_EQ(standard->font, "cm");
    EXPECT_EQ(standard->height, 8);
    // An opened drawing starts unmodified, so closing it right away asks nothing.
    EXPECT_FALSE(view.cadIsModified());
    EXPECT_EQ(electricalLayers, 1);
    EXPECT_EQ(ui.caption(), "Devreplan () " + file);
    EXPECT_EQ(tempFilesLeft(), 0u);
}

TEST_F(FileCommands, AFileThatIsNotAGoodProgramDrawingLeavesTheDrawingAlone) {
    // duz is a plain DXF that was never turned into a program file. kisa keeps the first 20 bytes
    // and yarim the first half. bos is empty, and olmayan does not exist at all.
    const std::string good = test::readFile(programFile("iyi.dvp"));
    Drawing plain;
    test::buildSampleDrawing(plain);
    test::writeFile(dir.file("duz.dvp"), writeDxf(plain));                   // not transformed
    test::writeFile(dir.file("kisa.dvp"), good.substr(0, 20));               // truncated head
    test::writeFile(dir.file("yarim.dvp"), good.substr(0, good.size() / 2)); // truncated
    std::string corrupt = good;
    // 9 is the length of "ENTITIES\n", so the stray line lands right after the section name.
    corrupt.insert(corrupt.find("ENTITIES\n") + 9, "kırık\n");
    test::writeFile(dir.file("bozuk.dvp"), corrupt);
    test::writeFile(dir.file("bos.dvp"), "");

    // The extra line makes the view modified, which is why each open first asks the question that
    // is answered No.
    view.cadAddLine(1, 2, 3, 4);
    state.drawingPath = dir.file("benim.dvp");
    const std::string before = dumpDrawing(view.drawing(), true);
    for (const char* name :
         {"duz.dvp", "kisa.dvp", "yarim.dvp", "bozuk.dvp", "bos.dvp", "olmayan.dvp"}) {
        SCOPED_TRACE(name);
        ui.clearTranscript();
        ui.queueAnswer(Answer::No); // the drawing has changes: do not save them
        ui.queueFile(dir.file(name));
        EXPECT_EQ(openDrawing(ctx), CommandResult::Failed);
        EXPECT_EQ(ui.messages().back(), "Dosya Açılamadı.");
        // After each failed open the drawing's dump, its path and the enabled tool frames must all
        // be as before, with no temporary file left.
        EXPECT_EQ(dumpDrawing(view.drawing(), true), before);
        EXPECT_EQ(state.drawingPath, dir.file("benim.dvp"));
        EXPECT_TRUE(state.toolFramesEnabled);
        EXPECT_EQ(tempFilesLeft(), 0u);
    }
    // The same from the command line.
    ui.clearTranscript();
    // dsacdvp takes the path directly, so no question or dialog is queued; only the failure
    // message is shown.
    EXPECT_EQ(dsacdvp(ctx, dir.file("bozuk.dvp")), CommandResult::Failed);
    EXPECT_THAT(ui.messages(), ElementsAre("Dosya Açılamadı."));
    EXPECT_EQ(dumpDrawing(view.drawing(), true), before);
    EXPECT_EQ(dsacdvp(ctx, dir.file("iyi.dvp")), CommandResult::Done);
    // symbolLibrary stays at 1 through the whole test, so none of the failed opens ran the library
    // import; only the good dsacdvp did.
    EXPECT_EQ(symbolLibrary, 1);
    EXPECT_EQ(state.drawingPath, dir.file("iyi.dvp"));
}

// Cancel leaves the sample drawing at scale 2. No discards it, empties it, clears the path,
// collapses the toolbar and runs the base layers hook once.
TEST_F(FileCommands, NewDrawing) {
    test::buildSampleDrawing(view.drawing());
    state.drawingPath = dir.file("kat.dvp");
    state.toolbarWidth = kToolbarExpanded;
    ui.queueAnswer(Answer::Cancel);
    EXPECT_EQ(newDrawing(ctx), CommandResult::Cancelled);
    EXPECT_EQ(ui.transcript()[0].title, "Yeni Ortama Geçiş");
    EXPECT_EQ(view.cadDrawingScale(), 2);

    ui.queueAnswer(Answer::No);
    EXPECT_EQ(newDrawing(ctx), CommandResult::Done);
    EXPECT_EQ(view.cadEntityCount(), 0u);
    EXPECT_EQ(view.cadDrawingScale(), 1);
    EXPECT_EQ(state.scaleCaption, "50");
    EXPECT_EQ(state.drawingPath, "");
    EXPECT_EQ(state.toolbarWidth, kToolbarCollapsed);
    EXPECT_EQ(baseLayers, 1);
    EXPECT_FALSE(view.cadIsModified());
}

TEST_F(FileCommands, ImportChangesNothingBeforeTheUserHasChosenAPlan) {
    test::buildSampleDrawing(view.drawing()); // scale 2, modified
    state.drawingPath = dir.file("kat.dvp");
    state.scaleCaption = "100";
    const std::string before = dumpDrawing(view.drawing(), true);
    // Cancel at the question, then No and a cancelled dialog.
    ui.queueAnswer(Answer::Cancel);
    EXPECT_EQ(importPlan(ctx), CommandResult::Cancelled);
    ui.queueAnswer(Answer::No);
    ui.queueFile(std::nullopt);
    EXPECT_EQ(importPlan(ctx), CommandResult::Cancelled);
    EXPECT_EQ(view.cadDrawingScale(), 2);
    EXPECT_EQ(state.scaleCaption, "100");
    EXPECT_EQ(state.drawingPath, dir.file("kat.dvp"));
    EXPECT_TRUE(state.toolFramesEnabled);
    // The base layers come in even though the import was cancelled.
    EXPECT_EQ(baseLayers, 1); // the base layers are made in any case
    EXPECT_THAT(ui.filters, ElementsAre("Dwg Dosyaları|*.dwg|Dxf Dosyaları|*.dxf|Dwg veya Dxf "
                                        "Dosyaları|*.dwg;*.dxf||"));
    // Index 3 picks the third filter pair, the combined dwg/dxf one, so the index counts from 1.
    EXPECT_THAT(ui.filterIndexes, ElementsAre(3));

    // A plan that cannot be read: the message, the drawing stays.
    test::writeFile(dir.file("bozuk.dxf"), "0\nSECTION\n2\nENTITIES\n0\nLINE\nxx\n");
    ui.clearTranscript();
    ui.queueAnswer(Answer::No);
    ui.queueFile(dir.file("bozuk.dxf"));
    EXPECT_EQ(importPlan(ctx), CommandResult::Failed);
    EXPECT_THAT(ui.messages().back(), HasSubstr("bozuk.dxf"));
    EXPECT_EQ(view.cadDrawingScale(), 2);

    // A plan: its path, scale 1, unused blocks purged, the electrical toolbar closed.
    Drawing plan;
    test::buildSampleDrawing(plan);
    Block unused;
    unused.name = "KULLANILMAYAN";
    plan.addBlock(unused);
    test::writeFile(dir.file("Mimari.dxf"), writeDxf(plan));
    ui.clearTranscript();
    ui.queueAnswer(Answer::No);
    ui.queueFile(dir.file("Mimari.dxf"));
    EXPECT_EQ(importPlan(ctx), CommandResult::Done);
    EXPECT_EQ(state.drawingPath, dir.file("Mimari.dxf"));
    EXPECT_EQ(view.cadDrawingScale(), 1);
    EXPECT_EQ(state.scaleCaption, "50");
    EXPECT_EQ(state.toolbarWidth, kToolbarCollapsed);
    EXPECT_FALSE(view.cadBlockByName("KULLANILMAYAN"));
    EXPECT_TRUE(view.cadBlockByName("Buat ile Besleme"));
    // Only the unused block goes; every entity of the plan arrives.
    EXPECT_EQ(view.cadEntityCount(), plan.entityCount());
    EXPECT_THAT(ui.captions, ::testing::Contains("Kullanılmayan bloklar temizeniyor."));
    EXPECT_EQ(ui.caption(), "Devreplan () " + dir.file("Mimari.dxf"));
}

// Choosing a .dwg name writes DXF under the same name with .dxf, since no .dwg file appears. This
// is reported in a message and the path becomes the .dxf. A .dxf name is written without any
// message.
TEST_F(FileCommands, ExportToDwgWritesDxfAndSaysSo) {
    test::buildSampleDrawing(view.drawing());
    state.drawingPath = dir.file("kat1.dvp");
    ui.queueFile(std::nullopt);
    EXPECT_EQ(exportDwgDxf(ctx), CommandResult::Cancelled);
    EXPECT_THAT(ui.filters, ElementsAre("Dwg Dosyaları|*.dwg|Dxf Dosyaları|*.dxf||"));
    // The proposed name is the current file's title without folder or extension.
    EXPECT_THAT(ui.proposals, ElementsAre("kat1")); // the file title without its extension
    EXPECT_EQ(state.drawingPath, dir.file("kat1.dvp"));

    ui.clearTranscript();
    ui.queueFile(dir.file("cikti.dwg"));
    EXPECT_EQ(exportDwgDxf(ctx), CommandResult::Done);
    EXPECT_FALSE(fs::exists(dir.file("cikti.dwg")));
    // AC1015 is the DXF version marker written in the header.
    EXPECT_THAT(test::readFile(dir.file("cikti.dxf")), HasSubstr("AC1015"));
    EXPECT_THAT(ui.messages(),
                ElementsAre(HasSubstr("DXF biçiminde kaydedildi: " + dir.file("cikti.dxf"))));
    EXPECT_EQ(state.drawingPath, dir.file("cikti.dxf"));

    ui.clearTranscript();
    ui.queueFile(dir.file("plan2.dxf"));
    EXPECT_EQ(exportDwgDxf(ctx), CommandResult::Done);
    EXPECT_THAT(ui.messages(), IsEmpty());
    EXPECT_TRUE(fs::exists(dir.file("plan2.dxf")));
}

TEST_F(FileCommands, PasteFromFile) {
    // A drawing whose extent is centred at (1234.4, 567.6).
    Drawing other;
    Entity l;
    // The extent runs from (1200, 500) to (1268.8, 635.2), so its middle is (1234.4, 567.6), which
    // the typed Move rounds to 1234,568.
    l.geom = LineGeom{{1200, 500}, {1268.8, 635.2}};
    l.tag = 9;
    other.add(l);
    const std::string file = programFile("parca.dvp", &other);

    view.cadAddLine(0, 0, 1, 1);
    state.drawingPath = dir.file("ana.dvp");
    ui.queueFile(file);
    // The engine's paste command takes the drawing from the clipboard; "Move cx,cy" at its
    // prompt puts the drawing's middle under the click (placing it is the engine's, tested
    // through a session).
    Clipboard clip;
    ctx.clipboard = &clip;
    // The host only records PASTECLIP, so the view keeps its single line. The file's one entity
    // waits in the clipboard. The path is cleared and the toolbar opened.
    EXPECT_EQ(pasteFromFile(ctx), CommandResult::Done);
    EXPECT_THAT(host.commands, ElementsAre("PASTECLIP"));
    EXPECT_THAT(host.typed, ElementsAre("Move 1234,568"));
    EXPECT_EQ(view.cadEntityCount(), 1u);
    ASSERT_FALSE(clip.empty());
    EXPECT_EQ(clip.content->entityIds().size(), 1u);
    // The clipboard is a local object, so ctx must stop pointing at it before the later steps run.
    ctx.clipboard = nullptr;
    EXPECT_EQ(state.drawingPath, "");
    EXPECT_EQ(state.toolbarWidth, kToolbarExpanded);
    EXPECT_EQ(tempFilesLeft(), 0u);

    // A failed paste leaves the drawing and its path as they were.
    state.drawingPath = dir.file("ana.dvp");
    // The content is not a program file, so the paste fails with the open-failure message and
    // leaves the path and the entity count as they were.
    test::writeFile(dir.file("bozuk.dvp"), "çöp");
    ui.clearTranscript();
    ui.queueFile(dir.file("bozuk.dvp"));
    EXPECT_EQ(pasteFromFile(ctx), CommandResult::Failed);
    EXPECT_THAT(ui.messages(), ElementsAre("Dosya Açılamadı."));
    EXPECT_EQ(state.drawingPath, dir.file("ana.dvp"));
    EXPECT_EQ(view.cadEntityCount(), 1u);
    EXPECT_EQ(tempFilesLeft(), 0u);

    // An empty drawing.
    Drawing empty;
    // A valid program file with no entities is refused with its own message, and the path stays.
    const std::string emptyFile = programFile("bos.dvp", &empty);
    ui.clearTranscript();
    ui.queueFile(emptyFile);
    EXPECT_EQ(pasteFromFile(ctx), CommandResult::Failed);
    EXPECT_THAT(ui.messages(), ElementsAre("Dosya boş."));
    EXPECT_EQ(state.drawingPath, dir.file("ana.dvp"));
}

TEST_F(FileCommands, SaveSelectionToFile) {
    test::buildSampleDrawing(view.drawing());
    state.drawingPath = dir.file("ana.dvp");
    // With nothing selected the command fails at once with a message and opens no dialog.
    EXPECT_EQ(saveSelectionToFile(ctx), CommandResult::Failed);
    EXPECT_THAT(ui.messages(), ElementsAre("Seçili nesne yok. Lütfen seçip tekrar deneyiniz."));

    const std::vector<EntityId> ids = view.drawing().entityIds();
    view.cadSelectEntity(ids[0]); // the tagged line
    view.cadSelectEntity(ids[7]); // the socket with its feed record
    ui.clearTranscript();
    // The name "secim" is saved as secim.dvp, and the view's path stays on ana.dvp.
    ui.queueFile(dir.file("secim"));
    EXPECT_EQ(saveSelectionToFile(ctx), CommandResult::Done);
    EXPECT_EQ(state.drawingPath, dir.file("ana.dvp"));
    Cad back;
    back.setFileIo(&files);
    ProgramState s2;
    ScriptedInteraction ui2;
    // The second context shares only the scratch Cad with ctx. It reads the saved selection into
    // back with its own state and interaction.
    FileCommandContext c2{back, scratch, s2, ui2};
    ASSERT_EQ(dsacdvp(c2, dir.file("secim.dvp")), CommandResult::Done);
    ASSERT_EQ(back.cadEntityCount(), 2u);
    const std::vector<EntityId> got = back.drawing().entityIds();
    // The tag, the extended data and the drawing scale of the source come along with the two
    // selected entities.
    EXPECT_EQ(back.cadEntityTag(got[0]), 4321);
    EXPECT_TRUE(back.CadEntityGetExData(got[1]).has_value());
    EXPECT_EQ(back.cadDrawingScale(), 2);

    ui.queueFile(std::nullopt);
    EXPECT_EQ(saveSelectionToFile(ctx), CommandResult::Cancelled);
    EXPECT_EQ(state.drawingPath, dir.file("ana.dvp"));
}

TEST_F(FileCommands, CleanUpKeepsWhatIsVisible) {
    Drawing& d = view.drawing();
    // Mobilya, BosGizli and Gecerli are hidden afterwards. Duvar and Mobilya hold a line each, and
    // Gecerli, which stays current, holds a circle.
    const LayerId visible = view.cadAddLayer("Duvar", 7, kContinuous, -3);
    const LayerId hidden = view.cadAddLayer("Mobilya", 3, kContinuous, -3);
    const LayerId emptyHidden = view.cadAddLayer("BosGizli", 3, kContinuous, -3);
    const LayerId emptyVisible = view.cadAddLayer("BosGorunur", 3, kContinuous, -3);
    const LayerId currentHidden = view.cadAddLayer("Gecerli", 3, kContinuous, -3);
    for (LayerId l : {hidden, emptyHidden, currentHidden})
        d.modifyLayer(l, [](Layer& x) { x.hidden = true; });
    view.cadSetCurrentLayer(visible);
    const EntityId wall = view.cadAddLine(0, 0, 10, 0);
    view.cadSetCurrentLayer(hidden);
    view.cadAddLine(0, 0, 0, 10);
    view.cadSetCurrentLayer(currentHidden);
    view.cadAddCircle(5, 5, 1);
    Block b;
    b.name = "Koltuk";
    d.addBlock(b);
    // The history size is kept so that the clean can be shown to add exactly one step.
    const size_t steps = d.history().size();

    // Middle button: hidden layers and what is on them go; visible, current and "0" stay.
    ui.queueAnswer(Answer::No);
    // No at the confirmation cancels, and all three entities remain.
    EXPECT_EQ(cleanPlan(ctx, button::Middle), CommandResult::Cancelled);
    EXPECT_EQ(view.cadEntityCount(), 3u);
    ui.clearTranscript();
    ui.queueAnswer(Answer::Yes);
    EXPECT_EQ(cleanPlan(ctx, button::Middle), CommandResult::Done);
    EXPECT_EQ(ui.transcript()[0].title, "Silme İşlemine Onay");
    EXPECT_EQ(ui.transcript()[0].text,
              "Gizlenmiş katmanlar ve bunlardaki çizimler silinecek. Silinsin mi?");
    // Of 3 entities only the wall is left: the circle on the current hidden layer goes too, though
    // that layer itself stays.
    EXPECT_EQ(view.cadEntityCount(), 1u);
    EXPECT_TRUE(d.contains(wall));
    EXPECT_FALSE(d.layer(hidden));
    EXPECT_FALSE(d.layer(emptyHidden));
    EXPECT_TRUE(d.layer(emptyVisible));
    EXPECT_TRUE(d.layer(currentHidden));
    EXPECT_TRUE(d.layerByName("0"));
    EXPECT_EQ(d.history().size(), steps + 1); // one undoable step

    // Right button: the Layers dialog.
    EXPECT_EQ(cleanPlan(ctx, button::Right), CommandResult::Done);
    EXPECT_EQ(layersDialog, 1);

    // Left button: only what is visible, without unused definitions.
    ui.clearTranscript();
    // The left button shows an Ok message and then also removes the unused block Koltuk and the
    // empty visible layer. Afterwards the electrical layers hook and the library import each run
    // once.
    ui.queueAnswer(Answer::Ok);
    EXPECT_EQ(cleanPlan(ctx, button::Left), CommandResult::Done);
    EXPECT_EQ(ui.transcript()[0].title, "Mimariyi Temizleme ve Hafifletme.");
    EXPECT_EQ(view.cadEntityCount(), 1u);
    EXPECT_FALSE(view.cadBlockByName("Koltuk"));
    EXPECT_FALSE(d.layer(emptyVisible));
    EXPECT_EQ(electricalLayers, 1);
    EXPECT_EQ(symbolLibrary, 1);
}

// Two plain layers each hold a line, and a third layer is locked but holds nothing.
TEST_F(FileCommands, IsolateLayersKeepsLockedLayersVisible) {
    Drawing& d = view.drawing();
    const LayerId a = view.cadAddLayer("A", 1, kContinuous, -3);
    const LayerId b = view.cadAddLayer("B", 2, kContinuous, -3);
    const LayerId locked = view.cadAddLayer("Kilitli", 3, kContinuous, -3);
    d.modifyLayer(locked, [](Layer& x) { x.locked = true; });
    view.cadSetCurrentLayer(a);
    const EntityId e = view.cadAddLine(0, 0, 1, 1);
    view.cadSetCurrentLayer(b);
    view.cadAddLine(0, 0, 2, 2);

    // With nothing selected, isolating fails with a message.
    EXPECT_EQ(isolateLayers(ctx, button::Left), CommandResult::Failed);
    EXPECT_THAT(ui.messages(), ElementsAre("Seçili eleman yok. Bir eleman seçip öyle denyiniz."));
    view.cadSelectEntity(e);
    // Isolating by the line on A hides B and "0" but never the locked layer, and the selection is
    // cleared. The right button then shows every layer again.
    EXPECT_EQ(isolateLayers(ctx, button::Left), CommandResult::Done);
    EXPECT_FALSE(d.layer(a)->hidden);
    EXPECT_TRUE(d.layer(b)->hidden);
    EXPECT_TRUE(d.layer(d.layerByName("0"))->hidden);
    EXPECT_FALSE(d.layer(locked)->hidden);
    EXPECT_EQ(view.cadSelectedCount(), 0u);
    EXPECT_EQ(isolateLayers(ctx, button::Right), CommandResult::Done);
    for (const Layer& l : d.layers())
        EXPECT_FALSE(l.hidden) << l.name;
}

} // namespace
} // namespace dvp
