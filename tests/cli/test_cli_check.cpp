// devreplan-cli check: the JSON and text reports, the exit code by the findings' severity,
// the input file left untouched and --save writing the checked drawing elsewhere.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "cli/cli_run.h"
#include "files/drawing_files.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

using clitest::cli;
using clitest::CliRun;

// Reads the whole file in binary mode, so before/after comparisons catch any changed byte, line
// endings included; a file that cannot be opened gives an empty string.
std::string bytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Each test gets its own temporary folder holding a copy of the sample drawing, so the program
// only ever writes beside the copy and never into the source data folder.
struct CliCheck : testing::Test {
    fs::path dir;
    void SetUp() override {
        // The process id in the folder name keeps test processes running at the same time from
        // sharing a folder.
        dir = fs::temp_directory_path() / ("dvp_cli_check_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        fs::copy_file(fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "ornek" / "ornek.dvp",
                      dir / "ornek.dvp");
    }
    // Removing the whole folder also removes the files that --save wrote.
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(CliCheck, SampleReportsItsBoardsWithoutFindingsAndLeavesTheFileAlone) {
    const std::string before = bytes(dir / "ornek.dvp");
    const CliRun r = cli("check " + path("ornek.dvp") + " --json");
    EXPECT_EQ(r.exit, 0) << r.out;
    // With exceptions off, bad JSON gives a discarded value instead of throwing, so the assertion
    // can print the raw output.
    const auto j = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(j.is_discarded()) << r.out;
    EXPECT_EQ(j["findings"], nlohmann::json::array());
    // The sample has three boards; the first and last are compared here, and the middle one (ZT2)
    // only through the text report below.
    ASSERT_EQ(j["boards"].size(), 3u);
    EXPECT_EQ(j["boards"][0], nlohmann::json::parse(R"({"label": "ZT1", "total_W": 10700,
        "demand_W": 5880, "critical_circuit": 4, "drop_percent": 0.68})"));
    // AT has no critical circuit or voltage drop, so both are null here and the text line for AT
    // leaves them out.
    EXPECT_EQ(j["boards"][2], nlohmann::json::parse(R"({"label": "AT", "total_W": 85760,
        "demand_W": 36968, "critical_circuit": null, "drop_percent": null})"));
    // The keys in the order the report promises.
    size_t at = 0;
    // find returns each key's first occurrence, which lies in the first board object; every key
    // must come at or after the one before it, so swapping "total_W" and "demand_W" in the output
    // would fail on "demand_W".
    for (const char* key : {"label", "total_W", "demand_W", "critical_circuit", "drop_percent"}) {
        const size_t next = r.out.find(std::string("\"") + key + "\"");
        EXPECT_TRUE(next != std::string::npos && next >= at) << key;
        at = next;
    }
    // A check without --save must leave the input byte for byte as it was.
    EXPECT_EQ(bytes(dir / "ornek.dvp"), before);

    const CliRun text = cli("check " + path("ornek.dvp"));
    EXPECT_EQ(text.exit, 0);
    // The text report writes the voltage drop with a decimal comma (0.68 in JSON, %0,68 here).
    EXPECT_EQ(text.out, "Panolar (sayım sırasıyla):\n"
                        "  ZT1: kurulu güç 10700 W, talep gücü 5880 W, kritik linye 4, gerilim "
                        "düşümü %0,68\n"
                        "  ZT2: kurulu güç 10700 W, talep gücü 5880 W, kritik linye 5, gerilim "
                        "düşümü %0,67\n"
                        "  AT: kurulu güç 85760 W, talep gücü 36968 W\n"
                        "Bulgu yok.\n");
}

TEST_F(CliCheck, SaveWritesTheTotalsElsewhereAndNeverOverTheInput) {
    const std::string before = bytes(dir / "ornek.dvp");
    // Naming the input as the --save target is a usage error (exit 2), also when it is spelled
    // with "/./", so the program must compare the paths after normalising them, not as strings.
    EXPECT_EQ(cli("check " + path("ornek.dvp") + " --save " + path("ornek.dvp")).exit, 2);
    EXPECT_EQ(cli("check " + path("ornek.dvp") + " --save " + dir.string() + "/./ornek.dvp").exit,
              2);
    EXPECT_EQ(bytes(dir / "ornek.dvp"), before);

    EXPECT_EQ(cli("check " + path("ornek.dvp") + " --save " + path("checked.dvp")).exit, 0);
    EXPECT_EQ(bytes(dir / "ornek.dvp"), before);
    Drawing d;
    DrawingFiles files;
    std::string error;
    ASSERT_TRUE(files.load(d, path("checked.dvp"), error)) << error;
    int32_t tag = 0;
    // The saved board's tag is found through the insert whose first attribute reads "AT"; 85760
    // equals AT's total_W in the JSON report.
    d.forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>();
            ins && !ins->attributes.empty() && ins->attributes.front().text.text == "AT")
            tag = e.tag;
    });
    EXPECT_EQ(tag, 85760);
}

TEST_F(CliCheck, AnErrorFindingGivesExitCodeOne) {
    // A junction box on slot 1 of board AT, and the line from the box to its socket drawn
    // from the box outwards.
    fixture::Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId j = f.junctionBox({22.5, 60});
    f.lineToSlot(f.onFeed(j, {22.5, 0}), at, 1);
    const EntityId s = f.socket({-30, 60}, "300W");
    // This line runs from the box's feed point out to the socket, the direction the checker
    // reports as reversed_line.
    const EntityId reversed = f.line({f.onFeed(j, f.at(s)), f.at(s)});
    DrawingFiles files;
    std::string error;
    ASSERT_TRUE(files.save(f.drawing(), path("plan.dxf"), error)) << error;

    // Exit 1 stands for an error finding, against 0 for a clean drawing and 2 for a usage error.
    const CliRun r = cli("check " + path("plan.dxf") + " --json");
    EXPECT_EQ(r.exit, 1);
    const auto out = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_FALSE(out.is_discarded()) << r.out;
    ASSERT_EQ(out["findings"].size(), 1u) << r.out;
    const auto& finding = out["findings"][0];
    EXPECT_EQ(finding["kind"], "reversed_line");
    EXPECT_EQ(finding["severity"], "error");
    EXPECT_EQ(finding["message"], "AT panosunun linyesinde ters çizilmiş bir hat var.");
    char hex[16];
    // The report gives handles as uppercase hexadecimal with no prefix, so the id is formatted the
    // same way for the comparison.
    std::snprintf(hex, sizeof hex, "%X", reversed.value);
    EXPECT_EQ(finding["handles"][0], hex);
    // With the error in its circuit, AT gets no total.
    EXPECT_EQ(out["boards"][0]["total_W"], nullptr);
}

TEST_F(CliCheck, UsageErrors) {
    // No file, an unknown option and a file that does not exist all give exit code 2.
    EXPECT_EQ(cli("check").exit, 2);
    EXPECT_EQ(cli("check " + path("ornek.dvp") + " --bilinmeyen").exit, 2);
    EXPECT_EQ(cli("check " + path("yok.dvp")).exit, 2);
}

} // namespace
} // namespace dvp
