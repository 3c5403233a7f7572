// DWG import through the Node.js converter: a real DWG opens, a broken one and a missing
// converter, package or Node.js give a Turkish message saying what is missing, a converter
// that hangs is stopped, and the temporary DXF never stays behind.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/cad.h"
#include "files/drawing_files.h"
#include "files/dwg_import.h"
#include "files_test_support.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

class DwgImport : public ::testing::Test {
protected:
    DwgImport() {
        const char* old = std::getenv("TMPDIR");
        m_oldTmp = old ? old : "";
        fs::create_directories(dir.file("tmp"));
        setenv("TMPDIR", dir.file("tmp").c_str(), 1);
        files.dwgConverter().script = findDwgConverter({DEVREPLAN_SOURCE_DATA_DIR});
        cad.setFileIo(&files);
    }
    ~DwgImport() override {
        if (m_oldTmp.empty())
            unsetenv("TMPDIR");
        else
            setenv("TMPDIR", m_oldTmp.c_str(), 1);
    }
    bool tmpEmpty() const { return fs::is_empty(dir.file("tmp")); }

    test::ScratchDir dir;
    DrawingFiles files;
    Cad cad;

private:
    std::string m_oldTmp;
};

TEST_F(DwgImport, ARealDwgOpens) {
    ASSERT_FALSE(files.dwgConverter().script.empty());
    ASSERT_TRUE(cad.cadLoadFile(DEVREPLAN_TEST_DATA_DIR "/fixtures/sample_2000.dwg"))
        << cad.lastError();
    EXPECT_EQ(files.lastReport().format, "DWG");
    EXPECT_EQ(files.lastReport().version, "AC1015");
    EXPECT_EQ(cad.cadEntityCount(), 6u);
    EXPECT_TRUE(tmpEmpty());
}

TEST_F(DwgImport, FailuresSayWhatIsWrong) {
    // A file that looks like a DWG but is not one: the converter cannot read it.
    test::writeFile(dir.file("bozuk.dwg"), "AC1015" + std::string(400, '\x11'));
    // A converter without its npm package, and one that never ends.
    fs::create_directories(dir.file("paketsiz"));
    test::writeFile(dir.file("paketsiz/dwg2dxf.mjs"), "process.exit(0);\n");
    fs::create_directories(dir.file("asili/node_modules/@mlightcad/libredwg-web"));
    test::writeFile(dir.file("asili/node_modules/@mlightcad/libredwg-web/package.json"), "{}");
    test::writeFile(dir.file("asili/dwg2dxf.mjs"), "setInterval(() => {}, 1000);\n");
    const std::string sample = DEVREPLAN_TEST_DATA_DIR "/fixtures/sample_2000.dwg";
    const struct {
        const char* name;
        std::string file, script, node;
        int limit;
        const char* expect;
    } cases[] = {
        {"not a DWG", dir.file("bozuk.dwg"), files.dwgConverter().script, "node", 60,
         "bozuk.dwg okunamadı"},
        {"no converter", sample, dir.file("yok/dwg2dxf.mjs"), "node", 60,
         "DWG dönüştürücüsü (tools/dwg/dwg2dxf.mjs) bulunamadı"},
        {"no package", sample, dir.file("paketsiz/dwg2dxf.mjs"), "node", 60,
         "@mlightcad/libredwg-web paketi kurulu değil"},
        {"no Node.js", sample, files.dwgConverter().script, "/yok/bin/node", 60,
         "Node.js bulunamadı"},
        {"hangs", sample, dir.file("asili/dwg2dxf.mjs"), "node", 2, "2 saniyede bitmedi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        files.dwgConverter() = {c.script, c.node, c.limit};
        EXPECT_FALSE(cad.cadLoadFile(c.file));
        EXPECT_THAT(cad.lastError(), HasSubstr(c.expect));
        if (std::string(c.name).starts_with("no "))
            EXPECT_THAT(cad.lastError(), HasSubstr("DWG dosyalarını açmak için Node.js ve "
                                                   "@mlightcad/libredwg-web paketi gerekli. Lütfen "
                                                   "scripts/install-deps komutunu çalıştırın."));
        EXPECT_TRUE(tmpEmpty());
    }
}

TEST_F(DwgImport, DamagedDwgsSaySoInsteadOfOpeningEmpty) {
    ASSERT_FALSE(files.dwgConverter().script.empty());
    // A DWG cut short that decodes into nothing used to open as an empty drawing.
    EXPECT_FALSE(cad.cadLoadFile(DEVREPLAN_TEST_DATA_DIR "/hostile/truncated_2007.dwg"));
    EXPECT_EQ(cad.lastError(), "truncated_2007.dwg okunamadı: DWG dosyası çözülemedi (dwg2dxf: no "
                               "object could be read (the file is truncated or damaged)).");
    EXPECT_TRUE(tmpEmpty());

    // Eight bits flipped: the drawing opens with what could be read, and the report says
    // that the file is damaged.
    std::string bytes = test::readFile(DEVREPLAN_TEST_DATA_DIR "/fixtures/sample_2000.dwg");
    for (const auto& [offset, bit] : {std::pair{12623, 6},
                                      {1326, 4},
                                      {16753, 7},
                                      {13268, 4},
                                      {15617, 5},
                                      {19116, 3},
                                      {16537, 2},
                                      {9235, 2}})
        bytes[static_cast<size_t>(offset)] ^= static_cast<char>(1 << bit);
    test::writeFile(dir.file("hasarli.dwg"), bytes);
    ASSERT_TRUE(cad.cadLoadFile(dir.file("hasarli.dwg"))) << cad.lastError();
    EXPECT_THAT(files.lastReport().notes,
                ::testing::Contains("Dosya hasarlı görünüyor: DWG okuyucusu hata bildirdi (kod 1); "
                                    "bazı nesneler eksik olabilir."));
    EXPECT_TRUE(tmpEmpty());
}

TEST_F(DwgImport, AConverterThatWantsTooMuchMemoryIsStopped) {
    // 47 KB of an R11 drawing drove the reader to 2.2 GB. Within the memory limit the
    // converter gives up and the import fails with a message.
    const std::string r11 = DEVREPLAN_FIXTURES_DIR "/dwg-corpus/r11_ACEB10.dwg";
    if (!fs::exists(r11))
        GTEST_SKIP() << "the shared DWG corpus is not here";
    test::writeFile(dir.file("r11_kesik.dwg"), test::readFile(r11).substr(0, 48128));
    EXPECT_FALSE(cad.cadLoadFile(dir.file("r11_kesik.dwg")));
    EXPECT_THAT(cad.lastError(), HasSubstr("r11_kesik.dwg"));
    EXPECT_TRUE(tmpEmpty());
}

} // namespace
} // namespace dvp
