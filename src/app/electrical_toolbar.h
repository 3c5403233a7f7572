// The electrical toolbar frame `araclar` at the left edge (caption "Elektrik"): collapsed to
// 12 pixels while the drawing is not a program drawing, expanded to 800 pixels once it is.
// The symbol and line tools put their toggle buttons into it.
#pragma once

#include <QFrame>

class QVBoxLayout;
class QLabel;

namespace dvp::app {

class ElectricalToolbar : public QFrame {
    Q_OBJECT
public:
    explicit ElectricalToolbar(QWidget* parent);

    // 12 (collapsed) or 800 (expanded) pixels: the frame's extent along the window's edge.
    void setExtent(int pixels);
    int extent() const { return m_extent; }
    bool expanded() const;

    // Appends a tool button below the others.
    void addToolButton(QWidget* button);

    // Width of the frame across the window's edge, the view's left offset.
    static constexpr int kWidth = 37;

Q_SIGNALS:
    void extentChanged(int pixels);

private:
    QVBoxLayout* m_layout;
    QLabel* m_caption;
    int m_extent = 0;
};

// The left column of the window that holds the toolbar frame at its top, cut to the column's
// height when the window is shorter than the expanded frame.
class ToolbarColumn : public QWidget {
    Q_OBJECT
public:
    ToolbarColumn(ElectricalToolbar* toolbar, QWidget* parent);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void place();
    ElectricalToolbar* m_toolbar;
};

} // namespace dvp::app
