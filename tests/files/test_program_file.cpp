// The program's drawing file: the leading-block transform, the save that writes a working
// file and renames it over the target (never leaving it missing or half-written), the
// backup, and open(save(d)) == d.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/dump.h"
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

TEST(ProgramFile, LeadingBlockIsReversedAndMarkedAndRestoredExactly) {
    Drawing d;
    test::buildSampleDrawing(d);
    const std::string native = writeDxf(d);
    std::string bytes = native;
    ASSERT_TRUE(wrapProgramBytes(bytes));
    ASSERT_EQ(bytes.size(), native.size());
    for (size_t k = 0; k < kLeadingBlockSize; ++k)
        EXPECT_EQ(bytes[k], native[kLeadingBlockSize - 1 - k]) << k;
    EXPECT_EQ(static_cast<unsigned char>(bytes[kLeadingBlockSize]), kProgramFileMarker & 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[kLeadingBlockSize + 1]), kProgramFileMarker >> 8);
    EXPECT_EQ(bytes.substr(kLeadingBlockSize + 2), native.substr(kLeadingBlockSize + 2));
    EXPECT_TRUE(isProgramFile(bytes));
    EXPECT_FALSE(isProgramFile(native));

    std::string back = bytes;
    ASSERT_TRUE(unwrapProgramBytes(back.data(), back.size()));
    EXPECT_EQ(back, native);

    // Not program files: too short, another marker, another leading block.
    std::string shortFile = bytes.substr(0, kLeadingBlockSize + 1);
    std::string otherMarker = bytes;
    otherMarker[kLeadingBlockSize] = 'X';
    std::string otherHead = bytes;
    otherHead[3] = '#';
    for (std::string* s : {&shortFile, &otherMarker, &otherHead}) {
        const std::string before = *s;
        EXPECT_FALSE(unwrapProgramBytes(s->data(), s->size()));
        EXPECT_EQ(*s, before);
    }
    std::string plain = "0\nSECTION\n";
    EXPECT_FALSE(wrapProgramBytes(plain));
}

// Records the paths the engine writes to, and otherwise does what the real files do.
class RecordingFiles : public DrawingFiles {
public:
    bool save(const Drawing& d, const std::string& path, std::string& error) override {
        saved.push_back(path);
        return DrawingFiles::save(d, path, error);
    }
    std::vector<std::string> saved;
};

struct SaveFixture : ::testing::Test {
    test::ScratchDir dir;
    RecordingFiles files;
    Cad view, scratch;
    ProgramState state;
    ScriptedInteraction ui;
    FileCommandContext ctx{view, scratch, state, ui};
    SaveFixture() {
        view.setFileIo(&files);
        scratch.setFileIo(&files);
    }
};

TEST_F(SaveFixture, SaveWritesTheWorkingFileThenReplacesTheTargetAndKeepsABackup) {
    const std::string target = dir.file("kat1.dvp");
    test::writeFile(target, "önceki sürüm");
    state.drawingPath = target;
    test::buildSampleDrawing(view.drawing());
    ASSERT_EQ(saveDrawing(ctx), CommandResult::Done);
    // The engine wrote a working file with a unique name beside the target, which became
    // the target: nothing else is left in the folder.
    ASSERT_EQ(files.saved.size(), 1u);
    EXPECT_EQ(fs::path(files.saved[0]).parent_path(), dir.path());
    EXPECT_TRUE(isWorkingFilePath(files.saved[0])) << files.saved[0];
    EXPECT_FALSE(fs::exists(files.saved[0]));
    EXPECT_TRUE(isProgramFile(test::readFile(target)));
    EXPECT_EQ(test::readFile(dir.file("kat1.dvb")), "önceki sürüm");
    EXPECT_FALSE(view.cadIsModified());
    EXPECT_EQ(state.toolbarWidth, kToolbarExpanded);
    EXPECT_EQ(ui.caption(), "Devreplan () " + target);

    // A second save: the backup now holds the first save.
    const std::string first = test::readFile(target);
    view.cadAddLine(0, 0, 5, 5);
    ASSERT_EQ(saveDrawing(ctx), CommandResult::Done);
    EXPECT_EQ(test::readFile(dir.file("kat1.dvb")), first);
    EXPECT_NE(test::readFile(target), first);
}

TEST_F(SaveFixture, ASaveThatFailsHalfWayLeavesThePreviousFileIntact) {
    const std::string target = dir.file("kat1.dvp");
    test::writeFile(target, "önceki sürüm");
    state.drawingPath = target;
    test::buildSampleDrawing(view.drawing());
    // The disk fills up after 1000 bytes of the new file.
    files.setWriteFault({1000});
    EXPECT_EQ(saveDrawing(ctx), CommandResult::Failed);
    // The message names the user's file, never the working file.
    EXPECT_THAT(ui.messages(), ElementsAre(target + " Dosyasına Kaydedilemedi  "));
    EXPECT_EQ(test::readFile(target), "önceki sürüm");
    EXPECT_TRUE(view.cadIsModified());
    EXPECT_EQ(state.drawingPath, target);
    for (const auto& e : fs::directory_iterator(dir.path()))
        EXPECT_THAT(e.path().filename().string(), ::testing::AnyOf("kat1.dvp", "kat1.dvb"));

    // The target cannot be replaced (a folder of that name): the working file goes, the
    // folder stays.
    files.setWriteFault({});
    ui.clearTranscript();
    const std::string blocked = dir.file("kat2.dvp");
    fs::create_directories(blocked + "/icerik");
    EXPECT_FALSE(writeProgramFile(view, blocked, ui));
    EXPECT_THAT(ui.messages(), ElementsAre(blocked + " bir klasör; üzerine kaydedilemez."));
    EXPECT_TRUE(fs::is_directory(blocked + "/icerik"));
    EXPECT_TRUE(view.cadIsModified());
}

TEST_F(SaveFixture, OpenOfSaveIsTheSameDrawing) {
    test::buildSampleDrawing(view.drawing());
    const std::string target = dir.file("proje.dvp");
    ui.queueFile(dir.file("proje")); // the dialog adds the default extension
    ASSERT_EQ(saveDrawing(ctx), CommandResult::Done);
    EXPECT_EQ(state.drawingPath, target);

    Cad other, otherScratch;
    other.setFileIo(&files);
    ProgramState otherState;
    ScriptedInteraction otherUi;
    FileCommandContext open{other, otherScratch, otherState, otherUi};
    otherUi.queueFile(target);
    ASSERT_EQ(openDrawing(open), CommandResult::Done) << other.lastError();
    // The open sets the text style "Standard" to the program's font and height; the rest
    // is the drawing as it was saved, entity by entity, with handles, tags and feed records.
    Drawing& saved = view.drawing();
    const StyleId st = saved.textStyleByName("Standard");
    saved.modifyTextStyle(st, [](TextStyle& s) {
        s.font = "cm";
        s.height = 8;
    });
    EXPECT_EQ(dumpDrawing(other.drawing(), true), dumpDrawing(saved, true));
    EXPECT_EQ(otherState.scaleCaption, "100");
    size_t feeds = 0;
    for (EntityId id : saved.entityIds())
        if (auto bytes = view.CadEntityGetExData(id)) {
            EXPECT_EQ(other.CadEntityGetExData(id), bytes);
            EXPECT_EQ(bytes->size(), 30u);
            ++feeds;
        }
    EXPECT_EQ(feeds, 1u);
}

} // namespace
} // namespace dvp
