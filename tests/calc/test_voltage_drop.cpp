// The voltage-drop and current check: coefficients, demand, currents and texts worked by
// hand, the section pages of each variant, and whole calculations from a socket of a small
// installation, with their messages.
#include <gtest/gtest.h>

#include <algorithm>

#include "calc/forms/frm_toprak.h"
#include "calc/voltage_drop.h"
#include "calc/voltage_drop_command.h"
#include "calc_test_support.h"
#include "topology/fixture_builder.h"

namespace dvp {
namespace {

using calctest::FormScriptInteraction;
using fixture::Installation;
using Lines = std::vector<std::string>;

TEST(VoltageDropRules, CoefficientsDemandAndCurrents) {
    struct Case {
        FeedForm form;
        bool aluminium, critical3;
        DropCoefficients k;
    };
    const Case cases[] = {
        {FeedForm::ThreeThree, false, false, {0.0124, 0.0124, 0.074, 3, 3}},
        {FeedForm::ThreeThree, true, true, {0.01984, 0.0124, 0.0124, 3, 3}},
        {FeedForm::ThreeSingle, true, true, {0.0198, 0.074, 0.074, 3, 1}},
        {FeedForm::SingleSingle, false, true, {0.074, 0.074, 0.074, 1, 1}},
    };
    for (const Case& c : cases) {
        const DropCoefficients k = dropCoefficients(c.form, c.aluminium, c.critical3);
        EXPECT_EQ(k.main, c.k.main);
        EXPECT_EQ(k.riser, c.k.riser);
        EXPECT_EQ(k.circuit, c.k.circuit);
        EXPECT_EQ(k.mainPhases, c.k.mainPhases);
        EXPECT_EQ(k.riserPhases, c.k.riserPhases);
    }

    // EG by the board's name.
    EXPECT_EQ(criticalBoardDemand("U1", 5000), 5000);
    EXPECT_EQ(criticalBoardDemand("DT2", 12000), 12000);
    EXPECT_EQ(criticalBoardDemand("TD", 900), 900);
    EXPECT_EQ(criticalBoardDemand("AS", 10000), 5500);
    EXPECT_EQ(criticalBoardDemand("NT3", 10000), 5600); // 4800 + 0,4 · 2000
    EXPECT_EQ(criticalBoardDemand("NT1", 8000), 4800);
    EXPECT_EQ(criticalBoardDemand("IT1", 10000), 5600);

    // 5600 W three-phase at cos φ 0,8: 5600 / (657,4 · 0,8) = 10,648 A; single-phase
    // 5600 / 176 = 31,818 A.
    EXPECT_EQ(roundHalfEven(lineCurrent(5600, 3, 0.8), 2), 10.65);
    EXPECT_EQ(roundHalfEven(lineCurrent(5600, 1, 0.8), 2), 31.82);
}

TEST(VoltageDropRules, TextsSayOnlyWhatIsTrue) {
    EXPECT_EQ(limitSuffix(1.49), " < 1.5");
    EXPECT_EQ(limitSuffix(1.5), " = 1.5");
    EXPECT_EQ(limitSuffix(1.51), " > 1.5");
    EXPECT_EQ(totalDropText("%e=%e1+%e2=", {0.7, 0.92}, 1.62),
              "%e=%e1+%e2=0,7 + 0,92 = 1,62 > 1.5");
    EXPECT_EQ(totalDropText("%e=", {}, 0.19), "%e=0,19 < 1.5");
    EXPECT_EQ(capacityVerdict("4x16", true, 98, 97.996),
              "4x16 mm² kablonun akım taşıma kapasitesi toprakta 98 A dir.98 A bu değere "
              "eşittir.");
    EXPECT_EQ(capacityVerdict("5x6", false, 43, 40.5),
              "5x6 mm² kablonun akım taşıma kapasitesi havada 43 A dir.40,5 A bu değerden "
              "küçüktür.");
    EXPECT_EQ(capacityVerdict("5x6", false, 43, 43.2),
              "5x6 mm² kablonun akım taşıma kapasitesi havada 43 A dir.43,2 A bu değerden "
              "büyüktür. Kablo bu akımı taşıyamaz.");
    EXPECT_EQ(currentText("Ana Besleme Hattı", 5600, 3, 0.8f, lineCurrent(5600, 3, 0.8f), false),
              "Ana Besleme Hattı:  I=P / (1,73xUxCosØ) = 5600 / (1,73x380x0,8) = 10,65 A");
    EXPECT_EQ(currentText("Ana Besleme Hattı", 5600, 3, 0.8f, lineCurrent(5600, 3, 0.8f), true),
              "Ana Besleme Hattı:  I=P / (1,.73xUxCosØ) = 5600 / (1,73x380x0,8) = 10,65 A");
    EXPECT_EQ(currentText("Kritik Kolon Hattı", 1800, 1, 0.8f, lineCurrent(1800, 1, 0.8f), false),
              "Kritik Kolon Hattı:  I=P / (UxCosØ) = 1800 / (220x0,8) = 10,23 A");
    EXPECT_EQ(circuitCableText(3, true, 4), "3 Nolu Linye 4x4 mm²");

    // A circuit with one junction box: 0,3 kW over 20,38 m, then 0,5 kW over 0,88 m (whole
    // units 2038 and 88 at scale 1); at scale 2 every metre doubles.
    CriticalCircuit c{300, {200}, {2037.6, 88.1}};
    EXPECT_EQ(
        circuitDropText("Kritik Linye Hattı:  %e=", 0.074, c, 1, 2.5, circuitUnitDrop(0.074, c, 1)),
        "Kritik Linye Hattı:  %e=0,074x(PxL)/S = 0,074x(0,3x20,38 + 0,5x0,88)/2,5=0,19");
    EXPECT_NEAR(circuitUnitDrop(0.074, c, 1), 0.074 * 6.554 / 2.5, 1e-12);
    EXPECT_NEAR(circuitUnitDrop(0.074, c, 2), 2 * 0.074 * 6.554 / 2.5, 1e-12);
}

// ---- Section pages ----

struct PageRun {
    FrmToprak form;
    FormScriptInteraction ui;
    PageRun() { form.setInteraction(&ui); }
    std::string field(const std::string& name) { return form.values()[name]; }
};

TEST(SectionPages, VariantOneFirstPressAndLaterPresses) {
    PageRun p;
    // Riser unit drop 12 (1 mm²), circuit 0,5 at 2,5 mm², main unit 20, minimums 10 and 6.
    p.form.showSectionPage(DropVariant::One, {20, 12, 0.5, 10, 6, 30});
    EXPECT_FALSE(p.form.control("v1tamam").enabled);
    ASSERT_TRUE(p.form.press("v1hesapla"));
    // Riser: 12/10 + 0,5 = 1,7 > 1,5; 12/16 + 0,5 = 1,25 → 16 (above the minimum 6).
    // Main: 20/16 = 1,25 → 16, above the minimum 10.
    EXPECT_EQ(p.field("v1kolonkesit"), "16");
    EXPECT_EQ(p.field("v1anakesit"), "16");
    EXPECT_EQ(p.field("v1kolone"), "0,75");
    EXPECT_EQ(p.field("v1linyee"), "0,5");
    EXPECT_EQ(p.field("v1anae"), "1,25");
    EXPECT_EQ(p.field("v1toplam"), "1,25");
    EXPECT_TRUE(p.form.control("v1tamam").enabled);
    EXPECT_EQ(p.form.control("v1hesapla").caption, "Tekrar Hesapla");

    // A smaller riser is refused; a larger main section is taken.
    p.form.edit("v1kolonkesit", "10");
    EXPECT_FALSE(p.form.control("v1tamam").enabled);
    p.form.edit("v1anakesit", "25");
    ASSERT_TRUE(p.form.press("v1hesapla"));
    EXPECT_EQ(p.ui.messages(),
              Lines{"Kolon Hattında değiştirdiğiniz yeni kesit eskisinden küçük olamaz. Bu "
                    "yüzden bir önceki hesit dikkate alınacaktır."});
    EXPECT_EQ(p.field("v1kolonkesit"), "16");
    EXPECT_EQ(p.field("v1anae"), "0,8");
    ASSERT_TRUE(p.form.press("Tamam"));
    EXPECT_TRUE(p.form.sectionAccepted());
    EXPECT_EQ(p.form.sectionResult().mainSection, 25);
}

TEST(SectionPages, VariantOneEndsWhenNothingKeepsTheLimit) {
    struct Case {
        const char* name;
        DropPageInput in;
        std::string circuitSection;
        const char* message;
    };
    const Case cases[] = {
        // The circuit alone takes 1,6 %: no riser section helps.
        {"riser",
         {20, 12, 1.6, 10, 6, 30},
         "2,5",
         "Linyenin gücü çok büyük. Uygun kesit bulunamadı. Hesap sonlandırılacak."},
        // At 2,5 mm² the riser would fit (12/16 + 0,5), but the section entered is 1,5 mm²:
        // 0,5 · 2,5/1,5 = 0,83, and 12/185 + 0,83 still fits; 250 gives 1,35 + 0,83 > 1,5.
        {"entered circuit section",
         {20, 250, 0.5, 10, 6, 30},
         "1,5",
         "Linyenin gücü çok büyük. Uygun kesit bulunamadı. Hesap sonlandırılacak."},
        // The main feeder needs more than 185 mm²: 300/185 = 1,62.
        {"main",
         {300, 1, 0.1, 10, 6, 30},
         "2,5",
         "Ana besleme hattında gerilim düşümünü %1,5 içinde tutan kesit bulunamadı. Hesap "
         "sonlandırılacak."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PageRun p;
        p.form.showSectionPage(DropVariant::One, c.in);
        p.form.edit("v1linyekesit", c.circuitSection);
        p.form.press("v1hesapla");
        EXPECT_EQ(p.ui.messages(), Lines{c.message});
        EXPECT_FALSE(p.form.isOpen());
        EXPECT_FALSE(p.form.sectionAccepted());
    }
}

TEST(SectionPages, VariantTwoUsesThePerMetreDrop) {
    PageRun p;
    // Main unit 60 over 30 m: 60/6 = 10 > 1,5 … 60/50 = 1,2 → 50; e1 = 1,2/30 = 0,04.
    // Riser: allowance 1,46; 12/10 + 0,2 = 1,4 → 10.
    p.form.showSectionPage(DropVariant::Two, {60, 12, 0.2, 6, 4, 30});
    ASSERT_TRUE(p.form.press("v2hesapla"));
    EXPECT_EQ(p.field("v2anakesit"), "50");
    EXPECT_EQ(p.field("v2anae"), "1,2");
    EXPECT_EQ(p.field("v2anae1"), "0,04");
    EXPECT_EQ(p.field("v2kolonkesit"), "10");
    EXPECT_EQ(p.field("v2kolone"), "1,2");
    EXPECT_EQ(p.field("v2linyee"), "0,2");
    EXPECT_EQ(p.field("v2toplam"), "1,44");
}

TEST(SectionPages, VariantThreeStepsTheRiserFromItsMinimum) {
    PageRun p;
    // The riser's minimum is 10 although 6 is entered. Riser 10: e2 = 1,2, e3 = 0,2, the
    // main allowance 0,1 needs 20/0,1 = 200 mm²: none, the minimum 16 gives e1 = 1,25,
    // total 2,65. Riser 16: e2 = 0,75, allowance 0,55: 20/50 = 0,4 → 50, total 1,35.
    p.form.showSectionPage(DropVariant::Three, {20, 12, 0.2, 16, 10, 30});
    ASSERT_TRUE(p.form.press("v3hesapla"));
    EXPECT_EQ(p.field("v3kolonkesit"), "16");
    EXPECT_EQ(p.field("v3anakesit"), "50");
    EXPECT_EQ(p.field("v3anae1"), "0,4");
    EXPECT_EQ(p.field("v3kolone"), "0,75");
    EXPECT_EQ(p.field("v3toplam"), "1,35");
    EXPECT_TRUE(p.form.control("v3tamam").enabled);

    // A circuit that takes the whole allowance: no riser step helps.
    PageRun q;
    q.form.showSectionPage(DropVariant::Three, {20, 12, 1.6, 16, 10, 30});
    EXPECT_FALSE(q.form.press("v3hesapla") && q.form.control("v3tamam").enabled);
    EXPECT_EQ(q.ui.messages(), Lines{"Uygun kolon kesiti bulunamadı."});
    EXPECT_FALSE(q.form.control("v3tamam").enabled);
    EXPECT_TRUE(q.form.isOpen());
    q.form.edit("v3linyekesit", "4.0");
    EXPECT_EQ(q.field("v3linyekesit"), "40");
}

TEST(SetupPage, FeedFormAndAluminiumRules) {
    PageRun p;
    p.form.showSetupPage({"NT1", false, 0});
    EXPECT_TRUE(p.form.control("kritikuc").enabled);
    p.form.edit("bakiralvinal", "1");
    EXPECT_TRUE(p.form.control("toprakhava").checked);
    p.form.edit("tektek", "1");
    EXPECT_FALSE(p.form.control("kritikuc").enabled);
    EXPECT_FALSE(p.form.control("bakiralvinal").checked);
    p.form.edit("bakiralvinal", "1");
    EXPECT_EQ(p.ui.messages(),
              Lines{"Ana Besleme Hattı Tekfaz iken Alvinal Kablo Kullanamazsınız."});
    EXPECT_FALSE(p.form.control("bakiralvinal").checked);
    p.form.edit("anaboy", "0");
    p.form.press("TAMAM");
    EXPECT_FALSE(p.form.setupAccepted());
    EXPECT_EQ(p.field("anaboy"), "30");
    p.form.edit("anaboy", "42,5");
    p.form.edit("bicim3", "1");
    p.form.press("TAMAM");
    ASSERT_TRUE(p.form.setupAccepted());
    EXPECT_EQ(p.form.setupChoice().mainMetres, 42.5);
    EXPECT_EQ(p.form.setupChoice().variant, DropVariant::Three);
    EXPECT_EQ(p.form.setupChoice().feedForm, FeedForm::SingleSingle);

    // The direct variant: single-phase forced, the main feeder at least as long as the
    // board's feeding line; put back to three-phase afterwards.
    p.form.showSetupPage({"NT1", true, 48.4});
    EXPECT_EQ(p.field("anaboy"), "48,4");
    EXPECT_EQ(p.field("tabloyeri"), "0");
    EXPECT_FALSE(p.form.control("gdbicim").visible);
    EXPECT_FALSE(p.form.control("uctek").enabled);
    p.form.press("TAMAM");
    EXPECT_EQ(p.form.setupChoice().variant, DropVariant::Direct);
    EXPECT_TRUE(p.form.control("ucuc").checked);
    EXPECT_TRUE(p.form.control("gdbicim").visible);
}

// ---- Whole calculations ----

// A flat board "NT1" (counted: 3000 W) with one socket circuit: socket 300 W, a junction
// box with a 200 W socket on a branch, and the board's feeding line going down to a feed.
struct Flat {
    Installation f;
    EntityId board, socket;
    explicit Flat(const std::string& feedLabel, int scale = 1, double feedingUnits = 1000) {
        f.cad().drawing().setDrawingScale(scale);
        board = f.board({0, 0}, "NT1");
        f.cad().cadSetEntityTag(board, 3000);
        socket = f.socket({-20, 2100}, "300W");
        const EntityId box = f.junctionBox({-20, 60});
        const EntityId other = f.socket({-60, 60}, "200W");
        f.line({{-20, 2100}, {-20, 62.4}});                       // 2037,6 units
        f.line({{-60, 60}, {-22.4, 60}});                         // the branch
        f.line({{-20, 57.6}, {-20, 32}, {22.5, 32}, {22.5, 12}}); // 88,1 units to slot 1
        (void)box;
        (void)other;
        const EntityId feed = f.feed({0, -feedingUnits - 2.4}, fixture::kTake, feedLabel);
        f.line({{0, 0}, f.onFeed(feed, {0, 0})}, "elkkolonhat1F");
    }
};

struct Calc {
    FormScriptInteraction ui;
    std::unique_ptr<FrmToprak> form;
    VoltageDropOutcome outcome = VoltageDropOutcome::NotStarted;
    void go(Cad& cad, EntityId socket) {
        cad.cadUnselectAll();
        cad.cadSelectEntity(socket);
        ASSERT_TRUE(mnugerakhesap(cad, ui));
        outcome = gerakimbas(cad, ui, {400, 50}, form);
    }
};

TEST(VoltageDrop, DirectVariantWorkedByHand) {
    Flat flat(kDirectFeedLabel);
    const size_t steps = flat.f.cad().drawing().history().size();
    Calc run;
    run.ui.queueForm([](Form& f) {
        EXPECT_EQ(f.values()["tabloadi"], "NT1");
        EXPECT_EQ(f.values()["anaboy"], "30"); // 10 m of feeding line is shorter
        f.press("TAMAM");
    });
    run.ui.queueForm([](Form& f) {
        f.press("Hesapla");
        f.press("Tamam");
    });
    run.go(flat.f.cad(), flat.socket);
    EXPECT_EQ(run.outcome, VoltageDropOutcome::Drawn);
    EXPECT_EQ(run.ui.messages(), Lines{});
    const Lines texts = calctest::texts(flat.f.cad());
    auto has = [&](const std::string& s) {
        return std::find(texts.begin(), texts.end(), s) != texts.end();
    };
    // n = 1: xB = 920. EG = 0,6 · 3000 = 1800 W; single-phase main feeder 1,8 kW over 30 m:
    // unit drop 0,074 · 1,8 · 30 = 3,996, I = 1800 / 176 = 10,23 A → "2x6" in air, 3,996/6 =
    // 0,67. Circuit: 0,074 · (0,3 · 20,38 + 0,5 · 0,88) / 2,5 = 0,19.
    for (const std::string& s : Lines{
             "650 35 18 GERİLİM DÜŞÜMÜ HESABI",
             "1088 -125 10 300W",
             "1040 -75 10 300W",
             "1050 -45 10 20,38 m",
             "1008 -125 10 200W",
             "960 -75 10 500W",
             "970 -45 10 0,88 m",
             "890 -105 10 3000W",
             "890 -118 10 EG=1800W",
             "650 -215 15 Ana Besleme Hattı:  %e=0,074x(PxL)/S = 0,074x(1,8x30) / 6=0,67 < 1.5",
             "650 -255 15 Kritik Linye Hattı:  %e=0,074x(PxL)/S = 0,074x(0,3x20,38 + "
             "0,5x0,88)/2,5=0,19",
             "775 -295 15 %e=0,19 < 1.5",
             "650 -355 18 ISINMA KONTROLÜ HESABI",
             "650 -415 15 Ana Besleme Hattı:  I=P / (UxCosØ) = 1800 / (220x0,8) = 10,23 A",
             "650 -475 15 2x6 mm² kablonun akım taşıma kapasitesi havada 44 A dir.10,23 A bu "
             "değerden küçüktür.",
             "1030 -25 10 1 Nolu Linye 3x2,5 mm²",
             "815 -45 10 30 m",
             "800 -25 10 2x6 mm²",
         })
        EXPECT_TRUE(has(s)) << s;
    EXPECT_EQ(flat.f.cad().drawing().history().size(), steps + 1);
}

TEST(VoltageDrop, SocketsWiredInLineAreNodesOfTheCircuit) {
    // The end socket (300 W) is wired to a second socket (200 W) and on to the junction box:
    // the stretch beyond the second socket carries 500 W, the box's branch 200 W more.
    Flat flat(kDirectFeedLabel);
    Installation& f = flat.f;
    const EntityId end = f.socket({-20, 3100}, "300W");
    // The first socket of the fixture now sits in line: the line from the end socket
    // reaches it at (−20, 2100).
    f.line({{-20, 3100}, {-20, 2100}}); // 1000 units
    Calc run;
    run.ui.queueForm([](Form& f) { f.press("TAMAM"); });
    run.ui.queueForm([](Form& f) {
        f.press("Hesapla");
        f.press("Tamam");
    });
    run.go(f.cad(), end);
    ASSERT_EQ(run.outcome, VoltageDropOutcome::Drawn);
    // 0,074 · (0,3 · 10 + 0,6 · 20,38 + 0,8 · 0,88) / 2,5 = 0,074 · 15,932 / 2,5 = 0,47.
    EXPECT_TRUE(calctest::hasText(
        f.cad(), "Kritik Linye Hattı:  %e=0,074x(PxL)/S = 0,074x(0,3x10 + 0,6x20,38 + "
                 "0,8x0,88)/2,5=0,47"));
    EXPECT_TRUE(calctest::hasText(f.cad(), "800W")); // P0 + P1 + P2 into the board

    // The socket in the middle is not the end of its circuit.
    Calc middle;
    middle.go(f.cad(), flat.socket);
    EXPECT_EQ(middle.outcome, VoltageDropOutcome::Stopped);
    EXPECT_EQ(middle.ui.messages(),
              Lines{"Lütfen bağlantı noktasında buat olmayan bir prizi yada en uctaki prizi "
                    "secerek yeniden deneyiniz."});
}

TEST(VoltageDrop, DirectVariantTakesTheFeedingLineInMetres) {
    struct Case {
        int scale;
        double units;
        const char* shown;
    };
    // 1000 units are 10 m at scale 1 (below the 30 m default); 2000 units at 2 cm are 40 m.
    for (const Case& c : {Case{1, 1000, "30"}, Case{2, 2000, "40"}}) {
        Flat flat(kDirectFeedLabel, c.scale, c.units);
        Calc run;
        std::string shown;
        run.ui.queueForm([&shown](Form& f) {
            shown = f.values()["anaboy"];
            f.cancel();
        });
        run.go(flat.f.cad(), flat.socket);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(run.outcome, VoltageDropOutcome::Stopped);
    }
}

TEST(VoltageDrop, NoRiserNamesTheFarthestBoard) {
    // The board's feeding line ends at a feed whose riser label names another board.
    Flat flat("T:NT9=NT9");
    Calc run;
    run.ui.queueForm([](Form& f) { f.press("TAMAM"); });
    run.go(flat.f.cad(), flat.socket);
    EXPECT_EQ(run.outcome, VoltageDropOutcome::Stopped);
    EXPECT_EQ(run.ui.messages(),
              Lines{"NT1 çizimde bulunamadı veya kolon hattı yok. Yada kolon hattı beslemesi "
                    "olmayabilir. Hesaplar sonlandırılacak. Doğru tablo adıyla yada kolon hattı "
                    "oluşturarak tekrar deneyiniz."});
    // The diagram and the farthest board's name were drawn before; nothing after.
    EXPECT_TRUE(calctest::hasText(flat.f.cad(), "GERİLİM DÜŞÜMÜ HESABI"));
    EXPECT_FALSE(calctest::hasText(flat.f.cad(), "ISINMA KONTROLÜ HESABI"));
}

TEST(VoltageDrop, SelectionMessages) {
    Flat flat(kDirectFeedLabel);
    FormScriptInteraction ui;
    Cad& cad = flat.f.cad();
    cad.cadUnselectAll();
    EXPECT_FALSE(mnugerakhesap(cad, ui));
    cad.cadSelectEntity(flat.board);
    EXPECT_FALSE(mnugerakhesap(cad, ui));
    cad.cadSelectEntity(flat.socket);
    EXPECT_FALSE(mnugerakhesap(cad, ui));
    EXPECT_EQ(ui.messages(),
              (Lines{"Seçili çizim elemanı yok.Lütfen bir priz seçerek deneyiniz.",
                     "Lütfen Bir Priz Seçip Öyle deneyiniz",
                     "Birden fazla seçili çizim elemanı var.Lütfen sadece bir priz seçerek "
                     "deneyiniz."}));
}

TEST(VoltageDrop, UncountedBoardStopsWithItsMessage) {
    Flat flat(kDirectFeedLabel);
    flat.f.cad().cadSetEntityTag(flat.board, 0);
    Calc run;
    run.go(flat.f.cad(), flat.socket);
    EXPECT_EQ(run.outcome, VoltageDropOutcome::Stopped);
    EXPECT_EQ(run.ui.messages(),
              Lines{"NT1 Tablosunda  linye sayımı yapılmamış. Öncelikle çizimdeki seçili tablo "
                    "için linye sayımı yaptırın."});
    EXPECT_EQ(run.ui.formsShown, 0);
}

} // namespace
} // namespace dvp
