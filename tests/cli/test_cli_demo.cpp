// devreplan-cli demo on a small project written to disk: the symbols and lines it reports,
// the circuits of the board, and the picture and page it writes.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sys/wait.h>

#include "files/drawing_files.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

TEST(CliDemo, ReportsTheProjectCountsTheBoardAndDrawsThePlan) {
    const fs::path dir = fs::temp_directory_path() / ("dvp_cli_demo_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Board AT feeds a junction box on its slot 1; the socket's line runs from the socket (the
    // fed element) to the box.
    fixture::Installation f;
    const EntityId at = f.board({0, 0}, "AT");
    const EntityId j = f.junctionBox({22.5, 60});
    f.lineToSlot(f.onFeed(j, {22.5, 0}), at, 1);
    const EntityId s = f.socket({-30, 60}, "300W");
    f.line({f.at(s), f.onFeed(j, f.at(s))});
    DrawingFiles files;
    std::string error;
    ASSERT_TRUE(files.save(f.drawing(), (dir / "plan.dxf").string(), error)) << error;

    const std::string command = std::string(DEVREPLAN_BIN_DIR) + "/devreplan-cli demo " +
                                (dir / "plan.dxf").string() + " --out " + (dir / "out").string() +
                                " 2>/dev/null";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    const int status = pclose(p);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out;

    EXPECT_NE(out.find("  Pano: 1 adet\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  Priz: 1 adet\n"), std::string::npos) << out;
    EXPECT_NE(out.find("  elkprizhat: "), std::string::npos) << out;
    EXPECT_NE(out.find("Pano AT:\n  1 nolu linye 1 adet Priz gücü 300 W\n"), std::string::npos)
        << out;
    for (const char* name : {"plan.png", "plan.pdf"}) {
        EXPECT_TRUE(fs::exists(dir / "out" / name)) << name;
        EXPECT_GT(fs::file_size(dir / "out" / name), 1000u) << name;
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace dvp
