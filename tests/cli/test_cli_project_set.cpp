// devreplan-cli check --pdf --xlsx: the project set of the sample written beside the report,
// the input file untouched, the JSON report kept clean of the set's lines, and outputs that
// would replace the drawing refused.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

namespace dvp {
namespace {

namespace fs = std::filesystem;

// exit stays -1 when popen fails or when the process ends without a normal exit.
struct CliOutcome {
    int exit = -1;
    std::string out;
};

// Runs the installed binary through the shell; stderr goes to /dev/null, so out holds only
// standard output, read in 4096-byte chunks until fread returns 0.
CliOutcome cli(const std::string& args) {
    const std::string command =
        std::string(DEVREPLAN_BIN_DIR) + "/devreplan-cli " + args + " 2>/dev/null";
    CliOutcome r;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    const int status = pclose(p);
    // A process killed by a signal is not WIFEXITED and is reported as -1.
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

struct CliProjectSet : testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dvp_cli_set_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "ornek" / "ornek.dvp",
                      dir / "ornek.dvp");
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(CliProjectSet, SampleWritesPdfAndWorkbookAndLeavesTheDrawing) {
    const std::string before = bytes(path("ornek.dvp"));
    const CliOutcome r = cli("check " + path("ornek.dvp") + " --pdf " + path("proje.pdf") +
                             " --xlsx " + path("proje.xlsx"));
    EXPECT_EQ(r.exit, 0) << r.out;
    // The PDF written for the sample has 10 pages, and the report line says so.
    EXPECT_NE(r.out.find("Yazıldı: " + path("proje.pdf") + " (10 sayfa)"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Yazıldı: " + path("proje.xlsx")), std::string::npos) << r.out;
    EXPECT_EQ(bytes(path("ornek.dvp")), before);
    // rfind with position 0 tests for a prefix: a PDF starts with "%PDF-", and an xlsx workbook is
    // a zip archive starting with "PK".
    EXPECT_EQ(bytes(path("proje.pdf")).rfind("%PDF-", 0), 0u);
    EXPECT_EQ(bytes(path("proje.xlsx")).rfind("PK", 0), 0u);

    // With --json the report stays one JSON document on its own.
    const CliOutcome j = cli("check --json " + path("ornek.dvp") + " --pdf " + path("proje2.pdf"));
    EXPECT_EQ(j.exit, 0);
    // Parsing throws if any "Yazıldı" line of the set were mixed into standard output, so this
    // holds the JSON report on its own.
    EXPECT_NO_THROW((void)nlohmann::json::parse(j.out)) << j.out;
    EXPECT_TRUE(fs::exists(path("proje2.pdf")));
}

TEST_F(CliProjectSet, OutputsThatWouldReplaceTheDrawingAreRefused) {
    const std::string before = bytes(path("ornek.dvp"));
    // Each of these is refused with exit 2: a PDF or a workbook aimed at the drawing's own path,
    // and a --pdf target without a .pdf name.
    for (const std::string args : {"--pdf " + path("ornek.dvp"), "--xlsx " + path("ornek.dvp"),
                                   "--pdf " + path("proje.png")})
        EXPECT_EQ(cli("check " + path("ornek.dvp") + " " + args).exit, 2) << args;
    // No refused run may change the drawing.
    EXPECT_EQ(bytes(path("ornek.dvp")), before);
}

} // namespace
} // namespace dvp
