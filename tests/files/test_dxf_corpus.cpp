// Every DXF file of the shared corpus (real files from other programs, broken ones among
// them) either opens or fails with a Turkish message, and what opens survives a round trip
// through the program's own file format unchanged.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/dump.h"
#include "engine/scripted_interaction.h"
#include "files/drawing_files.h"
#include "files/file_commands.h"
#include "files/program_file.h"
#include "files_test_support.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> corpusFiles() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(DEVREPLAN_FIXTURES_DIR "/dxf-corpus", ec))
        out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

class DxfCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(DxfCorpus, OpensOrFailsInTurkishAndRoundTripsThroughTheProgramFile) {
    const std::string path = std::string(DEVREPLAN_FIXTURES_DIR "/dxf-corpus/") + GetParam();
    DrawingFiles files;
    Cad cad;
    cad.setFileIo(&files);
    if (!cad.cadLoadFile(path)) {
        // A clear message naming the file.
        EXPECT_THAT(cad.lastError(), ::testing::HasSubstr(GetParam()));
        EXPECT_EQ(cad.cadEntityCount(), 0u);
        return;
    }
    EXPECT_FALSE(files.lastReport().format.empty());
    // Real drawings never meet the budget that shows a block reference as its frame.
    EXPECT_THAT(files.lastReport().notes,
                ::testing::Not(::testing::Contains(::testing::HasSubstr("sınır çerçeve"))));
    const std::string first = dumpDrawing(cad.drawing(), true);

    test::ScratchDir dir;
    ScriptedInteraction ui;
    ASSERT_TRUE(writeProgramFile(cad, dir.file("kopya.dvp"), ui)) << ui.status();
    ASSERT_TRUE(isProgramFile(test::readFile(dir.file("kopya.dvp"))));
    Cad back;
    back.setFileIo(&files);
    ASSERT_TRUE(back.cadLoadFile(dir.file("kopya.dvp"))) << back.lastError();
    EXPECT_EQ(dumpDrawing(back.drawing(), true), first);
    EXPECT_TRUE(files.lastReport().skipped.empty());
    EXPECT_EQ(files.lastReport().duplicateHandles, 0u);
}

// The corpus lies beside the checkout (../shared/fixtures); a clone without it has no cases.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(DxfCorpus);
INSTANTIATE_TEST_SUITE_P(Files, DxfCorpus, ::testing::ValuesIn(corpusFiles()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             std::string name = info.param;
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

TEST(DxfCorpusList, HasTheWholeCorpus) {
    // The corpus lies beside the checkout; a clone on its own has none to count.
    if (!fs::is_directory(DEVREPLAN_FIXTURES_DIR "/dxf-corpus"))
        GTEST_SKIP() << "no corpus beside the checkout";
    EXPECT_EQ(corpusFiles().size(), 103u);
}

} // namespace
} // namespace dvp
