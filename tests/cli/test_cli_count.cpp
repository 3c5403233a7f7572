// devreplan-cli count and number on a drawing written to disk: the printed list and
// messages, the exit codes, the answer to the reversed-line question and the saved total.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "cli/cli_run.h"
#include "files/drawing_files.h"
#include "schedule/count_messages.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

using clitest::cli;
using clitest::CliRun;

std::string hex(EntityId e) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", e.value);
    return buf;
}

struct CliCount : testing::Test {
    fs::path dir;
    EntityId boardLine;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("dvp_cli_count_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        // A junction box on slot 1 of board AT, and a line drawn from the box out to its socket.
        fixture::Installation f;
        const EntityId at = f.board({0, 0}, "AT");
        const EntityId j = f.junctionBox({22.5, 60});
        boardLine = f.lineToSlot(f.onFeed(j, {22.5, 0}), at, 1);
        const EntityId s = f.socket({-30, 60}, "300W");
        f.line({f.onFeed(j, f.at(s)), f.at(s)});
        DrawingFiles files;
        std::string error;
        ASSERT_TRUE(files.save(f.drawing(), (dir / "plan.dxf").string(), error)) << error;
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string path(const char* name) const { return (dir / name).string(); }
};

TEST_F(CliCount, ReversedLineRepairedWithYesThenCounted) {
    const std::string question = std::string("MESAJ: ") + countmsg::kReversedQuestion + "\n";
    CliRun r = cli("count " + path("plan.dxf") + " --board AT");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, question);

    r = cli("count " + path("plan.dxf") + " --board AT --yes --save " + path("fixed.dxf"));
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, question);

    r = cli("count " + path("fixed.dxf") + " --board AT --save " + path("counted.dxf"));
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out,
              "1 nolu linye 1 adet Priz gücü 300 W\n\nToplamda1 adet Priz ve 0 adet Lamba 300 W\n");

    Drawing d;
    DrawingFiles files;
    std::string error;
    ASSERT_TRUE(files.load(d, path("counted.dxf"), error)) << error;
    int32_t tag = 0;
    d.forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>();
            ins && !ins->attributes.empty() && ins->attributes.front().text.text == "AT")
            tag = e.tag;
    });
    EXPECT_EQ(tag, 300);

    r = cli("number " + path("counted.dxf") + " --line " + hex(boardLine));
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, "1\n");
}

TEST_F(CliCount, AStoppedCountWritesNothingAndNumberTakesTheHandleAsInfoPrintsIt) {
    // Answered No, the reversed line stays and the count stops: --save writes nothing.
    const CliRun r =
        cli("count " + path("plan.dxf") + " --board AT --no --save " + path("out.dvp"));
    EXPECT_EQ(r.exit, 1);
    EXPECT_FALSE(fs::exists(path("out.dvp")));
    EXPECT_EQ(cli("count " + path("plan.dxf") + " --board AT --save " + path(".dvp")).exit, 2);

    // `info --entities` prints "#331"; `number` takes that form as well as the bare one.
    ASSERT_EQ(
        cli("count " + path("plan.dxf") + " --board AT --yes --save " + path("fixed.dxf")).exit, 1);
    ASSERT_EQ(cli("count " + path("fixed.dxf") + " --board AT --save " + path("counted.dxf")).exit,
              0);
    const CliRun info = cli("info --entities " + path("counted.dxf"));
    EXPECT_NE(info.out.find("#" + hex(boardLine) + " "), std::string::npos);
    for (const std::string& form : {"'#" + hex(boardLine) + "'", hex(boardLine)}) {
        const CliRun n = cli("number " + path("counted.dxf") + " --line " + form);
        EXPECT_EQ(n.exit, 0) << form;
        EXPECT_EQ(n.out, "1\n") << form;
    }
}

TEST_F(CliCount, UsageAndMissingBoards) {
    EXPECT_EQ(cli("count " + path("plan.dxf")).exit, 2);
    EXPECT_EQ(cli("count " + path("plan.dxf") + " --board AT --yes --no").exit, 2);
    EXPECT_EQ(cli("count " + path("none.dxf") + " --board AT").exit, 2);
    EXPECT_EQ(cli("number " + path("plan.dxf") + " --line zz").exit, 2);
    const CliRun r = cli("count " + path("plan.dxf") + " --board NT9");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "MESAJ: NT9 etiketli pano çizimde bulunamadı.\n");
    EXPECT_EQ(cli("count " + path("plan.dxf") + " --all --board AT").exit, 2);
}

// --all counts every board in the drawing's order: a board that needs another counted first
// stops with its message, and the others are still counted and saved.
TEST_F(CliCount, EveryBoardInTurn) {
    fixture::Installation f;
    const EntityId at = f.board({0, 0}, "AT", 0, 1, "", fixture::kMainBoard);
    const EntityId nt = f.board({100, 100}, "NT1", 0, 1, "0.6");
    f.line({f.at(nt), {100, 40}, f.slotApproach(at, 1), f.slotPoint(at, 1)}, "elkkolonhat3F");
    const EntityId s = f.socket({122.5, 160}, "500W");
    f.lineToSlot(f.at(s), nt, 1);
    DrawingFiles files;
    std::string error;
    ASSERT_TRUE(files.save(f.drawing(), path("iki.dxf"), error)) << error;

    const CliRun first = cli("count " + path("iki.dxf") + " --all --save " + path("sayili.dxf"));
    EXPECT_EQ(first.exit, 1);
    EXPECT_EQ(first.out, std::string("Pano AT:\nMESAJ: ") + countmsg::kBoardNotCounted +
                             "\nPano NT1:\n"
                             "  1 nolu linye 1 adet Priz gücü 500 W\n  \n"
                             "  Toplamda1 adet Priz ve 0 adet Lamba 500 W\n");
    // NT1's total was saved: now AT counts too.
    const CliRun second = cli("count " + path("sayili.dxf") + " --all");
    EXPECT_EQ(second.exit, 0) << second.out;
    EXPECT_NE(second.out.find("Pano AT:\n  1 nolu linye 1 adet kolon gücü 500 W"),
              std::string::npos)
        << second.out;
}

} // namespace
} // namespace dvp
