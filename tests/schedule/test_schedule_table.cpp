// The load schedule tables: phase balancing, fuses, remarks, totals, the demand of the table,
// the frame, the building summary and the combined table, from counted boards worked by hand;
// and the commands on a small installation (one undo step, the board total, the messages).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/scripted_interaction.h"
#include "schedule/board_detail.h"
#include "schedule/schedule_command.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

using fixture::Installation;
using Lines = std::vector<std::string>;

ScheduleCircuit socket(int64_t w, const std::string& label = "Tek Faz Topraklı Priz",
                       bool threePhase = false) {
    return {1, w, "elkprizhat", label, "", threePhase};
}
ScheduleCircuit lighting(int64_t w, int32_t n = 4) {
    return {n, w, "elkisikhat", "", "", false};
}
ScheduleCircuit motor(int64_t w) {
    return {1, w, "elkmotorhat", "Motor 3 Faz Priz", "", true};
}
ScheduleCircuit riser(int64_t w, const std::string& label, const std::string& demand = "") {
    return {1, w, "kolon", label, demand, false};
}

// "x y text" of every text of a plot (y where the text sits), sorted.
Lines textsOf(const TablePlot& plot) {
    Lines out;
    for (const PlotText& t : plot.texts())
        out.push_back(std::to_string(t.x) + " " + std::to_string(t.y - 15) + " " + t.text);
    std::sort(out.begin(), out.end());
    return out;
}

bool hasText(const TablePlot& plot, const std::string& xyText) {
    const Lines all = textsOf(plot);
    return std::find(all.begin(), all.end(), xyText) != all.end();
}

// 1000, 800 and 600 W go to R, S and T; a fourth of 500 W to T, the least loaded; a
// three-phase circuit always to RST.
TEST(ScheduleTable, PhaseBalancing) {
    const ScheduleBoard b{"NT1",
                          "",
                          {socket(1000), socket(800), socket(600), socket(500),
                           socket(3000, "Üç Faz Topraklı Priz", true)}};
    ScheduleTable t = buildScheduleTable(b, PhaseAnswer::RST, {}, 1, TableDemand::Board);
    std::vector<size_t> phases;
    for (const ScheduleRow& r : t.rows)
        phases.push_back(r.phase);
    EXPECT_EQ(phases, (std::vector<size_t>{kPhaseR, kPhaseS, kPhaseT, kPhaseT, kPhaseRST}));
    EXPECT_EQ(t.totals.phases[kPhaseR], 1000);
    EXPECT_EQ(t.totals.phases[kPhaseS], 800);
    EXPECT_EQ(t.totals.phases[kPhaseT], 1100);
    EXPECT_EQ(t.totals.phases[kPhaseRST], 3000);

    // Answer S: every single-phase circuit on S; the S total is P less the three-phase power.
    t = buildScheduleTable(b, PhaseAnswer::S, {}, 1, TableDemand::Board);
    EXPECT_EQ(t.rows[3].phase, kPhaseS);
    EXPECT_EQ(t.rows[4].phase, kPhaseRST);
    EXPECT_EQ(t.totals.phases[kPhaseS], 2900);
    EXPECT_FALSE(t.totals.phases[kPhaseR]);
    EXPECT_EQ(t.totals.phases[kPhaseRST], 3000);
}

// A riser listed once per board its label names: each row gets its own board.
TEST(ScheduleTable, LabelListsSpreadOverTheirRows) {
    std::vector<ScheduleCircuit> c = {riser(1, "NT1,NT2,NT3"), riser(1, "NT1,NT2,NT3"),
                                      riser(1, "NT1,NT2,NT3"), riser(1, "ZT1,ZT2"),
                                      riser(1, "ZT1,ZT2"),     riser(1, "A,B"),
                                      riser(1, "U1")};
    spreadLabelLists(c);
    Lines labels;
    for (const auto& x : c)
        labels.push_back(x.label);
    EXPECT_EQ(labels, (Lines{"NT1", "NT2", "NT3", "ZT1", "ZT2", "A,B", "U1"}));
}

TEST(ScheduleTable, PhaseAnswers) {
    for (auto [text, phase] : {std::pair{"R", PhaseAnswer::R},
                               {"s", PhaseAnswer::S},
                               {"T", PhaseAnswer::T},
                               {"rSt", PhaseAnswer::RST}})
        EXPECT_EQ(parsePhaseAnswer(text), phase) << text;
    for (const char* bad : {"", "RS", " R", "Ş", "RSTR"})
        EXPECT_FALSE(parsePhaseAnswer(bad)) << bad;
}

// Fuses by kind: sockets and motors above 1800 W get `Özel`; risers "3x" on RST. Variant 2
// writes fixed fuses and cables.
TEST(ScheduleTable, FusesRemarksAndCounts) {
    ScheduleSettings s;
    s.lightingFuse = 6;
    const ScheduleBoard b{"NT1",
                          "",
                          {lighting(500), socket(1800), socket(1801, "Bulaşık Makinesi"),
                           socket(900, "Fırın Prizi"), motor(1000), motor(2500),
                           riser(4000, "NT2,NT3")}};
    struct Expect {
        const char* fuse1;
        const char* fuse2;
        const char* remark;
        const char* cable;
    };
    const Expect rows[] = {
        {"6", "10", "Aydınlatma", "3x2.5 mm2"}, {"16", "16", "Priz", "3x2.5 mm2"},
        {"20", "20", "Bulaşık", "3x2.5 mm2"},   {"16", "16", "Fırın", "3x2.5 mm2"},
        {"20", "16", "Motor", "3x2.5 mm2"},     {"20", "20", "Motor", "3x2.5 mm2"},
        {"3x25", "3x32", "NT2,NT3", "4x4 mm2"},
    };
    const ScheduleTable v1 = buildScheduleTable(b, PhaseAnswer::RST, s, 1, TableDemand::Board);
    const ScheduleTable v2 =
        buildScheduleTable(b, PhaseAnswer::RST, s, 2, TableDemand::OutletCount);
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v1.rows[i].fuse, rows[i].fuse1);
        EXPECT_EQ(v2.rows[i].fuse, rows[i].fuse2);
        EXPECT_EQ(v1.rows[i].remark, rows[i].remark);
        EXPECT_EQ(v2.rows[i].cable, rows[i].cable);
    }
    EXPECT_EQ(v1.totals.counts, (std::array<int64_t, 3>{4, 4, 2}));
    EXPECT_EQ(v1.totals.mainFuse, "3x32");
    EXPECT_EQ(buildScheduleTable(b, PhaseAnswer::R, s, 1, TableDemand::Board).rows[6].fuse, "25");
}

// A flat board of 9000 W: two rows, the totals with the 60/40 demand, the frame with the label
// half-way down the body; no demand on the rows of a board that is not a main board.
TEST(ScheduleTable, FlatBoardDrawnAsItsRowsAndTotals) {
    const ScheduleBoard b{"NT1", "6040", {lighting(1000, 5), socket(8000)}};
    const ScheduleTable t = buildScheduleTable(b, PhaseAnswer::RST, {}, 1, TableDemand::Board);
    const TablePlot plot = plotSchedule(t);
    Lines expected{"120 -15 1",
                   "895 -15 1000",
                   "495 -15 1000",
                   "185 -15 5",
                   "1050 -15 Aydınlatma",
                   "335 -15 10",
                   "120 -35 2",
                   "895 -35 8000",
                   "595 -35 8000",
                   "230 -35 1",
                   "1050 -35 Priz",
                   "335 -35 20",
                   "140 -55 Toplam",
                   "185 -55 5",
                   "230 -55 1",
                   "280 -55 0",
                   "335 -55 3x32",
                   "395 -55 30",
                   "895 -55 9000",
                   "495 -55 1000",
                   "595 -55 8000",
                   "695 -55 0",
                   "85 -55 Div=0.6+0.40",
                   "1000 -55 5200",
                   "1030 -55 EG=8000x0.6+(9000-8000)x0.4",
                   "50 -30 NT1"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(textsOf(plot), expected);
    // Two row rules, the bottom rule, 15 column lines and the name cell's rule.
    EXPECT_EQ(plot.lines().size(), 19u);
    for (const PlotText& x : plot.texts())
        EXPECT_EQ(x.alignment,
                  x.text == "Aydınlatma" || x.text == "Priz" || x.text.starts_with("EG=")
                      ? kAlignLeft
                      : kAlignRight)
            << x.text;

    // Six circuits: the label half-way down the body of 7 rows.
    const ScheduleBoard six{"ZT1", "", std::vector<ScheduleCircuit>(6, socket(500))};
    EXPECT_TRUE(
        hasText(plotSchedule(buildScheduleTable(six, PhaseAnswer::R, {}, 1, TableDemand::Board)),
                "50 -70 ZT1"));
}

// Variant 2: the cable column, its fixed texts, no row demand, the outlet-count demand.
TEST(ScheduleTable, VariantTwoColumns) {
    const ScheduleBoard b{"NT1", "70", {socket(9000)}};
    const ScheduleTable t = buildScheduleTable(b, PhaseAnswer::T, {}, 2, TableDemand::OutletCount);
    const TablePlot plot = plotSchedule(t);
    for (const char* text :
         {"120 -15 1", "160 -15 3x2.5 mm2", "330 -15 1", "435 -15 20", "995 -15 9000",
          "795 -15 9000", "1150 -15 Priz", "140 -35 Toplam", "160 -35 4x4 mm2", "435 -35 32",
          "495 -35 30", "795 -35 9000", "1100 -35 5200", "85 -35 Div=0.6+0.40"})
        EXPECT_TRUE(hasText(plot, text)) << text;
    Lines header;
    TablePlot h;
    plotScheduleHeader(h, 2, true);
    for (const char* text : {"375 35 YÜKLEME CETVELİ", "190 -15 Kablo", "190 -35 Kesiti",
                             "300 -15 Sortiler", "855 -35 RST", "1180 -25 Açıklamalar"})
        EXPECT_TRUE(hasText(h, text)) << text;
    EXPECT_EQ(h.lines().size(), 4u + 9 + 5 + 1);
}

// The outlet-count rule: a main board above 8000 W by its socket and riser outlets, also at
// 100 %; other boards as their board demand with elevators always at 0.55.
TEST(ScheduleTable, OutletCountDemand) {
    BoardDemand d = outletCountDemand("AT", 20000, 2);
    EXPECT_EQ(d.demand, 20000);
    EXPECT_EQ(d.formula, "EG=20000x1");
    EXPECT_EQ(d.factorText, "Div=1");
    d = outletCountDemand("AT", 20000, 12);
    EXPECT_EQ(d.demand, 8200);
    EXPECT_EQ(outletCountDemand("AS1", 10000, 3).demand, 5500);
    EXPECT_EQ(outletCountDemand("NT1", 9000, 3).demand, 5200);
}

ScheduleBoard twelveFlatsAndAnElevator() {
    ScheduleBoard b{"AT", "45", {}};
    for (int i = 1; i <= 12; ++i)
        b.circuits.push_back(riser(10000, "NT" + std::to_string(i), "6040"));
    b.circuits.push_back(riser(7000, "AS1"));
    return b;
}

// A main board (method 2, 12 flats of 10000 W and an elevator of 7000 W): its header moves
// the table down by 90, its rows carry their demand, and the summary is drawn under it.
TEST(ScheduleTable, MainBoardWithBuildingSummary) {
    const ScheduleTable t =
        buildScheduleTable(twelveFlatsAndAnElevator(), PhaseAnswer::RST, {}, 1, TableDemand::Board);
    const TablePlot plot = plotSchedule(t);
    for (const char* text : {"5 -65 Tablonun", // the header at 50 below the origin
                             "120 -105 1",
                             "1000 -105 5600", // first row 90 below the origin
                             "1000 -345 3850", // the elevator row
                             "75 -365 Div=0,41",
                             "1000 -365 53050",
                             "1030 -365 EG=120000x0,41+3850",
                             "20 -405 Normal Katlar",
                             "50 -425 NT1",
                             "150 -425 10000",
                             "290 -425 5600",
                             "370 -425 Dairelerin Toplam Gücü=120000",
                             "370 -445 Daire Sayısı=12",
                             "370 -465 Talep Faktörü=0,41",
                             "370 -485 Dairelerin Talep Gücü=120000x0,41",
                             "370 -505 Dairelerin Talep Gücü=49200",
                             "750 -425 AS1",
                             "870 -425 7000",
                             "990 -425 3850",
                             "1070 -425 Asansörlerin Toplam Gücü=7000",
                             "1070 -445 Asansör Sayısı=1",
                             "1070 -465 Asansörler Talep Gücü=3850",
                             "720 -505 ORTAK",
                             "720 -525 Aaansörler",
                             "1070 -505 Ortak Toplam Güç=7000",
                             "1070 -525 Ortak Talep Güç=3850",
                             "20 -685 İşyerleri",
                             "370 -725 İşyeri Sayısı=0",
                             "710 -705 Bina Toplam Gücü=127000",
                             "710 -725 Bina Toplam Talep Gücü=49200+3850+0",
                             "710 -745 Bina Toplam Talep Gücü=53050",
                             "710 -765 Bina Talep Faktörü=53050/127000=0,42"})
        EXPECT_TRUE(hasText(plot, text)) << text;
    for (const auto& item : plot.items())
        if (item.header)
            EXPECT_LE(item.isText ? item.text.y : item.line.y1, -50);

    // Method 3 and method 1 write their own lines.
    ScheduleSettings s;
    s.demandMethod = 3;
    const TablePlot m3 = plotSchedule(
        buildScheduleTable(twelveFlatsAndAnElevator(), PhaseAnswer::RST, s, 1, TableDemand::Board));
    EXPECT_TRUE(hasText(m3, "370 -485 Dairelerin Toplam Talep Gücü=67200"));
    EXPECT_TRUE(hasText(m3, "370 -525 Dairelerin Talep Gücü=27552"));
    s.demandMethod = 1;
    const TablePlot m1 = plotSchedule(
        buildScheduleTable(twelveFlatsAndAnElevator(), PhaseAnswer::RST, s, 1, TableDemand::Board));
    EXPECT_TRUE(hasText(m1, "75 -405 Kurulu Güç =127000 W ve Bina Talep Gücü =127000 x 0,41 = "
                            "52070 W ve daire sayısı = 13"));
}

// A main board whose circuits fall into no group: the schedule is complete and the building
// demand factor is 0 instead of 0 divided by 0.
TEST(ScheduleTable, MainBoardWithoutGroupsCompletes) {
    const ScheduleBoard b{"AT", "", {riser(20000, "Kazan")}};
    const TablePlot plot =
        plotSchedule(buildScheduleTable(b, PhaseAnswer::RST, {}, 1, TableDemand::Board));
    EXPECT_TRUE(hasText(plot, "1000 -125 0"));
    EXPECT_TRUE(hasText(plot, "50 -110 AT"));
    const Lines all = textsOf(plot);
    EXPECT_TRUE(std::any_of(all.begin(), all.end(), [](const std::string& s) {
        return s.ends_with("Bina Talep Faktörü=0/0=0");
    }));
}

// Several boards: one circuit list numbered through, each board's label beside its rows, and
// a main board's demand with the special circuits apart.
TEST(ScheduleTable, CombinedTableOfSeveralBoards) {
    const ScheduleBoard zt1{"ZT1", "6040", {lighting(500), socket(3000)}};
    const ScheduleBoard at{"AT",
                           "45",
                           {riser(10000, "NT1"), riser(10000, "NT2"), riser(10000, "NT3"),
                            riser(6000, "AS1"), riser(2000, "U1")}};
    const ScheduleTable t = makeScheduleTable({zt1, at}, PhaseAnswer::RST, {}, 1);
    EXPECT_EQ(t.rows.size(), 7u);
    EXPECT_EQ(t.rows.back().number, 7);
    // P = 41500 W; outlets 1 + 5, special circuits 2: 45 % of 41500 − 8000 plus 3300 + 2000.
    EXPECT_EQ(t.totals.power, 41500);
    EXPECT_EQ(t.totals.demand.demand, 20375); // 0.45 × 33500 = 15075; + 5300
    EXPECT_EQ(t.totals.demand.formula, "EG=33500x0,45+5300");
    const TablePlot plot = plotSchedule(t);
    for (const char* text : {"50 -20 ZT1", "50 -90 AT",
                             "75 -195 Kurulu Güç - Özel Kurulu "
                             "Güç=41500 - 8000 = 33500 W",
                             "75 -215 Özel Taleb Güçleri=3300+2000=5300 W"})
        EXPECT_TRUE(hasText(plot, text)) << text;
    for (const ScheduleRow& r : t.rows)
        EXPECT_FALSE(r.demand) << r.number << ": rows of a combined table carry no demand";
}

// The commands on a drawing: variant 1 asks the phase again after a wrong answer, draws in
// one undo step and stores the total; variant 2 leaves the board's total alone.
struct SmallBoard {
    Installation f;
    EntityId nt;
    SmallBoard() {
        nt = f.board({0, 0}, "NT1", 0, 1, "6040");
        const EntityId s = f.socket({-20, 100}, "2000W");
        f.lineToSlot(f.at(s), nt, 1);
        const EntityId l = f.luminaire({-40, 80}, "J-100W");
        f.lineToSlot(f.at(l), nt, 2, "elkisikhat");
    }
};

ScheduleSettingsSource defaults() {
    return [] { return ScheduleSettings{}; };
}

TEST(ScheduleCommand, VariantOneIsOneUndoStepAndStoresTheTotal) {
    SmallBoard b;
    ScriptedInteraction ui;
    ui.queueInput("RS");
    ui.queueInput("rst");
    const size_t before = b.f.cad().cadEntityCount();
    const ScheduleResult r = cetvelciz1(b.f.cad(), ui, b.nt, {1000, 2000}, defaults());
    ASSERT_TRUE(r.drawn);
    EXPECT_EQ(ui.messages(), (Lines{"Faz yada fazlar hatalı tekrar giriniz."}));
    EXPECT_EQ(b.f.cad().cadEntityTag(b.nt), 2100);
    EXPECT_EQ(b.f.cad().cadEntityCount(), before + r.plot.items().size());
    const auto* first = b.f.cad().drawing().entity(b.f.cad().cadFirstEntity());
    ASSERT_TRUE(first);

    ASSERT_TRUE(b.f.cad().drawing().history().undo());
    EXPECT_EQ(b.f.cad().cadEntityCount(), before);
    EXPECT_EQ(b.f.cad().cadEntityTag(b.nt), 0);
    ASSERT_TRUE(b.f.cad().drawing().history().redo());
    EXPECT_EQ(b.f.cad().cadEntityCount(), before + r.plot.items().size());

    // Every text sits at the origin's offsets, 15 below its row, on "elkDuvar".
    size_t onBody = 0;
    b.f.cad().drawing().forEachEntity([&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>(); t && t->text == "Toplam") {
            EXPECT_EQ(t->position.x, 1140);
            EXPECT_EQ(t->position.y, 2000 - 40 - 15);
            EXPECT_EQ(b.f.cad().cadLayerName(e.layer), "elkDuvar");
            ++onBody;
        }
    });
    EXPECT_EQ(onBody, 1u);
}

TEST(ScheduleCommand, VariantTwoAndStops) {
    SmallBoard b;
    ScriptedInteraction ui;
    ui.queueInput("R");
    EXPECT_TRUE(cetvelciz2(b.f.cad(), ui, b.nt, {0, 0}, defaults()).drawn);
    EXPECT_EQ(b.f.cad().cadEntityTag(b.nt), 0);

    // A cancelled phase question draws nothing and stores nothing.
    const size_t before = b.f.cad().cadEntityCount();
    const size_t steps = b.f.cad().drawing().history().size();
    EXPECT_FALSE(cetvelciz1(b.f.cad(), ui, b.nt, {0, 0}, defaults()).drawn);
    EXPECT_EQ(b.f.cad().cadEntityCount(), before);
    EXPECT_EQ(b.f.cad().cadEntityTag(b.nt), 0);
    EXPECT_EQ(b.f.cad().drawing().history().size(), steps);

    // Something that is not a board.
    const EntityId s = b.f.socket({300, 300});
    EXPECT_FALSE(cetvelciz1(b.f.cad(), ui, s, {0, 0}, defaults()).drawn);
    EXPECT_FALSE(cetvelcizcoklu(b.f.cad(), ui, {b.nt, s}, {0, 0}, defaults()).drawn);
    EXPECT_EQ(ui.messages(), (Lines{"Sadece Tablo Seçmelisiniz", "Sadece Tablo Seçmelisiniz"}));
}

// "Tablo Ekle": without a selection the message; with one the pending action "11", then the
// table at the picked point, rounded; "Cetvel Başlık" the header with its title.
TEST(ScheduleCommand, TabloEkleAndTheHeader) {
    SmallBoard b;
    ProgramState state;
    ScriptedInteraction ui;
    EXPECT_FALSE(mnutabloekle(b.f.cad(), ui, state));
    EXPECT_EQ(ui.messages(),
              (Lines{"Eklenecek Seçili Pano Yok. Lütfen Bir Pano Seçip Tekrar Deneyin."}));
    ui.clearTranscript();

    b.f.cad().cadSelectEntity(b.nt);
    EXPECT_TRUE(mnutabloekle(b.f.cad(), ui, state));
    EXPECT_EQ(state.pendingPointAction, "11");
    EXPECT_EQ(ui.messages(),
              (Lines{"Yükleme Cetvelinin Yerleştirileceği Yer için çizim üzerinde bir noktaya "
                     "bir kez tıklayın.\r\nBu nokta Cetvelin sol üst köşesi olacaktır."}));
    ui.queueInput("RST");
    const ScheduleResult r = tabloEkleAt(b.f.cad(), ui, state, {500.4, 700.5}, defaults());
    EXPECT_TRUE(r.drawn);
    EXPECT_EQ(state.tableOrigin, (TableOrigin{500, 700}));
    EXPECT_EQ(state.pendingPointAction, "");

    kopyala(ui, state);
    EXPECT_EQ(state.pendingPointAction, "10");
    const TablePlot header = cetvelBaslikAt(b.f.cad(), ui, state, {0, 0});
    EXPECT_TRUE(hasText(header, "375 35 YÜKLEME CETVELİ"));
    EXPECT_TRUE(hasText(header, "1080 -25 Açıklamalar"));
    EXPECT_EQ(b.f.cad().drawing().history().undoName(), "Cetvel Başlık");
}

// The board detail: one row of 30 per circuit upwards, the breaker and consumer symbols, the
// texts of height 8, the board drawn along the rows.
TEST(BoardDetail, RowsSymbolsAndTexts) {
    ScheduleBoard b{"NT1", "", {socket(2000), lighting(300, 3), motor(1000), riser(4000, "NT2")}};
    b.circuits[0].lineLength = 1249; // 12.49 m
    for (int i = 0; i < 7; ++i)
        b.circuits.push_back(socket(100));
    const TablePlot plot = plotBoardDetail(b, "Tali Işık Panosu", {});
    for (const char* text :
         {"35 5 1", "100 5 3x2.5 mm2 NYA", "65 7 20A", "200 5 12 m", "300 -3 2000W", "350 -3 1 Ad.",
          "400 -3 Priz", "65 37 10A", "400 27 Lamba", "350 27 3 Ad.", "100 65 4x2.5 mm2 NYA",
          "65 67 20A", "400 57 Motor", "100 95 4x6 mm2 NYA", "65 97 25A", "400 87 kolon",
          "30 275 10", "-10 -55 NT1"})
        EXPECT_TRUE(hasText(plot, text)) << text;
    std::vector<std::string> blocks;
    for (const PlotBlock& x : plot.blocks())
        blocks.push_back(x.name + " " + std::to_string(x.x) + " " + std::to_string(x.y));
    EXPECT_EQ(blocks.at(0), "Tek Faz Otm Sigorta 77 0");
    EXPECT_EQ(blocks.at(1), "Tek Faz Topraklı Priz 250 0");
    EXPECT_EQ(blocks.at(4), "Üç Faz Otm Sigorta 77 60");
    EXPECT_EQ(blocks.at(5), "Motor Tek Faz2 Priz 250 60");
    EXPECT_EQ(blocks.at(7), "Pano 250 90");
    const PlotBlock board = plot.blocks().back();
    EXPECT_EQ(board.name, "Tali Işık Panosu");
    EXPECT_EQ(board.y, 15 * 11 - 15);
    EXPECT_DOUBLE_EQ(board.xScale, (30.0 * 11 + 30) / 50);
    EXPECT_DOUBLE_EQ(board.yScale, 2);
    EXPECT_EQ(plot.lines().size(), 22u);
}

TEST(BoardDetail, CommandDrawsInOneStepWithoutStoringTheTotal) {
    SmallBoard b;
    ScriptedInteraction ui;
    ProgramState state;
    EXPECT_FALSE(ssCommand19(b.f.cad(), ui, state));
    EXPECT_EQ(ui.messages(),
              (Lines{"Detayı Çizilecek Seçili Pano Yok. Lütfen Bir Pano Seçip Tekrar Deneyin."}));
    ui.clearTranscript();
    b.f.cad().cadSelectEntity(b.nt);
    EXPECT_TRUE(ssCommand19(b.f.cad(), ui, state));
    EXPECT_EQ(state.pendingPointAction, "13");
    EXPECT_EQ(ui.messages(), (Lines{"Pano detayının çizileceği yer için çizim üzerinde bir "
                                    "noktaya tıklayın.\r\nBu nokta panonun sol alt köşesidir."}));

    const size_t before = b.f.cad().cadEntityCount();
    ASSERT_TRUE(panodetayi(b.f.cad(), ui, b.nt, {1000, 1000}, defaults()));
    EXPECT_EQ(b.f.cad().cadEntityTag(b.nt), 0);
    // The fixture's library has the socket, the wall luminaire and the board, not the
    // breakers: those are left out.
    size_t symbols = 0;
    b.f.cad().drawing().forEachEntity([&](const Entity& e) {
        const auto* ins = e.tryAs<InsertGeom>();
        if (ins && ins->position.x >= 990 && b.f.cad().cadLayerName(e.layer) == "elksembol")
            ++symbols;
    });
    EXPECT_EQ(symbols, 3u);
    ASSERT_TRUE(b.f.cad().drawing().history().undo());
    EXPECT_EQ(b.f.cad().cadEntityCount(), before);
}

} // namespace
} // namespace dvp
