// The calculations as the user runs them: the replay scripts beside this test (menu, point,
// dialogs) played against the sample project, checked on the texts drawn, the messages and
// the final form fields.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "session/replay.h"
#include "session/session.h"

namespace dvp {
namespace {

namespace fs = std::filesystem;

struct Played {
    ReplayOutcome outcome;
    std::string json;
};

Played play(const std::string& scriptName) {
    const fs::path user = fs::temp_directory_path() /
                          ("dvp-calc-replay-" + std::to_string(::getpid()) + "-" + scriptName);
    fs::remove_all(user);
    fs::create_directories(user);
    std::ifstream in(fs::path(DEVREPLAN_TEST_DATA_DIR) / "replay" / (scriptName + ".json"));
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    const auto script = parseReplayScript(text.str(), error);
    EXPECT_TRUE(script) << error;
    Played p;
    if (!script)
        return p;
    ReplayInteraction ui;
    SessionOptions options{.paths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, user)};
    Session session(ui, options);
    session.startUp();
    EXPECT_TRUE(
        session.documents().dsacdvp(std::string(DEVREPLAN_SOURCE_DATA_DIR) + "/ornek/ornek.dvp"));
    // Saving (the count saves first) is left out: the sample stays as it is.
    session.documents().saveDrawing = [] { return true; };
    p.outcome = playReplay(session, ui, *script);
    p.json = p.outcome.json;
    fs::remove_all(user);
    return p;
}

// The JSON text of a string as the output writes it.
bool has(const Played& p, const std::string& s) {
    return p.json.find(s) != std::string::npos;
}

TEST(CalcReplay, VoltageDropOfASocketOfTheSampleProject) {
    const Played p = play("voltage_drop");
    EXPECT_EQ(p.outcome.error, "");
    for (const char* s : {
             "\"Ana Besleme Hattı(Bakır):  %e=0,0124x(PxL)/S = 0,0124x(36,968x25) / 10=1,15 < "
             "1.5\"",
             "\"Kritik Kolon Hattı:  %e1=0,0124x(PxL)/S = 0,0124x(5,88x8,36) / 4=0,15\"",
             // Five sockets in line: 300 W over 5,38 m, then 600, 900, 1200 and 1500 W over
             // 3,27, 4,02, 3,08 and 4,6 m (460,5 units, a half rounded to the even 460).
             "\"Kritik Linye Hattı:  %e2=0,074x(PxL)/S = 0,074x(0,3x5,38 + 0,6x3,27 + "
             "0,9x4,02 + 1,2x3,08 + 1,5x4,6)/2,5=0,53\"",
             "\"%e=%e1+%e2=0,15 + 0,53 = 0,68 < 1.5\"",
             "\"4x10 mm² kablonun akım taşıma kapasitesi toprakta 75 A dir.70,29 A bu değerden "
             "küçüktür.\"",
             "\"5x4 mm² kablonun akım taşıma kapasitesi havada 34 A dir.11,18 A bu değerden "
             "küçüktür.\"",
             "\"4 Nolu Linye 3x2,5 mm²\"",
             "\"v1toplam\": \"0,68\"",
             // 70,29 A needs more than the 61 A of the cables in air: ticked in ground.
             "\"toprakhava\": \"1\"",
         })
        EXPECT_TRUE(has(p, s)) << s << "\n" << p.json.substr(0, 400);
}

TEST(CalcReplay, VoltageDropVariantsTwoAndThree) {
    // The same socket: unit drops 11,46008 (main, 1 mm²), 0,60954 (riser), 0,526584 (circuit
    // at 2,5 mm²); minimum sections 10 (main, in ground) and 4 (riser).
    const Played two = play("voltage_drop_v2");
    EXPECT_EQ(two.outcome.error, "");
    for (const char* s : {
             // 11,46/10 = 1,146; per metre 1,146/25 = 0,0458; riser 4 mm²: 0,152.
             "\"Ana Besleme Hattı:  %e=0,0124x(PxL)/S = 0,0124x(36,968x25) / 10=1,15 < 1.5\"",
             "\"Ana Besleme Hattı:  %e1=0,0124x(PxL)/S = 0,0124x(36,968x 1) / 10=0,05\"",
             "\"Kritik Kolon Hattı:  %e2=0,0124x(PxL)/S = 0,0124x(5,88x8,36) / 4=0,15\"",
             "\"%e=%e1+%e2+e3=0,05 + 0,15 + 0,53 = 0,73 < 1.5\"",
         })
        EXPECT_TRUE(has(two, s)) << s;

    const Played three = play("voltage_drop_v3");
    EXPECT_EQ(three.outcome.error, "");
    for (const char* s : {
             // Riser 6 mm² as entered: e2 = 0,1016; the main allowance 1,5 − 0,6282 = 0,8718
             // takes 16 mm² (0,716).
             "\"Ana Besleme Hattı:  %e1=0,0124x(PxL)/S = 0,0124x(36,968x25) / 16=0,72\"",
             "\"Kritik Kolon Hattı:  %e2=0,0124x(PxL)/S = 0,0124x(5,88x8,36) / 6=0,1\"",
             "\"%e=%e1+%e2+%e3=0,72 + 0,1 + 0,53 = 1,35 < 1.5\"",
             "\"4x16 mm² kablonun akım taşıma kapasitesi toprakta 98 A dir.70,29 A bu değerden "
             "küçüktür.\"",
             "\"5x6 mm² kablonun akım taşıma kapasitesi havada 43 A dir.11,18 A bu değerden "
             "küçüktür.\"",
         })
        EXPECT_TRUE(has(three, s)) << s;
}

TEST(CalcReplay, VoltageDropThreePhaseMainSinglePhaseRiserInAluminium) {
    // X = 0,0198 (aluminium), Y = Z = 0,074. Riser: 0,074 · 5,88 · 8,36 = 3,6376 for 1 mm²,
    // Ik = 5880 / 176 = 33,41 A → "3x4"; 3,6376/4 + 0,5266 = 1,44 keeps the limit. Main:
    // 70,29 A in ground → "3x16/16" (16 mm²); 0,0198 · 36,968 · 25 / 16 = 1,14.
    const Played p = play("voltage_drop_aluminium");
    EXPECT_EQ(p.outcome.error, "");
    for (const char* s : {
             "\"Ana Besleme Hattı(Alvinal):  %e=0,0198x(PxL)/S = 0,0198x(36,968x25) / 16=1,14 "
             "< 1.5\"",
             "\"Kritik Kolon Hattı:  %e1=0,074x(PxL)/S = 0,074x(5,88x8,36) / 4=0,91\"",
             "\"%e=%e1+%e2=0,91 + 0,53 = 1,44 < 1.5\"",
             "\"Kritik Kolon Hattı:  I=P / (UxCosØ) = 5880 / (220x0,8) = 33,41 A\"",
             "\"3x16+16 mm² kablonun akım taşıma kapasitesi toprakta 78 A dir.70,29 A bu "
             "değerden küçüktür.\"",
             "\"3x4 mm² kablonun akım taşıma kapasitesi havada 38 A dir.33,41 A bu değerden "
             "küçüktür.\"",
             "\"3x16+16 mm²\"",
         })
        EXPECT_TRUE(has(p, s)) << s;
}

TEST(CalcReplay, EarthingOverheadLineAndCompensation) {
    const Played earthing = play("earthing");
    EXPECT_TRUE(has(earthing, "\" ise   2,71 < 1666,67\""));
    EXPECT_TRUE(has(earthing, "\"In : Artık akım anahtarı açma akımı : 30 mA\""));
    EXPECT_TRUE(has(earthing, "\"Text7\": \"2,71\""));

    const Played overhead = play("overhead_line");
    EXPECT_TRUE(has(overhead, "\"Toplam  %e=%e1+%e2+%e3=0,29+0,14+2,42=2,85\""));
    EXPECT_TRUE(has(overhead, "\"aghatguc2\": \"5000\""));

    const Played compensation = play("compensation");
    EXPECT_TRUE(has(compensation, "\"Qc=Nxk=Qc=3 x 0,42=1,26 kVAR\""));
    EXPECT_TRUE(has(compensation, "\"Buna Göre Yapılacak Sabit Kompanzasyon Değeri = 1,5 kVAR\""));
}

} // namespace
} // namespace dvp

namespace dvp {
namespace {

// Two rooms drawn on the cleared sample project: a grid of 3 × 2 in the dragged one with the
// simple calculation, then an outline whose lighting calculation (Büro, 500 lx, P-1x40W) asks
// for 16 luminaires, written into the drawing, and 4 × 4 luminaires laid out at its centre.
TEST(CalcReplay, LightingLayoutOfTwoRooms) {
    const Played p = play("lighting_layout");
    EXPECT_EQ(p.outcome.error, "");
    const auto json = nlohmann::json::parse(p.json);
    int grid = 0, centre = 0, sheets = 0;
    for (const auto& e : json["added"]) {
        if (e.value("block", "") == "Avize Armatür")
            ++(e["attribute"]["value"] == "T1-2x36W" ? grid : centre);
        sheets += e.value("block", "") == "Aydinlatma";
    }
    EXPECT_EQ(grid, 6);
    EXPECT_EQ(centre, 16);
    EXPECT_EQ(sheets, 1);
    EXPECT_EQ(json["forms"]["Ayd"]["NSonuc"], "16");
    EXPECT_EQ(json["forms"]["ileti"]["Combo2"], "16");
    EXPECT_TRUE(has(p, "Alan=axb=6x4=24 m2"));
    EXPECT_TRUE(has(p, "Aynı noktaya 16 adet armatür yerleştirildi. Bunları dağıtmayı "
                       "unutmayınız."));
}

} // namespace
} // namespace dvp
