// The earthing calculation and its sheet (see earthing.h).
#include "calc/earthing.h"

#include <algorithm>
#include <cmath>

#include "calc/sheet_row.h"
#include "engine/numbers.h"

namespace dvp {

namespace {

// Every sheet value goes through this rounding to two decimals, using the engine's roundHalfEven,
// before the next step uses it.
double r2(double v) {
    return roundHalfEven(v, 2);
}

void text(Cad& cad, const TableOrigin& o, int c, int r, const std::string& s, double h = 10) {
    tableText(cad, o, c, r, h, s);
}

// A square-root sign of four lines whose hook starts at column `c` (the first sheet root
// starts at 329).
void rootSign(Cad& cad, const TableOrigin& o, int c) {
    // The four segments are drawn for a root whose hook is at 329 and are moved by d; the second
    // root at 419 is moved by 90, so its top bar ends at 462.
    const int d = c - 329;
    tableLine(cad, o, 329 + d, -202, 334 + d, -211);
    tableLine(cad, o, 334 + d, -211, 341 + d, -185);
    tableLine(cad, o, 341 + d, -185, 372 + d, -185);
    tableLine(cad, o, 372 + d, -185, 375 + d, -191);
}

void drawSoilTable(Cad& cad, const TableOrigin& o) {
    const char* kinds[] = {"Toprak Cinsi", "Bataklık",           "Çamur Kil Humus", "Kum",
                           "Çakıl",        "havanın etkisiyle",  "dagılmış taş",    "Kum Taşı",
                           "Granit",       "morenin(buzul taşı)"};
    // Each kind is placed at the row with the same index. The kind at −40 continues at −50 with no
    // line between them, so it gets one value, at −50.
    const int kindRows[] = {60, 40, 20, 0, -20, -40, -50, -70, -90, -110};
    for (int i = 0; i < 10; ++i)
        text(cad, o, 280, kindRows[i], kinds[i]);
    const char* values[] = {"Toprak Direnci", "   5-40",   "20-200", "200-2500", "2000-3000",
                            "Genelde < 1000", "2000-3000", "50000",  "30000"};
    const int valueRows[] = {60, 40, 20, 0, -20, -50, -70, -90, -110};
    for (int i = 0; i < 9; ++i)
        text(cad, o, 420, valueRows[i], values[i]);
    // There is no line at −50, which keeps the two-line kind in one band.
    for (int y : {40, 20, 0, -20, -40, -70, -90, -110, -130})
        tableLine(cad, o, 270, y, 520, y);
    tableLine(cad, o, 270, 40, 270, -130);
    tableLine(cad, o, 520, 40, 520, -130);
    // The column divider starts at 60, so it also splits the header row, which is above the outer
    // frame that starts at 40.
    tableLine(cad, o, 405, 60, 405, -130);
}

} // namespace

std::optional<EarthingResult> topraklamaHesabi(const EarthingInputs& in) {
    EarthingResult r;
    // With the defaults A = 60 m²: 60 / 3,14 = 19,108…, the root is 4,371…, and D = 8,74.
    r.diameter = r2(2 * std::sqrt(in.area / 3.14));
    // n = 4 and l = 3,5 give 100 / 4 / 3,5 = 7,14. A zero count or length gives an infinite value
    // here.
    r.rodResistance = r2(100 / in.rods / in.rodLength);
    // This uses the rounded D: 50 / 8,74 = 5,72, plus 100 / 38,92 = 2,57, gives Ry = 8,29.
    r.stripResistance = r2(50 / r.diameter + 100 / in.stripLength);
    // The two resistances are combined in parallel: 8,29 × 7,14 / 15,43 = 3,84.
    r.total = r2(r.stripResistance * r.rodResistance / (r.stripResistance + r.rodResistance));
    // IΔn is given in mA and turned into A: 300 mA gives 50 / 0,3 = 166,67, so the defaults give
    // Re = 3,84 < 166,67.
    r.limit = r2(50 / (in.tripCurrent / 1000));
    // Division by zero gives an infinity, 0 / 0 gives NaN, and so does the root of a negative
    // area; any of these rejects the whole result.
    for (double v : {r.diameter, r.rodResistance, r.stripResistance, r.total, r.limit})
        if (!std::isfinite(v))
            return std::nullopt;
    return r;
}

std::string earthingComparison(const std::string& total, const std::string& limit, bool suitable,
                               bool equal, const char* gap) {
    // `suitable` is tested before `equal`, so "=" appears only when Re is not below the limit; any
    // other case gives ">".
    const char* sign = suitable ? "<" : equal ? "=" : ">";
    return total + gap + sign + gap + limit;
}

void drawEarthingSheet(Cad& cad, const TableOrigin& o, const EarthingSheet& s) {
    text(cad, o, 50, 90, "TEMEL  TOPRAKLAMA   HESABI", 20);
    const char* legend[] = {"ß =  Toprak özgül direnci",
                            "L =  Şerit uzunluğu",
                            "D =  Şerit çapı(eşdeğer alanı)",
                            "h  = Gömülme derinligi ",
                            "l =  Çubuk boyu",
                            "Ry = Yatay topraklama eşdeğer direnci",
                            "Rç = Dikey topraklama eşdeğer direnci",
                            "Re = Toplam topraklama eşdeğer direnci"};
    // The legend lines go down from 40 to −100 in steps of 20.
    for (int i = 0; i < 8; ++i)
        text(cad, o, 5, 40 - 20 * i, legend[i]);
    drawSoilTable(cad, o);

    text(cad, o, 5, -150, "İnşaat Alanı= " + s.area + " m2");
    text(cad, o, 5, -170, "Kazık Adedi= " + s.rods + " Ad");
    text(cad, o, 5, -190, "Şerit Uzunluğu= " + s.stripLength + " m");
    text(cad, o, 5, -210, "Çubuk Uzunluğu= " + s.rodLength + " m");

    // D = 2 x √(A / K) = 2 x √(A / 3,14) = D, the two roots at fixed places.
    text(cad, o, 280, -150, "Bina için:", 15);
    text(cad, o, 280, -190, "D = 2 x ");
    rootSign(cad, o, 329);
    SheetRow(cad, o, 343, -190).fraction("A", "K");
    text(cad, o, 377, -190, " = 2 x ");
    rootSign(cad, o, 419);
    SheetRow(cad, o, 429, -190).fraction(s.area, "3,14");
    // The second root is widened to the area text when that is long.
    const int rootEnd =
        462 + std::max(0, static_cast<int>(std::ceil(sheetTextWidth(s.area, 10))) - 28);
    // The extension continues the top bar at −185, from where the second root's bar ends.
    if (rootEnd > 462)
        tableLine(cad, o, 462, -185, rootEnd, -185);
    // D follows 5 units after the end of the root, whether or not the root was widened.
    text(cad, o, rootEnd + 5, -190, " = " + s.diameter);

    text(cad, o, 5, -250,
         "Elektrik Tesislerinde Topraklamalar Yönetmeliğin'de Ek-K1 deki değerler dikkate "
         "alınırsa");
    text(cad, o, 5, -270, "ß= 100 ohm.m kabul edilmiştir.");

    // The Ry formula and the Rç formula share one row at −300. Each is shown first in symbols and
    // then with the typed values.
    SheetRow(cad, o, 5, -300)
        .text("Ry = ")
        .fraction("ß", "2 x D")
        .text(" + ")
        .fraction("ß", "L")
        .text("= ")
        .fraction("100", "2 x " + s.diameter)
        .text(" + ")
        .fraction("100", s.stripLength)
        .text(" = " + s.stripResistance)
        .skip(30)
        .text("Rç = ")
        .fraction("ß", s.rods + " x Iç")
        .text(" = ")
        .fraction("100", s.rods + " x " + s.rodLength)
        .text("= " + s.rodResistance);

    // This row writes out the parallel rule 1/Re = 1/Ry + 1/Rç, which topraklamaHesabi computes as
    // the product over the sum.
    SheetRow(cad, o, 5, -350)
        .fraction("1", "Re")
        .text(" = ")
        .fraction("1", "Ry")
        .text(" + ")
        .fraction("1", "Rç")
        .text("= ")
        .fraction("1", s.total)
        .skip(30)
        .text("Re = " + s.total);

    text(cad, o, 5, -400,
         "Elektrik Tesislerinde Topraklamalar Yönetmeliği'nde Madde 8-a1/i'ye göre;");
    text(cad, o, 5, -420, "Ut : Temas gerilimi : 50 V");
    text(cad, o, 205, -420, "In : Artık akım anahtarı açma akımı : " + s.tripCurrent + " mA");

    // tripAmperes is IΔn in amperes, so the fraction written here is the one whose value is
    // `limit`.
    SheetRow(cad, o, 5, -450)
        .text("Re < ")
        .fraction("50", s.tripAmperes)
        .text(" ise   Re < " + s.limit)
        .text(" ise   " + earthingComparison(s.total, s.limit, s.suitable, s.equal, " "));
    // Equality is not suitable, because `suitable` means Re is strictly below the limit; an equal
    // Re gets the "UYGUN DEĞİLDİR" text.
    if (s.suitable) {
        text(cad, o, 5, -480,
             "oldugundan yapılan temel topraklaması Artık Akım Anahtarı kullanılması şartı ile "
             "UYGUNDUR.");
        text(cad, o, 5, -500, "Artık Akım Anahtarı kullanılması zorunludur.");
    } else {
        text(cad, o, 5, -480,
             "oldugundan yapılan temel topraklaması UYGUN DEĞİLDİR. Topraklama direnci "
             "düşürülmelidir (şerit uzatılmalı veya kazık sayısı artırılmalıdır).");
    }
}

} // namespace dvp
