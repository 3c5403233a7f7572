// The overhead-line drop and the compensation, worked by hand, with the texts they write and
// the inputs they refuse.
#include <gtest/gtest.h>

#include "calc/compensation.h"
#include "calc/forms/compensation_form.h"
#include "calc/forms/overhead_line_form.h"
#include "calc/overhead_commands.h"
#include "calc/overhead_line.h"
#include "calc_test_support.h"

namespace dvp {
namespace {

using calctest::FormScriptInteraction;
using Lines = std::vector<std::string>;

// The initialiser gives conductor, phases, power P and length L. Q is 0.75·P in every case (3750,
// 1500 and 3000). The formula text keeps "0.0000001" with a point while the coefficients and the
// result use commas, and the label's k and m carry the phase count.
TEST(OverheadLine, SectionDropsWorkedByHand) {
    struct Case {
        OverheadSection s;
        const char* numeric;
        double drop;
    };
    const Case cases[] = {
        // (4,22·100·5000 + 2,05·100·3750)·10⁻⁷ = (2 110 000 + 768 750)·10⁻⁷ = 0,2879 → 0,29
        {{"PANSY", 3, 5000, 100},
         "=[(4,22 x 100 x 5000) + (2,05 x 100 x 3750)]x 0.0000001 = 0,29",
         0.29},
        // ROSE single-phase: (50,75·200·2000 + 13,1·200·1500)·10⁻⁷ = (20 300 000 + 3 930 000)
        // ·10⁻⁷ = 2,423 → 2,42
        {{"ROSE", 1, 2000, 200},
         "=[(50,75 x 200 x 2000) + (13,1 x 200 x 1500)]x 0.0000001 = 2,42",
         2.42},
        // OXLİP two-phase, written without the dot: (3,75·300·4000 + 4,19·300·3000)·10⁻⁷ =
        // (4 500 000 + 3 771 000)·10⁻⁷ = 0,8271 → 0,83
        {{"OXLIP", 2, 4000, 300},
         "=[(3,75 x 300 x 4000) + (4,19 x 300 x 3000)]x 0.0000001 = 0,83",
         0.83},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.s.conductor);
        const auto d = aghatparam(c.s);
        ASSERT_TRUE(d);
        EXPECT_EQ(d->numeric, c.numeric);
        EXPECT_DOUBLE_EQ(d->drop, c.drop);
        EXPECT_EQ(d->label, "=( k" + std::to_string(c.s.phases) + " x L x P ) '+ ( m" +
                                std::to_string(c.s.phases) + " x L x Q ) =");
    }
    std::string error;
    // The out-parameter receives the reason. Four phases is refused outright, and a conductor
    // without coefficients is named in its message.
    EXPECT_FALSE(aghatparam({"PANSY", 4, 100, 100}, &error));
    EXPECT_EQ(error, "Hatalı Faz Seçimi");
    EXPECT_FALSE(aghatparam({"DAISY", 3, 100, 100}, &error));
    EXPECT_EQ(error, "DAISY hat cinsi için gerilim düşümü katsayıları tanımlı değil. "
                     "Lütfen listedeki başka bir hat cinsini seçiniz.");
}

// Builds a fresh drawing and scripted interaction per case. havaiHatNoktasi stores the page it
// opens into form, so a test can read its total and controls after Tamam.
struct Page {
    Cad cad;
    FormScriptInteraction ui;
    std::unique_ptr<OverheadLineForm> form;

    // Fills the page (row fields by name) and presses "Tamam" at the picked point (0, 0).
    void run(const std::vector<std::pair<std::string, std::string>>& edits) {
        ui.queueForm([edits](Form& f) {
            for (const auto& [name, value] : edits)
                ASSERT_TRUE(f.edit(name, value)) << name;
            f.press("Tamam");
        });
        havaiHatNoktasi(cad, ui, TableOrigin{0, 0}, form);
    }
};

// A single row writes "L=" and "%e" without indices. Two or more rows number each part and add a
// Toplam line summing their drops. Row 1's conductor and phases stay PANSY three-phase unless
// edited. Filling rows 1 and 3 with row 2 empty writes only the title and gives a total of 0.
TEST(OverheadLinePage, WritesTheFilledRowsFromThePickedCorner) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> edits;
        Lines texts;
        double total;
    };
    const Case cases[] = {
        {"row 1 only",
         {{"aghatboy1", "100"}, {"aghatguc1", "5000"}},
         {"0 -15 20 AG HAVAİ HAT GERİLİM DÜŞÜMÜ HESABI", "0 -65 14 PANSY  L=100 m",
          "0 -85 14 %e=( k3 x L x P ) '+ ( m3 x L x Q ) =",
          "0 -105 14 =[(4,22 x 100 x 5000) + (2,05 x 100 x 3750)]x 0.0000001 = 0,29",
          "0 -145 14 %e=0,29"},
         0.29},
        // Row 2 takes row 1's power when its length is given: (4,22·50·5000 +
        // 2,05·50·3750)·10⁻⁷ = 0,1439 → 0,14; total 0,29 + 0,14 = 0,43.
        {"rows 1 and 2",
         {{"aghatguc1", "5000"}, {"aghatboy1", "100"}, {"aghatboy2", "50"}},
         {"0 -15 20 AG HAVAİ HAT GERİLİM DÜŞÜMÜ HESABI", "0 -65 14 1. Kısım PANSY  L1=100 m",
          "0 -85 14 %e1=( k3 x L x P ) '+ ( m3 x L x Q ) =",
          "0 -105 14 =[(4,22 x 100 x 5000) + (2,05 x 100 x 3750)]x 0.0000001 = 0,29",
          "0 -145 14 2. Kısım PANSY  L2=50 m", "0 -165 14 %e2=( k3 x L x P ) '+ ( m3 x L x Q ) =",
          "0 -185 14 =[(4,22 x 50 x 5000) + (2,05 x 50 x 3750)]x 0.0000001 = 0,14",
          "0 -225 14 Toplam  %e=%e1+%e2=0,29+0,14=0,43"},
         0.43},
        // Row 3 in ROSE single-phase, 2000 W over 200 m: 2,42; total 0,29 + 0,14 + 2,42.
        {"rows 1 to 3",
         {{"aghatguc1", "5000"},
          {"aghatboy1", "100"},
          {"aghatboy2", "50"},
          {"aghatcins3", "ROSE"},
          {"aghatfaz3", "1"},
          {"aghatboy3", "200"},
          {"aghatguc3", "2000"}},
         {"0 -15 20 AG HAVAİ HAT GERİLİM DÜŞÜMÜ HESABI", "0 -65 14 1. Kısım PANSY  L1=100 m",
          "0 -85 14 %e1=( k3 x L x P ) '+ ( m3 x L x Q ) =",
          "0 -105 14 =[(4,22 x 100 x 5000) + (2,05 x 100 x 3750)]x 0.0000001 = 0,29",
          "0 -145 14 2. Kısım PANSY  L2=50 m", "0 -165 14 %e2=( k3 x L x P ) '+ ( m3 x L x Q ) =",
          "0 -185 14 =[(4,22 x 50 x 5000) + (2,05 x 50 x 3750)]x 0.0000001 = 0,14",
          "0 -225 14 3. Kısım ROSE  L3=200 m", "0 -245 14 %e3=( k1 x L x P ) '+ ( m1 x L x Q ) =",
          "0 -265 14 =[(50,75 x 200 x 2000) + (13,1 x 200 x 1500)]x 0.0000001 = 2,42",
          "0 -305 14 Toplam  %e=%e1+%e2+%e3=0,29+0,14+2,42=2,85"},
         2.85},
        {"rows 1 and 3 only",
         {{"aghatboy1", "100"}, {"aghatguc1", "5000"}, {"aghatboy3", "10"}, {"aghatguc3", "10"}},
         {"0 -15 20 AG HAVAİ HAT GERİLİM DÜŞÜMÜ HESABI"},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        p.run(c.edits);
        EXPECT_EQ(calctest::texts(p.cad), c.texts);
        ASSERT_TRUE(p.form);
        EXPECT_DOUBLE_EQ(p.form->total(), c.total);
        // After a page is written, the "aghavahat" control is hidden, and the whole table is a
        // single undo step.
        EXPECT_FALSE(p.form->control("aghavahat").visible);
        EXPECT_EQ(p.cad.drawing().history().size(), 1u);
    }
}

// Each refusal shows exactly one message, draws nothing and leaves the page open. A negative
// length is reverted to its previous value "0" in its field.
TEST(OverheadLinePage, RefusalsLeaveThePageOpenAndDrawNothing) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> edits;
        std::string message;
        std::string field, kept;
    };
    const Case cases[] = {
        {"phase count",
         {{"aghatboy1", "100"}, {"aghatguc1", "5000"}, {"aghatfaz1", "4"}},
         "Hatalı Faz Seçimi",
         "",
         ""},
        {"conductor without coefficients",
         {{"aghatboy1", "100"}, {"aghatguc1", "5000"}, {"aghatcins1", "PEONY"}},
         "PEONY hat cinsi için gerilim düşümü katsayıları tanımlı değil. Lütfen listedeki "
         "başka bir hat cinsini seçiniz.",
         "",
         ""},
        {"negative length",
         {{"aghatboy1", "-100"}, {"aghatguc1", "5000"}},
         "1. Hat Hat Boyu(m) için sıfır ya da daha büyük bir sayı giriniz. Önceki değer geri "
         "alındı.",
         "aghatboy1",
         "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p;
        p.run(c.edits);
        EXPECT_EQ(p.cad.drawing().entityCount(), 0u);
        EXPECT_EQ(p.ui.messages(), Lines{c.message});
        EXPECT_TRUE(p.form->isOpen());
        if (!c.field.empty())
            EXPECT_EQ(p.form->values()[c.field], c.kept);
    }
}

// The required value is kW × 0.42, for example 2.5 × 0.42 = 1.05. It is then raised to the next
// 0.25 step from 0.5 up to 1.5, so 0.4998 → 0.5 and 0.504 → 0.75. Above 1.5 it is kept as it is:
// 3.6 × 0.42 = 1.512. EXPECT_NEAR allows for products such as 1.19 × 0.42 not being exact in
// binary.
TEST(Compensation, CapacitorStepsWorkedByHand) {
    struct Case {
        double kw, required, chosen;
    };
    const Case cases[] = {
        {1, 0.42, 0.5},      {1.19, 0.4998, 0.5}, {1.2, 0.504, 0.75}, {1.7, 0.714, 0.75},
        {2, 0.84, 1},        {2.5, 1.05, 1.25},   {3, 1.26, 1.5},     {3.5, 1.47, 1.5},
        {3.6, 1.512, 1.512}, {5, 2.1, 2.1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kw);
        const Compensation r = kompanzasyon(c.kw);
        EXPECT_NEAR(r.required, c.required, 1e-12);
        EXPECT_NEAR(r.chosen, c.chosen, 1e-12);
    }
}

TEST(CompensationForm, WritesItsTextsAtThePickedPoint) {
    Cad cad;
    FormScriptInteraction ui;
    std::unique_ptr<CompensationForm> form;
    // A motor power of 0 is refused and the field reverts to its previous 3 while the form stays
    // open. A typed point is shown as a comma, and the second Tamam is accepted.
    ui.queueForm([](Form& f) {
        f.edit("Text4", "0");
        f.press("Tamam"); // refused, the form stays open with 3
        EXPECT_EQ(f.values()["Text4"], "3");
        f.edit("Text4", "5.5"); // the point becomes a comma
        EXPECT_EQ(f.values()["Text4"], "5,5");
        f.press("Tamam");
    });
    kompanzasyonNoktasi(cad, ui, TableOrigin{100, 200}, form);
    EXPECT_EQ(ui.messages(), Lines{"Motor Gücü(Kw) için sıfırdan büyük bir sayı giriniz. Önceki "
                                   "değer geri alındı."});
    // 5,5 × 0,42 = 2,31 kVAR, above 1,5: written as it is.
    EXPECT_EQ(calctest::texts(cad, 100, 200),
              (Lines{"250 -115 20 KOMPANZASYON HESABI",
                     "0 -165 14 Qc= Nx(TgQ1- TgQ2)     k=(TgQ1-TgQ2)  CosQ1=0,80  CosQ2=0,95    "
                     "için k=0,42",
                     "0 -215 14 Qc=Nxk=Qc=5,5 x 0,42=2,31 kVAR",
                     "0 -265 14 Buna Göre Yapılacak Sabit Kompanzasyon Değeri = 2,31 kVAR"}));
    // The four texts are written as one undo step, offset from the picked point (100, 200).
    EXPECT_EQ(cad.drawing().history().size(), 1u);
}

} // namespace
} // namespace dvp
