// The selections dialog: its tabs and controls, opening for a symbol, activation, the lists
// and the preview (see ileti_form.h).
#include "symbols/forms/ileti_form.h"

#include <algorithm>
#include <cmath>

#include "engine/interaction.h"
#include "engine/numbers.h"
#include "engine/text_case.h"
#include "model/element_kind.h"
#include "model/feed_label.h"
#include "symbols/luminaire_label.h"
#include "symbols/symbol_catalogue.h"
#include "symbols/symbol_labels.h"

namespace dvp {

namespace {

// Tab captions in IletiTab order; `tab()` casts the tab control's index straight to IletiTab, and
// `activate` indexes its own list array the same way, so this order must stay aligned with the
// enum (index 0 sockets, 6 general).
const char* const kPages[] = {"Prizler",    "Panolar",    "Armatürler", "Anahtarlar",
                              "Zayif Akım", "Beslemeler", "Genel"};

// Page id under which the add* calls place a control on a tab: the tab control's name plus the
// enum's integer, e.g. Boards gives "SSTab1:1".
std::string page(IletiTab t) {
    return "SSTab1:" + std::to_string(static_cast<int>(t));
}

// Shown by the boards tab's "?" button beside the name field (Command1); the letters it describes
// are the ones `demandFactorFor` checks.
constexpr const char* kBoardHelp =
    "Panoları ZT yada NT harlariyle başlayarak adlandırınız.\n"
    "Pano Ana Besleme Panosu ise mutlaka AT harlariyle başlayarak adlandırınız.\n"
    "Eğer panoyu AS harfleriyle(Asansör) başlayarak adlandırırsanız talep faktörü 0.55 "
    "alınacaktır\n"
    "Eğer panoyu DT harfleriyle(İşyeri) başlayarak adlandırırsanız talep faktörü 1 alınacaktır\n"
    "Eğer panoyu U harfiyle(Umumi) yada M harfiyle(Merdiven) başlayarak adlandırırsanız talep "
    "faktörü 1 alınacaktır\n"
    "Pano adı AT,AT2,ATB1,ZT1,NT12,NT5-1,NTsağ12,AS1,ASYUK,DT21,DTSOL,UT1,U1 gibi "
    "adlandırabilirsiniz.";
// Shown by Command18 beside the demand-factor field `talep`.
constexpr const char* kDemandHelp =
    "Değiştirmek istiyorsanız TalepFaktörünü yüzde olarak yazınız.\n"
    "Eğer 6040 ise  talep gücü 8000' e kadar olanı %60 kalanı %40 dan hesaplanıp toplanır.\n"
    "Bunun dışında 1 ila 100 arası bir yüzde belirtiniz. Örneğin 48 gibi.";
// Shown by Command6 beside the luminaire label combo `letiket`.
constexpr const char* kLabelHelp =
    "P,R,S,T,U,V harfleri flouresant armatürler içindir.\r\n"
    "Bunları T1-6x40W veya P-2x40W biçiminde kullanabilirsiniz.\r\n"
    "A,B,C,D,E,F,G,H,J,K,M,N,O harfleri içinde duy bulunduran armatürlerdir.\r\n"
    "Bunları da B-40W,J2-60W yada N-3x60W biçiminde kullanabilirsiniz.\r\n"
    "Genel kalıp(boşluksuz): tipi - ampul adedi x gücü W yada tipi - gücü W biçimindedir.";
// Shown by `lissil`; the button only displays this text and removes no label itself.
constexpr const char* kDeleteLabelMessage =
    "Seçimler Penceresini kapatın ve Devreplan dizini altındaki aydinlatma.xls dosyasını exel "
    "ile açın ve oradan ilgili satırı bulup silin.";
// Shown by Command15 when the typed label is not one of the combo's items; the change is then not
// passed on.
constexpr const char* kLabelMissingMessage = "Etiket listede yok. İşlem iptal edilecek.";
// The first `n` characters (code points) of a name, as one text.
std::string firstLetters(const std::string& s, size_t n) {
    std::string out;
    size_t count = 0;
    // Counts code points, not bytes: the lead byte gives the UTF-8 sequence length (4, 3 or 2
    // bytes, else 1), and `i` jumps by that length, so a two-byte letter such as "Ş" counts once.
    for (size_t i = 0; i < s.size() && count < n; ++count) {
        size_t len = 1;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0xF0)
            len = 4;
        else if (c >= 0xE0)
            len = 3;
        else if (c >= 0xC0)
            len = 2;
        // `substr` clamps at the end, so a sequence cut short at the end of the string yields only
        // the bytes present, and `i` then passes `s.size()`, ending the loop.
        out += s.substr(i, len);
        i += len;
    }
    return out;
}

} // namespace

// One-letter rows are tried before two-letter rows, so "AS…" and "AT…" are reached only when the
// first letter is not Z, N, U, M (or D). Examples: "ZT1" → "6040", "ATB1" → "45", "AS1" → "55",
// "DT21" → "100" only with `withD`, "X1" → nothing. With `ignoreCase` the name is first
// upper-cased by Turkish rules, so "zt1" also gives "6040"; without it lower-case names match no
// row.
std::optional<std::string> demandFactorFor(const std::string& boardName, bool withD,
                                           bool ignoreCase) {
    const std::string name = ignoreCase ? turkishUpper(boardName) : boardName;
    const std::string one = firstLetters(name, 1), two = firstLetters(name, 2);
    if (one == "Z" || one == "N")
        return "6040";
    if (one == "U" || one == "M")
        return "100";
    if (withD && one == "D")
        return "100";
    if (two == "AS")
        return "55";
    if (two == "AT")
        return "45";
    return std::nullopt;
}

// Every tab and control is created here at once; the symbol lists stay empty until `activate`
// fills them.
IletiForm::IletiForm(Cad& cad, ProgramState& state, IletiServices services)
    : Form("ileti", "Seçimler"), m_cad(cad), m_state(state), m_services(std::move(services)) {
    build();
}

void IletiForm::build() {
    // The tab control starts on index 0, the sockets tab.
    addTabs("SSTab1", {std::begin(kPages), std::end(kPages)});
    control("SSTab1").listIndex = 0;
    // The preview of the chosen block (painted by the window; its text names the block).
    add(ControlKind::Picture, "cadPreview");
    buildSockets();
    buildBoards();
    buildLuminaires();
    buildSwitchesAndWeak();
    buildFeeds();
    buildGeneral();
    // Each tab switch runs `activate` again, which refills the lists and reselects the current
    // symbol for the new tab.
    onChange("SSTab1", [this] { activate(); });
}

// A click in the list previews the block and copies its default power into `elprizguc`;
// double-click or Tamam replaces the symbol through `okSockets`.
void IletiForm::buildSockets() {
    const std::string p = page(IletiTab::Sockets);
    addList("elpriz", {}, p);
    addLabel("Label1", "Gücü (W):", p);
    addText("elprizguc", "300", p);
    addCheck("im1", "Gücü Yazılsın", false, p);
    addLabel("Label2", "Yerden Yüksekliği:", p);
    addText("elprizyuk", "1.2", p);
    addButton("Command4", "Tamam", p);
    onChange("elpriz", [this] { listClicked("elpriz"); });
    onDoubleClick("elpriz", [this] { okSockets(); });
    onClick("Command4", [this] { okSockets(); });
}

// Typing a board name reruns the demand-factor lookup through `boardNameTyped`, but only once a
// board has been clicked in the list after opening.
void IletiForm::buildBoards() {
    const std::string p = page(IletiTab::Boards);
    addList("elpano", {}, p);
    addLabel("Label3", "Panonun Adı", p);
    addText("padi", "ZT", p);
    addButton("Command1", "?", p);
    addLabel("Label4", "Talep Faktörü%", p);
    addText("talep", "", p);
    addButton("Command18", "?", p);
    addLabel("Label5", "Linye Sayısı:", p);
    // Circuit count; `okBoards` scales the board to count / 10 and `activate` shows scale × 10.
    addCombo("Combo3", {"2", "4", "6", "8", "10", "12", "14", "16", "18", "20", "24", "30"}, "8",
             p);
    addButton("Command7", "Tamam", p);
    onChange("elpano", [this] { listClicked("elpano"); });
    onDoubleClick("elpano", [this] { okBoards(); });
    onChange("padi", [this] { boardNameTyped(); });
    onClick("Command1", [this] { ui().message(kBoardHelp); });
    onClick("Command18", [this] { ui().message(kDemandHelp); });
    onClick("Command7", [this] { okBoards(); });
}

// The grid-count boxes `yatsay` and `diksay` are created disabled; only `openForLayout` enables
// them.
void IletiForm::buildLuminaires() {
    const std::string p = page(IletiTab::Luminaires);
    addList("ellamba", {}, p);
    addButton("Command13", "Aplikleri Listele", p);
    addLabel("Label6", "Yatayla Yaptığı Açı:", p);
    addText("lambaci", "0", p);
    addLabel("Label7", "Etiket:", p);
    addCombo("letiket", {}, "P-1x40W", p);
    addButton("Command6", "?", p);
    addButton("lisekle", "Listeye Etiket Ekle", p);
    addButton("Command15", "Listedeki Etiketi Düzelt", p);
    // Stays disabled until `labelEdited` sees a label picked from the combo's list.
    addButton("lissil", "Listeden Etiket Sil", p).enabled = false;
    addLabel("Label8", "Yataydaki Armatür Sayısı", p);
    addText("yatsay", "1", p).enabled = false;
    addLabel("Label9", "Dikeydeki Armatür Sayısı", p);
    addText("diksay", "1", p).enabled = false;
    addLabel("Label10", "Gerekli Armatür Sayısı", p);
    addCombo("Combo2", {"1", "2", "3", "4", "5", "6", "8", "9", "10", "12"}, "1", p);
    addLabel("Label17", "Yataydaki Aralık", p);
    addText("Text3", "", p);
    addLabel("Label18", "Dikeydeki Aralık", p);
    addText("Text4", "", p);
    addCheck("Check1", "Basit Aydınlatma Hesabı Yap", false, p);
    addButton("Command2", "Özel Aydınlatma Hesabı Yap", p);
    addButton("Command3", "Tamam", p);
    addButton("Command5", "İptal", p);
    onChange("ellamba", [this] { listClicked("ellamba"); });
    onDoubleClick("ellamba", [this] { okLuminaires(); });
    // Toggles between the two catalogues: the caption names the list the click will load, and
    // after loading it flips to name the other one. In layout mode the tool's current symbol for
    // that list is selected, otherwise the edited block.
    onClick("Command13", [this] {
        const bool wall = control("Command13").caption == "Aplikleri Listele";
        setItems("ellamba", catalogueNames(m_cad, wall ? CatalogueList::WallLuminaires
                                                       : CatalogueList::Luminaires));
        const std::string& toolSymbol =
            wall ? m_state.currentWallLuminaireName : m_state.currentLuminaireName;
        selectInList("ellamba", m_layout ? toolSymbol : m_state.currentElement.blockName);
        control("Command13").caption = wall ? "Armatürleri Listele" : "Aplikleri Listele";
        touch();
    });
    onChange("letiket", [this] { labelEdited(); });
    onClick("Command6", [this] { ui().message(kLabelHelp); });
    onClick("lissil", [this] { ui().message(kDeleteLabelMessage); });
    // The typed label is parsed first, then passed to `addLabel` when that service exists; the
    // combo's items are reloaded sorted and the typed text is set again after the items are
    // replaced.
    onClick("lisekle", [this] {
        const std::string label = text("letiket");
        parseLuminaireLabel(label, ui());
        if (m_services.addLabel)
            m_services.addLabel(label);
        if (m_services.luminaireLabels) {
            auto labels = m_services.luminaireLabels();
            std::sort(labels.begin(), labels.end());
            setItems("letiket", std::move(labels));
        }
        setText("letiket", label);
    });
    // Only a label that already appears exactly among the items is parsed and handed to
    // `changeLabel`.
    onClick("Command15", [this] {
        const std::string label = text("letiket");
        const auto& items = control("letiket").items;
        if (std::find(items.begin(), items.end(), label) == items.end()) {
            ui().message(kLabelMissingMessage);
            return;
        }
        parseLuminaireLabel(label, ui());
        if (m_services.changeLabel)
            m_services.changeLabel(label);
    });
    // Does nothing without the service or when it returns no answer; a non-empty answer label
    // replaces the combo text, and a result written into the drawing disables this button until
    // cancel (Command5) enables it again.
    onClick("Command2", [this] {
        if (!m_services.specialLighting)
            return;
        const auto answer = m_services.specialLighting(text("letiket"));
        if (!answer)
            return;
        setText("Combo2", answer->count);
        if (!answer->label.empty())
            setText("letiket", answer->label);
        if (answer->drawn)
            setEnabled("Command2", false);
    });
    // `yatsay` feeds the across spacing from the room's width and `diksay` the along spacing from
    // its length.
    onChange("yatsay", [this] { gridCountChanged("yatsay", "Text3", true); });
    onChange("diksay", [this] { gridCountChanged("diksay", "Text4", false); });
    onClick("Command3", [this] { okLuminaires(); });
    // Marks the layout as cancelled for the caller, read through `layoutCancelled()`, and
    // re-enables the special-calculation button before closing.
    onClick("Command5", [this] {
        m_layoutCancelled = true;
        setEnabled("Command2", true);
        close();
    });
}

void IletiForm::buildSwitchesAndWeak() {
    const std::string p3 = page(IletiTab::Switches);
    addList("elanahtar", {}, p3);
    addLabel("Label11", "Yerden Yüksekliği:", p3);
    // The height combo is created disabled, so it keeps "1.2".
    addCombo("Combo4", {"1.2", "1.5"}, "1.2", p3).enabled = false;
    addButton("Command9", "Tamam", p3);
    onChange("elanahtar", [this] { listClicked("elanahtar"); });
    onDoubleClick("elanahtar", [this] { okSwitches(); });
    onClick("Command9", [this] { okSwitches(); });

    const std::string p4 = page(IletiTab::WeakCurrent);
    addList("elzayif", {}, p4);
    addButton("Command10", "Tamam", p4);
    onChange("elzayif", [this] { listClicked("elzayif"); });
    onDoubleClick("elzayif", [this] { okWeakCurrent(); });
    onClick("Command10", [this] { okWeakCurrent(); });
}

// `Combo8` is hidden but still receives the label list and the block name in `activate`.
void IletiForm::buildGeneral() {
    const std::string p = page(IletiTab::General);
    addList("tumu", {}, p);
    addCheck("hepsi", "Aynı Adlı Tüm Sembolleri Değiştir", false, p);
    addCheck("metiketi", "Etiketi Görülsün", true, p);
    addCombo("Combo8", {}, "", p).visible = false;
    addButton("Command16", "Tamam", p);
    addButton("Command17", "İptal", p);
    onChange("tumu", [this] { listClicked("tumu"); });
    onDoubleClick("tumu", [this] { okGeneral(); });
    onClick("Command16", [this] { okGeneral(); });
    onClick("Command17", [this] { close(); });
}

// Clamps the index into 0..6, so an unset index of -1 reads as Sockets and anything above 6 as
// General.
IletiTab IletiForm::tab() const {
    const int i = control("SSTab1").listIndex;
    return static_cast<IletiTab>(std::clamp(i, 0, 6));
}

// Returns empty text when nothing is selected or the index is past the items.
std::string IletiForm::chosen(const std::string& list) const {
    const Control& c = control(list);
    if (c.listIndex < 0 || c.listIndex >= static_cast<int>(c.items.size()))
        return {};
    return c.items[static_cast<size_t>(c.listIndex)];
}

// Compares every item with the trimmed name; the last match wins, and no match sets the index to
// -1, clearing the selection.
void IletiForm::selectInList(const std::string& list, const std::string& name) {
    const Control& c = control(list);
    int index = -1;
    for (size_t i = 0; i < c.items.size(); ++i)
        if (c.items[i] == trimBlanks(name))
            index = static_cast<int>(i);
    setListIndex(list, index);
}

void IletiForm::preview(const std::string& name) {
    // A name that is not a block of the drawing leaves the preview empty.
    setText("cadPreview", m_cad.cadBlockByName(name) ? name : std::string());
}

// Scans the block definition's entities in order and returns the first attribute definition's
// default text and tag. For boards the tag carries the demand factor that `okBoards` writes with
// `cadSetAttribTag`.
std::optional<std::pair<std::string, std::string>>
IletiForm::definitionAttribute(const std::string& block) const {
    const Block* b = m_cad.drawing().block(m_cad.cadBlockByName(block));
    if (!b)
        return std::nullopt;
    for (const Entity& e : b->entities)
        if (const auto* def = e.tryAs<AttDefGeom>())
            return std::pair{def->text.text, def->tag};
    return std::nullopt;
}

// The caption test mirrors Command13: "Armatürleri Listele" means the wall list is the one shown.
// Only `tumu` is sorted; the others keep catalogue order.
void IletiForm::fillLists() {
    setItems("elpriz", catalogueNames(m_cad, CatalogueList::Sockets));
    setItems("elpano", catalogueNames(m_cad, CatalogueList::Boards));
    const bool wall = control("Command13").caption == "Armatürleri Listele";
    setItems("ellamba", catalogueNames(m_cad, wall ? CatalogueList::WallLuminaires
                                                   : CatalogueList::Luminaires));
    setItems("elanahtar", catalogueNames(m_cad, CatalogueList::Switches));
    setItems("elzayif", catalogueNames(m_cad, CatalogueList::WeakCurrent));
    setItems("elbesleme", catalogueNames(m_cad, CatalogueList::Feeds));
    auto all = catalogueNames(m_cad, CatalogueList::All);
    std::sort(all.begin(), all.end());
    setItems("tumu", std::move(all));
}

// Order matters: the caption is switched before `fillLists` so an edited wall luminaire loads the
// wall list, and the label text is read before the label combo's items are replaced so it can be
// restored afterwards.
void IletiForm::activate() {
    const ElementRecord& el = m_state.currentElement;
    // The room-name field is enabled only when the edited block is the line-send feed.
    setEnabled("mhladi", equalsIgnoreCase(trimBlanks(el.blockName), "Linye Gonderme ile Besleme"));
    const IletiTab t = tab();
    const std::string label = text("letiket");
    if (t == IletiTab::Luminaires && blockNameEndsWith(el.blockName, "Aplik Armatür"))
        control("Command13").caption = "Armatürleri Listele";
    fillLists();
    // Indexed by the tab's integer, so this order must match IletiTab.
    static const char* const kLists[] = {"elpriz",  "elpano",    "ellamba", "elanahtar",
                                         "elzayif", "elbesleme", "tumu"};
    const std::string list = kLists[static_cast<int>(t)];
    if (t == IletiTab::Luminaires && m_layout)
        selectInList(list, m_state.currentLuminaireName);
    else
        selectInList(list, el.blockName);
    // Remembers the board's list position at activation; `okBoards` edits the board in place when
    // the selection still equals it. `Combo3` shows scale × 10, e.g. scale 0.8 → "8".
    if (t == IletiTab::Boards) {
        m_indexAtOpening = listIndex("elpano");
        if (const Entity* e = m_cad.drawing().entity(el.entity))
            if (const auto* ins = e->tryAs<InsertGeom>())
                setText("Combo3", formatNumber(roundHalfEven(ins->xScale * 10, 4)));
    }
    // The feed angle in degrees plus 45, rounded and wrapped at 360, e.g. π/2 → 90 + 45 = 135;
    // `okFeeds` subtracts the 45° again.
    if (t == IletiTab::Feeds)
        setText("Combo5", formatNumber(std::fmod(roundHalfEven(el.angle * 180 / kPi + 45), 360)));
    preview(chosen(list));
    // Both tabs get the workbook labels sorted; the luminaire tab keeps the label it showed, the
    // general tab shows the edited block's name in `Combo8`.
    if (t == IletiTab::Luminaires || t == IletiTab::General) {
        auto labels =
            m_services.luminaireLabels ? m_services.luminaireLabels() : std::vector<std::string>{};
        std::sort(labels.begin(), labels.end());
        setItems("letiket", labels);
        setItems("Combo8", labels);
        if (t == IletiTab::Luminaires)
            setText("letiket", label);
        else
            setText("Combo8", el.blockName);
    }
    // `m_roomName` comes from the feed symbol read in `openForEditing`.
    if (t == IletiTab::Feeds) {
        if (m_services.roomNames)
            setItems("mhladi", m_services.roomNames());
        if (!m_roomName.empty())
            setText("mhladi", m_roomName);
    }
}

// Layout mode enables the grid boxes and opens on the luminaire tab; `okLuminaires` and
// `okWeakCurrent` then only record the choice instead of replacing a symbol.
void IletiForm::openForLayout() {
    m_layout = true;
    setListIndex("SSTab1", static_cast<int>(IletiTab::Luminaires));
    setEnabled("yatsay", true);
    setEnabled("diksay", true);
    activate();
}

// The tab is picked by the first matching name ending in this order; a name ending in "Aplik
// Armatür" also ends in "Armatür" and lands on the luminaire tab, and a name matching none lands
// on General. `m_boardClicked` is reset so the first board click only previews.
void IletiForm::openForEditing(const EditedAttribute& attribute) {
    ElementRecord& el = m_state.currentElement;
    const std::string& name = el.blockName;
    m_layout = false;
    m_boardClicked = false;
    IletiTab t = IletiTab::General;
    if (blockNameEndsWith(name, "Priz")) {
        t = IletiTab::Sockets;
        setChecked("im1", attribute.present && !attribute.hidden);
        // Drops the value's last byte, the unit, e.g. "300W" → "300"; skipped when the value's
        // leading number is 0.
        if (attribute.present && parseLeadingNumber(attribute.value) != 0) {
            std::string v = attribute.value;
            v.pop_back();
            setText("elprizguc", v);
        }
    } else if (blockNameEndsWith(name, "Panosu") || blockNameEndsWith(name, "Kutusu")) {
        t = IletiTab::Boards;
        setText("padi", attribute.value);
        // The attribute tag holds the demand factor; a blank or zero tag falls back to the
        // name-based factor (case ignored, no D row), and failing that keeps the current `talep`
        // text.
        std::string factor = attribute.tag;
        if (trimBlanks(factor).empty() || parseLeadingNumber(factor) == 0)
            factor = demandFactorFor(attribute.value, false, true).value_or(text("talep"));
        setText("talep", factor);
    } else if (blockNameEndsWith(name, "Armatür")) {
        t = IletiTab::Luminaires;
        // Editing an existing luminaire disables the lighting-calculation controls.
        setEnabled("Command2", false);
        setEnabled("Check1", false);
        setText("lambaci", formatNumber(wholeDegrees(el.angle)));
        setText("letiket", attribute.value);
    } else if (blockNameEndsWith(name, "Anahtar")) {
        t = IletiTab::Switches;
    } else if (blockNameEndsWith(name, "zyf")) {
        t = IletiTab::WeakCurrent;
    } else if (blockNameEndsWith(name, "Besleme")) {
        t = IletiTab::Feeds;
        setChecked("im2", attribute.present && !attribute.hidden);
        setText("Text1", attribute.value);
        // The member call fills the feed controls from the label text; the namespace function
        // reads the room name stored with the feed entity.
        readFeedLabel(attribute.value);
        m_roomName = dvp::readFeedLabel(m_cad, el.entity).value_or(std::string());
    }
    control("SSTab1").listIndex = static_cast<int>(t);
    activate();
}

void IletiForm::listClicked(const std::string& list) {
    const std::string name = chosen(list);
    preview(name);
    if (list == "elpriz") {
        const auto def = definitionAttribute(name);
        // The default less its last character (the unit "W").
        std::string v = def ? def->first : std::string();
        if (!v.empty()) {
            size_t cut = v.size() - 1;
            // Steps back over UTF-8 continuation bytes so a multi-byte last character is removed
            // whole, e.g. "300W" → "300".
            while (cut > 0 && (static_cast<unsigned char>(v[cut]) & 0xC0) == 0x80)
                --cut;
            v.erase(cut);
        }
        setText("elprizguc", def && !def->first.empty() ? v : std::string("0"));
    } else if (list == "ellamba") {
        if (const auto def = definitionAttribute(name))
            setText("letiket", def->first);
    } else if (list == "elbesleme") {
        setEnabled("mhladi", equalsIgnoreCase(name, "Linye Gonderme ile Besleme"));
    } else if (list == "tumu") {
        setText("Combo8", name);
    } else if (list == "elpano") {
        // `m_boardClicked` is reset only by `openForEditing`.
        if (!m_boardClicked) {
            // The first click only previews, so the edited board's name and factor stay.
            m_boardClicked = true;
            return;
        }
        const auto def = definitionAttribute(name);
        if (!def)
            return;
        // The name is replaced only when its first two letters differ, so with "ZT3" typed,
        // clicking a board whose default starts with "ZT" keeps "ZT3". The factor then comes from
        // the definition's tag when it is a non-zero number, else from the current name with case
        // kept and no D row.
        if (firstLetters(def->first, 2) != firstLetters(text("padi"), 2))
            setText("padi", def->first);
        if (!trimBlanks(def->second).empty() && parseLeadingNumber(def->second) != 0)
            setText("talep", def->second);
        else if (auto f = demandFactorFor(text("padi"), false, false))
            setText("talep", *f);
    }
}

// Like a list click, but with the D row enabled; does nothing before the first board click or with
// no board selected.
void IletiForm::boardNameTyped() {
    if (!m_boardClicked || chosen("elpano").empty())
        return;
    const std::string name = chosen("elpano");
    preview(name);
    const auto def = definitionAttribute(name);
    if (def && !trimBlanks(def->second).empty() && parseLeadingNumber(def->second) != 0)
        setText("talep", def->second);
    else if (auto f = demandFactorFor(text("padi"), true, false))
        setText("talep", *f);
}

// A label counts as picked when its text equals an item and the combo has a list index; that
// enables `lissil`. A typed label is parsed and estimated only when it yields a non-zero luminaire
// power.
void IletiForm::labelEdited() {
    const Control& c = control("letiket");
    const std::string label = c.text;
    const bool picked =
        std::find(c.items.begin(), c.items.end(), c.text) != c.items.end() && c.listIndex >= 0;
    if (picked) {
        setEnabled("lissil", true);
        estimate(label);
        return;
    }
    const LuminaireLabel parsed = parseLuminaireLabel(label, ui());
    setEnabled("lissil", false);
    if (parsed.luminairePowerValue != 0)
        estimate(label);
}

// Estimates only in layout mode and when the service exists; an empty answer leaves `Combo2`
// unchanged.
void IletiForm::estimate(const std::string& label) {
    if (!m_layout || !m_services.quickEstimate)
        return;
    if (const auto count = m_services.quickEstimate(label))
        setText("Combo2", *count);
}

// An empty or "0" count is rewritten to "1" in its box. The spacing is the room side divided by
// the count × 100, rounded to a whole number, e.g. width 6 with count 3 → 200.
void IletiForm::gridCountChanged(const char* count, const char* spacing, bool across) {
    std::string typed = text(count);
    if (typed.empty() || typed == "0") {
        typed = "1";
        setText(count, typed);
    }
    if (!m_services.roomSize)
        return;
    const double n = parseLeadingNumber(typed);
    if (n <= 0)
        return;
    const auto [width, length] = m_services.roomSize();
    setText(spacing, formatNumber(roundHalfEven((across ? width : length) / n * 100, 0)));
}

} // namespace dvp
