// devreplan-cli count --json and schedule on a drawing written to disk: the count as JSON,
// the schedule from the drawing and from the saved count giving the same texts, the board's
// tag afterwards, the answers to the phase question and the worksheet read back.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "files/drawing_files.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

struct CliRun {
    int exit = -1;
    std::string out;
};

// Takes a whole shell command, so two invocations can be piped; the appended 2>/dev/null applies
// only to the last command of a pipeline.
CliRun run(const std::string& command) {
    CliRun r;
    FILE* p = popen((command + " 2>/dev/null").c_str(), "r");
    if (!p)
        return r;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        r.out.append(buf.data(), n);
    const int status = pclose(p);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

std::string cliPath() {
    return std::string(DEVREPLAN_BIN_DIR) + "/devreplan-cli";
}

// The part of the output between two keys.
std::string between(const std::string& s, const std::string& from, const std::string& to) {
    // When `from` is missing the search for `to` starts at 0, but the result is empty anyway.
    const size_t a = s.find(from);
    const size_t b = s.find(to, a == std::string::npos ? 0 : a);
    // The result runs from the start of `from` up to but not including `to`; for "\"texts\"" and
    // "\"board_tag_after\"" it is the texts array with its trailing comma and space.
    return a == std::string::npos || b == std::string::npos ? std::string() : s.substr(a, b - a);
}

struct CliSchedule : testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dvp_cli_schedule_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // NT1: a socket circuit of 2000 W and a lighting circuit of 100 W; demand 6040.
        fixture::Installation f;
        // The board's tag text "6040" is reported back unchanged as demand_tag in the count JSON.
        const EntityId nt = f.board({0, 0}, "NT1", 0, 1, "6040");
        const EntityId s = f.socket({-20, 100}, "2000W");
        f.lineToSlot(f.at(s), nt, 1);
        const EntityId l = f.luminaire({-40, 80}, "J-100W");
        // The "elkisikhat" line kind makes slot 2 a lighting circuit; the socket line's default
        // kind is reported as elkprizhat.
        f.lineToSlot(f.at(l), nt, 2, "elkisikhat");
        DrawingFiles files;
        std::string error;
        ASSERT_TRUE(files.save(f.drawing(), (dir / "plan.dxf").string(), error)) << error;
        // Settings file: a name and a value on each line, separated by a tab, with CRLF endings;
        // the Işık value 6 reappears below as the lighting circuit's fuse.
        std::ofstream(dir / "ayar.ayr", std::ios::binary)
            << "Kolon\t25\r\nPriz\t16\r\nIşık\t6\r\nÖzel\t20\r\nMotor\t20\r\nAna Kolon\t32\r\n"
               "hesap tipi\t2\r\n";
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(CliSchedule, CountJsonThenScheduleGivesTheMenuTexts) {
    const CliRun count = run(cliPath() + " count " + path("plan.dxf") + " --board NT1 --json");
    ASSERT_EQ(count.exit, 0) << count.out;
    // The count JSON is compared as exact substrings, so its key order and spacing are fixed.
    EXPECT_NE(count.out.find("\"board\": {\"label\": \"NT1\", \"demand_tag\": \"6040\""),
              std::string::npos)
        << count.out;
    EXPECT_NE(count.out.find("{\"k\": 1, \"kind\": \"elkprizhat\", \"element_count\": 1, "
                             "\"power_W\": 2000, \"label\": \"Tek Faz Topraklı Priz\", "
                             "\"demand_text\": \"\", \"three_phase\": false}"),
              std::string::npos)
        << count.out;
    EXPECT_NE(count.out.find("\"total_W\": 2100"), std::string::npos);
    EXPECT_NE(count.out.find("\"list\": \"1 nolu linye 1 adet Priz gücü 2000 W\\n"),
              std::string::npos);

    // Both runs share the settings, the two phase answers and --json, so any difference in their
    // texts comes from the source of the count alone.
    const std::string common =
        " --settings " + path("ayar.ayr") + " --answer rs --answer RST --json";
    const CliRun menu = run(cliPath() + " schedule " + path("plan.dxf") +
                            " --board NT1 --at 100,50" + common + " --xlsx " + path("nt1.xlsx"));
    ASSERT_EQ(menu.exit, 0) << menu.out;
    // The count JSON is piped into schedule, whose --from-count takes "-" as standard input; its
    // texts must equal those made from the drawing.
    const CliRun piped = run(cliPath() + " count " + path("plan.dxf") + " --board NT1 --json | " +
                             cliPath() + " schedule --from-count -" + common);
    ASSERT_EQ(piped.exit, 0) << piped.out;
    const std::string texts = between(menu.out, "\"texts\"", "\"board_tag_after\"");
    EXPECT_FALSE(texts.empty());
    EXPECT_EQ(texts, between(piped.out, "\"texts\"", "\"board_tag_after\""));
    EXPECT_NE(texts.find("{\"text\": \"Toplam\", \"x\": 140, \"y\": -55, \"height\": 10}"),
              std::string::npos)
        << texts;
    EXPECT_NE(texts.find("{\"text\": \"6\", \"x\": 335, \"y\": -35, \"height\": 10}"),
              std::string::npos); // the lighting fuse of the settings file
    // Only the run on the drawing has a board to tag, so it reports the 2100 W total while the
    // piped run reports null.
    EXPECT_NE(menu.out.find("\"board_tag_after\": 2100"), std::string::npos);
    EXPECT_NE(piped.out.find("\"board_tag_after\": null"), std::string::npos);
    // Exactly one phase message is recorded, so one of the two answers is turned down and the run
    // still ends with exit 0.
    EXPECT_NE(menu.out.find("\"messages\": [\"Faz yada fazlar hatalı tekrar giriniz.\"]"),
              std::string::npos);

    // xlsx2csv reads the sheet named "sayfa": the socket circuit's 2000 W sits under R and the
    // lighting 100 W under S, giving 2100 in total and a demand of 1260, which is 0.6 of 2100.
    const CliRun csv = run("xlsx2csv -n sayfa '" + path("nt1.xlsx") + "'");
    EXPECT_EQ(csv.out, "Pano Adı,Linye No,Işık,Priz,Motor,Sigorta,Kaçak A.,R,S,T,RST,Toplam Güç,"
                       "Taleb Gücü,Açıklamalar,Açıklamalar1\n"
                       "NT1,1,,1,,20,,2000,,,,2000,,Priz,\n"
                       ",2,1,,,6,,,100,,,100,,Aydınlatma,\n"
                       "Div=0.6+0.40,Toplam,1,1,0,3x32,30,2000,100,0,,2100,1260,,\n");
}

TEST_F(CliSchedule, UsageAndStops) {
    // A schedule without --board, with an unknown variant, or from a count file that does not
    // exist is a usage error (exit 2).
    EXPECT_EQ(run(cliPath() + " schedule " + path("plan.dxf")).exit, 2);
    EXPECT_EQ(run(cliPath() + " schedule " + path("plan.dxf") + " --board NT1 --variant 3").exit,
              2);
    EXPECT_EQ(run(cliPath() + " schedule --from-count " + path("none.json")).exit, 2);
    // Without an answer the phase question is cancelled: nothing is drawn.
    const CliRun r = run(cliPath() + " schedule " + path("plan.dxf") + " --board NT1 --settings " +
                         path("ayar.ayr") + " --json");
    // With no --answer the phase question is cancelled: exit 1 and an empty texts array.
    EXPECT_EQ(r.exit, 1);
    EXPECT_NE(r.out.find("\"texts\": [],"), std::string::npos) << r.out;
}

} // namespace
} // namespace dvp
