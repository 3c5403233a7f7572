// Tool toggles: one down at a time, the spare toggle releases all.
#include "app/tool_toggles.h"

#include <QMouseEvent>

namespace dvp::app {

void ToolToggleButton::mousePressEvent(QMouseEvent* e) {
    // A right press emits and is accepted without reaching the base class, so the button neither
    // toggles nor shows as pressed.
    if (e->button() == Qt::RightButton) {
        Q_EMIT rightPressed();
        e->accept();
        return;
    }
    QToolButton::mousePressEvent(e);
}

void MouseButtonButton::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::RightButton || e->button() == Qt::MiddleButton) {
        // A right press reports 2 and a middle press 4, both at once on the press; neither press
        // reaches the base class.
        Q_EMIT usedWith(e->button() == Qt::RightButton ? 2 : 4);
        e->accept();
        return;
    }
    QToolButton::mousePressEvent(e);
}

void MouseButtonButton::mouseReleaseEvent(QMouseEvent* e) {
    // This is read before the base handler releases the button, after which isDown() would be
    // false. A release outside the button's rectangle is not a click.
    const bool click =
        e->button() == Qt::LeftButton && isDown() && rect().contains(e->position().toPoint());
    QToolButton::mouseReleaseEvent(e);
    if (click)
        Q_EMIT usedWith(1);
}

ToolToggles::ToolToggles(QObject* parent) : QObject(parent) {}

ToolToggleButton* ToolToggles::add(const QString& name, QWidget* frame, const QIcon& icon,
                                   const QString& toolTip) {
    auto* b = new ToolToggleButton(frame);
    b->setObjectName(name);
    b->setCheckable(true);
    b->setAutoRaise(true);
    b->setIcon(icon);
    b->setIconSize(QSize(24, 24));
    b->setToolTip(toolTip);
    // Names are the keys of a std::map, so names() and activeTool() go through them in sorted name
    // order.
    m_buttons[name] = b;
    // The name is captured by value so each lambda reports its own toggle.
    connect(b, &QToolButton::toggled, this, [this, name](bool down) { onToggled(name, down); });
    connect(b, &ToolToggleButton::rightPressed, this,
            [this, name] { Q_EMIT toolRightPressed(name); });
    return b;
}

ToolToggleButton* ToolToggles::button(const QString& name) const {
    auto it = m_buttons.find(name);
    return it == m_buttons.end() ? nullptr : it->second;
}

bool ToolToggles::isDown(const QString& name) const {
    const ToolToggleButton* b = button(name);
    return b && b->isChecked();
}

void ToolToggles::setDown(const QString& name, bool down) {
    if (ToolToggleButton* b = button(name))
        b->setChecked(down);
}

// The first checked toggle in name order, other than the spare, is the one returned.
QString ToolToggles::activeTool() const {
    for (const auto& [name, b] : m_buttons)
        if (b->isChecked() && name != kSpare)
            return name;
    return {};
}

void ToolToggles::pressSpare() {
    // Without a spare button, every toggle is unchecked directly. With one, setting it down
    // releases the others through onToggled.
    if (button(kSpare))
        setDown(kSpare, true);
    else
        for (const auto& [name, b] : m_buttons)
            b->setChecked(false);
}

QStringList ToolToggles::names() const {
    QStringList out;
    for (const auto& [name, b] : m_buttons)
        out << name;
    return out;
}

void ToolToggles::onToggled(const QString& name, bool down) {
    // m_releasing keeps the nested toggled signals, raised by unchecking the others, from starting
    // another release loop; those nested ups still emit. Pressing B while A is down emits
    // toolToggled(A, false) before toolToggled(B, true).
    if (down && !m_releasing) {
        // Option-button behaviour: the others come up.
        m_releasing = true;
        for (const auto& [other, b] : m_buttons)
            if (other != name && b->isChecked())
                b->setChecked(false);
        m_releasing = false;
    }
    Q_EMIT toolToggled(name, down);
}

} // namespace dvp::app
