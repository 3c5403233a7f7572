// The toggle buttons of the tools (electrical toolbar and the top frame's offset, break and
// corner toggles), by name. At most one is down: pressing one releases the others, and
// setting the spare toggle `yedek` down releases them all. A right press is reported apart
// (the quick picker of a symbol tool).
#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <QToolButton>

#include <map>
#include <string>

namespace dvp::app {

// A tool button that reports right presses instead of toggling on them.
class ToolToggleButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
Q_SIGNALS:
    void rightPressed();

protected:
    void mousePressEvent(QMouseEvent* e) override;
};

// A push button that tells which mouse button used it: left on a click, right and middle on
// their press (the plan clean-up and isolation buttons do a different job for each).
class MouseButtonButton : public QToolButton {
    Q_OBJECT
public:
    using QToolButton::QToolButton;
Q_SIGNALS:
    void usedWith(int button); // 1 left, 2 right, 4 middle
protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
};

class ToolToggles : public QObject {
    Q_OBJECT
public:
    explicit ToolToggles(QObject* parent = nullptr);

    // Adds a toggle named `name` (its object name) to `frame`; the caller places it.
    ToolToggleButton* add(const QString& name, QWidget* frame, const QIcon& icon,
                          const QString& toolTip);
    ToolToggleButton* button(const QString& name) const;
    bool isDown(const QString& name) const;
    // Sets a toggle down or up; down releases the others.
    void setDown(const QString& name, bool down);
    // The toggle that is down (empty when none, or when only `yedek` is).
    QString activeTool() const;
    // Sets `yedek` down, which releases every other toggle.
    void pressSpare();
    QStringList names() const;

    static constexpr const char* kSpare = "yedek";

Q_SIGNALS:
    // A toggle went down or up (by the user or by code).
    void toolToggled(const QString& name, bool down);
    void toolRightPressed(const QString& name);

private:
    void onToggled(const QString& name, bool down);
    std::map<QString, ToolToggleButton*> m_buttons;
    bool m_releasing = false;
};

} // namespace dvp::app
