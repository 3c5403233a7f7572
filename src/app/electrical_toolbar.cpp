// The electrical toolbar frame.
#include "app/electrical_toolbar.h"

#include <QLabel>
#include <QVBoxLayout>

#include <algorithm>

#include "model/program_state.h"

namespace dvp::app {

ElectricalToolbar::ElectricalToolbar(QWidget* parent) : QFrame(parent) {
    setObjectName("araclar");
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setFixedWidth(kWidth);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(1, 0, 1, 1);
    m_layout->setSpacing(1);
    m_caption = new QLabel("Elektrik", this);
    QFont f = m_caption->font();
    f.setPointSizeF(f.pointSizeF() * 0.7);
    m_caption->setFont(f);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_caption->setFixedHeight(kToolbarCollapsed - 1);
    m_layout->addWidget(m_caption);
    m_layout->addStretch(1);
    setExtent(kToolbarCollapsed);
}

void ElectricalToolbar::setExtent(int pixels) {
    m_extent = pixels;
    // Collapsed, only the caption line shows; the buttons are cut off below it.
    Q_EMIT extentChanged(pixels);
}

bool ElectricalToolbar::expanded() const {
    return m_extent > kToolbarCollapsed;
}

void ElectricalToolbar::addToolButton(QWidget* button) {
    m_layout->insertWidget(m_layout->count() - 1, button, 0, Qt::AlignHCenter);
}

ToolbarColumn::ToolbarColumn(ElectricalToolbar* toolbar, QWidget* parent)
    : QWidget(parent), m_toolbar(toolbar) {
    toolbar->setParent(this);
    setFixedWidth(ElectricalToolbar::kWidth);
    connect(toolbar, &ElectricalToolbar::extentChanged, this, [this] { place(); });
    place();
}

void ToolbarColumn::resizeEvent(QResizeEvent*) {
    place();
}

void ToolbarColumn::place() {
    // The frame keeps its full extent; the column clips what falls below its bottom edge.
    m_toolbar->setGeometry(0, 0, ElectricalToolbar::kWidth, std::max(1, m_toolbar->extent()));
}

} // namespace dvp::app
