// The lighting calculation dialog `Ayd` (see lighting_form.h).
#include "calc/forms/lighting_form.h"

#include <cmath>
#include <filesystem>

#include "engine/interaction.h"
#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "symbols/luminaire_label.h"

namespace dvp {

namespace {

// The save dialog's filter, in description|pattern pairs closed by a double bar; exportSheet
// passes it together with "xlsx" as the default extension.
constexpr const char* kWorkbookFilter = "Exel Dosyaları(*.xlsx)|*.xlsx||";

// Shorthand for formatNumber, used for the numbers this form writes into fields and into the
// result fractions.
std::string n(double v) {
    return formatNumber(v);
}

// A reflectance field as a whole percentage; nothing for anything else.
std::optional<int> percent(const std::string& text) {
    // Only whole numbers within ±1000 convert: "80" gives 80, while "80.5" or text gives nothing.
    // The bound keeps the cast to int in range. hesapla turns nothing into -1, which no table
    // column has, so η falls back to 0.33.
    const auto v = parseDialogNumber(text);
    if (!v || *v != std::floor(*v) || std::fabs(*v) > 1000)
        return std::nullopt;
    return static_cast<int>(*v);
}

// The room name as a file name: characters that would change the folder are replaced.
std::string fileNameOf(const std::string& room) {
    // Each '/', '\\' and ':' becomes '_', so "Oda/1" gives "Oda_1.xlsx". An empty, "." or ".."
    // name becomes "aydinlatma.xlsx", so joining the name to the user folder cannot point at that
    // folder or its parent.
    std::string out;
    for (char c : room)
        out += (c == '/' || c == '\\' || c == ':') ? '_' : c;
    if (out.empty() || out == "." || out == "..")
        out = "aydinlatma";
    return out + ".xlsx";
}

} // namespace

// All controls are built here, but the handlers and methods that call ui() need the Interaction
// that prepare sets.
AydForm::AydForm(Cad& cad, DataPaths paths, LightingCatalogue catalogue)
    : CalcForm("Ayd", "AYDINLATMA HESABI"), m_cad(cad), m_paths(std::move(paths)),
      m_catalogue(std::move(catalogue)) {
    build();
}

// The control names given here are the keys that text(), setText() and the handlers below use. The
// handlers are wired only after every control exists.
void AydForm::build() {
    addFrame("Frame1", "Mahal");
    addLabel("Label27", "Adı", "Frame1");
    addCombo("text27", {}, "Oturma Odası", "Frame1");
    addLabel("Label28", "Eni (m)", "Frame1");
    addText("Text28", "4.5", "Frame1");
    addLabel("Label29", "Boyu (m)", "Frame1");
    addText("Text29", "4.5", "Frame1");
    addLabel("Label30", "Yüksekliği (m)", "Frame1");
    addText("Text30", "3", "Frame1");
    addLabel("Label31", "Tij Boyu (m)", "Frame1");
    addText("Text31", n(0.4), "Frame1");
    addLabel("Label32", "Çalışma Yüzeyinin Yüksekliği (m)", "Frame1");
    addText("Text32", n(0.8), "Frame1");
    addLabel("Label33", "Armatürle Çalışma Yüzeyi Arası", "Frame1");
    // This is only a caption showing the formula; hesapla replaces it with mountingHeightText once
    // h is known.
    addText("Text33", "h=H-(0,40+0,80)=", "Frame1").enabled = false;
    addLabel("Label34", "Kirlenme Faktörü", "Frame1");
    addText("Text34", n(1.25), "Frame1");

    addFrame("Frame2", "Yansıma Katsayıları %");
    addLabel("Label35", "Tavan", "Frame2");
    addCombo("text35", {"80", "50", "30"}, "80", "Frame2");
    addLabel("Label36", "Duvar", "Frame2");
    addCombo("text36", {"50", "30", "10"}, "50", "Frame2");
    addLabel("Label37", "Zemin", "Frame2");
    addCombo("text37", {"30", "10"}, "10", "Frame2");

    addLabel("Label38", "Gerekli Aydınlatma Gücü E= (Lüx)");
    addText("Text38", "50");

    addFrame("Frame3", "Armatür");
    addLabel("Label48", "Seçilen Armatür", "Frame3");
    // The label combo cannot be typed into, so a label can only come from the catalogue list that
    // prepare loads.
    Control& labels = addCombo("text48", {}, {}, "Frame3");
    labels.editable = false;
    // The energy-saving box starts disabled. takeLabel enables it only for a lamp the catalogue
    // marks energySaving, and inputs() counts the tick only while the box is enabled.
    addCheck("tasarruf", "Tasarruf Ampülü", false, "Frame3").enabled = false;
    addLabel("Label3", "Armatür Tipi", "Frame3");
    addText("Text3", {}, "Frame3").enabled = false;
    addLabel("Label4", "Lamba Gücü (W)", "Frame3");
    addText("Text4", {}, "Frame3").enabled = false;
    addLabel("Label2", "Armatür Gücü (W)", "Frame3");
    addText("Text2", {}, "Frame3").enabled = false;
    addLabel("Label41", "Lamba Işık Akısı (Lm)", "Frame3");
    // The lamp flux is the one editable field in the luminaire frame. fluxChanged keeps the
    // luminaire flux in Text1 in step with it.
    addText("Text41", {}, "Frame3");
    addLabel("Label1", "Armatür Işık Akısı (Lm)", "Frame3");
    addText("Text1", {}, "Frame3").enabled = false;

    // The results, each formula with its fraction (numerator over denominator) and value.
    addFrame("Frame4", "Sonuçlar");
    addLabel("Label5", "Oda İndeksi k =", "Frame4");
    addText("kPay", {}, "Frame4").enabled = false;
    addText("kPayda", {}, "Frame4").enabled = false;
    addText("kSonuc", {}, "Frame4").enabled = false;
    addLabel("Label6", "Armatür Verimi µ =", "Frame4");
    addText("Verim", {}, "Frame4").enabled = false;
    addLabel("Label7", "Lamba Sayısı n =", "Frame4");
    addText("nPay", {}, "Frame4").enabled = false;
    addText("nPayda", {}, "Frame4").enabled = false;
    addText("nSonuc", {}, "Frame4").enabled = false;
    addLabel("Label8", "Armatür Sayısı N =", "Frame4");
    addText("NSonuc", {}, "Frame4").enabled = false;
    addLabel("Label9", "Aydınlatma Gücü Eo =", "Frame4");
    addText("EoPay", {}, "Frame4").enabled = false;
    addText("EoPayda", {}, "Frame4").enabled = false;
    addText("EoSonuc", {}, "Frame4").enabled = false;

    addCheck("Check1", "Hesabı Çizim Üzerine Aktar.", false);
    addButton("Command1", "Hesapla");
    // "Tamam" is enabled only by a hesapla that succeeds; clearResults disables it again.
    addButton("Command2", "Tamam").enabled = false;
    addButton("Command3", "Hesabı Exel'e Aktar");

    for (const char* f : {"Text28", "Text29", "Text30", "Text31", "Text32", "Text34", "Text38"})
        acceptField(f);
    onChange("text27", [this] { roomChosen(); });
    onChange("text48", [this] { labelChosen(); });
    onChange("Text41", [this] { fluxChanged(); });
    // takeLabel unticks this box while m_filling is set, so that change does not start a
    // calculation. A tick by the user recalculates at once.
    onChange("tasarruf", [this] {
        if (!m_filling)
            hesapla();
    });
    onClick("Command1", [this] { hesapla(); });
    onClick("Command2", [this] { tamam(); });
    onClick("Command3", [this] { exportSheet(); });
}

// m_filling stays set while the fields are loaded, so roomChosen and labelChosen ignore these
// programmatic changes. In particular, setting the room name does not replace Text38. Width and
// length are shown rounded to 2 decimals (4.567 shows as 4.57). The result is that of takeLabel
// with forOpening true.
bool AydForm::prepare(Interaction& ui, const LightingRequest& request) {
    setInteraction(&ui);
    m_request = request;
    m_filling = true;
    setItems("text27", m_catalogue.roomNames());
    setText("text27", "Oturma Odası");
    setText("Text28", n(roundHalfEven(request.width, 2)));
    setText("Text29", n(roundHalfEven(request.length, 2)));
    acceptField("Text28");
    acceptField("Text29");
    setItems("text48", m_catalogue.labels());
    setText("text48", request.label);
    // Export stays off until a calculation has filled m_record.
    setEnabled("Command3", false);
    m_filling = false;
    return takeLabel(request.label, true);
}

// The lookup's messages are shown before any refusal. When opening, a lamp power or flux of 0
// refuses early. After a later choice, only a flux of 0 refuses early; a lamp power of 0 then
// gives a ratio of 0 and the fault message. An early return leaves the rod length, Text1 and
// m_label as they were.
bool AydForm::takeLabel(const std::string& label, bool forOpening) {
    m_filling = true;
    const LuminaireLabel parsed = parseLuminaireLabel(label, ui());
    setText("Text3", parsed.type);
    setText("Text4", parsed.lampPower);
    setText("Text2", parsed.luminairePower);
    setEnabled("tasarruf", false);
    // The box is cleared and disabled before the lookup, so the previous label's energy-saving
    // state cannot carry over.
    setChecked("tasarruf", false);
    const LampData lamp = lookUpLamp(m_catalogue, std::string(trimBlanks(label)));
    for (const std::string& m : lamp.messages)
        ui().message(m);
    setEnabled("tasarruf", lamp.energySaving);
    setText("Text41", n(lamp.flux));
    acceptField("Text41");
    const double lampPower = parseLeadingNumber(parsed.lampPower);
    m_filling = false;
    if (forOpening && (lampPower == 0 || lamp.flux == 0))
        return false;
    if (!forOpening && lamp.flux == 0)
        return false;
    m_filling = true;
    // The catalogue gives the rod length in centimetres: 40 becomes 0.4 m.
    setText("Text31", n(lamp.rodLengthCm / 100));
    acceptField("Text31");
    // Lamps per luminaire comes from the two powers. A 72 W luminaire with 18 W lamps gives 4, and
    // with a flux of 1350 Text1 shows 5400.
    m_lampsPerLuminaire = lampPower > 0 ? parsed.luminairePowerValue / lampPower : 0;
    setText("Text1", n(lamp.flux * m_lampsPerLuminaire));
    m_filling = false;
    // The negated test also catches NaN. A zero, negative or infinite ratio is reset to 0, so
    // inputs() refuses every calculation until a good label is taken.
    if (!(m_lampsPerLuminaire > 0) || !std::isfinite(m_lampsPerLuminaire)) {
        m_lampsPerLuminaire = 0;
        ui().message(kLabelFaultMessage);
        return false;
    }
    // m_label changes only on success, so label() and later records keep the last accepted label.
    m_label = std::string(trimBlanks(label));
    return true;
}

// Old results are cleared first so they never stand beside a new label. A new calculation runs
// only when the label is accepted.
void AydForm::labelChosen() {
    if (m_filling)
        return;
    clearResults();
    if (takeLabel(text("text48"), false))
        hesapla();
}

// When the catalogue knows the room name, its illuminance replaces the required E. A typed name
// the catalogue does not know leaves Text38 as it is.
void AydForm::roomChosen() {
    if (m_filling)
        return;
    if (const auto e = m_catalogue.illuminanceOf(text("text27"))) {
        setText("Text38", n(*e));
        acceptField("Text38");
    }
}

// Text1 follows an edited flux: 1400 with 2 lamps per luminaire shows 2800. An unreadable flux
// empties Text1 instead of leaving the old value.
void AydForm::fluxChanged() {
    if (m_filling)
        return;
    const auto flux = parseDialogNumber(text("Text41"));
    m_filling = true;
    setText("Text1", flux ? n(*flux * m_lampsPerLuminaire) : std::string());
    m_filling = false;
}

// Resetting m_record makes luminaireCount() return 0 and keeps stale results out of the drawing
// and the worksheet.
void AydForm::clearResults() {
    m_record.reset();
    for (const char* r : {"kPay", "kPayda", "kSonuc", "Verim", "nPay", "nPayda", "nSonuc", "NSonuc",
                          "EoPay", "EoPayda", "EoSonuc"})
        setText(r, {});
    setEnabled("Command2", false);
    setEnabled("Command3", false);
}

// The checks run in this order: the flux and the lamps-per-luminaire ratio, then the fields in
// table order, then the rounded sizes, then h. The first refusal shows its message and ends the
// calculation. Only the rod length and the working plane may be 0.
std::optional<LightingInputs> AydForm::inputs() {
    const auto flux = parseDialogNumber(text("Text41"));
    if (!(m_lampsPerLuminaire > 0) || !flux || !(*flux > 0) || !std::isfinite(*flux)) {
        ui().message(kZeroFluxMessage);
        return std::nullopt;
    }
    LightingInputs in;
    in.lampFlux = *flux;
    in.lampsPerLuminaire = m_lampsPerLuminaire;
    const struct {
        const char* field;
        const char* caption;
        double* value;
        bool zeroAllowed;
    } fields[] = {
        {"Text28", "Eni", &in.a, false},
        {"Text29", "Boyu", &in.b, false},
        {"Text30", "Yüksekliği", &in.height, false},
        {"Text31", "Tij Boyu", &in.suspension, true},
        {"Text32", "Çalışma Yüzeyinin Yüksekliği", &in.workingPlane, true},
        {"Text34", "Kirlenme Faktörü", &in.maintenance, false},
        {"Text38", "Gerekli Aydınlatma Gücü", &in.illuminance, false},
    };
    for (const auto& f : fields) {
        const auto v = f.zeroAllowed ? nonNegativeField(f.field, f.caption)
                                     : positiveField(f.field, f.caption);
        if (!v)
            return std::nullopt;
        *f.value = *v;
    }
    // Rounding comes after validation, so a width of 0.004 passes positiveField but rounds to 0;
    // the test below catches that.
    in.a = roundHalfEven(in.a, 2);
    in.b = roundHalfEven(in.b, 2);
    if (in.a <= 0 || in.b <= 0) {
        ui().message(positiveValueMessage(in.a <= 0 ? "Eni" : "Boyu"), "Devreplan", Buttons::Ok,
                     Icon::Warning);
        return std::nullopt;
    }
    // The negated test also catches NaN. With H = 3, rod 0.4 and plane 0.8, h = 1.8 passes; H =
    // 1.2 gives h = 0 and is refused.
    if (!(in.height - (in.suspension + in.workingPlane) > 0)) {
        ui().message(kMountingHeightMessage, "Devreplan", Buttons::Ok, Icon::Warning);
        return std::nullopt;
    }
    in.energySaving = checked("tasarruf") && control("tasarruf").enabled;
    // An outline without a positive perimeter falls back to the rectangle formula.
    in.outline = m_request.outline && m_request.perimeter > 0;
    in.perimeter = m_request.perimeter;
    return in;
}

// On success, the rounded a and b are written back so the fields show the values actually used.
// The reflectances select the table column, the record is built, and every result field is filled
// with its fraction.
bool AydForm::hesapla() {
    const auto in = inputs();
    if (!in) {
        clearResults();
        return false;
    }
    setEnabled("Command2", true);
    setEnabled("Command3", true);
    m_filling = true;
    setText("Text28", n(in->a));
    setText("Text29", n(in->b));
    acceptField("Text28");
    acceptField("Text29");
    m_filling = false;

    // An unreadable reflectance becomes -1. That matches no column, so calculateLighting takes
    // 0.33 and the message at the end is shown.
    const auto column = utilisationColumn(percent(text("text35")).value_or(-1),
                                          percent(text("text36")).value_or(-1),
                                          percent(text("text37")).value_or(-1));
    LightingRecord rec;
    rec.room = text("text27");
    // Until a label has been accepted, the record takes the combo's text.
    rec.label = m_label.empty() ? text("text48") : m_label;
    rec.ceiling = text("text35");
    rec.wall = text("text36");
    rec.floor = text("text37");
    rec.in = *in;
    rec.r = calculateLighting(*in, column);
    const LightingResult& r = rec.r;
    setText("Text33", mountingHeightText(*in, r.h));
    auto show = [this](const char* name, const std::string& value) { setText(name, value); };
    // For a 4.5 × 4.5 rectangle with h = 1.8, this shows "4.5x4.5" over "1.8x(4.5+4.5)", giving k
    // = 20.25 / 16.2 = 1.25. An outlined room shows the whole-m² area over h×(P/2).
    if (in->outline) {
        show("kPay", n(roundHalfEven(in->a * in->b, 0)));
        show("kPayda", n(r.h) + "x(" + n(in->perimeter) + "/2)");
    } else {
        show("kPay", n(in->a) + "x" + n(in->b));
        show("kPayda", n(r.h) + "x(" + n(in->a) + "+" + n(in->b) + ")");
    }
    show("kSonuc", "=" + n(r.k));
    show("Verim", n(r.eta));
    // The energy-saving share appears in n's numerator and in Eo's denominator, matching
    // calculateLighting.
    const std::string saving = in->energySaving ? "x" + n(kEnergySavingShare) : "";
    show("nPay",
         n(in->maintenance) + "x" + n(in->a) + "x" + n(in->b) + "x" + n(in->illuminance) + saving);
    show("nPayda", n(in->lampFlux) + "x" + n(r.eta));
    show("nSonuc", "=" + n(r.lamps));
    show("NSonuc", n(r.luminaires));
    show("EoPay", n(r.luminaireFlux) + "x" + n(r.luminaires) + "x" + n(r.eta));
    show("EoPayda", (in->energySaving ? n(kEnergySavingShare) + "x" : std::string()) +
                        n(in->maintenance) + "x" + n(in->a) + "x" + n(in->b));
    // Eo is shown in whole lux, while the record keeps the unrounded value.
    show("EoSonuc", "=" + n(roundHalfEven(r.illuminance, 0)) + " Lüx");
    if (!r.etaFromTable)
        ui().message(kReflectanceMessage);
    // The record is stored only here, after every check has passed. tamam and exportSheet
    // dereference it only after hesapla has returned true.
    m_record = std::move(rec);
    return true;
}

// The calculation is redone from the current fields, so edits made after the last "Hesapla" are
// used. The sheet is drawn while the transaction tr is alive, under its name, and m_drawn records
// that. accept() runs whether or not the box is ticked.
bool AydForm::tamam() {
    if (!hesapla())
        return false;
    if (checked("Check1")) {
        Transaction tr(m_cad.drawing(), "Aydınlatma Hesabı");
        drawLightingSheet(m_cad, m_request.reference, *m_record);
        m_drawn = true;
    }
    accept();
    return true;
}

bool AydForm::exportSheet() {
    if (!hesapla())
        return false;
    // The proposed file is the room name in the user folder; a cancelled dialog returns false and
    // writes nothing.
    const auto initial = (m_paths.userDir() / fileNameOf(text("text27"))).string();
    const auto path = ui().saveFile("Kaydet", kWorkbookFilter, initial, "xlsx");
    if (!path)
        return false;
    Workbook book;
    book.sheets.push_back(lightingWorksheet(*m_record));
    std::string error;
    // When writing fails, the message names the path with the file-in-use text, and the CAD
    // command is cancelled and the selection cleared.
    if (!writeWorkbook(*path, book, error)) {
        ui().message(*path + kFileInUseTail);
        m_cad.cadCancelCommand();
        m_cad.cadUnselectAll();
        return false;
    }
    return true;
}

} // namespace dvp
