// The selection helpers in the session: the entries of the "Seç" menu, the selection buttons
// (`onceki`, `SSCommand3`, `SSCommand6`, `SSCommand14`, `tefris`) with their tips, and the
// tidying of the lines around a feed symbol that the erase command has just deleted.
#include <memory>

#include "aids/selection_helpers.h"
#include "engine/commands/command_names.h"
#include "engine/commands/command_processor.h"
#include "engine/text_case.h"
#include "engine/undo.h"
#include "model/element_kind.h"
#include "session/session.h"

namespace dvp {

namespace {

// Watches the erase command: when it starts with a single feed symbol selected (the one whose
// point the shared state keeps) and that symbol is gone when it ends, the lines that met the
// symbol are brought onto its point, in the erase's own undo step.
class FeedEraseTidy : public EventSink {
public:
    FeedEraseTidy(Cad& cad, ProgramState& state) : m_cad(cad), m_state(state) {}

    void onEngineEvent(const EngineEvent& e) override {
        const bool erase = equalsIgnoreCase(e.command, cmd::Erase);
        if (e.type == EventType::CommandStart && erase) {
            m_feed = singleSelectedFeed();
        } else if (e.type == EventType::CommandEnd && erase) {
            const EntityId feed = m_feed;
            m_feed = {};
            if (!feed || m_cad.drawing().contains(feed))
                return;
            const Point p = m_state.selectedFeedPoint;
            m_state.selectedFeedPoint = {kNoFeedPoint, kNoFeedPoint};
            UndoHistory& history = m_cad.drawing().history();
            if (!history.reopenLast())
                history.begin("Sil");
            siliniyor(m_cad, p, feed);
            history.commit();
        }
    }

private:
    EntityId singleSelectedFeed() const {
        if (m_state.selectedFeedPoint == Point{kNoFeedPoint, kNoFeedPoint} ||
            m_cad.cadSelectedCount() != 1)
            return {};
        const EntityId id = m_cad.cadSelectedEntity(0);
        const Entity* e = m_cad.drawing().entity(id);
        const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
        if (!ins || ins->position != m_state.selectedFeedPoint ||
            elementKindOf(m_cad.cadBlockName(ins->block)) != ElementKind::Feed)
            return {};
        return id;
    }

    Cad& m_cad;
    ProgramState& m_state;
    EntityId m_feed;
};

} // namespace

void Session::installSelection() {
    // ---- The "Seç" menu ----
    m_menus.bind("mnutessec", [this](int) { selectAllInstallation(m_cad); });
    m_menus.bind("mnuteselsec", [this](int) {
        showPickList(kElementKindsCaption, elementKindChoices(), {},
                     [this](const std::string& choice) {
                         selectElementKind(m_cad, choice);
                         m_cad.cadRedraw();
                     });
    });
    m_menus.bind("mnutesolsec", [this](int) { selectNonInstallation(m_cad); });
    m_menus.bind("mnugeckatsec", [this](int) {
        releaseAllTools();
        m_processor->runCommand(cmd::SelectLayer);
    });
    m_menus.bind("mnuyazbulsec", [this](int) {
        releaseAllTools();
        m_cad.cadUnselectAll();
        m_processor->runCommand(cmd::FindText);
    });

    // ---- The selection buttons of the top frame: the left and right buttons differ ----
    auto addButton = [this](const char* name, const char* tip, std::function<void()> left,
                            std::function<void()> right = {}) {
        m_menus.add({.name = name,
                     .parent = kTopFrame,
                     .kind = MenuKind::ButtonByMouse,
                     .icon = name,
                     .toolTip = tip,
                     .run = [this, left, right](int b) {
                         if (b == button::Left)
                             left();
                         else if (b == button::Right && right)
                             right();
                         m_view->repaint();
                     }});
    };
    m_menus.separator(kTopFrame);
    addButton(
        "onceki",
        "Seçili Elemanın Katmanındaki ve Aynı Tipdeki Elemanları Seçer. Veya sağ tuş ile seçili "
        "olan eleman ile aynı renk ve çizgi tipindekleri seçer",
        [this] { selectSameLayerAndType(m_cad, m_ui); },
        [this] { selectSameColourAndLinetype(m_cad, m_ui); });
    addButton(
        "SSCommand3",
        "Seçili olan nesnenin katmanındaki tüm nesleleri seçer.Veya sağ tuş ile seçili olan "
        "elemanın rengindekiler seçer",
        [this] { selectSameLayer(m_cad, m_ui); }, [this] { selectSameColour(m_cad, m_ui); });
    addButton("SSCommand6", "Seçili Blok Adındaki Tüm Blokları Seçer",
              [this] { selectSameBlock(m_cad, m_ui); });
    addButton("SSCommand14", "Seçili olan nesnelerden tesisatı seçer",
              [this] { keepInstallation(m_cad, m_ui); });
    addButton(
        "tefris", kTargetLayerTip, [this] { moveToTargetLayer(m_cad, m_ui, m_state); },
        [this] {
            showPickList(kLayersCaption, targetLayerChoices(m_cad), m_state.retargetLayerName,
                         [this](const std::string& name) {
                             m_state.retargetLayerName = name;
                             setToolTip("tefris", targetLayerTip(name));
                         });
        });

    // ---- Erasing a feed symbol ----
    auto tidy = std::make_shared<FeedEraseTidy>(m_cad, m_state);
    m_ownedTools.push_back(tidy);
    m_router->addListener(tidy.get());
}

} // namespace dvp
