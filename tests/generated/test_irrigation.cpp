// The irrigation project: figures worked by hand at the single-phase minimums and for
// three-phase with each starting method, with and without compensation; the verdicts, which
// are written only when true; the refusals before anything is drawn.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scripted_interaction.h"
#include "generated/forms/irrigation_form.h"
#include "generated/fuse_steps.h"
#include "generated/irrigation.h"
#include "generated_test_support.h"

namespace dvp {
namespace {

using test::hasText;
using test::textsStartingWith;

// Each selector rounds a current up to its next standard step and keeps an exact step, for example
// 7 → 10 and 20 → 20. Zero gives the lowest step, 6. A current past the last step (630 standard,
// 300 motor) gives 0.
TEST(FuseSteps, StepsAndTheirEnds) {
    const std::pair<int, int> standard[] = {{0, 6},   {6, 6},   {7, 10},    {20, 20}, {21, 25},
                                            {33, 40}, {64, 80}, {630, 630}, {631, 0}};
    for (auto [a, fuse] : standard)
        EXPECT_EQ(sigortasec(a), fuse) << a;
    const std::pair<int, int> motor[] = {{2, 2},     {3, 4},     {5, 6},  {14, 16},
                                         {201, 225}, {300, 300}, {301, 0}};
    for (auto [a, fuse] : motor)
        EXPECT_EQ(motorsigortasec(a), fuse) << a;
}

// One hand-worked case: the current is compared after rounding, the four fuse ratings and the
// three drops exactly.
struct FigureCase {
    const char* what;
    IrrigationInput in;
    double current; // rounded to 2 decimals
    int p1, p2, p3, p4;
    double e, e1r, e2r;
};

// Sets only the phase and starting method. Every other field keeps IrrigationInput's defaults,
// which the worked figures assume.
IrrigationInput threePhase(StartingMethod m) {
    IrrigationInput in;
    in.threePhase = true;
    in.start = m;
    return in;
}

TEST(Irrigation, FiguresWorkedByHand) {
    IrrigationInput small;
    small.power = "0,5";
    const FigureCase cases[] = {
        // 3000 / 220 = 13,64 A; 1,5 × I = 20,45 → 20; e = 0,074 × 3 × 30 / 6 = 1,11.
        {"single-phase defaults", IrrigationInput{}, 13.64, 20, 25, 32, 40, 1.11, 0.06, 0.89},
        // 2,27 A; 3,41 → 3: 6, 10, 16 raised to 20, 20 raised to 25.
        // e = 0,074 × 0,5 × 30 / 6 = 0,185 → 0,18 (half to even).
        {"single-phase 0,5 kW", small, 2.27, 6, 10, 20, 25, 0.18, 0.01, 0.15},
        // 3000 / 380 / √3 / 0,8 = 5,70 A → 6: 6, 10, 16, 20; e = 0,0124 × 3 × 30 / 6 = 0,19.
        {"three-phase direct", threePhase(StartingMethod::Direct), 5.7, 6, 10, 16, 20, 0.19, 0.01,
         0.15},
        {"three-phase star-delta", threePhase(StartingMethod::StarDelta), 5.7, 6, 10, 16, 20, 0.19,
         0.01, 0.15},
    };
    for (const FigureCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        const auto f = irrigationFigures(c.in, error);
        ASSERT_TRUE(f) << error;
        // Only the current is rounded here. The drops are compared exactly, so irrigationFigures
        // must return them already rounded to two decimals.
        EXPECT_DOUBLE_EQ(std::round(f->current * 100) / 100, c.current);
        EXPECT_EQ(f->p1, c.p1);
        EXPECT_EQ(f->p2, c.p2);
        EXPECT_EQ(f->p3, c.p3);
        EXPECT_EQ(f->p4, c.p4);
        EXPECT_DOUBLE_EQ(f->e, c.e);
        EXPECT_DOUBLE_EQ(f->e1r, c.e1r);
        EXPECT_DOUBLE_EQ(f->e2r, c.e2r);
    }
}

TEST(Irrigation, RefusedBeforeAnythingIsDrawn) {
    struct Case {
        const char* what;
        IrrigationInput in;
        std::string message;
    };
    IrrigationInput wideSingle;
    wideSingle.s1 = "16";
    IrrigationInput thinService = threePhase(StartingMethod::Direct);
    thinService.s1 = "2,5";
    IrrigationInput unknownThree = threePhase(StartingMethod::Direct);
    unknownThree.s2 = "35";
    IrrigationInput bigSingle; // 80 kW: P1 630, the next step past the table
    bigSingle.power = "80";
    // All three sections are set to 10, which single phase accepts, so the fuse table is the only
    // cause of refusal.
    bigSingle.s1 = bigSingle.s2 = bigSingle.s3 = "10";
    IrrigationInput bigThree = threePhase(StartingMethod::Direct); // 200 kW: 380 A
    bigThree.power = "200";
    const std::string noFuse =
        "Bu motor gücü için sigorta tablosunda uygun sigorta yok. Daha küçük bir motor gücü "
        "giriniz. İşlem Sonlandırılacak.";
    const std::string threeSections =
        "Üç faz beslemede kesitler 4, 6, 10, 16 veya 25 mm2 (motor linyesinde 2,5 mm2 de) "
        "olabilir. İşlem Sonlandırılacak.";
    const Case cases[] = {
        {"single-phase 16 mm²", wideSingle,
         "Tek faz beslemede 10 mm2 den büyük kablo kullanılmaz. İşlem Sonlarılacak."},
        {"three-phase 2,5 mm² service line", thinService, threeSections},
        {"three-phase 35 mm² riser", unknownThree, threeSections},
        {"single-phase fuse chain past 630 A", bigSingle, noFuse},
        {"three-phase motor fuse past 300 A", bigThree, noFuse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // A refusal returns no figures and sets the message word for word.
        EXPECT_FALSE(irrigationFigures(c.in, error));
        EXPECT_EQ(error, c.message);
    }
}

// Draws a project into a drawing with the irrigation library.
struct Sheet {
    // Each Sheet builds its own drawing with the irrigation library, so cases share no state.
    test::LibraryDrawing d{"sembol/sulama.dxf"};
    IrrigationFigures f;
    explicit Sheet(const IrrigationInput& in) {
        std::string error;
        const auto figures = irrigationFigures(in, error);
        // A refusal fails the test and leaves f default-built with nothing drawn.
        EXPECT_TRUE(figures) << error;
        if (figures) {
            f = *figures;
            drawIrrigation(d.cad, in, f);
        }
    }
    bool has(const std::string& s) const { return hasText(d.cad, s); }
    // operator[] on the returned map gives 0 for a block name that never occurs.
    int blocks(const std::string& name) const { return test::blockCounts(d.cad)[name]; }
};

TEST(Irrigation, SinglePhaseDefaultsSheet) {
    IrrigationInput in;
    in.socket = in.lamp = true;
    Sheet s(in);
    for (const char* t : {
             "%e=0.074x(PxL)/S=0.074x(3x30)/6= 1,11   <  1.5",
             "%e1=0.074x(PxL)/S=0.074x(3x1)/4= 0,0555",
             "%e2=0.074x(PxL)/S=0.074x(3x10)/2,5= 0,888",
             "%e = %e1+%e2 = 0,06 + 0,89 = 0,95   <  1.5",
             "KESİTLER UYGUNDUR.",
             "%etop=%e(ABH)+%e(Kritik)=1,11 + 0,95 = 2,06",
             "3000/220=13,64 A",
             "2x6 mm² kablonun akım taşıma kapasitesi toprakta 66 A ve havada 48 A dir.13,64 A "
             "her iki değerden küçüktür.",
             "2x2.5 mm² kablonun akım taşıma kapasitesi toprakta 26 A dir.13,64 A bu değerden "
             "küçüktür.",
             "Seçilen koblolar UYGUNDUR.",
             "1x10A(60A) / 220V",
             "2x6  mm",
             "NYY   30 m",
             "3 kW",
             "Toplam Taleb Gücü=3000 W",
             "3340",
             "SULAMA",
         })
        EXPECT_TRUE(s.has(t)) << t;
    // No overhead total is given, so no "Havai" total line is written; the overhead total test
    // shows that line appearing.
    EXPECT_FALSE(textsStartingWith(s.d.cad, "%etop=%e(Havai)").size());
    EXPECT_EQ(s.blocks("Sulama kolon tek faz"), 0); // exploded
    EXPECT_EQ(s.blocks("Kondansator"), 0);          // no compensation asked
}

TEST(Irrigation, ThreePhaseStartingMethodsShiftAndStarters) {
    struct Case {
        StartingMethod method;
        bool compensation;
        double shift;
        const char* starter; // null: none
        bool branch;         // the compensation branch drawn
    };
    // Switch draws no starter and keeps the layout in place. Direct moves it by −550 and
    // star-delta by −900. Star-delta with compensation swaps its starter block and still draws no
    // separate compensation branch.
    const Case cases[] = {
        {StartingMethod::Switch, false, 0, nullptr, false},
        {StartingMethod::Direct, false, -550, "Direk Yol Verme Üç Faz", false},
        {StartingMethod::Direct, true, -550, "Direk Yol Verme Üç Faz", true},
        {StartingMethod::StarDelta, false, -900, "Yildizucgenyok", false},
        {StartingMethod::StarDelta, true, -900, "Yildizucgen", false},
    };
    for (const Case& c : cases) {
        // The trace number is the method's enum value times ten plus the compensation flag.
        SCOPED_TRACE(static_cast<int>(c.method) * 10 + c.compensation);
        IrrigationInput in = threePhase(c.method);
        in.compensation = c.compensation;
        Sheet s(in);
        EXPECT_TRUE(s.has("3x10A(60A) / 380V"));
        // "20 A" is p4 for the three-phase default of 3 kW, and its x position shows the layout
        // shift.
        const auto p4 = textsStartingWith(s.d.cad, "20 A");
        ASSERT_EQ(p4.size(), 1u);
        EXPECT_EQ(p4[0].at.x, 280 + c.shift);
        for (const char* starter : {"Direk Yol Verme Üç Faz", "Yildizucgen", "Yildizucgenyok"})
            EXPECT_EQ(s.blocks(starter), c.starter && std::string(c.starter) == starter ? 1 : 0)
                << starter;
        EXPECT_EQ(s.blocks("Kondansator"), c.branch ? 1 : 0);
        // The compensation heading follows the flag, but the kVAR value is only written when the
        // separate branch is drawn, so star-delta with compensation has the heading without "1,5
        // kVAR".
        EXPECT_EQ(s.has("KOMPANZASYON HESABI"), c.compensation);
        EXPECT_EQ(s.has("1,5 kVAR"), c.branch); // 3 kW × 0,42 = 1,26 → 1,5
        EXPECT_TRUE(s.has("%e1=0.0124x(PxL)/S=0.0124x(3x1)/4= 0,01   <  1.5"));
        EXPECT_TRUE(s.has("I=P/(1.73xUxCosØ) = 3000/(1,73x380x0,8) = 5,7 A"));
        EXPECT_TRUE(s.has("4x6  mm"));
    }
}

TEST(Irrigation, VerdictsOnlyWhenTrue) {
    IrrigationInput longLine; // 3 kW over 100 m of 6 mm²: 3,7 %
    longLine.l1 = "100";
    Sheet drop(longLine);
    // 0,074 × 3 × 100 / 6 = 3,7, which is above 1,5, so only the failing section verdict is
    // written.
    EXPECT_TRUE(drop.has("%e=0.074x(PxL)/S=0.074x(3x100)/6= 3,7   >  1.5"));
    EXPECT_FALSE(drop.has("KESİTLER UYGUNDUR."));
    EXPECT_TRUE(drop.has("KESİTLER UYGUN DEĞİLDİR."));
    // The current verdict is separate from the drop verdict and still passes at 13,64 A.
    EXPECT_TRUE(drop.has("Seçilen koblolar UYGUNDUR."));

    IrrigationInput hot = threePhase(StartingMethod::Direct); // 45 kW: 85,46 A on 4x4 (53 A)
    hot.power = "45";
    hot.s1 = hot.s2 = "25";
    hot.s3 = "4";
    hot.l1 = "1";
    Sheet current(hot);
    // The 25 mm² lines carry 85,46 A, but the 4x4 motor line's 53 A does not, and that single
    // failure turns the overall cable verdict negative.
    EXPECT_TRUE(current.has("3x25/16 mm² kablonun akım taşıma kapasitesi toprakta 130 A ve "
                            "havada 105 A dir.85,46 A her iki değerden küçüktür."));
    EXPECT_TRUE(current.has("4x4 mm² kablonun akım taşıma kapasitesi toprakta 53 A dir.85,46 A "
                            "bu değerden küçük değildir."));
    EXPECT_FALSE(current.has("Seçilen koblolar UYGUNDUR."));
    EXPECT_TRUE(current.has("Seçilen kablolar UYGUN DEĞİLDİR."));
}

TEST(Irrigation, OverheadTotalAndCommaNumbers) {
    IrrigationInput in;
    in.overheadTotal = 0.29;
    in.power = "3,5";
    in.l1 = "12,5";
    Sheet s(in);
    // "12,5" and "3,5" are read as decimal numbers and written back with the comma; 3,5 kW becomes
    // 3500 W.
    EXPECT_TRUE(s.has("NYY   12,5 m"));
    EXPECT_TRUE(s.has("3,5 kW"));
    EXPECT_TRUE(s.has("Toplam Taleb Gücü=3500 W"));
    // e = 0,074 × 3,5 × 12,5 / 6 = 0,54; e1 0,06 (0,06475); e2 1,04 (1,036): 1,1; total 1,64.
    EXPECT_TRUE(s.has("%etop=%e(ABH)+%e(Kritik)=0,54 + 1,1 = 1,64"));
    // The given overhead drop is added to the sheet's total: 0,29 + 1,64 = 1,93.
    EXPECT_TRUE(s.has("%etop=%e(Havai)+%e(Sulama)=0,29 + 1,64 = 1,93"));
}

TEST(IrrigationForm, PageReadsTheCommaAndRefusesBadValues) {
    test::LibraryDrawing d("sembol/sulama.dxf");
    ScriptedInteraction ui;
    IrrigationForm form;
    form.setInteraction(&ui);
    form.setTarget(d.cad);
    // A dot typed into the field is stored back with a decimal comma.
    form.edit("Text4", "3.5");
    EXPECT_EQ(form.control("Text4").text, "3,5");
    // Checking Check1 makes Frame3 visible.
    form.edit("Check1", "1");
    EXPECT_TRUE(form.control("Frame3").visible);
    form.edit("Text1", "abc");
    // A non-numeric length makes tamam() refuse before drawing, so the drawing stays empty.
    EXPECT_FALSE(form.tamam());
    EXPECT_EQ(d.cad.cadEntityCount(), 0u);
    EXPECT_EQ(form.control("Text1").text, "30"); // the last accepted value back
    // With Text1 back at its last accepted value, the same call succeeds, draws the sheet with the
    // 3,5 kW entered earlier and leaves an undo step.
    EXPECT_TRUE(form.tamam());
    EXPECT_TRUE(hasText(d.cad, "3,5 kW"));
    EXPECT_TRUE(d.cad.drawing().history().canUndo());
}

} // namespace
} // namespace dvp
