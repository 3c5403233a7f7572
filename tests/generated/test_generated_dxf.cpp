// Every generated sheet written as DXF reads back in an independent reader (ezdxf) with no
// audit errors: the exploded library blocks, the references left whole (starters, symbols)
// and the attributes set by the generators included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "files/dxf_writer.h"
#include "generated/cover_page.h"
#include "generated/irrigation.h"
#include "generated/riser_diagram.h"
#include "generated_test_support.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

// Python script given the DXF path as its only argument: it loads the file with ezdxf and prints
// one line with the model space entity count and the number of errors its audit found. The test
// passes when that line holds "errors=0".
constexpr const char* kAudit = R"PY(
import sys, ezdxf
doc = ezdxf.readfile(sys.argv[1])
print("entities=%d errors=%d" % (len(doc.modelspace()), len(doc.audit().errors)))
)PY";

// The reader's summary of a drawing written as DXF.
std::string audit(const Cad& cad, const std::string& name) {
    // The process id in the directory name keeps test processes running at the same time from
    // writing over each other's files.
    const fs::path dir =
        fs::temp_directory_path() / ("dvp-generated-dxf-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // Written in binary mode so the writer's bytes, line ends included, reach the reader
    // unchanged.
    std::ofstream(dir / (name + ".dxf"), std::ios::binary) << writeDxf(cad.drawing());
    std::ofstream(dir / "audit.py") << kAudit;
    const fs::path out = dir / (name + ".txt");
    // Both stdout and stderr go to the text file, so a Python traceback ends up in the returned
    // text instead of the summary line.
    const std::string cmd = "/usr/bin/python3 " + (dir / "audit.py").string() + " " +
                            (dir / (name + ".dxf")).string() + " > " + out.string() + " 2>&1";
    // A nonzero exit status from the shell or the script puts "failed: " before the captured text.
    const int rc = std::system(cmd.c_str());
    std::stringstream text;
    text << std::ifstream(out).rdbuf();
    // The output is read into memory first, because the whole directory, the script included, is
    // removed before returning.
    fs::remove_all(dir);
    return rc == 0 ? text.str() : "failed: " + text.str();
}

// Each generator draws into a drawing that holds its own symbol library, and the result is audited
// under its own file name.
TEST(GeneratedDxf, SheetsPassTheIndependentReadersAudit) {
    {
        test::LibraryDrawing d("sembol/kolon.dxf");
        RiserOptions o;
        o.normalFloors = 3;
        o.flatsPerFloor = 2;
        o.distances = {12, 15};
        o.elevator = true;
        o.stairFuse = "50";
        drawRiserDiagram(d.cad, o);
        EXPECT_NE(audit(d.cad, "riser").find("errors=0"), std::string::npos);
    }
    {
        test::LibraryDrawing d;
        ASSERT_TRUE(d.cad.cadLoadFile(test::dataFile(kCoverTemplateFile)));
        CoverValues v;
        v.municipality = "ÇANKAYA";
        v.installedPower = "12000";
        v.demandFactor = "45";
        fillCover(d.cad, v);
        EXPECT_NE(audit(d.cad, "cover").find("errors=0"), std::string::npos);
    }
    // Both supply cases are covered, because single and three phase draw different blocks and
    // texts.
    for (const bool three : {false, true}) {
        test::LibraryDrawing d("sembol/sulama.dxf");
        IrrigationInput in;
        in.threePhase = three;
        in.start = StartingMethod::StarDelta;
        in.compensation = true;
        std::string error;
        const auto f = irrigationFigures(in, error);
        ASSERT_TRUE(f) << error;
        drawIrrigation(d.cad, in, *f);
        EXPECT_NE(audit(d.cad, "irrigation").find("errors=0"), std::string::npos) << three;
    }
}

} // namespace
} // namespace dvp
