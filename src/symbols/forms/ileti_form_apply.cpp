// The selections dialog's OK buttons: replacing the double-clicked symbol by the chosen one
// (one undoable step each), the board kept in place, the luminaire count check, and the
// general tab's replacement of one symbol or of every symbol of the same name.
#include <cmath>

#include "engine/interaction.h"
#include "engine/numbers.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/element_kind.h"
#include "model/feed_label.h"
#include "model/geometry_helpers.h"
#include "symbols/forms/ileti_form.h"
#include "symbols/symbol_labels.h"
#include "symbols/symbol_placer.h"

namespace dvp {

namespace {

// Shown by `okLuminaires` when the grid gives fewer luminaires than required.
constexpr const char* kCountMessage =
    "Yerleştirilen armatür sayısı, gerekli armatür sayısından az olmamalıdır.\n"
    "Yataydaki Armatür Sayısı ve Dikeydeki Armatür Sayısı alanlarında gerekli ayarlamayı "
    "yapınız.";
// Both replacement questions default to No, so only an explicit Yes continues.
constexpr const char* kReplaceAllQuestion =
    "Üzerine çift tıklayarak seçmiş ve bu pencereyi açmış olan sembol adındaki tüm semboller "
    "listede seçili olan sembol ile değiştirilecektir. Bundan emin misiniz?";
constexpr const char* kReplaceOneQuestion =
    "Çizimde seçili olan blok listede seçili olan sembol ile değiştirilecektir. Bunun geri "
    "dönüşü yoktur.Bundan emin misiniz?";
constexpr const char* kReplaceTitle = "Sembol Değiştirme";

// Unparsable text gives 0, which `okBoards` reads as "keep the scale".
double number(const std::string& text) {
    return parseDialogNumber(text).value_or(0);
}

// Rounds both coordinates to two decimals, used for board insert and attribute positions.
Point rounded(Point p) {
    return {roundHalfEven(p.x, 2), roundHalfEven(p.y, 2)};
}

} // namespace

// Positions and fills the first attribute of a freshly inserted symbol for the tab that replaced
// it; a symbol without attributes is left as inserted. A saved attribute position of (-1, -1)
// means none was recorded.
void IletiForm::treatAttribute(EntityId ref, IletiTab how) {
    const EntityId attr = m_cad.cadFirstAttrib(ref);
    if (!attr)
        return;
    const ElementRecord& el = m_state.currentElement;
    const Point at = m_cad.cadInsertPoint(ref);
    const double angle = m_cad.cadInsertAngle(ref);
    const bool saved = !(el.attrX == -1 && el.attrY == -1);
    switch (how) {
    case IletiTab::Sockets:
        m_cad.cadSetAttribAngle(attr, 0);
        // The socket label goes at an angle-dependent polar offset from the insert point; it is
        // made visible only when `im1` is checked and is never hidden here.
        m_cad.cadSetAttribPoint(attr, vuPolarPoint(at, angle, socketLabelDistance(angle)));
        if (checked("im1"))
            m_cad.cadSetAttribHidden(attr, false);
        m_cad.cadSetAttribValue(attr, text("elprizguc") + "W");
        break;
    case IletiTab::Boards:
        m_cad.cadSetAttribAngle(attr, 0);
        // A recorded board label position is kept, rounded; the name is upper-cased by Turkish
        // rules.
        if (saved)
            m_cad.cadSetAttribPoint(attr, rounded({el.attrX, el.attrY}));
        m_cad.cadSetAttribValue(attr, turkishUpper(text("padi")));
        m_cad.cadSetAttribHidden(attr, false);
        break;
    case IletiTab::Luminaires: {
        m_cad.cadSetAttribAngle(attr, 0);
        const std::string name = m_cad.cadBlockName(m_cad.cadBlockId(ref));
        // Wall luminaires place their label like sockets; other luminaires use
        // `luminaireLabelPoint`.
        m_cad.cadSetAttribPoint(attr, blockNameEndsWith(name, "Aplik Armatür")
                                          ? vuPolarPoint(at, angle, socketLabelDistance(angle))
                                          : luminaireLabelPoint(at, angle));
        m_cad.cadSetAttribHidden(attr, false);
        m_cad.cadSetAttribValue(attr, text("letiket"));
        break;
    }
    // Feeds keep the attribute's angle; visibility follows `im2` both ways.
    case IletiTab::Feeds:
        if (saved)
            m_cad.cadSetAttribPoint(attr, {el.attrX, el.attrY});
        m_cad.cadSetAttribValue(attr, feedLabel());
        m_cad.cadSetAttribHidden(attr, !checked("im2"));
        break;
    case IletiTab::General:
        m_cad.cadSetAttribAngle(attr, 0);
        if (checked("metiketi"))
            m_cad.cadSetAttribHidden(attr, false);
        break;
    case IletiTab::Switches:
    case IletiTab::WeakCurrent:
        break;
    }
}

// A missing block returns an empty id before anything is erased. On success
// `currentElement.entity` is moved to the new insert so later steps in the same call (board
// scaling, feed label) act on it; callers open the Transaction, so each OK is one undo step.
EntityId IletiForm::replaceSymbol(const std::string& block, double angle, IletiTab how) {
    ElementRecord& el = m_state.currentElement;
    if (!m_cad.cadBlockByName(block))
        return {};
    m_cad.cadEraseEntity(el.entity);
    const EntityId ref = insertSymbolOnLayer(m_cad, block, {el.x, el.y}, angle, true);
    if (!ref)
        return {};
    treatAttribute(ref, how);
    el.entity = ref;
    m_cad.cadRedraw();
    return ref;
}

void IletiForm::okSockets() {
    const std::string name = chosen("elpriz");
    if (!m_cad.cadBlockByName(name))
        return;
    Transaction tr(m_cad.drawing(), "Priz");
    replaceSymbol(name, m_state.currentElement.angle, IletiTab::Sockets);
    accept();
}

void IletiForm::okBoards() {
    const std::string name = chosen("elpano");
    if (!m_cad.cadBlockByName(name))
        return;
    ElementRecord& el = m_state.currentElement;
    // A board has ten circuit slots per unit of scale; a count that is no positive number
    // keeps the board's scale.
    const double count = number(text("Combo3"));
    Transaction tr(m_cad.drawing(), "Pano");
    // The board is edited in place when the list selection still equals the one at opening and the
    // entity exists: scale (e.g. "12" → 1.2), rounded insert point, name and demand-factor tag.
    // Otherwise it is replaced, and that path does not write the tag.
    if (listIndex("elpano") == m_indexAtOpening && m_cad.drawing().entity(el.entity)) {
        const EntityId ref = el.entity;
        if (count > 0)
            m_cad.drawing().modify(ref, [&](Entity& e) {
                auto& ins = e.as<InsertGeom>();
                ins.xScale = ins.yScale = ins.zScale = count / 10;
            });
        m_cad.cadSetInsertPoint(ref, rounded(m_cad.cadInsertPoint(ref)));
        if (const EntityId attr = m_cad.cadFirstAttrib(ref)) {
            m_cad.cadSetAttribAngle(attr, 0);
            if (!(el.attrX == -1 && el.attrY == -1))
                m_cad.cadSetAttribPoint(attr, rounded({el.attrX, el.attrY}));
            m_cad.cadSetAttribValue(attr, turkishUpper(text("padi")));
            m_cad.cadSetAttribTag(attr, text("talep"));
            m_cad.cadSetAttribHidden(attr, false);
        }
        m_cad.cadRedraw();
    } else {
        const EntityId ref = replaceSymbol(name, el.angle, IletiTab::Boards);
        if (ref && count > 0)
            m_cad.drawing().modify(ref, [&](Entity& e) {
                auto& ins = e.as<InsertGeom>();
                ins.xScale = ins.yScale = ins.zScale = count / 10;
            });
    }
    accept();
}

void IletiForm::okLuminaires() {
    const double required = number(text("Combo2"));
    const double across = number(text("yatsay")), along = number(text("diksay"));
    // Allows a shortfall of at most 0.2: required 6 with 2 × 2 = 4 shows the message, required 4
    // with 2 × 2 passes.
    if (required - across * along > 0.2) {
        ui().message(kCountMessage);
        return;
    }
    const std::string name = chosen("ellamba");
    // Layout mode only records the block and the angle in degrees; editing converts degrees to
    // radians for the replacement and resets Command13 to the regular list.
    if (m_layout) {
        m_state.currentElement.setBlockName(name);
        m_state.currentElement.angle = number(text("lambaci"));
    } else if (m_cad.cadBlockByName(name)) {
        Transaction tr(m_cad.drawing(), "Armatür");
        replaceSymbol(name, number(text("lambaci")) * kPi / 180, IletiTab::Luminaires);
        control("Command13").caption = "Aplikleri Listele";
    }
    accept();
}

void IletiForm::okSwitches() {
    const std::string name = chosen("elanahtar");
    if (!m_cad.cadBlockByName(name))
        return;
    Transaction tr(m_cad.drawing(), "Anahtar");
    replaceSymbol(name, m_state.currentElement.angle, IletiTab::Switches);
    accept();
}

void IletiForm::okWeakCurrent() {
    const std::string name = chosen("elzayif");
    // In layout mode the choice is recorded, the dialog accepted, and the prompt asks for a point.
    if (m_layout) {
        m_state.currentElement.setBlockName(name);
        setEnabled("yatsay", false);
        accept();
        m_cad.cadSetPrompt("Bir Noktaya Tıklayın");
        return;
    }
    if (!m_cad.cadBlockByName(name))
        return;
    Transaction tr(m_cad.drawing(), "Zayıf Akım");
    replaceSymbol(name, m_state.currentElement.angle, IletiTab::WeakCurrent);
    accept();
}

void IletiForm::okFeeds() {
    const std::string name = chosen("elbesleme");
    if (!m_cad.cadBlockByName(name))
        return;
    ElementRecord& el = m_state.currentElement;
    // The angle field shows the feed's angle + 45°.
    el.angle = number(text("Combo5")) * kPi / 180 - kPi / 4;
    Transaction tr(m_cad.drawing(), "Besleme");
    // The terminal-box feed is shifted 2.5 units at the angle minus 90° before insertion, and that
    // shifted position stays in `currentElement`.
    if (equalsIgnoreCase(trimBlanks(name), "Klemens Kutusu Besleme")) {
        const Point moved = vuPolarPoint({el.x, el.y}, el.angle - kPi / 2, 2.5);
        el.x = moved.x;
        el.y = moved.y;
    }
    const EntityId ref = replaceSymbol(name, el.angle, IletiTab::Feeds);
    // The room name is written onto the new feed symbol only when the replacement succeeded.
    if (ref)
        writeFeedLabel(m_cad, ref, text("mhladi"));
    m_cad.cadRedraw();
    m_cad.cadUnselectAll();
    accept();
}

void IletiForm::okGeneral() {
    const std::string name = chosen("tumu");
    if (!m_cad.cadBlockByName(name))
        return;
    ElementRecord& el = m_state.currentElement;
    // Handles of the old block's inserts are collected first so the loop works on a fixed list,
    // even when the chosen block is the old one; each symbol's position, angle and label position
    // are loaded into `currentElement` because `replaceSymbol` reads them from there.
    if (checked("hepsi")) {
        if (ui().message(kReplaceAllQuestion, kReplaceTitle, Buttons::YesNo, Icon::Critical,
                         Answer::No) != Answer::Yes)
            return;
        const BlockId old = m_cad.cadBlockByName(trimBlanks(el.blockName));
        std::vector<EntityId> same;
        m_cad.drawing().forEachEntity([&](const Entity& e) {
            if (const auto* ins = e.tryAs<InsertGeom>(); ins && old && ins->block == old)
                same.push_back(e.handle);
        });
        Transaction tr(m_cad.drawing(), "Sembol Değiştirme");
        // `currentElement` is saved and restored around the loop, since each replacement
        // overwrites it.
        const ElementRecord kept = el;
        for (EntityId id : same) {
            el.entity = id;
            el.x = m_cad.cadInsertPoint(id).x;
            el.y = m_cad.cadInsertPoint(id).y;
            el.angle = m_cad.cadInsertAngle(id);
            const EntityId attr = m_cad.cadFirstAttrib(id);
            el.attrX = attr ? m_cad.cadAttribPoint(attr).x : -1;
            el.attrY = attr ? m_cad.cadAttribPoint(attr).y : -1;
            replaceSymbol(name, el.angle, IletiTab::General);
        }
        el = kept;
    } else {
        if (ui().message(kReplaceOneQuestion, kReplaceTitle, Buttons::YesNo, Icon::Critical,
                         Answer::No) != Answer::Yes)
            return;
        Transaction tr(m_cad.drawing(), "Sembol Değiştirme");
        replaceSymbol(name, el.angle, IletiTab::General);
    }
    accept();
}

} // namespace dvp
