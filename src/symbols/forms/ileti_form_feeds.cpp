// The feeds tab of the selections dialog: the feed kinds with their fields' defaults,
// captions and tool-tips, reading a feed label back into the fields, the circuit found by
// tracing for a circuit line, the multi-line box of the first field and the help button.
#include <sstream>

#include "engine/interaction.h"
#include "engine/text_case.h"
#include "symbols/forms/ileti_form.h"

namespace dvp {

namespace {

// The order of kKinds sets each kind's index: kRows, kHelp and the index checks below use the same
// numbers, with 1 the circuit line that feedKindChanged traces and 4 the feed from the main board.
const char* const kKinds[] = {"KolonHattı", "Linye Hattı", "Merdiven Aydınlatması",
                              "Enerji Alış Noktası", "Ana Tablodan Besleme"};

// One kind's fields: the defaults for Combo1 and Combo7, the captions for Label13 and Label14, and
// the tool-tips for the two combos.
struct KindRow {
    const char* first;
    const char* second;
    const char* firstCaption;
    const char* secondCaption;
    const char* firstTip;
    const char* secondTip;
};

// Indexed like kKinds, so both arrays must keep the same order; setFeedKind reads kRows[kind] for
// any kind of 0 or more.
const KindRow kRows[] = {
    {"NT", "NT", "Beslediği yada Beslenen Tablo", "Tablo Çizimde Yoksa Eşdeğeri",
     "Buraya beslenen tablo adını yazınız. NT5 gibi.",
     "Buraya beslenen tablonun eşdeğeri olan tablo adını yazınız. NT1 gibi."},
    {"NT", "", "Linyenin Bağlı Olduğu Tablo", "Linyenin Numarası",
     "Buraya linyeyi besleyen yada linyenin beslendiği tablonun adını yazınız. NT1 gibi.",
     "Buraya beslenen yada besleyen linyenin  numarasını yazınız. 5 yada 7 gibi."},
    {"1", "1x18", "Beslediği Kat Sayısı", "Bir Kattaki Aydınlatma Gücü",
     "Buraya bu beslemenin beslediği kat sayısını yazınız. 5 veya 8 gibi.",
     "Buraya merdiven boşluğunda bir katta bulunan armatür gücünü yazınız. 1x40 yada 3x25 "
     "gibi."},
    {"EAN", "EAN", "Beslediği yada Beslenen Tablo", "Tablo Çizimde Yoksa Eşdeğeri",
     "Buraya EAN yazınız.", "Buraya EAN yazınız."},
    {"AT", "AT", "Beslediği Tablo", "Beslediği Tablo", "Buraya Ana Talonun adını yazınız.",
     "Buraya Ana Talonun adını yazınız."},
};

constexpr const char* kDirectionLine =
    "Hatları çekerken, hat yönünün beslenenden besleyene doğru olması gerekmektedir.";

// Texts for kinds 0 to 3 only; helpFeeds adds kDirectionLine under each one.
const char* const kHelp[] = {
    "Cinsi Kolon Hattı ise, hattı tablodan gönderirken ilk alana beslediği tablonun adını "
    "yazın.\nİkinci alana da tablo çizimde yoksa eşdeğerinin adını yazın.\nHattı tabloya "
    "alırken yani beslerken iki alana da beslendiği tablo adını yazın. Mesala AT gibi.",
    "Cinsi Linye Hattı ise, hattı tablodan gönderirken ilk alana beslendiği tablonun adını "
    "yazın.\nİkinci alana da linye numarasını yazın. Zaten Linye Hattı seçildiğinde kendisi "
    "doldurulacaktır.\nLinye Hattını başka bir yerden alırken yani beslerken de aynılarını "
    "yazın. Yani iki besleme eşleşmelidir.\nEğer çizimde aynı değerlere sahip üçüncü bir "
    "besleme olursa hangi ikisinin eşleşeceği bilinemez.",
    "Cinsi Merdiven Aydınlatması ise, hattı gönderirken ilk alana beslediği kat sayını "
    "yazın.\nİkinci alana da - varsayılan değerdeki biçimde - bir katta bulunan lamba sayısı "
    "ve gücünü yazın.\nMerdiven Linye Hattını başka bir yerden alırken beslemelere bir şey "
    "yazmayın. Sadece besleme yerleştirin.",
    "Cinsi Enerji Alış Noktası ise, sadece Enerji Alış Noktası' nı seçin.\nAna Tablolar "
    "mutlaka bununla sonlandırılmalıdır.(Yada başlamalıdır.)",
};

} // namespace

// The controls go on tab page "SSTab1:5". Combo6 starts at index 0 and the captions and tool-tips
// start from kRows[0], so the tab opens showing the first kind, as setFeedKind(0, …) would show
// it.
void IletiForm::buildFeeds() {
    const std::string p = "SSTab1:5";
    addList("elbesleme", {}, p);
    addLabel("Label12", "Beslemenin Cinsi", p);
    // Not editable, so the kind is picked from the list and its index names one of kKinds.
    Control& kind = addCombo("Combo6", {std::begin(kKinds), std::end(kKinds)}, "KolonHattı", p);
    kind.editable = false;
    kind.listIndex = 0;
    addLabel("Label13", kRows[0].firstCaption, p);
    addCombo("Combo1", {}, "NT", p).toolTip = kRows[0].firstTip;
    addButton("Command14", "...", p);
    // The multi-line box stays hidden until Command14 opens it through toggleMultiLine.
    addText("Text2", "", p).multiLine = true;
    control("Text2").visible = false;
    addLabel("Label14", kRows[0].secondCaption, p);
    addCombo("Combo7", {}, "NT", p).toolTip = kRows[0].secondTip;
    addLabel("Label15", "Yatayla Yaptığı Açı:", p);
    addCombo("Combo5", {"0", "45", "90", "135", "180", "225", "270", "315"}, "0", p);
    addCheck("im2", "Etiketi Görülsün", false, p);
    addLabel("Label16", "Mahal Adı", p);
    addCombo("mhladi", {}, "Oturma Odası", p);
    addText("Text1", "", p).visible = false;
    addButton("Command8", "?", p);
    addButton("Command11", "Tamam", p);
    // A double-click on the list confirms it, just as the OK button does.
    onChange("elbesleme", [this] { listClicked("elbesleme"); });
    onDoubleClick("elbesleme", [this] { okFeeds(); });
    onChange("Combo6", [this] { feedKindChanged(); });
    // For the first kind, a change of Combo1 is copied into Combo7 only while Combo7 still holds
    // exactly "NT". Once Combo7 holds anything else, it is left alone.
    onChange("Combo1", [this] {
        if (listIndex("Combo6") == 0 && text("Combo7") == "NT")
            setText("Combo7", text("Combo1"));
    });
    onChange("Text2", [this] {
        // A comma or a blank typed into the box is taken out again: one entry per line.
        std::string t = text("Text2");
        // Only the last character is checked, so a comma or blank pasted inside the text stays.
        if (!t.empty() && (t.back() == ',' || t.back() == ' ')) {
            t.pop_back();
            setText("Text2", t);
        }
    });
    onClick("Command14", [this] { toggleMultiLine(); });
    onClick("Command8", [this] { helpFeeds(); });
    onClick("Command11", [this] { okFeeds(); });
}

// kind -1 empties the combo text and returns early, so captions, tool-tips and fields keep what
// they showed. With defaults false the fields keep their text; readFeedLabel relies on this and
// then fills them itself.
void IletiForm::setFeedKind(int kind, bool defaults) {
    Control& c = control("Combo6");
    c.listIndex = kind;
    c.text = kind >= 0 ? kKinds[kind] : std::string();
    if (kind < 0)
        return;
    const KindRow& r = kRows[kind];
    control("Label13").caption = r.firstCaption;
    control("Label14").caption = r.secondCaption;
    control("Combo1").toolTip = r.firstTip;
    control("Combo7").toolTip = r.secondTip;
    touch();
    if (defaults) {
        setText("Combo1", r.first);
        setText("Combo7", r.second);
    }
}

// The kind's defaults are written first. For a circuit line (kind 1) they are then replaced by the
// trace result.
void IletiForm::feedKindChanged() {
    const int kind = listIndex("Combo6");
    setFeedKind(kind, true);
    if (kind != 1)
        return;
    // A circuit line: the board and the circuit number come from tracing the line at the feed.
    std::optional<std::pair<std::string, std::string>> found;
    m_cad.cadUnselectAll();
    // When no traceCircuit service is set, or it finds nothing, Combo1 gets "NT" and Combo7 is
    // emptied.
    if (m_services.traceCircuit)
        found = m_services.traceCircuit(m_state.currentElement.entity);
    setText("Combo1", found ? found->first : std::string("NT"));
    setText("Combo7", found ? found->second : std::string());
}

// Empty, or starting with "NT" in any case, means the first kind with its defaults. Otherwise the
// first letter picks the kind (T, L or M, in either case) and the second character is skipped.
// Example: "L:NT1-5" gives kind 1, Combo1 "NT1" and Combo7 "5".
void IletiForm::readFeedLabel(const std::string& value) {
    if (value.empty() || startsWithIgnoreCase(value, "NT")) {
        setFeedKind(0, true);
        return;
    }
    const std::string first = turkishUpper(value.substr(0, 1));
    int kind = -1;
    char separator = '=';
    if (first == "T") {
        kind = 0;
    } else if (first == "L") {
        kind = 1;
        separator = '-';
    } else if (first == "M") {
        kind = 2;
    }
    // Other first letters, such as "E", change nothing on the form.
    if (kind < 0)
        return; // the kind shown last stays
    setFeedKind(kind, false);
    const std::string rest = value.size() > 2 ? value.substr(2) : std::string();
    // With several separators, the first field ends at the first one and the second starts after
    // the last: "T:A=B=C" gives "A" and "C". A value of two characters or fewer leaves both fields
    // empty.
    const size_t a = rest.find(separator), b = rest.rfind(separator);
    if (a == std::string::npos) {
        setText("Combo1", rest);
        setText("Combo7", "");
        return;
    }
    setText("Combo1", rest.substr(0, a));
    setText("Combo7", rest.substr(b + 1));
}

// Only the first field is upper-cased, by Turkish rules. The composeFeedLabel service builds the
// label when it is set; otherwise "nt5" and "NT1" give "NT5=NT1".
std::string IletiForm::feedLabel() const {
    const int kind = listIndex("Combo6");
    const std::string first = turkishUpper(text("Combo1")), second = text("Combo7");
    if (m_services.composeFeedLabel)
        return m_services.composeFeedLabel(kind, first, second);
    return first + "=" + second;
}

// Opening splits Combo1 at commas, one entry per line: "NT1,NT2" becomes "NT1\nNT2". The OK button
// is disabled while the box is open, so the tab is confirmed only after the box has been joined
// back into Combo1.
void IletiForm::toggleMultiLine() {
    if (!control("Text2").visible) {
        std::string lines;
        std::stringstream in(text("Combo1"));
        std::string entry;
        while (std::getline(in, entry, ','))
            lines += entry + "\n";
        // Drops the newline after the last entry. An empty Combo1 yields no entries and an empty
        // box.
        if (!lines.empty())
            lines.pop_back();
        setText("Text2", lines);
        setVisible("Text2", true);
        setEnabled("Command11", false);
        return;
    }
    std::string joined;
    std::stringstream in(text("Text2"));
    std::string line;
    // Closing drops a trailing '\r' and skips blank lines. "A\r\n\r\nB" joins to "A,B".
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        joined += line + ",";
    }
    if (!joined.empty() && joined.back() == ',')
        joined.pop_back();
    setText("Combo1", joined);
    setVisible("Text2", false);
    setEnabled("Command11", true);
}

void IletiForm::helpFeeds() {
    const int kind = listIndex("Combo6");
    // Kind 4, the main board's feed, and no kind (-1) show nothing.
    if (kind < 0 || kind > 3)
        return; // the main board's feed has no help
    ui().message(std::string(kHelp[kind]) + "\n" + kDirectionLine);
}

} // namespace dvp
