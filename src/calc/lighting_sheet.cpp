// The drawn lighting calculation and its worksheet (see lighting_sheet.h).
#include "calc/lighting_sheet.h"

#include <cmath>

#include "engine/numbers.h"
#include "model/layers.h"
#include "model/table_writer.h"

namespace dvp {

namespace {

// `freeLightingBlockName` appends 1, 2, … to this until the drawing has no block of that name.
constexpr const char* kBlockName = "Aydinlatma";
constexpr const char* kMu = "µ";  // η as the sheet writes it
constexpr const char* kPhi = "Ø"; // Φ as the sheet writes it
// The block base, offset from the reference point. x matches the title's x of 250, and y is 15
// below it, at the texts' baseline.
constexpr int kBaseX = 250, kBaseY = -15;

// Every figure in the drawn texts is formatted through `formatNumber`.
std::string n(double v) {
    return formatNumber(v);
}

// The energy-saving share as a factor of the lamp count and of Eo's denominator.
std::string savingFactor(const LightingInputs& in) {
    // With no energy-saving lamp this is empty, so the lamp-count formula reads "dxaxbxE /(…)".
    // With one, the share follows E as "xShare".
    return in.energySaving ? "x" + n(kEnergySavingShare) : std::string();
}

} // namespace

// `h` is taken as given, not recomputed. For example, H 4, suspension 1, working plane 1 and h 2
// give "h=4-(1+1)=2".
std::string mountingHeightText(const LightingInputs& in, double h) {
    return "h=" + n(in.height) + "-(" + n(in.suspension) + "+" + n(in.workingPlane) + ")=" + n(h);
}

// Each text carries its offset from the reference point and its height. The three formula lines
// restate the figures beside the symbols. Eo is shown rounded half-even to whole lux; every other
// figure is formatted as stored.
std::vector<SheetText> lightingSheetTexts(const LightingRecord& rec) {
    const LightingInputs& in = rec.in;
    const LightingResult& r = rec.r;
    const std::string d = n(in.maintenance), a = n(in.a), b = n(in.b), e = n(in.illuminance);
    const std::string flux = n(in.lampFlux), eta = n(r.eta), lamps = n(r.lamps);
    const std::string count = n(r.luminaires);
    const std::string saving = savingFactor(in);
    // In Eo's denominator the share comes before d, as "Sharexdxaxb". This mirrors the share that
    // follows E in the lamp count.
    const std::string savingDenominator = in.energySaving ? n(kEnergySavingShare) + "x" : "";
    return {
        {250, 0, 20, "AYDINLATMA HESABI"},
        {550, 0, 18, "(" + rec.room + ")"},
        {0, -100, 14, "Odanın eni a=" + a + " m boyu b=" + b + " m"},
        {350, -100, 14,
         "Yüksekliği h=" + n(in.height) + " m" + " Tij boyu=" + n(in.suspension) + " m"},
        {700, -100, 14, "Çalışma yüzeyi yüksekliği=" + n(in.workingPlane) + " m"},
        {0, -150, 14, "Armatürle çalışma yüzeyi arası "},
        {350, -150, 14, mountingHeightText(in, r.h)},
        {570, -150, 14, "Kirlenme faktörü d=" + d},
        {810, -150, 14, "Armatür tipi " + rec.label},
        {0, -200, 14, "Yansıma Katsayıları     TAVAN %" + rec.ceiling},
        {350, -200, 14, "DUVAR %" + rec.wall + "   ZEMİN %" + rec.floor},
        {670, -200, 14, "Gerekli Aydınlama Gücü E=" + e + " lux"},
        {0, -250, 14, "Oda indeksi k=axb/[hx(a+b)]=" + n(r.k)},
        {400, -250, 14, std::string("Armatür Verimi ") + kMu + "=" + eta},
        {640, -250, 14, std::string("Lamba Işık Akısı ") + kPhi + "=" + flux + " lm"},
        {200, -350, 14,
         "Lamba Sayısı n = dxaxbxE" + saving + " /(" + kPhi + "x" + kMu + ") = " + d + "x" + a +
             "x" + b + "x" + e + saving + "/(" + flux + "x" + eta + ") = " + lamps + " Adet"},
        {200, -400, 14,
         "Armatür Sayısı = Lamba Sayısı / Armatürdeki Lamba sayısı = " + lamps + " / " +
             n(in.lampsPerLuminaire) + " = " + count + " Adet"},
        {200, -450, 14,
         std::string("Aydınlatma Gücü Eo =") + kPhi + "axNx" + kMu + " / (" + savingDenominator +
             "dxaxb) = " + n(r.luminaireFlux) + "x" + count + "x" + eta + " / ( " +
             savingDenominator + d + "x" + a + "x" + b +
             " ) =" + n(roundHalfEven(r.illuminance, 0)) + " Lüx"},
    };
}

// Tries "Aydinlatma", then "Aydinlatma1", "Aydinlatma2", … and returns the first name
// `cadBlockByName` does not find.
std::string freeLightingBlockName(const Cad& cad) {
    std::string name = kBlockName;
    for (int i = 1; cad.cadBlockByName(name); ++i)
        name = kBlockName + std::to_string(i);
    return name;
}

// The texts are first written as loose entities through `tableText`. They are then copied into a
// new block, the loose texts are erased, and one reference of the block is inserted at its base.
EntityId drawLightingSheet(Cad& cad, Point reference, const LightingRecord& record) {
    cad.cadSetCurrentLayerByName("0");
    useElectricalTextStyle(cad);
    // The texts' positions are whole units from the reference point, as every table's are.
    const TableOrigin origin = tableOriginFromPoint(reference).value_or(TableOrigin{});
    std::vector<EntityId> written;
    for (const SheetText& t : lightingSheetTexts(record))
        written.push_back(tableText(cad, origin, t.x, t.y, t.height, t.text));

    Drawing& d = cad.drawing();
    Block block;
    block.name = freeLightingBlockName(cad);
    block.base = {double(origin.x + kBaseX), double(origin.y + kBaseY)};
    // Ids whose entity the drawing no longer finds are left out of the block.
    for (EntityId id : written)
        if (const Entity* e = d.entity(id)) {
            Entity copy = *e;
            // The handle is cleared so the copies do not keep the handles of the texts erased
            // below.
            copy.handle = {};
            block.entities.push_back(std::move(copy));
        }
    const BlockId id = d.addBlock(std::move(block));
    // The texts are erased whether or not `addBlock` succeeded. A failed block therefore leaves
    // nothing drawn and returns an empty id.
    for (EntityId e : written)
        cad.cadEraseEntity(e);
    if (!id)
        return {};
    // This is the same point as `block.base`, so the inserted texts land where they were written.
    const Point base{double(origin.x + kBaseX), double(origin.y + kBaseY)};
    const EntityId ref = cad.cadInsertBlockId(id, base.x, base.y);
    cad.cadRedraw();
    return ref;
}

// Builds 15 columns in the order listed: the field names in row 0 and this calculation's values in
// row 1.
Sheet lightingWorksheet(const LightingRecord& rec) {
    const LightingInputs& in = rec.in;
    const LightingResult& r = rec.r;
    // Columns of whole numbers hold the figure rounded the way the drawn sheet rounds Eo.
    auto whole = [](double v) { return Cell::of(roundHalfEven(v, 0)); };
    const std::vector<std::pair<const char*, Cell>> columns = {
        {"Mahal Adı", Cell::of(rec.room)},
        {"Eni(a)", Cell::of(roundHalfEven(in.a, 2))},
        {"Boyu(b", Cell::of(roundHalfEven(in.b, 2))},
        {"Yüksekliği(H)", Cell::of(in.height)},
        {"Armatür Yüksekliği(h)", Cell::of(roundHalfEven(r.h, 2))},
        {"Kirlenme Faktörü(d)", Cell::of(in.maintenance)},
        {"Yansıma Katsayıları", Cell::of(rec.ceiling + " " + rec.wall + " " + rec.floor)},
        {"Gerekli Aydınlatma Gücü( E )", whole(in.illuminance)},
        {"Seçilen Armatür", Cell::of(rec.label)},
        {"Mahal İndeksi(k)", Cell::of(r.k)},
        {"Armatür Verimi", Cell::of(r.eta)},
        {"Lamba Işık Akısı", whole(in.lampFlux)},
        {"Lamba Sayısı", whole(r.lamps)},
        {"Armatür Sayısı", Cell::of(double(r.luminaires))},
        {"Oluşan Aydınlatma Gücü(Eo)", whole(r.illuminance)},
    };
    Sheet sheet;
    sheet.name = "sayfa";
    for (size_t c = 0; c < columns.size(); ++c) {
        sheet.set(0, c, Cell::of(std::string(columns[c].first)));
        sheet.set(1, c, columns[c].second);
    }
    return sheet;
}

} // namespace dvp
