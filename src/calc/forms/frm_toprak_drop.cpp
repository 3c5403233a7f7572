// The voltage-drop pages of `frmToprak`: the setup page and the three section pages on which
// the engineer confirms the cross-sections (see frm_toprak.h).
#include <algorithm>
#include <cmath>

#include "calc/cable_tables.h"
#include "calc/forms/frm_toprak.h"
#include "engine/interaction.h"
#include "engine/numbers.h"

namespace dvp {

namespace {

// Control names of a section page: "v1anakesit", "v2toplam", ...
std::string v(int page, const char* name) {
    // The page number becomes one character, so it must be a single digit: v(2, "toplam") gives
    // "v2toplam".
    std::string s = "v";
    s += static_cast<char>('0' + page);
    s += name;
    return s;
}

// Both Direct and One map to page 1, so the direct variant reuses the first section page.
int pageOf(DropVariant variant) {
    switch (variant) {
    case DropVariant::Two:
        return 2;
    case DropVariant::Three:
        return 3;
    default:
        return 1;
    }
}

// Every drop that is stored or written passes through this rounding, so the page texts and
// DropPageResult always hold the same two-decimal values.
double r2(double x) {
    return roundHalfEven(x, 2);
}

constexpr const char* kRiserBelowMinimumMessage =
    "Kolon Hattında değiştirdiğiniz yeni kesit eskisinden küçük olamaz. Bu yüzden bir önceki "
    "hesit dikkate alınacaktır.";
constexpr const char* kMainBelowMinimumMessage1 =
    "Ana Besleme hattında değiştirdiğiniz yeni kesit eskisinden küçük olamaz. Bu yüzden bir "
    "önceki hesit dikkate alınacaktır.";
constexpr const char* kMainBelowMinimumMessage2 =
    "Ana Besleme Hattında değiştirdiğiniz yeni kesit eskisinden küçük olamaz. Bu yüzden bir "
    "önceki hesit dikkate alınacaktır.";

} // namespace

void FrmToprak::addSetupPage() {
    const char* p = kSetupPage;
    addFrame(p, "GERİLİM DÜŞÜMÜ ve AKIM HESABI");
    addLabel("lbltabloadi", "En Uzaktaki Tablonun Adı", p);
    addText("tabloadi", "", p);
    addLabel("lbltabloyeri", "En Uzaktaki Tablonun Yeri", p);
    addText("tabloyeri", "1", p);
    addLabel("lblkat", " .Kat", p);
    addLabel("lblanaboy", "Ana Besleme Hattı Boyu(m)", p);
    addText("anaboy", "30", p);
    acceptField("anaboy");
    acceptField("tabloyeri");
    // The tooltip text is set on the control that addCheck returns.
    addCheck("toprakhava", "Ana Besleme Hatttı Toprakta", false, p).toolTip =
        "İşaretli değilse Ana Besleme Hattı Havada alınır. Kesit 10 mm2 den büyükse toprakta "
        "alınır.";
    addCheck("bakiralvinal", "Ana Besleme Hattı Cinsi Alvinal", false, p).toolTip =
        "İşaretli değilse kablo iletkeni bakır alınır";
    addFrame("besbicim", "Besleme Biçimi", p);
    // The three feed-form options share the group "besleme" and the picture options share the
    // group "bicim"; the defaults are three/three and picture 1.
    addOption("tektek", "Anabesleme hattı tek faz kolon hattı tek faz", "besleme", false,
              "besbicim");
    addOption("uctek", "Anabesleme hattı üç faz kolon hattı tek faz", "besleme", false, "besbicim");
    addOption("ucuc", "Anabesleme hattı üç faz kolon hattı üç faz", "besleme", true, "besbicim");
    addCheck("kritikuc", "Kritik linye üç faz", false, "besbicim");
    addFrame("gdbicim", "Gerilim Düşümü Biçimi", p);
    const char* pictures[] = {
        "Ana besleme, kolon hattı ve linye ayrı ayrı",
        "Ana besleme 1 m üzerinden, servis kutusu ile",
        "Kolon hattı kesiti seçilerek, ana besleme kalan paydan",
    };
    // Option i is named "bicim"+i and its picture "resim"+i, and the picture shows pictures[i -
    // 1]; setupTamam reads "bicim2" and "bicim3" by these names.
    for (int i = 1; i <= 3; ++i) {
        const std::string n = std::to_string(i);
        addOption("bicim" + n, n, "bicim", i == 1, "gdbicim");
        Control& pic = add(ControlKind::Picture, "resim" + n, {}, "gdbicim");
        pic.text = pictures[i - 1];
    }
    addButton("tamamkurulum", "TAMAM", p);
    for (const char* o : {"tektek", "uctek", "ucuc"})
        onChange(o, [this] { feedFormChanged(); });
    onChange("bakiralvinal", [this] { aluminiumChanged(); });
    onClick("tamamkurulum", [this] { setupTamam(); });
    // Called once after all controls exist, so "kritikuc" starts out enabled to match the default
    // three/three option.
    feedFormChanged();
}

// This does nothing while a page is being filled in. "kritikuc" is usable only for three/three.
// Single/single also clears the aluminium check, with m_settingPage raised, so aluminiumChanged
// returns at once if it is triggered.
void FrmToprak::feedFormChanged() {
    if (m_settingPage)
        return;
    setEnabled("kritikuc", checked("ucuc"));
    if (checked("tektek") && checked("bakiralvinal")) {
        m_settingPage = true;
        setChecked("bakiralvinal", false);
        m_settingPage = false;
    }
}

// Aluminium together with single/single is refused with a message and unchecked. In every other
// case "toprakhava" follows the aluminium check in both directions, so unchecking aluminium also
// unchecks ground.
void FrmToprak::aluminiumChanged() {
    if (m_settingPage)
        return;
    m_settingPage = true;
    if (checked("bakiralvinal") && checked("tektek")) {
        if (hasInteraction())
            ui().message(kAluminiumSinglePhaseMessage, "Devreplan", Buttons::Ok, Icon::Warning);
        setChecked("bakiralvinal", false);
    } else {
        // Aluminium cable is laid in ground.
        setChecked("toprakhava", checked("bakiralvinal"));
    }
    m_settingPage = false;
}

// Every setText and setChecked in the fill-in runs with m_settingPage raised, so the change
// handlers ignore them. feedFormChanged is then called explicitly once the flag is down.
void FrmToprak::showSetupPage(const DropSetup& setup) {
    m_setup = setup;
    m_setupAccepted = false;
    m_settingPage = true;
    setText("tabloadi", setup.boardName);
    // "0" for a direct board and "1" otherwise; setupTamam restores the same default when the
    // floor is refused.
    setText("tabloyeri", setup.direct ? "0" : "1");
    setText("anaboy", "30");
    // A direct board hides the drop-variant choice, disables three/single and forces single/single
    // with copper. A feedingMetres of 45 sets "anaboy" to "45"; a value of 20 leaves it at "30".
    if (setup.direct) {
        setVisible("gdbicim", false);
        setEnabled("uctek", false);
        setChecked("tektek", true);
        setChecked("bakiralvinal", false);
        // The main feeder is at least as long as the board's own feeding line.
        if (setup.feedingMetres > 30)
            setText("anaboy", formatNumber(setup.feedingMetres));
    }
    acceptField("anaboy");
    acceptField("tabloyeri");
    m_settingPage = false;
    feedFormChanged();
    showOnly(kSetupPage);
    reopen();
}

// Length is checked first. Unlike the other fields, the floor may be zero, but a negative value,
// NaN or infinity is refused. A refusal returns without accept(), so the page stays open.
void FrmToprak::setupTamam() {
    const auto length = positiveField("anaboy", "Ana Besleme Hattı Boyu(m)");
    if (!length)
        return;
    DropChoice c;
    c.farthestBoard = text("tabloadi");
    const auto floor = parseDialogNumber(text("tabloyeri"));
    if (!floor || *floor < 0 || !std::isfinite(*floor)) {
        if (hasInteraction())
            ui().message(nonNegativeValueMessage("En Uzaktaki Tablonun Yeri"), "Devreplan",
                         Buttons::Ok, Icon::Warning);
        setText("tabloyeri", m_setup.direct ? "0" : "1");
        return;
    }
    c.floor = *floor;
    c.mainMetres = *length;
    c.inGround = checked("toprakhava");
    c.aluminium = checked("bakiralvinal");
    // The first checked option wins, and three/three is the fallback when neither of the first two
    // is checked.
    c.feedForm = checked("tektek")  ? FeedForm::SingleSingle
                 : checked("uctek") ? FeedForm::ThreeSingle
                                    : FeedForm::ThreeThree;
    c.criticalThreePhase = checked("kritikuc");
    // For a direct board the variant is Direct, whatever drop-variant option is checked.
    c.variant = m_setup.direct      ? DropVariant::Direct
                : checked("bicim2") ? DropVariant::Two
                : checked("bicim3") ? DropVariant::Three
                                    : DropVariant::One;
    m_choice = c;
    m_setupAccepted = true;
    // The section pages' "Tamam" waits for their own calculation.
    for (int i = 1; i <= 3; ++i)
        setEnabled(v(i, "tamam"), false);
    // Undoes the restrictions that showSetupPage placed on a direct board, so the next non-direct
    // calculation starts from the normal defaults.
    if (m_setup.direct) {
        // Put back for the next calculation.
        m_settingPage = true;
        setEnabled("uctek", true);
        setChecked("ucuc", true);
        setVisible("gdbicim", true);
        m_settingPage = false;
        feedFormChanged();
    }
    // The setup frame is hidden before accept(), so the next showOnly starts from a hidden page.
    setVisible(kSetupPage, false);
    accept();
}

void FrmToprak::addSectionPages() {
    // The three captions are indexed by page number minus one.
    const char* captions[] = {"Kritik Kolon Hattı ve Linye", "Kritik Kolon Ve Linye",
                              "Kritik Kolon Hattı ve Linye"};
    for (int i = 1; i <= 3; ++i) {
        const char* p = kVariantPages[i - 1];
        addFrame(p, captions[i - 1]);
        // Each field adds a label named after the control plus "lbl", for example "v1linyeelbl",
        // which showSectionPage later recaptions. Result fields are created read-only.
        auto field = [&](const char* name, const char* caption, const std::string& value,
                         bool enabled) {
            addLabel(v(i, name) + "lbl", caption, p);
            addText(v(i, name), value, p).enabled = enabled;
        };
        // On page 3 the riser section is an input and comes first, defaulting to "6". On pages 1
        // and 2 it is read-only and empty until the first Hesapla fills it.
        if (i == 3)
            field("kolonkesit", "Kritik Kolon Hattı Kesiti(mm2):", "6", true);
        field("linyekesit", "Kritik Linye Hattı Kesiti(mm2):", "2,5", true);
        field("anakesit", "Ana Besleme Hattı Kesiti(mm2):", "", false);
        if (i != 3)
            field("kolonkesit", "Kritik Kolon Hattı Kesiti(mm2):", "", false);
        // The result fields differ by page: page 1 has no "anae1", page 3 has no "anae".
        // showSectionPage therefore checks each name with find() before clearing it.
        if (i == 1) {
            field("anae", "Ana Besleme Hattı % e:", "", false);
            field("kolone", "Kritik Kolon Hattı %e1:", "", false);
            field("linyee", "Kritik Linye Hattı %e2:", "", false);
        } else if (i == 2) {
            field("anae", "Ana Besleme Hattı % e:", "", false);
            field("anae1", "Ana Besleme Hattı % e1:", "", false);
            field("kolone", "Kritik Kolon Hattı %e2:", "", false);
            field("linyee", "Kritik Linye Hattı %e3:", "", false);
        } else {
            field("anae1", "Ana Besleme Hattı % e1:", "", false);
            field("kolone", "Kritik Kolon Hattı %e2:", "", false);
            field("linyee", "Kritik Linye Hattı %e3:", "", false);
        }
        field("toplam", "Toplam Gerilim Düşümü %e:", "", false);
        addButton(v(i, "hesapla"), "Hesapla", p);
        // Tamam starts disabled; only a successful calculation enables it.
        addButton(v(i, "tamam"), "Tamam", p).enabled = false;
        onClick(v(i, "hesapla"), [this] { hesaplaSection(); });
        onClick(v(i, "tamam"), [this] { sectionTamam(); });
        // Editing an input waits for a new calculation before the page can be left.
        for (const char* input : {"linyekesit", "anakesit", "kolonkesit"})
            onChange(v(i, input), [this, i, input] {
                if (m_settingPage)
                    return;
                // Only page 3's circuit field is checked: after the message every dot is removed,
                // not replaced by a comma, and the rewrite runs with m_settingPage raised.
                if (i == 3 && std::string(input) == "linyekesit") {
                    std::string t = text(v(3, input));
                    if (t.find('.') != std::string::npos) {
                        if (hasInteraction())
                            ui().message(kUseCommaMessage, "Devreplan", Buttons::Ok, Icon::Warning);
                        t.erase(std::remove(t.begin(), t.end(), '.'), t.end());
                        m_settingPage = true;
                        setText(v(3, input), t);
                        m_settingPage = false;
                    }
                }
                // On pages 1 and 2 any edit disables Tamam until Hesapla runs again. On page 3,
                // Tamam stays as the last calculation left it.
                if (i != 3)
                    setEnabled(v(i, "tamam"), false);
            });
        for (const char* input : {"linyekesit", "anakesit", "kolonkesit"})
            acceptField(v(i, input));
    }
}

// m_page and m_firstPressDone are reset, so the first Hesapla on this showing searches for the
// sections again. Page 3 keeps its entered sections, while pages 1 and 2 clear and lock the main
// and riser fields.
void FrmToprak::showSectionPage(DropVariant variant, const DropPageInput& input) {
    m_variant = variant;
    m_input = input;
    m_page = {};
    m_firstPressDone = false;
    m_sectionAccepted = false;
    const int i = pageOf(variant);
    m_settingPage = true;
    if (i != 3) {
        setText(v(i, "anakesit"), "");
        setText(v(i, "kolonkesit"), "");
        setEnabled(v(i, "anakesit"), false);
        setEnabled(v(i, "kolonkesit"), false);
    }
    for (const char* r : {"anae", "anae1", "kolone", "linyee", "toplam"})
        if (find(v(i, r)))
            setText(v(i, r), "");
    setEnabled(v(i, "tamam"), false);
    // The caption is set back to "Hesapla", since hesaplaVariant1 renames it after a calculation.
    control(v(i, "hesapla")).caption = "Hesapla";
    // The direct variant has no riser: its page shows the circuit and the main feeder only.
    const bool direct = variant == DropVariant::Direct;
    // The riser and total rows of page 1 are hidden for Direct and shown again for any other
    // variant, so a later non-direct page is complete.
    if (i == 1) {
        for (const char* c :
             {"kolonkesit", "kolonkesitlbl", "kolone", "kolonelbl", "toplam", "toplamlbl"})
            setVisible(v(1, c), !direct);
        control(v(1, "linyeelbl")).caption =
            direct ? "Kritik Linye Hattı %e" : "Kritik Linye Hattı %e2:";
    }
    m_settingPage = false;
    touch();
    showOnly(kVariantPages[i - 1]);
    reopen();
}

// Only the exact text "2.5" is turned into "2,5"; any other dotted value goes to positiveField as
// typed.
std::optional<double> FrmToprak::circuitSectionField(const std::string& name) {
    if (text(name) == "2.5") {
        m_settingPage = true;
        setText(name, "2,5");
        m_settingPage = false;
    }
    return positiveField(name, "Kritik Linye Hattı Kesiti(mm2):");
}

// The value is rounded before formatting, so the text matches the value stored in m_page.
void FrmToprak::writeResult(const std::string& name, double value) {
    setText(name, formatNumber(r2(value)));
}

// close() is used rather than accept(), and m_sectionAccepted is cleared, so the caller sees the
// calculation as ended without a result.
void FrmToprak::endCalculation(const char* message) {
    if (hasInteraction())
        ui().message(message, "Devreplan", Buttons::Ok, Icon::Warning);
    m_sectionAccepted = false;
    close();
}

// This dispatches by page, so Direct runs hesaplaVariant1.
bool FrmToprak::hesaplaSection() {
    switch (pageOf(m_variant)) {
    case 2:
        return hesaplaVariant2();
    case 3:
        return hesaplaVariant3();
    default:
        return hesaplaVariant1();
    }
}

// ec scales the circuit's unit drop (given for 2.5 mm²) to the entered section: for circuitUnit
// 1.2 and 4 mm², ec = 1.2 * 2.5 / 4 = 0.75.
bool FrmToprak::hesaplaVariant1() {
    const auto cs = circuitSectionField("v1linyekesit");
    if (!cs)
        return false;
    const double ec = m_input.circuitUnit * 2.5 / *cs;
    m_settingPage = true;
    // The first press searches for the sections; later presses take the user's sections but keep
    // them at or above the minima fixed here.
    if (!m_firstPressDone) {
        // The riser is searched with the circuit's drop at the section entered, and the
        // minimum riser section is applied only to a section the search found.
        const auto riser = kesitbulkolona(m_input.riserUnit, ec, kDropLimit);
        if (!riser) {
            m_settingPage = false;
            endCalculation(kNoRiserSectionMessage);
            return false;
        }
        const auto fit = kesitbulanana(m_input.mainUnit, kDropLimit);
        // If the search finds nothing and minMain is 0, main is 0 and the calculation ends. A main
        // section raised to minMain is still rejected when its drop exceeds kDropLimit.
        const double main = std::max(fit ? fit->section : 0.0, m_input.minMain);
        if (main <= 0 || m_input.mainUnit / main > kDropLimit) {
            m_settingPage = false;
            endCalculation(kNoMainSectionMessage);
            return false;
        }
        // The minima are raised to the sections just found, so the keepAtLeast checks on later
        // presses use them.
        m_input.minRiser = std::max<double>(riser->section, m_input.minRiser);
        m_input.minMain = main;
        setText("v1kolonkesit", formatNumber(m_input.minRiser));
        setText("v1anakesit", formatNumber(main));
        // Registered after the programmatic fill, once these fields become editable.
        acceptField("v1kolonkesit");
        acceptField("v1anakesit");
        m_firstPressDone = true;
    } else {
        // A refused section returns with the page unchanged, but m_settingPage must be lowered
        // first, as in every early return while it is raised.
        const auto rs = positiveField("v1kolonkesit", "Kritik Kolon Hattı Kesiti(mm2):");
        const auto ms = positiveField("v1anakesit", "Ana Besleme Hattı Kesiti(mm2):");
        if (!rs || !ms) {
            m_settingPage = false;
            return false;
        }
        keepAtLeast("v1kolonkesit", *rs, m_input.minRiser, kRiserBelowMinimumMessage);
        keepAtLeast("v1anakesit", *ms, m_input.minMain, kMainBelowMinimumMessage1);
    }
    DropPageResult& r = m_page;
    r.circuitSection = *cs;
    // The fields are parsed again because keepAtLeast may have rewritten them. The max keeps the
    // minimum even if it did not.
    r.riserSection = std::max(*parseDialogNumber(text("v1kolonkesit")), m_input.minRiser);
    r.mainSection = std::max(*parseDialogNumber(text("v1anakesit")), m_input.minMain);
    r.circuitDrop = r2(ec);
    // A direct board has no riser, so its riser drop is 0 and the total is the circuit drop alone.
    r.riserDrop = m_variant == DropVariant::Direct ? 0 : r2(m_input.riserUnit / r.riserSection);
    r.mainDrop = r2(m_input.mainUnit / r.mainSection);
    // The total adds only the circuit and riser drops; the main feeder's drop is written to its
    // own field.
    r.total = r2(r.circuitDrop + r.riserDrop);
    writeResult("v1anae", r.mainDrop);
    writeResult("v1kolone", r.riserDrop);
    writeResult("v1linyee", r.circuitDrop);
    writeResult("v1toplam", r.total);
    // After a calculation the main field unlocks and the riser field unlocks except for Direct;
    // the button becomes "Tekrar Hesapla" until showSectionPage resets it.
    setEnabled("v1anakesit", true);
    setEnabled("v1kolonkesit", m_variant != DropVariant::Direct);
    setEnabled("v1tamam", true);
    control("v1hesapla").caption = "Tekrar Hesapla";
    m_settingPage = false;
    touch();
    return true;
}

bool FrmToprak::hesaplaVariant2() {
    const auto cs = circuitSectionField("v2linyekesit");
    if (!cs)
        return false;
    const double ec = m_input.circuitUnit * 2.5 / *cs;
    m_settingPage = true;
    if (!m_firstPressDone) {
        const auto fit = kesitbulanana(m_input.mainUnit, kDropLimit);
        const double main = std::max(fit ? fit->section : 0.0, m_input.minMain);
        if (main <= 0 || m_input.mainUnit / main > kDropLimit) {
            m_settingPage = false;
            endCalculation(kNoMainSectionMessage);
            return false;
        }
        // The riser gets the limit minus the main feeder's drop per metre. For mainUnit 3, main 10
        // and 30 m: 3 / 10 / 30 = 0.01, so the riser search uses kDropLimit − 0.01.
        const double perMetre = m_input.mainUnit / main / m_input.mainMetres;
        const auto riser = kesitbulkolona(m_input.riserUnit, ec, kDropLimit - perMetre);
        if (!riser) {
            m_settingPage = false;
            endCalculation(kNoRiserSectionMessage);
            return false;
        }
        m_input.minRiser = std::max<double>(riser->section, m_input.minRiser);
        setText("v2kolonkesit", formatNumber(m_input.minRiser));
        setText("v2anakesit", formatNumber(main));
        m_firstPressDone = true;
    } else {
        const auto rs = positiveField("v2kolonkesit", "Kritik Kolon Hattı Kesiti(mm2):");
        const auto ms = positiveField("v2anakesit", "Ana Besleme Hattı Kesiti(mm2):");
        if (!rs || !ms) {
            m_settingPage = false;
            return false;
        }
        // On this page the main section is checked before the riser section, each against its own
        // minimum.
        keepAtLeast("v2anakesit", *ms, m_input.minMain, kMainBelowMinimumMessage2);
        keepAtLeast("v2kolonkesit", *rs, m_input.minRiser, kRiserBelowMinimumMessage);
    }
    DropPageResult& r = m_page;
    r.circuitSection = *cs;
    r.mainSection = std::max(*parseDialogNumber(text("v2anakesit")), m_input.minMain);
    r.riserSection = std::max(*parseDialogNumber(text("v2kolonkesit")), m_input.minRiser);
    r.mainDrop = r2(m_input.mainUnit / r.mainSection);
    r.mainPerMetre = r2(m_input.mainUnit / r.mainSection / m_input.mainMetres);
    r.riserDrop = r2(m_input.riserUnit / r.riserSection);
    r.circuitDrop = r2(ec);
    // The total counts the main feeder by its per-metre drop, not by its full-length drop in
    // "anae".
    r.total = r2(r.mainPerMetre + r.riserDrop + r.circuitDrop);
    writeResult("v2anae", r.mainDrop);
    writeResult("v2anae1", r.mainPerMetre);
    writeResult("v2kolone", r.riserDrop);
    writeResult("v2linyee", r.circuitDrop);
    writeResult("v2toplam", r.total);
    setEnabled("v2anakesit", true);
    setEnabled("v2kolonkesit", true);
    setEnabled("v2tamam", true);
    m_settingPage = false;
    touch();
    return true;
}

// The entered riser, raised to minRiser, is tried first. Each pass searches for a main section
// that fits the limit left after the riser and circuit drops, and writes the fields, so the page
// always shows the last riser tried.
bool FrmToprak::hesaplaVariant3() {
    const auto cs = circuitSectionField("v3linyekesit");
    if (!cs)
        return false;
    const auto entered = positiveField("v3kolonkesit", "Kritik Kolon Hattı Kesiti(mm2):");
    if (!entered)
        return false;
    m_settingPage = true;
    DropPageResult& r = m_page;
    r.circuitSection = *cs;
    r.circuitDrop = r2(m_input.circuitUnit * 2.5 / *cs);
    // The riser starts at its minimum section and steps up until the total keeps the limit.
    double riser = std::max(*entered, m_input.minRiser);
    bool fits = false;
    while (true) {
        setText("v3kolonkesit", formatNumber(riser));
        const double e2 = m_input.riserUnit / riser;
        const double e3 = m_input.circuitUnit * 2.5 / *cs;
        const auto fit = kesitbulanana(m_input.mainUnit, kDropLimit - (e2 + e3));
        double main = fit ? fit->section : 0;
        double e1 = fit ? fit->drop : 0;
        // When no main section is found, or it is below minMain, the main is raised to minMain and
        // its drop is recomputed. For minMain 16 and a found 10, main = 16 and e1 = mainUnit / 16.
        if (m_input.minMain > main || !fit) {
            main = std::max(m_input.minMain, main);
            e1 = main > 0 ? m_input.mainUnit / main : 0;
        }
        r.riserSection = riser;
        r.mainSection = main;
        r.mainDrop = r2(e1);
        r.riserDrop = r2(e2);
        r.total = r2(r.mainDrop + r.riserDrop + r.circuitDrop);
        setText("v3anakesit", formatNumber(main));
        writeResult("v3anae1", r.mainDrop);
        writeResult("v3kolone", r.riserDrop);
        writeResult("v3linyee", r.circuitDrop);
        writeResult("v3toplam", r.total);
        // A pass succeeds only with a real main section and a rounded total within kDropLimit.
        if (main > 0 && r.total <= kDropLimit) {
            fits = true;
            break;
        }
        // kesitbuyut returns the next riser section as an int; 0 ends the search with fits false.
        const int next = kesitbuyut(riser);
        if (next == 0)
            break;
        riser = next;
    }
    // Tamam is enabled only when some riser fitted. The message is shown after m_settingPage is
    // lowered, and the last tried sections stay on the page.
    acceptField("v3kolonkesit");
    setEnabled("v3tamam", fits);
    m_settingPage = false;
    touch();
    if (!fits && hasInteraction())
        ui().message(kNoRiserStepMessage, "Devreplan", Buttons::Ok, Icon::Warning);
    return fits;
}

// Every section page is hidden, not only the current one, so the next showOnly starts clean.
void FrmToprak::sectionTamam() {
    m_sectionAccepted = true;
    for (const char* p : kVariantPages)
        setVisible(p, false);
    accept();
}

} // namespace dvp
