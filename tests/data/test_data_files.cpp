// The shipped luminaire workbook, linetype file and layer lists: readable by the program's
// readers and by an independent one, and holding what the program looks up in them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>

#include "files/layer_defaults_sheet.h"
#include "files/linetype_file.h"
#include "files/workbook.h"
#include "library_fixture.h"
#include "model/layer_table.h"
#include "schedule/schedule_settings.h"
#include "symbols/luminaire_label.h"

namespace dvp::datatest {
namespace {

std::string readFile(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

std::string run(const std::string& command) {
    std::string out;
    if (FILE* f = popen(command.c_str(), "r")) {
        char buf[4096];
        for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;)
            out.append(buf, n);
        pclose(f);
    }
    return out;
}

class LuminaireWorkbook : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(readWorkbook((dataDir() / "aydinlatma.xlsx").string(), m_wb, error)) << error;
    }
    Workbook m_wb;
};

// "Sayfa1": one row per label after the header; every label parses to a luminaire power and
// has a lamp flux, a suspension length and the energy-saving flag; the labels the program's
// texts and defaults use are there.
TEST_F(LuminaireWorkbook, LabelSheetHoldsUsableLabels) {
    const Sheet* s = m_wb.sheet("Sayfa1$");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->at(0, 0).asText(), "Etiket");
    std::set<std::string> labels;
    for (size_t r = 1; r < s->rows.size(); ++r) {
        const std::string label = s->at(r, 0).asText();
        SCOPED_TRACE(label);
        EXPECT_TRUE(labels.insert(label).second) << "listed twice";
        const LuminaireLabel parsed = parseLuminaireLabel(label);
        EXPECT_GT(parsed.luminairePowerValue, 0);
        EXPECT_FALSE(parsed.message);
        ASSERT_EQ(s->at(r, 1).type, Cell::Type::Number);
        ASSERT_EQ(s->at(r, 2).type, Cell::Type::Number);
        EXPECT_GT(s->at(r, 1).number, 0);
        EXPECT_GE(s->at(r, 2).number, 0);
        const std::string flag = s->at(r, 3).asText();
        EXPECT_TRUE(flag == "E" || flag == "H") << flag;
    }
    for (const char* used : {"P-1x40W", "P-2x40W", "T1-3x40W", "T1-6x40W", "T1-2x18W", "J-60W",
                             "J2-60W", "N-3x60W", "B-40W", "B-2x40W", "B1-20W", "A-5x60W",
                             "S-1x32W", "C-1x60W", "T1(S)-2x18W", "T1(EX_PROOF)-2x18W"})
        EXPECT_TRUE(labels.count(used)) << used;
    // Real lamp fluxes: a 36 W T8 tube gives 3350 lm, a 60 W incandescent lamp 730 lm.
    for (size_t r = 1; r < s->rows.size(); ++r) {
        const LuminaireLabel parsed = parseLuminaireLabel(s->at(r, 0).asText());
        if (parsed.lampPower == "36")
            EXPECT_EQ(s->at(r, 1).number, 3350) << s->at(r, 0).asText();
        if (parsed.lampPower == "60" && parsed.type.size() <= 2)
            EXPECT_EQ(s->at(r, 1).number, 730) << s->at(r, 0).asText();
    }
}

TEST_F(LuminaireWorkbook, RoomSheetAndLayerDefaults) {
    const Sheet* rooms = m_wb.sheet("Sayfa2");
    ASSERT_TRUE(rooms);
    std::set<std::string> names;
    for (size_t r = 1; r < rooms->rows.size(); ++r) {
        names.insert(rooms->at(r, 0).asText());
        const auto lux = rooms->at(r, 1).asNumber();
        EXPECT_TRUE(lux && *lux >= 50 && *lux <= 1000) << rooms->at(r, 0).asText();
    }
    // The room name the dialogs start with, and the rooms of a dwelling.
    for (const char* n : {"Oturma Odası", "Yatak Odası", "Mutfak", "Banyo", "Hol", "Merdiven"})
        EXPECT_TRUE(names.count(n)) << n;

    LayerDefaults rows;
    std::string error;
    ASSERT_TRUE(readLayerDefaults(m_wb, rows, error)) << error;
    EXPECT_EQ(rows, builtInLayerDefaults());
    for (size_t i = 0; i < kLayerDefaultRowCount; ++i)
        EXPECT_EQ(rows[i].name, kLayerDefaultOrder[i]);
}

// An independent reader sees the same sheets.
TEST_F(LuminaireWorkbook, ReadsBackWithXlsx2csv) {
    const std::string path = (dataDir() / "aydinlatma.xlsx").string();
    const std::vector<std::string> csv = splitLines(run("xlsx2csv -n Sayfa1 '" + path + "'"));
    const Sheet* s = m_wb.sheet("Sayfa1");
    ASSERT_EQ(csv.size(), s->rows.size());
    for (size_t r = 0; r < csv.size(); ++r)
        EXPECT_EQ(csv[r].substr(0, csv[r].find(',')), s->at(r, 0).asText());
    const std::vector<std::string> layers = splitLines(run("xlsx2csv -n Sayfa4 '" + path + "'"));
    ASSERT_EQ(layers.size(), kLayerDefaultRowCount + 1);
    EXPECT_EQ(layers[1], "elktoprak,0,20,ACAD_ISO02W100");
    EXPECT_EQ(layers[11], "elkprizhat,1,50,Continuous");
}

// The seven linetypes of the electrical layers load from the linetype file, and the layers
// that name them get them.
TEST(LinetypeFileData, DefinesTheLinetypesOfTheElectricalLayers) {
    LinetypeFile file;
    std::string error;
    ASSERT_TRUE(readLinetypeFile((dataDir() / "cizgitip.lin").string(), file, error)) << error;
    EXPECT_TRUE(file.problems.empty());
    EXPECT_EQ(file.linetypes.size(), 7u);
    for (const ElectricalLayerSpec& entry : electricalLayerTable()) {
        if (entry.linetype == kContinuous)
            continue;
        const auto lt = file.find(entry.linetype);
        ASSERT_TRUE(lt) << entry.linetype;
        EXPECT_GT(lt->patternLength(), 0) << entry.linetype;
    }
    Cad cad;
    ProgramState state;
    const LayerCreation made = createElectricalLayers(cad, state, shippedPaths());
    EXPECT_TRUE(made.uncreated.empty());
    const Layer* tv = cad.drawing().layer(cad.cadLayerId("elktelevizhat"));
    ASSERT_TRUE(tv);
    EXPECT_EQ(tv->linetype, "ACAD_ISO14W100");
}

// The settings file holds the default fuse ratings 25/16/10/20/20/32 A and the demand method
// 2, seven lines of name, tab, value and CR LF.
TEST(SettingsFileData, HoldsTheDefaultsInTheirOrder) {
    const std::string text = readFile(dataDir() / "ayar.ayr");
    ScheduleSettingLines lines;
    const ScheduleSettings settings = parseScheduleSettings(text, {}, &lines);
    EXPECT_EQ(settings.values(), (std::array<int, 7>{25, 16, 10, 20, 20, 32, 2}));
    EXPECT_EQ(lines.names, (std::vector<std::string>(kScheduleSettingNames.begin(),
                                                     kScheduleSettingNames.end())));
    EXPECT_EQ(text.find("Kolon\t25\r\nPriz\t16\r\n"), 0u);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
    EXPECT_EQ(std::count(text.begin(), text.end(), '\r'), 7);
}

// The layer lists: "varsay.ktm" names the list "Genel", whose fragments hide architectural
// layers (dimensions, hatches, axes, furniture) but no electrical layer.
TEST(LayerListData, GeneralListHidesArchitectureOnly) {
    const std::vector<std::string> lists = splitLines(readFile(dataDir() / "varsay.ktm"));
    ASSERT_FALSE(lists.empty());
    EXPECT_EQ(lists[0], "Genel");
    const std::vector<std::string> fragments = splitLines(readFile(dataDir() / "Genel.txt"));
    EXPECT_GE(fragments.size(), 5u);
    for (const std::string& f : fragments) {
        EXPECT_FALSE(f.empty());
        for (const ElectricalLayerSpec& entry : electricalLayerTable())
            if (entry.name != "elkTefris")
                EXPECT_EQ(std::string(entry.name).find(f), std::string::npos)
                    << f << " hides " << entry.name;
    }
}

} // namespace
} // namespace dvp::datatest
