// The layer-defaults sheet "Sayfa4": creating the electrical layers from it (or from the
// built-in table when it cannot be used) and saving the drawing's layers into it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "files/layer_defaults_sheet.h"
#include "files/linetype_file.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

// Written as cizgitip.lin for every test. It defines the patterns of elkyangin, elkdata and
// elkhoperlor. The bracketed text element in elkyangin is left out when the file is read, so
// elkdata's "A,6,-2" is what the check of {6, -2} below expects.
const char* const kLinetypes =
    "*ACAD_ISO02W100,ISO dash\nA,12,-3\n*ACAD_ISO04W100,ISO long dash dot\nA,24,-3,0,-3\n"
    "*ACAD_ISO12W100,ISO dash double-dot\nA,12,-3,0,-3,0,-3\n"
    "*ACAD_ISO14W100,ISO dash triple-dot\nA,12,-3,0,-3,0,-3,0,-3\n"
    "*elkyangin,Yangin\nA,6,-2,[\"Y\",STANDARD,S=2],-2\n*elkdata,Data\nA,6,-2\n"
    "*elkhoperlor,Hoparlor\nA,6,-2,0,-2\n";

// Each test gets its own folder, named from the process id and the test name, so tests running
// side by side never share files. "program" holds the shipped files and "user" receives the user's
// saved copy.
class LayerDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = fs::temp_directory_path() /
                 ("dvp-layerdefaults-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything left by an earlier run that stopped before TearDown, so every test
        // starts from the linetype file alone.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "program");
        // Only the linetype file is shipped here. The workbook exists only after shipWorkbook,
        // which is why a test that skips it finds no sheet.
        std::ofstream(m_root / "program" / "cizgitip.lin") << kLinetypes;
    }
    void TearDown() override { fs::remove_all(m_root); }

    DataPaths paths() const { return DataPaths(m_root / "program", m_root / "user"); }

    // A shipped workbook with the luminaire and room sheets and the layer rows given.
    void shipWorkbook(const LayerDefaults& rows) {
        Workbook wb;
        wb.sheetOrAdd("Sayfa1").set(1, 0, Cell::of(std::string("Floresan-2x36W")));
        wb.sheetOrAdd("Sayfa2").set(1, 0, Cell::of(std::string("Salon")));
        writeLayerDefaults(wb, rows);
        std::string error;
        ASSERT_TRUE(writeWorkbook((m_root / "program" / "aydinlatma.xlsx").string(), wb, error))
            << error;
    }
    // Gives -1 for a layer the drawing lacks, so a missing layer fails the colour check instead of
    // being dereferenced.
    static int colourOf(const Cad& cad, std::string_view layer) {
        const Layer* l = cad.drawing().layer(cad.cadLayerId(layer));
        return l ? l->colour : -1;
    }
    fs::path m_root;
};

TEST_F(LayerDefaultsTest, SheetDecidesNewLayersByPositionExistingOnesKept) {
    // Every name is overwritten to show that layers are matched to rows by position, not by column
    // 0. Sheet row 0 is the "Katman" header, so rows[10] lands on sheet row 11, elkprizhat.
    LayerDefaults rows = builtInLayerDefaults();
    for (LayerDefaultRow& r : rows)
        r.name = "yeniden adlandırıldı"; // column 0 is not read
    rows[10].colour = 5;                 // row 11: elkprizhat
    rows[11].colour = 2;                 // row 12: elkisikhat
    rows[1].colour = 6;                  // row 2: elkhoperlor
    shipWorkbook(rows);

    Cad fresh;
    ProgramState state;
    const LayerCreation r = createElectricalLayers(fresh, state, paths());
    EXPECT_EQ(r.source, LayerCreation::Source::Sheet);
    EXPECT_TRUE(r.sheetProblem.empty());
    EXPECT_TRUE(r.uncreated.empty());
    EXPECT_EQ(colourOf(fresh, "elkprizhat"), 5);
    EXPECT_EQ(colourOf(fresh, "elkisikhat"), 2);
    EXPECT_EQ(colourOf(fresh, "elkhoperlor"), 6);
    EXPECT_EQ(fresh.drawing().layer(fresh.cadLayerId("elkhoperlor"))->linetype, "elkhoperlor");
    EXPECT_EQ(fresh.drawing().linetype(fresh.drawing().linetypeByName("elkdata"))->pattern,
              (std::vector<double>{6, -2}));

    // A drawing that already has elkprizhat keeps its green (3), while the missing elkisikhat
    // still gets the sheet's 2. The state records the handle of the layer that was already there.
    Cad opened;
    opened.cadAddLayer("elkprizhat", 3, kContinuous, 50); // green in the opened drawing
    createElectricalLayers(opened, state, paths());
    EXPECT_EQ(colourOf(opened, "elkprizhat"), 3);
    EXPECT_EQ(colourOf(opened, "elkisikhat"), 2);
    EXPECT_EQ(state.layerHandles.at("elkprizhat"), opened.cadLayerId("elkprizhat"));
}

TEST_F(LayerDefaultsTest, WithoutAUsableSheetTheBuiltInTableIsUsedAndSaid) {
    Cad cad;
    ProgramState state;
    LayerCreation r = createElectricalLayers(cad, state, paths());
    EXPECT_EQ(r.source, LayerCreation::Source::BuiltIn);
    // No workbook was shipped in this test, so the sheet is reported as not found and the built-in
    // colours (1 and 30) apply.
    EXPECT_NE(r.sheetProblem.find("bulunamadı"), std::string::npos) << r.sheetProblem;
    EXPECT_EQ(colourOf(cad, "elkprizhat"), 1);
    EXPECT_EQ(colourOf(cad, "elkupshat"), 30);

    // A sheet whose row 5 has a text for a colour is not used at all.
    Workbook wb;
    writeLayerDefaults(wb, builtInLayerDefaults());
    // Cell (5, 1) is the colour column of 0-based row 5. One bad row rejects the whole sheet, and
    // the message counts rows from 1, hence "6. satırında".
    wb.sheet("Sayfa4")->set(5, 1, Cell::of(std::string("kırmızı")));
    std::string error;
    ASSERT_TRUE(writeWorkbook((m_root / "program" / "aydinlatma.xlsx").string(), wb, error));
    Cad other;
    r = createElectricalLayers(other, state, paths());
    EXPECT_EQ(r.source, LayerCreation::Source::BuiltIn);
    EXPECT_NE(r.sheetProblem.find("6. satırında"), std::string::npos) << r.sheetProblem;
}

TEST_F(LayerDefaultsTest, WithoutTheLinetypeFileTheSevenPatternedLayersAreNotCreated) {
    fs::remove(m_root / "program" / "cizgitip.lin");
    Cad cad;
    ProgramState state;
    const LayerCreation r = createElectricalLayers(cad, state, paths());
    // The expected list also fixes the order in which the uncreated layers are reported.
    EXPECT_EQ(r.uncreated,
              (std::vector<std::string>{"elktoprak", "elkhoperlor", "elkdata", "elkyangin",
                                        "elkzilhat", "elktelefonhat", "elktelevizhat"}));
    EXPECT_FALSE(cad.cadLayerId("elkdata"));
    EXPECT_TRUE(cad.cadLayerId("elkprizhat"));
}

TEST_F(LayerDefaultsTest, SavedColoursAreThoseOfTheNextNewDrawing) {
    shipWorkbook(builtInLayerDefaults());
    // Recorded before saving so the end of the test can show that the save went to the user folder
    // and left the shipped workbook as it was.
    const auto shippedSize = fs::file_size(m_root / "program" / "aydinlatma.xlsx");
    Cad cad;
    ProgramState state;
    createElectricalLayers(cad, state, paths());
    cad.drawing().modifyLayer(cad.cadLayerId("elkprizhat"), [](Layer& l) {
        l.colour = 6;
        l.lineWeight = 35;
    });
    cad.drawing().modifyLayer(cad.cadLayerId("elktoprak"), [](Layer& l) { l.colour = 8; });

    std::string error;
    ASSERT_TRUE(saveLayerDefaults(cad, paths(), error)) << error;

    Cad next;
    const LayerCreation r = createElectricalLayers(next, state, paths());
    EXPECT_EQ(r.source, LayerCreation::Source::Sheet);
    EXPECT_EQ(colourOf(next, "elkprizhat"), 6);
    EXPECT_EQ(next.drawing().layer(next.cadLayerId("elkprizhat"))->lineWeight, 35);
    EXPECT_EQ(colourOf(next, "elktoprak"), 8);

    // The user's copy keeps the other sheets; the shipped file is untouched.
    Workbook saved;
    ASSERT_TRUE(readWorkbook((m_root / "user" / "aydinlatma.xlsx").string(), saved, error));
    // Sayfa1 and Sayfa2 from shipWorkbook plus the rewritten Sayfa4: saving replaces only the
    // layer sheet.
    ASSERT_EQ(saved.sheets.size(), 3u);
    EXPECT_EQ(saved.sheet("Sayfa1")->at(1, 0).text, "Floresan-2x36W");
    EXPECT_EQ(saved.sheet("Sayfa2")->at(1, 0).text, "Salon");
    const Sheet& s4 = *saved.sheet("Sayfa4");
    EXPECT_EQ(s4.at(0, 0).text, "Katman");
    EXPECT_EQ(s4.at(11, 0).text, "elkprizhat");
    // Column 1 holds the colour and column 3 the linetype name, row for row with column 0.
    EXPECT_EQ(s4.at(11, 1).asNumber(), 6.0);
    EXPECT_EQ(s4.at(1, 3).text, "ACAD_ISO02W100");
    EXPECT_EQ(fs::file_size(m_root / "program" / "aydinlatma.xlsx"), shippedSize);
}

} // namespace
} // namespace dvp
