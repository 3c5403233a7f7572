// The lighting calculation: room index, η by reflectances at the table's edges, the lamp and
// luminaire counts, Eo with and without energy-saving lamps, the quick estimate of each label
// family, the label lookup in the luminaire workbook, and the dialog `Ayd` writing its sheet
// into the drawing and a worksheet. Figures are worked by hand in the comments.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "calc/calc_test_support.h"
#include "calc/forms/lighting_form.h"
#include "calc/lighting.h"
#include "calc/lighting_command.h"
#include "calc/lighting_data.h"
#include "calc/lighting_sheet.h"
#include "engine/undo.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;
using calctest::FormScriptInteraction;

// Each case pairs a ceiling/wall/floor reflectance set and a room index k with the η the table
// should give. The cases probe the row edges: any k under 0.60 takes the lowest row, 0.79 still
// reads 0.24 for 80/50/30, and 0.80 already reads 0.31, so a k takes the row whose start is at or
// below it.
TEST(Lighting, UtilisationFactorByRoomIndexAndReflectances) {
    const struct {
        int ceiling, wall, floor;
        double k;
        double eta;
    } cases[] = {
        // 4.5 × 4.5 m at h = 1.8: k = 20.25 / 16.2 = 1.25, the row from 125.
        {80, 50, 30, 1.25, 0.41},
        {80, 50, 10, 1.25, 0.38},
        // Below 0.6 the lowest row holds (not 0.66, nearly three times as much).
        {80, 50, 30, 0.28, 0.24},
        {80, 50, 10, 0.59, 0.23},
        {30, 10, 30, 0.1, 0.12},
        {80, 50, 30, 0.60, 0.24},
        {80, 50, 30, 0.79, 0.24},
        {80, 50, 30, 0.80, 0.31},
        // k is rounded to 2 decimals first, halves to even: 1.245 → 1.24, 1.255 → 1.26.
        {80, 50, 30, 1.245, 0.36},
        {80, 50, 30, 1.255, 0.41},
        {50, 30, 10, 4.99, 0.44},
        {50, 30, 10, 5.00, 0.46},
        {30, 30, 10, 12, 0.40},
    };
    // ASSERT_TRUE returns from the whole test, so one missing combination skips every case after
    // it rather than only its own.
    for (const auto& c : cases) {
        const auto eta = utilisationFactor(c.ceiling, c.wall, c.floor, c.k);
        ASSERT_TRUE(eta) << c.ceiling << "/" << c.wall << "/" << c.floor;
        EXPECT_DOUBLE_EQ(*eta, c.eta)
            << c.ceiling << "/" << c.wall << "/" << c.floor << " k " << c.k;
    }
    // Reflectance sets that the table does not list give an empty result instead of a guessed η;
    // the calculation later falls back to 0.33 for these.
    EXPECT_FALSE(utilisationFactor(30, 50, 30, 1.25));
    EXPECT_FALSE(utilisationFactor(80, 10, 10, 1.25));
}

// A fractional part of 0.2 or more rounds up and anything less rounds down, but the count never
// drops below 1. 2.2 → 3 (exactly a fifth rounds up), 2.15 → 2, 18.25 / 3 = 6.083 → 6, 6.6 / 3 =
// 2.2 → 3, and 0.3 / 2 = 0.15 → 1 (floor 0, raised to 1).
TEST(Lighting, LuminaireCountRoundsUpFromAFifth) {
    const struct {
        double lamps, perLuminaire;
        int count;
    } cases[] = {{2.25, 1, 3}, {2.15, 1, 2},  {0.1, 1, 1}, {2.2, 1, 3},
                 {6.6, 3, 3},  {18.25, 3, 6}, {4, 2, 2},   {0.3, 2, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(luminaireCount(c.lamps, c.perLuminaire), c.count)
            << c.lamps << " / " << c.perLuminaire;
    }
}

// A 4.5 × 4.5 m room (area 20.25 m²), 3 m high, with a 0.4 m suspension and a 0.8 m working plane,
// so h = 3 − 0.4 − 0.8 = 1.8 and k = 20.25 / (1.8 · 9) = 1.25. Maintenance factor 1.25 and 200 lx
// are the other defaults the hand-worked figures below assume.
LightingInputs room45(double lampFlux, double perLuminaire, bool saving = false) {
    LightingInputs in;
    in.a = in.b = 4.5;
    in.height = 3;
    in.suspension = 0.4;
    in.workingPlane = 0.8;
    in.maintenance = 1.25;
    in.illuminance = 200;
    in.lampFlux = lampFlux;
    in.lampsPerLuminaire = perLuminaire;
    in.energySaving = saving;
    return in;
}

TEST(Lighting, CountsAndIlluminanceWorkedByHand) {
    // The 80/50/10 column of the table, looked up once and passed in; every case expects η 0.38
    // from it at k 1.25.
    const auto column = utilisationColumn(80, 50, 10);
    const struct {
        const char* what;
        LightingInputs in;
        double lamps;
        int luminaires;
        double eo;
    } cases[] = {
        // n = 1.25·4.5·4.5·200 / (0.38·730) = 18.2498 → 18.25; N = 19;
        // Eo = 730·19·0.38 / (1.25·20.25) = 208.2.
        {"J-60W", room45(730, 1), 18.25, 19, 208},
        // Energy-saving: n × 0.2 = 3.65, N = 4; Eo = 730·4·0.38 / (0.2·1.25·20.25) = 219.2
        // (without the factor it would claim 43.8 lx).
        {"J-60W saving", room45(730, 1, true), 3.65, 4, 219},
        // Three lamps a luminaire: N = 18.25 / 3 = 6.08 → 6; Φa = 2190; Eo = 197.3.
        {"N-3x60W", room45(730, 3), 18.25, 6, 197},
    };
    for (const auto& c : cases) {
        const LightingResult r = calculateLighting(c.in, column);
        EXPECT_DOUBLE_EQ(r.h, 1.8) << c.what;
        EXPECT_DOUBLE_EQ(r.k, 1.25) << c.what;
        EXPECT_DOUBLE_EQ(r.eta, 0.38) << c.what;
        EXPECT_DOUBLE_EQ(r.lamps, c.lamps) << c.what;
        EXPECT_EQ(r.luminaires, c.luminaires) << c.what;
        // Eo is rounded to a whole lux, half to even, before comparison, so the hand values 208.2,
        // 219.2 and 197.3 meet 208, 219 and 197.
        EXPECT_DOUBLE_EQ(roundHalfEven(r.illuminance, 0), c.eo) << c.what;
    }
    // A reflectance combination outside the table takes 0.33.
    const LightingResult other = calculateLighting(room45(730, 1), std::nullopt);
    EXPECT_DOUBLE_EQ(other.eta, 0.33);
    EXPECT_FALSE(other.etaFromTable);
    // A tiny lamp count becomes 1: 1 × 1 m, E 1 lx, Φ 5000 lm.
    LightingInputs tiny = room45(5000, 1);
    tiny.a = tiny.b = 1;
    tiny.illuminance = 1;
    EXPECT_DOUBLE_EQ(calculateLighting(tiny, column).lamps, 1);
}

TEST(Lighting, OutlinedRoomIndexUsesThePerimeter) {
    // Net area 23.75 m², a = b = 4.87, P = 18: k = 23.7169 / (1.8 · 9) = 1.46.
    LightingInputs in = room45(730, 1);
    in.a = in.b = 4.87;
    in.outline = true;
    in.perimeter = 18;
    const LightingResult r = calculateLighting(in, utilisationColumn(80, 50, 10));
    // 23.7169 / 16.2 = 1.464 → 1.46; η for 80/50/10 is the same 0.38 as at k 1.25.
    EXPECT_DOUBLE_EQ(r.k, 1.46);
    EXPECT_DOUBLE_EQ(r.eta, 0.38);
}

// The flux is per lamp: the quick estimate below multiplies P's 2100 lm by the label's lamp count.
// The type is matched case-sensitively ("P" and "p" give different fluxes). For T1, the power and
// label together pick the value. An empty type or an empty power gives flux 0 and no incandescent
// flag.
TEST(Lighting, FixedFluxTable) {
    const struct {
        const char* type;
        const char* power;
        const char* label;
        double flux;
        bool incandescent;
    } cases[] = {
        {"P", "40", "P-2x40W", 2100, false},
        {"p", "20", "p-1x20W", 1200, false},
        {"U", "32", "U-1x32W", 1400, false},
        {"V", "14", "V-2x14W", 735, false},
        {"t", "58", "t-1x58W", 3045, false},
        {"ATY1", "18", "", 1350, false},
        {"ATH2", "36", "", 3350, false},
        {"U1", "18", "", 1350, false},
        {"ATY12", "18", "", 3350, false},
        {"CELINOTWS680", "26", "", 1750, false},
        {"IZ", "8", "", 60, false},
        {"Sarkit", "70", "", 5000, false},
        {"DL", "26", "", 1200, false},
        {"PL_C", "13", "", 900, false},
        {"Giris", "100", "", 8000, false},
        {"T1", "18", "T1-2x18W", 1350, false},
        {"T1", "36", "T1-2x36W", 3350, false},
        {"T1", "40", "T1-3x40W", 1350, false},
        {"J", "60", "J-60W", 730, true},
        {"B", "40", "B-40W", 430, true},
        {"E", "75", "", 960, true},
        {"F", "150", "", 2220, true},
        {"LT", "18", "", 120, true},
        {"G", "300", "", 2280, true},
        {"", "40", "", 0, false},
        {"J", "", "", 0, false},
    };
    for (const auto& c : cases) {
        const FixedFlux f = fixedLampFlux(c.type, c.power, c.label);
        EXPECT_DOUBLE_EQ(f.flux, c.flux) << c.type << " " << c.power;
        EXPECT_EQ(f.incandescent, c.incandescent) << c.type << " " << c.power;
    }
}

TEST(Lighting, QuickEstimateOfEachLabelFamily) {
    const struct {
        const char* label;
        double width, length;
        std::optional<double> count;
        const char* power;
    } cases[] = {
        // Lamps with a socket: A = Round(4.5) × 4.5 = 4 × 4.5 = 18; 12·18/5 = 43.2 W.
        {"J-60W", 4.5, 4.5, 0.72, "60"},
        {"N-3x60W", 4.5, 4.5, 0.24, "180"},
        // T1 ends in a digit: the same rule with 72 W.
        {"T1-2x36W", 4.5, 4.5, 0.6, "72"},
        // Tubes: Φa = 2100 × 2; k = 1.25, η = 0.38; 1.25·20.25·50 / (4200·0.38) = 0.79.
        {"P-2x40W", 4.5, 4.5, 0.79, "80"},
        // Two-digit lamp powers get their estimate too: 52.5·18 × 2 = 1890 lm → 1.76.
        {"P-2x18W", 4.5, 4.5, 1.76, "36"},
        {"LT-2x18W", 4.5, 4.5, 13.88, "36"},
        // A width of 0 gives 0.
        {"P-2x40W", 0, 4.5, 0.0, "80"},
        // A luminaire power of 0 gives no estimate.
        {"J-0W", 4.5, 4.5, std::nullopt, "0"},
        {"P-x40W", 4.5, 4.5, std::nullopt, "0"},
        {"J60W", 4.5, 4.5, std::nullopt, "0"},
    };
    for (const auto& c : cases) {
        const QuickEstimate q = quickLightingEstimate(c.label, c.width, c.length);
        EXPECT_EQ(q.luminairePower, c.power) << c.label;
        // The presence check is asserted before the dereference on the next line, so a missing
        // count never reads an empty optional.
        ASSERT_EQ(q.count.has_value(), c.count.has_value()) << c.label;
        if (c.count)
            EXPECT_DOUBLE_EQ(*q.count, *c.count) << c.label << " " << c.width;
    }
}

// Builds the two-sheet workbook that lightingCatalogue reads. Sayfa1 has a header row and then,
// per luminaire, the label in column 0, flux in 1, rod length in cm in 2 and the saving flag ("E"
// or "H") in 3. Sayfa2 holds room names with their required lux. The rows cover a padded label, an
// empty flux, a zero flux, and a missing rod and flag.
LightingCatalogue catalogue() {
    Workbook book;
    Sheet& lum = book.sheetOrAdd("Sayfa1");
    lum.set(0, 0, Cell::of(std::string("Etiket")));
    const struct {
        const char* label;
        Cell flux, rod, saving;
    } rows[] = {
        {" J-60W ", Cell::of(730), Cell::of(20), Cell::of(std::string("E"))},
        {"N-3x60W", Cell::of(730), Cell::of(40), Cell::of(std::string("E"))},
        {"P-2x40W", Cell::of(2500), Cell::of(0), Cell::of(std::string("H"))},
        {"X-1x40W", Cell{}, Cell::of(0), Cell::of(std::string("H"))},
        {"Y-1x40W", Cell::of(0), Cell::of(0), Cell::of(std::string("H"))},
        {"Z-1x40W", Cell::of(1000), Cell{}, Cell{}},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        // Data start at row 1 because row 0 holds the header.
        lum.set(i + 1, 0, Cell::of(std::string(rows[i].label)));
        lum.set(i + 1, 1, rows[i].flux);
        lum.set(i + 1, 2, rows[i].rod);
        lum.set(i + 1, 3, rows[i].saving);
    }
    Sheet& rooms = book.sheetOrAdd("Sayfa2");
    rooms.set(0, 0, Cell::of(std::string("Mahal Adı")));
    rooms.set(1, 0, Cell::of(std::string("Oturma Odası")));
    rooms.set(1, 1, Cell::of(200));
    rooms.set(2, 0, Cell::of(std::string("Büro")));
    rooms.set(2, 1, Cell::of(500));
    return lightingCatalogue(book);
}

// The stored " J-60W " is found by "J-60W", so surrounding spaces in the workbook do not matter.
// "E" means energy-saving and "H" does not. A valid row keeps its rod of 0 (P-2x40W). An unknown
// label falls back to 60 lm and 40 cm with one message. An empty or zero flux gives flux 0 and rod
// 40 with a message that the calculation will stop. Z's two gaps each add one message, the rod one
// first.
TEST(Lighting, LabelLookupInTheWorkbook) {
    const LightingCatalogue c = catalogue();
    const struct {
        const char* label;
        double flux, rod;
        bool saving;
        std::vector<std::string> messages;
    } cases[] = {
        {"J-60W", 730, 20, true, {}},
        {"P-2x40W", 2500, 0, false, {}},
        {"Q-1x40W",
         60,
         40,
         false,
         {"Seçtiğiniz etiket aydinlatma.xls dosyasında tanımlanmamış.Bu yüzden aki=60 ve tij "
          "boyu 40 cm alınacak."}},
        {"X-1x40W",
         0,
         40,
         false,
         {"Seçtiğiniz etiket aydinlatma.xls dosyasında tanımlanmamış.Bu yüzden hesap "
          "sonlandırılacak."}},
        {"Y-1x40W",
         0,
         40,
         false,
         {"Seçtiğiniz etiketin ışık akısı aydinlatma.xls dosyasında 0 olarak "
          "tanımlanmamış.Bu yüzden hesap sonlandırılacak."}},
        {"Z-1x40W",
         1000,
         40,
         false,
         {"Seçtiğiniz etiketin tij boyu aydinlatma.xls dosyasında tanımlanmamış.Bu tij boyu 40 "
          "cm alınacak.",
          "Seçtiğiniz etiketin tasarruf lambası durumu aydinlatma.xls dosyasında "
          "tanımlanmamış.Bu yüzden tasarruf lambası takılamaz olarak gözükecek."}},
    };
    for (const auto& k : cases) {
        const LampData d = lookUpLamp(c, k.label);
        EXPECT_DOUBLE_EQ(d.flux, k.flux) << k.label;
        EXPECT_DOUBLE_EQ(d.rodLengthCm, k.rod) << k.label;
        EXPECT_EQ(d.energySaving, k.saving) << k.label;
        EXPECT_EQ(d.messages, k.messages) << k.label;
    }
    EXPECT_EQ(c.illuminanceOf("Büro"), 500);
    // Room names come back in sheet order with the header row skipped.
    EXPECT_EQ(c.roomNames(), (std::vector<std::string>{"Oturma Odası", "Büro"}));
}

// ---- The dialog ----

struct DialogFixture : ::testing::Test {
    void SetUp() override {
        // The per-test user directory carries the process id and the test name, so concurrent runs
        // and different tests never share a workbook. Removing it first clears anything left by a
        // crashed run.
        user = fs::temp_directory_path() /
               ("dvp-lighting-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(user);
        fs::create_directories(user);
    }
    void TearDown() override { fs::remove_all(user); }
    DataPaths paths() const { return DataPaths(DEVREPLAN_SOURCE_DATA_DIR, user); }

    // The reference point (1000, 2000) is where the sheet is anchored; the block reference lands
    // at (1250, 1985), 250 right and 15 down from it.
    LightingRequest request(const std::string& label = "J-60W") const {
        LightingRequest r;
        r.label = label;
        r.width = 4.5;
        r.length = 4.5;
        r.reference = {1000, 2000};
        return r;
    }

    fs::path user;
    Cad cad;
    FormScriptInteraction ui;
};

TEST_F(DialogFixture, CalculatesFromTheUsersWorkbookAndDrawsTheSheetAsOneStep) {
    std::vector<std::map<std::string, std::string>> seen;
    // The queued script runs when the dialog is shown. Tamam (Command2) and the worksheet button
    // (Command3) stay disabled until Command1 has calculated. Choosing "Büro" in text27 fills E
    // from Sayfa2. The values are snapshotted after the calculation, and Check1 is ticked before
    // accepting so that the sheet is drawn.
    ui.queueForm([&](Form& f) {
        EXPECT_EQ(f.name(), "Ayd");
        EXPECT_EQ(f.caption(), "AYDINLATMA HESABI");
        EXPECT_FALSE(f.control("Command2").enabled);
        EXPECT_FALSE(f.control("Command3").enabled);
        EXPECT_TRUE(f.control("tasarruf").enabled); // "E" in the workbook
        EXPECT_TRUE(f.edit("text27", "Büro"));      // E 500 from Sayfa2
        EXPECT_TRUE(f.press("Command1"));
        seen.push_back(f.values());
        EXPECT_TRUE(f.edit("Check1", "1"));
        EXPECT_TRUE(f.press("Command2"));
    });
    const auto out = ozelAydinlatmaHesabi(cad, ui, paths(), request());
    ASSERT_TRUE(out);
    EXPECT_EQ(ui.messages(), std::vector<std::string>{});
    ASSERT_EQ(seen.size(), 1u);
    // h = 3 − (0.2 + 0.8) = 2; k = 20.25 / (2·9) = 1.125 → 1.12 (half to even): η 0.33 (80/50/10);
    // n = 1.25·20.25·500 / (0.33·730) = 52.54; N = 53; Eo = 730·53·0.33 / 25.3125 = 504.4.
    const auto& v = seen.at(0);
    EXPECT_EQ(v.at("Text38"), "500");
    // The 0,2 is J-60W's 20 cm rod from the workbook; decimals are written with commas.
    EXPECT_EQ(v.at("Text33"), "h=3-(0,2+0,8)=2"); // J-60W hangs on a 20 cm rod
    EXPECT_EQ(out->count, 53);
    EXPECT_EQ(v.at("nSonuc"), "=52,54");
    EXPECT_EQ(v.at("EoSonuc"), "=504 Lüx");
    EXPECT_TRUE(out->drawn);
    EXPECT_EQ(out->label, "J-60W");

    // One reference of the block "Aydinlatma" at (250, −15) from the reference point, holding
    // the 18 texts; one undo step takes it all away.
    const BlockId block = cad.cadBlockByName("Aydinlatma");
    ASSERT_TRUE(block);
    int refs = 0;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* ins = e.tryAs<InsertGeom>()) {
            ++refs;
            EXPECT_EQ(ins->block, block);
            EXPECT_EQ(ins->position, (Point{1250, 1985}));
        }
    });
    EXPECT_EQ(refs, 1);
    std::vector<std::string> texts;
    // Positions are printed as offsets from the reference point, which puts the title at 250, −15,
    // the same offset as the block reference.
    for (const Entity& e : cad.drawing().block(block)->entities)
        if (const auto* t = e.tryAs<TextGeom>())
            texts.push_back(formatNumber(t->position.x - 1000) + " " +
                            formatNumber(t->position.y - 2000) + " " + t->text);
    ASSERT_EQ(texts.size(), 18u);
    EXPECT_EQ(texts[0], "250 -15 AYDINLATMA HESABI");
    EXPECT_EQ(texts[1], "550 -15 (Büro)");
    EXPECT_EQ(texts[6], "350 -165 h=3-(0,2+0,8)=2");
    EXPECT_EQ(texts[12], "0 -265 Oda indeksi k=axb/[hx(a+b)]=1,12");
    EXPECT_EQ(texts[15], "200 -365 Lamba Sayısı n = dxaxbxE /(Øxµ) = 1,25x4,5x4,5x500/(730x0,33) = "
                         "52,54 Adet");
    // The block definition, its texts and the reference are recorded as a single history entry, so
    // one undo removes the block name as well as the entities.
    EXPECT_EQ(cad.drawing().history().size(), 1u);
    cad.drawing().history().undo();
    EXPECT_FALSE(cad.cadBlockByName("Aydinlatma"));
    EXPECT_EQ(cad.cadEntityCount(), 0u);
}

// Each case first runs a good calculation so Tamam is enabled, then enters one bad value.
// Accepting must fail, the results must be cleared and Tamam must be disabled again. For Text30, a
// height of 1 leaves h = 1 − (0.2 + 0.8) = 0 with J-60W's rod and the 0.8 m plane. Even 0,001 is
// refused as a width.
TEST_F(DialogFixture, RefusesImpossibleRoomsBeforeAnyResult) {
    const struct {
        const char* field;
        const char* value;
        const char* message;
    } cases[] = {
        {"Text28", "0", "Eni için sıfırdan büyük bir sayı giriniz. Önceki değer geri alındı."},
        {"Text29", "-3", "Boyu için sıfırdan büyük bir sayı giriniz. Önceki değer geri alındı."},
        {"Text28", "0,001", "Eni için sıfırdan büyük bir sayı giriniz. Önceki değer geri alındı."},
        {"Text30", "1",
         "Armatürle çalışma yüzeyi arası sıfırdan büyük olmalıdır. Yüksekliği, tij boyunu ve "
         "çalışma yüzeyinin yüksekliğini düzeltip tekrar deneyiniz."},
        {"Text38", "0",
         "Gerekli Aydınlatma Gücü için sıfırdan büyük bir sayı giriniz. Önceki değer geri "
         "alındı."},
        {"Text34", "0",
         "Kirlenme Faktörü için sıfırdan büyük bir sayı giriniz. Önceki değer geri alındı."},
        {"Text41", "0", "Lamba Işık akısı 0 olamaz. Düzeltip tekrar deneyiniz."},
        {"Text41", "-730", "Lamba Işık akısı 0 olamaz. Düzeltip tekrar deneyiniz."},
    };
    for (const auto& c : cases) {
        // Messages from the previous case are dropped so each case sees only its own single
        // message.
        ui.clearTranscript();
        std::map<std::string, std::string> after;
        bool tamamEnabled = true;
        ui.queueForm([&](Form& f) {
            ASSERT_TRUE(f.press("Command1")); // a good calculation first
            ASSERT_TRUE(f.control("Command2").enabled);
            ASSERT_TRUE(f.edit(c.field, c.value));
            // Either the press is refused or it does not close the form as accepted; both count as
            // a refusal.
            EXPECT_FALSE(f.press("Command2") && f.result() == FormResult::Accepted);
            after = f.values();
            tamamEnabled = f.control("Command2").enabled;
            f.cancel();
        });
        // The script cancels the form, so the command returns no result.
        EXPECT_FALSE(ozelAydinlatmaHesabi(cad, ui, paths(), request())) << c.field;
        EXPECT_EQ(ui.messages(), std::vector<std::string>{c.message}) << c.field << c.value;
        EXPECT_EQ(after["nSonuc"], "") << c.field;
        EXPECT_EQ(after["EoSonuc"], "") << c.field;
        EXPECT_FALSE(tamamEnabled) << c.field;
    }
    // No case, refused or cancelled, leaves anything in the drawing.
    EXPECT_EQ(cad.cadEntityCount(), 0u);
}

TEST_F(DialogFixture, EnergySavingAndReflectancesOutsideTheTable) {
    std::map<std::string, std::string> saving, other;
    // Ticking "tasarruf" recalculates on its own, without Command1. The three reflectance fields
    // are then set to 50/30/30, which the table does not list, so η falls back to 0.33. Check1 is
    // never ticked, so accepting draws nothing.
    ui.queueForm([&](Form& f) {
        f.edit("Text38", "200");
        EXPECT_TRUE(f.edit("tasarruf", "1")); // ticking recalculates
        saving = f.values();
        f.edit("tasarruf", "0");
        f.edit("text36", "50");
        f.edit("text35", "30");
        f.edit("text37", "30");
        f.press("Command1");
        other = f.values();
        f.press("Command2");
    });
    const auto out = ozelAydinlatmaHesabi(cad, ui, paths(), request());
    ASSERT_TRUE(out);
    // k 1.12, η 0.33: n = 1.25·20.25·200 / (0.33·730) × 0.2 = 4.20; N = 5;
    // Eo = 730·5·0.33 / (0.2·1.25·20.25) = 238.
    EXPECT_EQ(saving["nPay"], "1,25x4,5x4,5x200x0,2");
    EXPECT_EQ(saving["nSonuc"], "=4,2");
    EXPECT_EQ(saving["NSonuc"], "5");
    EXPECT_EQ(saving["EoPayda"], "0,2x1,25x4,5x4,5");
    EXPECT_EQ(saving["EoSonuc"], "=238 Lüx");
    EXPECT_EQ(other["Verim"], "0,33");
    const std::string reflectance = "Yansıma Katsayı Seçiminiz Verim Tablosu çetveline "
                                    "Uymamaktadır.Armatür Verimi 0,33 alınacaktır.";
    // The fallback warning is shown twice in this script.
    EXPECT_EQ(ui.messages(), (std::vector<std::string>{reflectance, reflectance}));
    EXPECT_FALSE(out->drawn);
    EXPECT_EQ(cad.cadEntityCount(), 0u);
}

// A label whose lamp power cannot be read stops before any form is shown, with only the parser's
// message.
TEST_F(DialogFixture, LabelsThatGiveNoLampsDoNotOpenTheDialog) {
    // No lamp power: the parser's message, no dialog.
    EXPECT_FALSE(ozelAydinlatmaHesabi(cad, ui, paths(), request("J-xW")));
    EXPECT_EQ(ui.formsShown, 0);
    EXPECT_EQ(ui.messages().front(),
              "Armatür etiketinde bir hata var. Etiketi düzeltmeden bu seçimi kullanmayınız.");
}

TEST_F(DialogFixture, SecondSheetTakesTheNextBlockNameAndTheWorksheetReadsBack) {
    // Two identical scripts are queued, one for each command run; the second run finds
    // "Aydinlatma" taken and names its block "Aydinlatma1".
    for (int i = 0; i < 2; ++i)
        ui.queueForm([](Form& f) {
            f.edit("Check1", "1");
            f.press("Command1");
            f.press("Command2");
        });
    ASSERT_TRUE(ozelAydinlatmaHesabi(cad, ui, paths(), request()));
    ASSERT_TRUE(ozelAydinlatmaHesabi(cad, ui, paths(), request("N-3x60W")));
    EXPECT_TRUE(cad.cadBlockByName("Aydinlatma"));
    EXPECT_TRUE(cad.cadBlockByName("Aydinlatma1"));

    const std::string path = (user / "Salon.xlsx").string();
    // The file path is queued for the save prompt that Command3 raises. The form is then
    // cancelled, so the command itself returns no result while the worksheet stays written.
    ui.queueFile(path);
    ui.queueForm([](Form& f) {
        f.edit("text27", "Salon");
        f.press("Command1");
        f.press("Command3");
        f.cancel();
    });
    EXPECT_FALSE(ozelAydinlatmaHesabi(cad, ui, paths(), request()));
    Workbook back;
    std::string error;
    ASSERT_TRUE(readWorkbook(path, back, error)) << error;
    // Row 0 holds the headers and row 1 the room. Column 9 is k, column 12 n and column 13 N, with
    // n stored rounded to a whole number.
    const Sheet* s = back.sheet("sayfa");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->at(0, 2).asText(), "Boyu(b");
    EXPECT_EQ(s->at(1, 0).asText(), "Salon");
    // Salon: E 200; n = 1.25·20.25·200 / (0.33·730) = 21.01 → 21; N = 21 (0.01 is
    // under a fifth); Eo = 730·21·0.33 / 25.3125 = 199.9.
    EXPECT_EQ(s->at(1, 12).asNumber(), 21.0);
    EXPECT_EQ(s->at(1, 13).asNumber(), 21.0);
    EXPECT_EQ(s->at(1, 9).asNumber(), 1.12);
    // The independent reader sees the same row.
    const std::string csv = "/tmp/dvp-lighting-" + std::to_string(::getpid()) + ".csv";
    // This needs the xlsx2csv tool on the PATH; a non-zero exit fails the test. The CSV file is
    // named by process id and removed as soon as it has been read.
    ASSERT_EQ(std::system(("xlsx2csv '" + path + "' > '" + csv + "'").c_str()), 0);
    std::ifstream in(csv);
    std::string header, row;
    std::getline(in, header);
    std::getline(in, row);
    fs::remove(csv);
    EXPECT_EQ(row, "Salon,4.5,4.5,3,2,1.25,80 50 10,200,J-60W,1.12,0.33,730,21,21,200");
}

} // namespace
} // namespace dvp
