// The menu bar, the buttons of the top frame `arac2` and the electrical toolbar's buttons,
// built from the session's tables. Every entry runs through the session; the window only shows
// what changed. Entries whose command is not available stay grey.
#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QToolButton>

#include "app/drawing_view.h"
#include "app/electrical_toolbar.h"
#include "app/layer_strip.h"
#include "app/main_window.h"
#include "app/status_panel.h"
#include "app/tool_toggles.h"
#include "render/icons.h"

namespace dvp::app {

// Runs the entry through the session with the pressed mouse button, then brings the prompt, mode
// labels, enabled states and view up to date, since the entry may have changed any of them.
void MainWindow::runMenuEntry(const std::string& name, int button) {
    m_session->menu(name, button);
    refreshPrompt();
    syncModeLabels();
    updateCommandAvailability();
    m_view->update();
}

// An empty handler is ignored, so the entry keeps whatever binding and enabled state it had.
void MainWindow::bindMenuAction(const QString& name, std::function<void()> handler) {
    if (!handler)
        return;
    // The bound command ignores the mouse button the table passes, and the re-check right after
    // lets the newly bound entry turn from grey to enabled.
    m_session->menus().bind(name.toStdString(), [handler = std::move(handler)](int) { handler(); });
    updateCommandAvailability();
}

// Expects the top frame to already have a layout, which buildTopFrame creates before it calls
// this.
QToolButton* MainWindow::addFrameButton(const MenuItem& item) {
    const std::string name = item.name;
    QToolButton* b = nullptr;
    // Only this kind forwards the real mouse button to the entry; the plain button below always
    // runs it with the default button 1.
    if (item.kind == MenuKind::ButtonByMouse) {
        // The plan tools answer each mouse button differently.
        auto* mb = new MouseButtonButton(m_topFrame);
        connect(mb, &MouseButtonButton::usedWith, this,
                [this, name](int button) { runMenuEntry(name, button); });
        b = mb;
    } else {
        b = new QToolButton(m_topFrame);
        connect(b, &QToolButton::clicked, this, [this, name, roundTrip = item.focusRoundTrip] {
            runMenuEntry(name);
            // Moving focus to the status panel and back makes the view lose and regain focus
            // rather than keep it unchanged.
            if (roundTrip) {
                m_status->setFocus();
                m_view->setFocus();
            }
        });
    }
    b->setObjectName(QString::fromStdString(name));
    b->setAutoRaise(true);
    b->setIcon(toolIcon(QString::fromStdString(item.icon)));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(QString::fromStdString(item.toolTip));
    b->setCheckable(item.checkable);
    // Used only when there is no icon; a caption such as "50" becomes the button's text, and the
    // minimum width keeps short words from making a narrow button.
    if (item.icon.empty() && !item.caption.empty()) {
        // A button that shows a word (the scale "50" or "100").
        b->setText(QString::fromStdString(item.caption));
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumWidth(34);
    }
    // Registering the button by name lets frameButton find it and updateCommandAvailability grey
    // it out.
    m_frameButtons[QString::fromStdString(name)] = b;
    m_topFrame->layout()->addWidget(b);
    return b;
}

// Asks the session about each name separately, so every entry and button follows the current
// availability, including those made available by bindMenuAction.
void MainWindow::updateCommandAvailability() {
    for (const auto& [name, a] : m_actions)
        a->setEnabled(m_session->available(name.toStdString()));
    for (const auto& [name, b] : m_frameButtons)
        b->setEnabled(m_session->available(name.toStdString()));
}

// Builds menus in the order of the session's table. A parent must come before its children:
// `menus[item.parent]` gives nullptr for a parent not yet built, so such a submenu lands on the
// menu bar and such an entry or separator is dropped.
void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    std::map<std::string, QMenu*> menus;
    for (const MenuItem& item : m_session->menus().items()) {
        // Items of the top frame become buttons in buildTopFrame, not menu entries.
        if (item.parent == kTopFrame)
            continue;
        QMenu* parent = item.parent.empty() ? nullptr : menus[item.parent];
        switch (item.kind) {
        case MenuKind::Menu: {
            QMenu* m = parent ? parent->addMenu(QString::fromStdString(item.caption))
                              : bar->addMenu(QString::fromStdString(item.caption));
            m->setObjectName(QString::fromStdString(item.name));
            menus[item.name] = m;
            break;
        }
        case MenuKind::Separator:
            if (parent)
                parent->addSeparator();
            break;
        // An entry needs a parent menu; one with no parent has nowhere to go and is skipped.
        case MenuKind::Entry: {
            if (!parent)
                break;
            QAction* a = parent->addAction(QString::fromStdString(item.caption));
            a->setObjectName(QString::fromStdString(item.name));
            if (!item.shortcut.empty())
                a->setShortcut(QKeySequence(QString::fromStdString(item.shortcut)));
            a->setCheckable(item.checkable);
            a->setVisible(item.visible);
            m_actions[QString::fromStdString(item.name)] = a;
            // The entry's name is captured by value, so the lambda still holds a valid name after
            // the loop moves on to the next item.
            connect(a, &QAction::triggered, this, [this, name = item.name] { runMenuEntry(name); });
            break;
        }
        default:
            break;
        }
    }

    // The function keys of the drawing modes work wherever the focus is in the window.
    const std::pair<const char*, int> keys[] = {
        {"F3", key::F3}, {"F7", key::F7}, {"F8", key::F8}, {"F9", key::F9}, {"F11", key::F11}};
    // Each action is added to the window itself with a window-wide shortcut, so these function
    // keys reach the engine through sendKey even when a child widget such as the command line has
    // focus.
    for (const auto& [seq, vk] : keys) {
        auto* a = new QAction(this);
        a->setShortcut(QKeySequence(seq));
        a->setShortcutContext(Qt::WindowShortcut);
        connect(a, &QAction::triggered, this, [this, vk = vk] { sendKey(vk); });
        addAction(a);
    }
}

// Lays out the frame from left to right: the table's buttons and separators, then the session's
// top-frame toggles, then the layer strip, with a stretch that keeps everything packed to the
// left.
void MainWindow::buildTopFrame() {
    auto* lay = new QHBoxLayout(m_topFrame);
    lay->setContentsMargins(3, 2, 3, 2);
    lay->setSpacing(1);
    for (const MenuItem* item : m_session->menus().children(kTopFrame)) {
        if (item->kind == MenuKind::FrameSeparator) {
            auto* line = new QFrame(m_topFrame);
            line->setFrameShape(QFrame::VLine);
            line->setFrameShadow(QFrame::Sunken);
            lay->addWidget(line);
        } else {
            addFrameButton(*item);
        }
    }
    // This list is filled only by buildElectricalTools, so these toggles appear only if that ran
    // first.
    for (const auto& [name, tip] : m_topFrameTools) {
        ToolToggleButton* b = m_toggles->add(name, m_topFrame, toolIcon(name), tip);
        b->setIconSize(QSize(20, 20));
        b->setAutoRaise(true);
        lay->addWidget(b);
    }
    m_layerStrip = new LayerStrip(m_topFrame);
    lay->addWidget(m_layerStrip);
    lay->addStretch(1);
}

// Sorts each session tool into one of three places: the top-frame list, a push button on the
// toolbar, or a toggle on the toolbar.
void MainWindow::buildElectricalTools() {
    // The toggles of the session's tools; a toggle follows the session's state both ways.
    const std::map<std::string, const char*> tips = {{"linyenum", "Linye Numarası Yaz"},
                                                     {"kesit", "Kesit Yaz"},
                                                     {"kes", "Linyeleri Say"},
                                                     {"GerilimHesap", "Gerilim ve Akım Hesabı"},
                                                     {"SSCommand18", "Pano Girişlerini Çiz"},
                                                     {"kopyala", "Cetvel Başlık"},
                                                     {"SSCommand19", "Pano Detayı"},
                                                     {"baski", "Offset"},
                                                     {"kir", "Kır(Break)"},
                                                     {"fillet", "Fillet"},
                                                     {"kalem", "Elektrik Kalemi"},
                                                     {"priz", "Priz"},
                                                     {"Pano", "Pano"},
                                                     {"Aplik", "Aplik "},
                                                     {"Anahtar", "Anahtar"},
                                                     {"zayif", "Zayıf Akım Sembolleri"},
                                                     {"buat", "Buat"},
                                                     {"oztasi", "Özel Taşıma"},
                                                     {"ittir", "İleri Taşıma"},
                                                     {"sec", "Özel Seçme"},
                                                     {"lamba", "Armatür"},
                                                     {"lambayam", "Acili Ortama Armatür"}};
    for (const std::string& name : m_session->toolNames()) {
        const QString qname = QString::fromStdString(name);
        auto tip = tips.find(name);
        // The tooltip comes from the session's own tip when it has one, otherwise from this table,
        // and otherwise it is the bare name. For example, "kes" with no session tip gets
        // "Linyeleri Say", while a name missing from the table, such as "x", shows "x".
        QString toolTip = tip == tips.end() ? qname : QString::fromUtf8(tip->second);
        if (const SessionTool* tool = m_session->tool(name); tool && !tool->tip.empty())
            toolTip = QString::fromStdString(tool->tip);
        // These are only recorded here; their buttons are made in buildTopFrame, and they do not
        // appear on the toolbar.
        if (const SessionTool* tool = m_session->tool(name); tool && tool->topFrame) {
            // The offset, break and corner toggles sit in the top frame (buildTopFrame).
            m_topFrameTools.push_back({qname, toolTip});
            continue;
        }
        if (m_session->isPushButton(name)) {
            // Push buttons (`kes`, `GerilimHesap`, `SSCommand18`): a click runs the command, a
            // right press its variant; they never stay down.
            auto* b = new ToolToggleButton(m_toolbar);
            b->setObjectName(qname);
            b->setAutoRaise(true);
            b->setIcon(toolIcon(qname));
            b->setIconSize(QSize(24, 24));
            b->setToolTip(toolTip);
            connect(b, &QToolButton::clicked, this, [this, name] {
                m_session->toolbar(name, dvp::button::Left);
                refreshPrompt();
                m_view->update();
            });
            // The right press only runs the command and refreshes the prompt; unlike the left
            // click, it does not repaint the view.
            connect(b, &ToolToggleButton::rightPressed, this, [this, name] {
                m_session->toolbar(name, dvp::button::Right);
                refreshPrompt();
            });
            m_toolbar->addToolButton(b);
            continue;
        }
        ToolToggleButton* b = m_toggles->add(qname, m_toolbar, toolIcon(qname), toolTip);
        m_toolbar->addToolButton(b);
    }
    // The session is only called when its state differs from the toggle. This keeps a toggle that
    // was set to match the session from starting the tool again or releasing it a second time.
    // Names the session does not know are ignored.
    connect(m_toggles, &ToolToggles::toolToggled, this, [this](const QString& qname, bool down) {
        const std::string name = qname.toStdString();
        if (!m_session->hasTool(name))
            return;
        if (down && !m_session->isToolDown(name))
            m_session->toolbar(name, dvp::button::Left);
        else if (!down && m_session->isToolDown(name))
            m_session->setToolDown(name, false);
        refreshPrompt();
    });
    // A right press on any toggle runs the tool's right-button variant without changing whether
    // the toggle is down.
    connect(m_toggles, &ToolToggles::toolRightPressed, this, [this](const QString& qname) {
        m_session->toolbar(qname.toStdString(), dvp::button::Right);
        refreshPrompt();
    });
}

} // namespace dvp::app
