// The foundation earthing: the calculation worked by hand, the form's fields and refusals,
// and the sheet with its verdict, written as one undo step.
#include <gtest/gtest.h>

#include <algorithm>

#include "calc/earthing.h"
#include "calc/earthing_command.h"
#include "calc/forms/frm_toprak.h"
#include "calc_test_support.h"

namespace dvp {
namespace {

using calctest::FormScriptInteraction;

// The expected values are exact to two decimals, so each result comes back rounded and later steps
// use the rounded values: Ry takes D as 8,74, not 8,7426.
TEST(Earthing, CalculationWorkedByHand) {
    struct Case {
        const char* name;
        EarthingInputs in;
        double d, rc, ry, re, limit;
        bool suitable;
    };
    // Inputs in order are area, rod count, strip length, rod length and the device's tripping
    // current in mA. The limit is 50 divided by that current in amperes.
    const Case cases[] = {
        // D = 2√(60/3,14) = 8,7426 → 8,74; Rç = 100/4/3,5 = 7,1429 → 7,14;
        // Ry = 50/8,74 + 100/38,92 = 5,7208 + 2,5694 = 8,29; Re = 8,29·7,14/15,43 = 3,84;
        // limit 50/0,3 = 166,67.
        {"defaults, 300 mA", {60, 4, 38.92, 3.5, 300}, 8.74, 7.14, 8.29, 3.84, 166.67, true},
        // 30 mA: limit 50/0,03 = 1666,67.
        {"defaults, 30 mA", {60, 4, 38.92, 3.5, 30}, 8.74, 7.14, 8.29, 3.84, 1666.67, true},
        // A small hut on rock-poor ground: D = 2√(4/3,14) = 2,2572 → 2,26; Rç = 100/1/1 = 100;
        // Ry = 50/2,26 + 100/2 = 22,1239 + 50 = 72,12; Re = 72,12·100/172,12 = 41,90;
        // with a 1000 mA device the limit is 50 and Re is below it…
        {"small, 1000 mA", {4, 1, 2, 1, 1000}, 2.26, 100, 72.12, 41.9, 50, true},
        // …with a 2000 mA device the limit is 25 and the earthing is not suitable.
        {"small, 2000 mA", {4, 1, 2, 1, 2000}, 2.26, 100, 72.12, 41.9, 25, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto r = topraklamaHesabi(c.in);
        ASSERT_TRUE(r);
        EXPECT_DOUBLE_EQ(r->diameter, c.d);
        EXPECT_DOUBLE_EQ(r->rodResistance, c.rc);
        EXPECT_DOUBLE_EQ(r->stripResistance, c.ry);
        EXPECT_DOUBLE_EQ(r->total, c.re);
        EXPECT_DOUBLE_EQ(r->limit, c.limit);
        // 3,84 is below both of its limits. 41,9 is suitable under a limit of 50 but not under 25.
        EXPECT_EQ(r->suitable(), c.suitable);
    }
}

// Pressing with untouched fields gives the first case's results, so the form starts with those
// inputs. Text1 to Text4 and Text10 hold them in the same order as EarthingInputs.
TEST(EarthingForm, HesaplaFillsTheResultsAndRefusesNonPositiveInputs) {
    FrmToprak form;
    FormScriptInteraction ui;
    form.setInteraction(&ui);
    ASSERT_TRUE(form.press("HESAPLA"));
    auto v = form.values();
    EXPECT_EQ(v["Text6"], "8,74");
    EXPECT_EQ(v["Text5"], "7,14");
    EXPECT_EQ(v["Text9"], "8,29");
    EXPECT_EQ(v["Text7"], "3,84");
    EXPECT_EQ(v["Text8"], "166,67");
    EXPECT_EQ(form.control("Label13").caption, "3,84  <  166,67");

    // Decimal point or comma alike.
    form.edit("Text3", "38.92");
    // With Text10 at 30, the limit becomes 50 / 0,03 = 1666,67.
    form.edit("Text10", "30");
    ASSERT_TRUE(form.press("HESAPLA"));
    EXPECT_EQ(form.values()["Text8"], "1666,67");

    // Zero, a negative number, text and an empty field are each refused with the same single
    // message, and Text2 returns to its last accepted value.
    for (const char* bad : {"0", "-4", "abc", ""}) {
        SCOPED_TRACE(bad);
        // Cleared each round so that only this round's message is compared.
        ui.clearTranscript();
        form.edit("Text2", bad);
        form.press("HESAPLA");
        EXPECT_EQ(ui.messages(),
                  std::vector<std::string>{"Kazık Sayısı için sıfırdan büyük bir sayı giriniz. "
                                           "Önceki değer geri alındı."});
        EXPECT_EQ(form.values()["Text2"], "4");
        EXPECT_EQ(form.values()["Text8"], "1666,67"); // results kept
    }

    // A limit below Re is never shown with "<".
    form.edit("Text1", "4");
    form.edit("Text2", "1");
    form.edit("Text3", "2");
    form.edit("Text4", "1");
    form.edit("Text10", "2000");
    ASSERT_TRUE(form.press("HESAPLA"));
    // With Re above the limit, the caption turns the sign and drops the trailing zero of 41,90.
    EXPECT_EQ(form.control("Label13").caption, "41,9  >  25");
}

// topraklamaNoktasi resets this form once the sheet is drawn and leaves it set when input is
// refused.
struct Drawn {
    Cad cad;
    FormScriptInteraction ui;
    std::unique_ptr<FrmToprak> form;
};

void drawSheet(Drawn& d, const std::vector<std::pair<std::string, std::string>>& edits) {
    // Capturing the edits by reference holds because the script runs inside topraklamaNoktasi,
    // before drawSheet returns. A failed ASSERT inside the script returns only from the script.
    d.ui.queueForm([&edits](Form& f) {
        for (const auto& [name, value] : edits)
            ASSERT_TRUE(f.edit(name, value));
        ASSERT_TRUE(f.press("Çizime Gönder"));
    });
    topraklamaNoktasi(d.cad, d.ui, TableOrigin{1000, 2000}, d.form);
}

TEST(EarthingSheet, WritesTheEnteredValuesAndTheVerdictInOneUndoStep) {
    Drawn d;
    drawSheet(d, {{"Text10", "30"}});
    EXPECT_FALSE(d.form) << "the form is unloaded once the sheet is drawn";
    // Positions are read relative to the origin given to topraklamaNoktasi.
    const auto texts = calctest::texts(d.cad, 1000, 2000);
    auto has = [&](const std::string& s) {
        return std::find(texts.begin(), texts.end(), s) != texts.end();
    };
    // Baselines 15 below the grid row.
    EXPECT_TRUE(has("50 75 20 TEMEL  TOPRAKLAMA   HESABI"));
    EXPECT_TRUE(has("5 -165 10 İnşaat Alanı= 60 m2"));
    EXPECT_TRUE(has("5 -185 10 Kazık Adedi= 4 Ad"));
    EXPECT_TRUE(has("5 -205 10 Şerit Uzunluğu= 38,92 m"));
    EXPECT_TRUE(has("5 -225 10 Çubuk Uzunluğu= 3,50 m"));
    EXPECT_TRUE(has("205 -435 10 In : Artık akım anahtarı açma akımı : 30 mA"));
    EXPECT_TRUE(has("5 -495 10 oldugundan yapılan temel topraklaması Artık Akım Anahtarı "
                    "kullanılması şartı ile UYGUNDUR."));
    EXPECT_TRUE(has("5 -515 10 Artık Akım Anahtarı kullanılması zorunludur."));
    // These texts are looked for without their positions.
    EXPECT_TRUE(calctest::hasText(d.cad, " ise   3,84 < 1666,67"));
    EXPECT_TRUE(calctest::hasText(d.cad, " ise   Re < 1666,67"));
    EXPECT_TRUE(calctest::hasText(d.cad, "0,03"));
    EXPECT_TRUE(calctest::hasText(d.cad, " = 8,74"));
    EXPECT_TRUE(calctest::hasText(d.cad, "= 7,14"));
    EXPECT_TRUE(calctest::hasText(d.cad, "Re = 3,84"));
    EXPECT_TRUE(calctest::hasText(d.cad, "4 x 3,50"));
    for (const std::string& t : calctest::strings(d.cad))
        EXPECT_EQ(t.find("Sonsuz"), std::string::npos) << t;

    // One step: undo takes the whole sheet away.
    EXPECT_EQ(d.cad.drawing().history().size(), 1u);
    // More than 80 entities, all removed by a single undo and brought back by a single redo.
    const size_t n = d.cad.drawing().entityCount();
    EXPECT_GT(n, 80u);
    ASSERT_TRUE(d.cad.drawing().history().undo());
    EXPECT_EQ(d.cad.drawing().entityCount(), 0u);
    ASSERT_TRUE(d.cad.drawing().history().redo());
    EXPECT_EQ(d.cad.drawing().entityCount(), n);
}

TEST(EarthingSheet, NotSuitableWhenReReachesTheLimit) {
    Drawn d;
    drawSheet(d,
              {{"Text1", "4"}, {"Text2", "1"}, {"Text3", "2"}, {"Text4", "1"}, {"Text10", "2000"}});
    EXPECT_TRUE(calctest::hasText(d.cad, " ise   41,9 > 25"));
    for (const std::string& t : calctest::strings(d.cad)) {
        EXPECT_EQ(t.find("UYGUNDUR"), std::string::npos) << t;
        EXPECT_EQ(t.find("41,9 <"), std::string::npos) << t;
    }
    EXPECT_TRUE(calctest::hasText(
        d.cad, "oldugundan yapılan temel topraklaması UYGUN DEĞİLDİR. Topraklama direnci "
               "düşürülmelidir (şerit uzatılmalı veya kazık sayısı artırılmalıdır)."));
}

TEST(EarthingSheet, RefusedInputDrawsNothingAndKeepsTheFormOpen) {
    Drawn d;
    // A rod length of 0 is refused: nothing is drawn, the form stays, and Text4 shows its previous
    // value with two decimals.
    drawSheet(d, {{"Text4", "0"}});
    EXPECT_EQ(d.cad.drawing().entityCount(), 0u);
    ASSERT_TRUE(d.form);
    EXPECT_EQ(d.form->values()["Text4"], "3,50");
    EXPECT_EQ(d.ui.messages(),
              std::vector<std::string>{
                  "Çubuk Boyu(m) için sıfırdan büyük bir sayı giriniz. Önceki değer geri alındı."});
    // The form keeps its fields for the next time it opens.
    d.form->edit("Text1", "80");
    // The second call is handed the same form, so the shown form holds the value edited in
    // between. formsShown then counts both showings.
    d.ui.queueForm([](Form& f) {
        EXPECT_EQ(f.values()["Text1"], "80");
        f.cancel();
    });
    topraklamaNoktasi(d.cad, d.ui, TableOrigin{0, 0}, d.form);
    EXPECT_EQ(d.ui.formsShown, 2);
}

} // namespace
} // namespace dvp
