// The double-click editing of the symbol tools: a cross-section label asks for its new text
// and is re-inserted, a text asks for its new string, and any other symbol opens the
// selections dialog on its tab.
#include <cctype>

#include "engine/selection.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/element_kind.h"
#include "model/nearby_geometry.h"
#include "schedule/count_numbering.h"
#include "session/session.h"
#include "symbols/forms/ileti_form.h"
#include "symbols/forms/mesaj_form.h"
#include "symbols/luminaire_workbook.h"
#include "symbols/symbol_placer.h"
#include "topology/circuit_number.h"
#include "topology/feed_label_grammar.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

constexpr const char* kNewSectionPrompt = "Yeni Kesit";
constexpr const char* kSectionLimitMessage = "lütfen 5x dan fazla değer girmeyiniz";
constexpr const char* kNewTextPrompt = "Yeni Yazıyı Giriniz";
constexpr const char* kNameTooLongMessage =
    "Seçtiğiniz sembolün(blok) Adı 50 karakterden fazla. Bu yüzden listede gözükmeyecektir. "
    "Sembolün adını kısaltın.\n"
    "Blok Çağır komutu ile gelen pencereden, bloklar butonu ile çıkan pencerede, bloğu seçip "
    "adını değiştirebilirsiniz.\n"
    "Daha sonra bu blok Seçili Bloğu Sembollere Ekle komutu ile sembol kütübhanesine "
    "eklenmelidir.";
// Half side of the square around a feed in which its line is looked for.
constexpr double kFeedProbe = 2.42;

// The board and circuit number of the line at a feed: the first line crossing the square
// around the feed, followed to its board as the circuit-number tool does.
std::optional<std::pair<std::string, std::string>> traceFeedCircuit(Cad& cad, EntityId feed) {
    // The whole-drawing view only decides what counts as a line; the board search below uses the
    // installation view.
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    if (!cad.drawing().entity(feed))
        return std::nullopt;
    const Point p = cad.cadInsertPoint(feed);
    const std::vector<Point> square = {{p.x - kFeedProbe, p.y + kFeedProbe},
                                       {p.x + kFeedProbe, p.y + kFeedProbe},
                                       {p.x + kFeedProbe, p.y - kFeedProbe},
                                       {p.x - kFeedProbe, p.y - kFeedProbe}};
    EntityId line;
    // The line taken is the first one the polygon query returns, other than the feed itself; its
    // order decides which line wins when several cross the square.
    for (EntityId id : queryPolygon(cad.drawing(), square))
        if (id != feed && view.isLine(id)) {
            line = id;
            break;
        }
    if (!line)
        return std::nullopt;
    const TraceView installation(cad.drawing(), TraceScope::Installation);
    // The line is followed as drawn first, and in reverse only when that finds no board.
    auto search = searchCircuitBoard(installation, line, LineDirection::AsDrawn);
    if (!search)
        search = searchCircuitBoard(installation, line, LineDirection::Reversed);
    if (!search)
        return std::nullopt;
    // A number of zero or less counts as no circuit, and nothing is returned.
    const int number =
        circuitListNumber(installation, *search, countListEntryCounter()(cad, search->board));
    if (number <= 0)
        return std::nullopt;
    // The board's text is its first attribute, or an empty string when it has none; the number is
    // given in decimal.
    return std::pair{view.firstAttribute(search->board).value_or(std::string()),
                     std::to_string(number)};
}

// Asks for the new text of a cross-section label; nothing when the answer keeps the old one.
std::optional<std::string> askSectionText(Interaction& ui, const std::string& old) {
    // The prompt starts with the old text. A cancelled or empty answer gives nothing. An answer
    // equal to the old text is returned like any other.
    std::string answer = old;
    for (;;) {
        const auto given = ui.input(kNewSectionPrompt, {}, answer);
        if (!given || given->empty())
            return std::nullopt;
        const char first = given->front();
        // An answer such as "6x2.5" is refused and asked again, with the refused text filled in.
        // "3x2.5" is accepted. Only the first character is tested.
        if (first >= '6' && first <= '9') {
            ui.message(kSectionLimitMessage);
            answer = *given;
            continue;
        }
        return *given;
    }
}

} // namespace

// Every path clears the selection first; text is edited in place, a block whose name ends in
// "Kesit" is replaced, and any other block reference goes to the selections dialog.
void Session::editSymbol(EntityId entity) {
    m_cad.cadUnselectAll();
    const Entity* e = m_cad.drawing().entity(entity);
    if (!e)
        return;
    if (e->kind() == EntityKind::Text || e->kind() == EntityKind::MText) {
        // Single-line text is changed on its geometry directly; multiline text is read and written
        // through the cad calls.
        const bool single = e->kind() == EntityKind::Text;
        const std::string old = single ? e->as<TextGeom>().text : m_cad.cadMTextString(entity);
        const auto given = m_ui.input(kNewTextPrompt, {}, old);
        // An empty or cancelled answer changes nothing, and no transaction is opened.
        if (given && !given->empty()) {
            Transaction tr(m_cad.drawing(), "Yazı");
            if (single)
                m_cad.drawing().modify(entity, [&](Entity& x) { x.as<TextGeom>().text = *given; });
            else
                m_cad.cadSetMTextString(entity, *given);
        }
        m_cad.cadUnselectAll();
        m_cad.cadRedraw();
        return;
    }
    const auto* ins = e->tryAs<InsertGeom>();
    if (!ins)
        return;
    const std::string name = m_cad.cadBlockName(ins->block);
    if (blockNameEndsWith(name, "Kesit")) {
        const EntityId attr = m_cad.cadFirstAttrib(entity);
        const std::string old = attr ? m_cad.cadAttribValue(attr) : std::string();
        const auto text = askSectionText(m_ui, old);
        if (!text)
            return;
        // The text is never empty here. A leading 1 to 5 picks the block named after that digit:
        // "3x2.5" gives "3x Kesit". Any other first character keeps the block's own name.
        const char first = text->front();
        const std::string block =
            first >= '1' && first <= '5' ? std::string(1, first) + "x Kesit" : name;
        const Point at = ins->position;
        const double angle = ins->rotation;
        // When that block is not in the drawing, the method returns with the old label untouched
        // and the answer dropped.
        if (!m_cad.cadBlockByName(block))
            return;
        Transaction tr(m_cad.drawing(), "Kesit");
        const EntityId ref = insertSymbolOnLayer(m_cad, block, at, angle, true);
        // The new label's first attribute gets the answer, upright, 10 units right of and above
        // the insertion point, and visible.
        if (const EntityId a = m_cad.cadFirstAttrib(ref)) {
            m_cad.cadSetAttribAngle(a, 0);
            m_cad.cadSetAttribValue(a, *text);
            m_cad.cadSetAttribPoint(a, {at.x + 10, at.y + 10});
            m_cad.cadSetAttribHidden(a, false);
        }
        // The new label replaces the old one: two labels on one spot would read as one
        // smudged text.
        m_cad.cadEraseEntity(entity);
        m_cad.cadRedraw();
        // The nearby geometry kept in the shared state is built again around the label's point
        // after the redraw.
        buildNearbyGeometryViaScratch(m_state.nearbyGeometry, m_cad, m_scratch, *m_clipboard, at.x,
                                      at.y, 10);
        return;
    }
    openSelectionsDialog(entity);
}

void Session::openSelectionsDialog(EntityId entity) {
    const Entity* e = m_cad.drawing().entity(entity);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    if (!ins)
        return;
    const std::string name = m_cad.cadBlockName(ins->block);
    ElementRecord& el = m_state.currentElement;
    // The current element in the shared state is reset and refilled on every call, even when the
    // dialog is not opened further down.
    el = ElementRecord{};
    el.entity = entity;
    el.setBlockName(name);
    el.x = ins->position.x;
    el.y = ins->position.y;
    el.angle = ins->rotation;
    // When setBlockName keeps fewer characters than the block's name has, the user is warned, and
    // the dialog still opens.
    if (el.blockName.size() < name.size())
        m_ui.message(kNameTooLongMessage);
    EditedAttribute attribute;
    // With no attribute, the attribute record and the element's attribute point are left as
    // constructed.
    if (const EntityId attr = m_cad.cadFirstAttrib(entity)) {
        attribute.present = true;
        attribute.value = m_cad.cadAttribValue(attr);
        attribute.tag = m_cad.cadAttribTag(attr);
        attribute.hidden = m_cad.cadAttribHidden(attr);
        el.attrX = m_cad.cadAttribPoint(attr).x;
        el.attrY = m_cad.cadAttribPoint(attr).y;
    }
    // The terminal box is not edited in the dialog.
    if (equalsIgnoreCase(trimBlanks(el.blockName), "Klemens Kutusu Besleme"))
        return;
    // The form reaches the tracing, the label lists and the label editing only through the
    // services built below.
    IletiForm form(m_cad, m_state, selectionsServices());
    form.setInteraction(&m_ui);
    form.openForEditing(attribute);
    showForm(form);
    // Once showForm returns, the running command is cancelled and the view repainted.
    m_cad.cadCancelCommand();
    m_view->repaint();
}

// Each service is a callback into this session. The luminaire labels and the room names are loaded
// again from the paths on each call. The feed kind reaches composeFeedLabel as an int and is cast
// back to FeedKind.
IletiServices Session::selectionsServices() {
    IletiServices s;
    s.traceCircuit = [this](EntityId feed) { return traceFeedCircuit(m_cad, feed); };
    s.composeFeedLabel = [](int kind, const std::string& a, const std::string& b) {
        return composeFeedLabel(static_cast<FeedKind>(kind), a, b);
    };
    s.luminaireLabels = [this] { return loadLuminaireLabels(paths()); };
    s.roomNames = [this] { return loadRoomNames(paths()); };
    s.addLabel = [this](const std::string& label) { editLuminaireLabel(label, true); };
    s.changeLabel = [this](const std::string& label) { editLuminaireLabel(label, false); };
    addLightingServices(s);
    return s;
}

} // namespace dvp

namespace dvp {

// Adding shows the editor with the current label list. Changing first looks the label up: when it
// is not found, a message is shown and no editor opens; when it is, the editor gets the two values
// the lookup returned.
void Session::editLuminaireLabel(const std::string& label, bool add) {
    MesajForm editor;
    if (add) {
        editor.showLabelAdd(label, loadLuminaireLabels(paths()), paths());
    } else {
        const auto found = findLabelRow(paths(), label);
        if (!found) {
            m_ui.message("Etiket listede yok. İşlem iptal edilecek.");
            return;
        }
        editor.showLabelChange(label, found->first, found->second, paths());
    }
    showForm(editor);
}

} // namespace dvp
