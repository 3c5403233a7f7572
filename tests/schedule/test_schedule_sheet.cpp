// The schedules' spreadsheets: the schedule's worksheet read back by orcus and xlsx2csv, the
// block list of a selected area, and a worksheet drawn as a table.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "engine/scripted_interaction.h"
#include "schedule/schedule_sheet.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

std::string run(const std::string& command) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p)
        return out;
    std::array<char, 4096> buf;
    while (size_t n = fread(buf.data(), 1, buf.size(), p))
        out.append(buf.data(), n);
    pclose(p);
    return out;
}

struct TempDir {
    fs::path dir = fs::temp_directory_path() /
                   ("dvp-sheet-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    TempDir() { fs::create_directories(dir); }
    ~TempDir() { fs::remove_all(dir); }
    std::string file(const char* name) const { return (dir / name).string(); }
};

ScheduleTable flatBoard(int variant) {
    const ScheduleBoard b{"NT1",
                          "",
                          {{5, 1000, "elkisikhat", "", "", false},
                           {1, 8000, "elkprizhat", "Tek Faz Topraklı Priz", "", false}}};
    return buildScheduleTable(b, PhaseAnswer::RST, {}, variant, TableDemand::OutletCount);
}

// Variant 1: one record per circuit without a demand, then the totals record with the factor
// text, "30", the demand and the formula; the same figures as the drawn rows.
TEST(ScheduleSheet, VariantOneReadBackByOrcusAndXlsx2csv) {
    TempDir tmp;
    const std::string path = tmp.file("cetvel.xlsx");
    std::string message;
    ASSERT_TRUE(writeScheduleWorkbook(path, flatBoard(1), message)) << message;
    EXPECT_EQ(run("xlsx2csv -n sayfa '" + path + "'"),
              "Pano Adı,Linye No,Işık,Priz,Motor,Sigorta,Kaçak A.,R,S,T,RST,Toplam Güç,"
              "Taleb Gücü,Açıklamalar,Açıklamalar1\n"
              "NT1,1,5,,,10,,1000,,,,1000,,Aydınlatma,\n"
              ",2,,1,,20,,,8000,,,8000,,Priz,\n"
              "Div=0.6+0.40,Toplam,5,1,0,3x32,30,1000,8000,0,,9000,5200,,"
              "EG=8000x0.6+(9000-8000)x0.4\n");
    Workbook book;
    std::string error;
    ASSERT_TRUE(readWorkbook(path, book, error)) << error;
    const Sheet* s = book.sheet("Sayfa");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->at(3, 12).asNumber(), 5200);
    EXPECT_EQ(s->at(2, 8).asNumber(), 8000);
}

TEST(ScheduleSheet, VariantTwoHasTheCableColumn) {
    const Sheet s = scheduleSheet(flatBoard(2));
    EXPECT_EQ(s.at(0, 2).asText(), "Kablo Kesiti");
    EXPECT_EQ(s.at(1, 2).asText(), "3x2.5 mm2");
    EXPECT_EQ(s.at(3, 2).asText(), "4x4 mm2");
    EXPECT_EQ(s.at(3, 14).asText(), "EG=8000x0.6+(9000-8000)x0.4");
    EXPECT_EQ(s.at(0, 14).asText(), "Açıklamalar");
    EXPECT_EQ(s.rows.front().size(), 15u);
}

// Three sockets with a visible 300W and one with its power hidden give two rows; texts and
// lines count toward the 20 entities of an area but give no rows.
TEST(BlockList, KeysByNameAndVisibleLabel) {
    fixture::Installation f;
    std::vector<EntityId> picked;
    for (int i = 0; i < 4; ++i)
        picked.push_back(f.socket({i * 50.0, 0}, "300W"));
    f.cad().cadSetAttribHidden(f.cad().cadFirstAttrib(picked.back()), true);
    EXPECT_EQ(blockListRows(f.cad(), picked),
              (std::vector<std::pair<std::string, int>>{{"Tek Faz Topraklı Priz 300W", 3},
                                                        {"Tek Faz Topraklı Priz", 1}}));

    ScriptedInteraction ui;
    SpreadsheetChoice choice;
    for (EntityId e : picked)
        f.cad().cadSelectEntity(e);
    EXPECT_FALSE(listBlocks(f.cad(), ui, choice));
    EXPECT_EQ(ui.messages(),
              (Lines{"Seçili Alan Yok.Lütfen Bu Komutu Çalıştırmadan Önce Bir Alanı Seçiniz"}));

    TempDir tmp;
    for (int i = 0; i < 16; ++i)
        f.cad().cadSelectEntity(f.cad().cadAddLine(0, i, 10, i));
    ui.queueFile(tmp.file("bloklar.xlsx"));
    ASSERT_TRUE(listBlocks(f.cad(), ui, choice));
    EXPECT_EQ(run("xlsx2csv -n sayfa '" + tmp.file("bloklar.xlsx") + "'"),
              "Blok Adi,Adet\nTek Faz Topraklı Priz 300W,3\nTek Faz Topraklı Priz,1\n");
    EXPECT_EQ(f.cad().cadSelectedCount(), 0u);
}

// A worksheet drawn as a table: the header row left out, columns 2 to 6 never drawn, "Div"
// texts at 85, "Top" texts at 140, rows 20 apart.
TEST(SheetTable, ColumnsByPosition) {
    Sheet s;
    const char* header[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m"};
    for (size_t c = 0; c < std::size(header); ++c)
        s.set(0, c, Cell::of(std::string(header[c])));
    s.set(1, 0, Cell::of(std::string("Div=0,45")));
    s.set(1, 1, Cell::of(std::string("3")));
    s.set(1, 3, Cell::of(std::string("gizli")));
    s.set(1, 7, Cell::of(1500.0));
    s.set(1, 12, Cell::of(std::string("gizli")));
    s.set(2, 0, Cell::of(std::string("NT1")));
    s.set(2, 1, Cell::of(std::string("Toplam")));
    s.set(2, 11, Cell::of(9000.5));
    Lines got;
    for (const PlotText& t : sheetTablePlot(s).texts())
        got.push_back(std::to_string(t.x) + " " + std::to_string(t.y) + " " + t.text);
    EXPECT_EQ(got, (Lines{"85 0 Div=0,45", "120 0 3", "495 0 1500", "50 -20 NT1", "140 -20 Toplam",
                          "895 -20 9000,5"}));
}

// The whole road: the worksheet picked from a workbook, then drawn at the picked point.
TEST(SheetTable, PickedWorksheetIsDrawnAtThePoint) {
    TempDir tmp;
    Workbook book;
    book.sheetOrAdd("Birinci").set(0, 0, Cell::of(std::string("x")));
    Sheet& second = book.sheetOrAdd("İkinci");
    second.set(0, 0, Cell::of(std::string("Pano")));
    second.set(1, 0, Cell::of(std::string("ZT1")));
    std::string error;
    ASSERT_TRUE(writeWorkbook(tmp.file("t.xlsx"), book, error)) << error;

    struct Picker : ScriptedInteraction {
        void runForm(Form& form) override {
            form.setInteraction(this);
            form.edit("List1", "İkinci");
        }
    } ui;
    fixture::Installation f;
    ProgramState state;
    SpreadsheetChoice choice;
    ui.queueFile(tmp.file("t.xlsx"));
    ASSERT_TRUE(chooseSpreadsheetTable(ui, state, choice));
    EXPECT_EQ(state.pendingPointAction, "20");
    EXPECT_EQ(choice.sheet, "İkinci");
    ASSERT_TRUE(cetvelexel(f.cad(), ui, state, {100, 200}, choice));
    bool found = false;
    f.cad().drawing().forEachEntity([&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>(); t && t->text == "ZT1") {
            found = true;
            EXPECT_EQ(t->position.x, 150);
            EXPECT_EQ(t->position.y, 185);
        }
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(state.pendingPointAction, "");
}

} // namespace
} // namespace dvp
