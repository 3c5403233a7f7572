// The form `frmToprak` and its earthing page (see frm_toprak.h).
#include "calc/forms/frm_toprak.h"

#include "engine/numbers.h"
#include "model/layer_names.h"
#include "model/layers.h"

namespace dvp {

namespace {

// Every frame that showOnly toggles must be listed here; a frame left out would stay visible when
// another page is shown.
constexpr const char* kPages[] = {kEarthingPage, kSetupPage, kVariantPages[0], kVariantPages[1],
                                  kVariantPages[2]};

} // namespace

// All five pages are built once, in the constructor, and live on the same form; only their
// visibility changes afterwards, starting with the earthing page.
FrmToprak::FrmToprak() : CalcForm("frmToprak", "Devreplan") {
    addEarthingPage();
    addSetupPage();
    addSectionPages();
    showOnly(kEarthingPage);
}

void FrmToprak::addEarthingPage() {
    const char* p = kEarthingPage;
    addFrame(p, "TEMEL TOPRAKLAMA HESABI");
    // Each row adds a caption, an editable text with its default value (decimal comma, as typed by
    // the user) and an acceptField registration.
    const struct {
        const char* label;
        const char* caption;
        const char* text;
        const char* value;
    } inputs[] = {
        {"Label1", "İnşaat Alanı(m2)", "Text1", "60"},
        {"Label2", "Kazık Sayısı", "Text2", "4"},
        {"Label3", "Şerit Uzunluğu(m)", "Text3", "38,92"},
        {"Label4", "Çubuk Boyu(m)", "Text4", "3,50"},
        {"Label10", "Artık akım anahtarı açma akımı(mA)", "Text10", "300"},
    };
    for (const auto& in : inputs) {
        addLabel(in.label, in.caption, p);
        addText(in.text, in.value, p);
        acceptField(in.text);
    }
    // The result texts start empty and are filled only by hesapla. Text5 and Text9 sit under the
    // vertical and horizontal resistance captions, in that order.
    const struct {
        const char* label;
        const char* caption;
        const char* text;
    } results[] = {
        {"Label6", "Şerit Çapı", "Text6"},
        {"Label9", "Ry = Yatay topraklama eşdeğer direnci", "Text9"},
        {"Label5", "Rç =Dikey topraklama eşdeğer direnci", "Text5"},
        {"Label7", "Re = Toplam topraklama eşdeğer direnci", "Text7"},
        {"Label8", "Re  < ", "Text8"},
    };
    for (const auto& r : results) {
        addLabel(r.label, r.caption, p);
        addText(r.text, {}, p);
    }
    addLabel("Label12", "ise ", p);
    // Label13 is the verdict line; hesapla replaces its caption with the comparison of the total
    // against the limit.
    addLabel("Label13", "", p);
    addButton("Command1", "HESAPLA", p);
    addButton("Command2", "Çizime Gönder", p);
    onClick("Command1", [this] { hesapla(); });
    onClick("Command2", [this] { cizimeGonder(); });
}

// Pages are matched by string content, not pointer, so any char pointer with a page's name selects
// that page.
void FrmToprak::showOnly(const char* page) {
    for (const char* p : kPages)
        setVisible(p, std::string(p) == page);
}

// m_sheetDrawn is cleared on each showing, so sheetDrawn() reports only what happened during this
// opening of the form.
void FrmToprak::showEarthingPage(Cad& cad, const TableOrigin& origin) {
    m_cad = &cad;
    m_origin = origin;
    m_sheetDrawn = false;
    showOnly(kEarthingPage);
    reopen();
}

// Fields are checked in screen order and the first refused one stops the check. `in` is filled
// only after all five pass, so a partial set of inputs is never returned.
std::optional<EarthingInputs> FrmToprak::earthingInputs() {
    EarthingInputs in;
    const auto area = positiveField("Text1", "İnşaat Alanı(m2)");
    if (!area)
        return std::nullopt;
    const auto rods = positiveField("Text2", "Kazık Sayısı");
    if (!rods)
        return std::nullopt;
    const auto strip = positiveField("Text3", "Şerit Uzunluğu(m)");
    if (!strip)
        return std::nullopt;
    const auto rod = positiveField("Text4", "Çubuk Boyu(m)");
    if (!rod)
        return std::nullopt;
    const auto trip = positiveField("Text10", "Artık akım anahtarı açma akımı(mA)");
    if (!trip)
        return std::nullopt;
    in.area = *area;
    in.rods = *rods;
    in.stripLength = *strip;
    in.rodLength = *rod;
    in.tripCurrent = *trip;
    return in;
}

// There are two refusal points: an input field, or topraklamaHesabi giving no result. In either
// case the result texts keep their previous contents.
bool FrmToprak::hesapla() {
    const auto in = earthingInputs();
    if (!in)
        return false;
    const auto r = topraklamaHesabi(*in);
    if (!r)
        return false;
    setText("Text6", formatNumber(r->diameter));
    setText("Text5", formatNumber(r->rodResistance));
    setText("Text9", formatNumber(r->stripResistance));
    setText("Text7", formatNumber(r->total));
    setText("Text8", formatNumber(r->limit));
    // The equality flag is passed separately, so the verdict can distinguish a total equal to the
    // limit from one that is merely below it.
    Control& verdict = control("Label13");
    verdict.caption = earthingComparison(formatNumber(r->total), formatNumber(r->limit),
                                         r->suitable(), r->total == r->limit);
    touch();
    return true;
}

bool FrmToprak::cizimeGonder() {
    // The sheet always shows the results of the values it prints, so it is calculated here
    // again; a refused input leaves the form open.
    if (!m_cad || !hesapla())
        return false;
    // hesapla has just succeeded and has not changed the input fields, so both calls here yield
    // values again; the dereferences rely on that.
    const auto in = earthingInputs();
    const auto r = topraklamaHesabi(*in);
    EarthingSheet s;
    // The sheet takes the texts exactly as shown (with decimal commas), so the printed values
    // match the form character for character.
    s.area = text("Text1");
    s.rods = text("Text2");
    s.stripLength = text("Text3");
    s.rodLength = text("Text4");
    s.tripCurrent = text("Text10");
    s.diameter = text("Text6");
    s.rodResistance = text("Text5");
    s.stripResistance = text("Text9");
    s.total = text("Text7");
    s.limit = text("Text8");
    // The trip current is entered in mA and printed in amperes, so 300 becomes 300 / 1000 = 0.3.
    s.tripAmperes = formatNumber(in->tripCurrent / 1000);
    s.suitable = r->suitable();
    s.equal = r->total == r->limit;

    Cad& cad = *m_cad;
    UndoHistory& history = cad.drawing().history();
    // The layer switch, the text style and the sheet sit inside one begin/commit pair, so a single
    // undo removes all of them.
    history.begin("Topraklama Hesabı");
    cad.cadSetCurrentLayerByName(layer::kTexts);
    useElectricalTextStyle(cad);
    drawEarthingSheet(cad, m_origin, s);
    history.commit();
    // The flag is set before accept(), so a caller that checks sheetDrawn() after the form closes
    // sees true.
    m_sheetDrawn = true;
    accept();
    return true;
}

} // namespace dvp
