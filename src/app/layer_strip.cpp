// The current-layer strip.
#include "app/layer_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QToolButton>

#include "engine/tables.h"
#include "render/aci_palette.h"
#include "render/icons.h"

namespace dvp::app {

// The lay-out follows the order of the strip: shown toggle, lock toggle, colour swatch, name,
// layer button.
LayerStrip::LayerStrip(QWidget* parent) : QWidget(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(2);
    m_visible = new QToolButton(this);
    m_visible->setObjectName("imggrn");
    m_visible->setAutoRaise(true);
    m_visible->setToolTip("Katmanı Göster / Gizle");
    m_lock = new QToolButton(this);
    m_lock->setObjectName("Imgklt");
    m_lock->setAutoRaise(true);
    m_lock->setToolTip("Katmanı Kilitle / Kilidi Aç");
    m_swatch = new QLabel(this);
    m_swatch->setObjectName("Picture3");
    m_swatch->setFixedSize(18, 18);
    m_swatch->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The swatch paints its palette's Window colour, which showLayer sets to the layer's colour.
    m_swatch->setAutoFillBackground(true);
    m_name = new QLineEdit(this);
    m_name->setObjectName("Text4");
    m_name->setReadOnly(true);
    // The name is display only: read-only and unfocusable, so the strip never edits the layer.
    m_name->setFocusPolicy(Qt::NoFocus);
    m_name->setFixedWidth(150);
    m_button = new QToolButton(this);
    m_button->setObjectName("Command1");
    m_button->setIcon(toolIcon("layers"));
    m_button->setAutoRaise(true);
    m_button->setToolTip("Katmanlar");
    // The filter lets the strip catch a right-button press, which would not make the button emit
    // clicked.
    m_button->installEventFilter(this);
    lay->addWidget(m_visible);
    lay->addWidget(m_lock);
    lay->addWidget(m_swatch);
    lay->addWidget(m_name);
    lay->addWidget(m_button);
    connect(m_visible, &QToolButton::clicked, this, &LayerStrip::visibilityClicked);
    connect(m_lock, &QToolButton::clicked, this, &LayerStrip::lockClicked);
    connect(m_button, &QToolButton::clicked, this, &LayerStrip::layerButtonClicked);
    // The starting icons match the defaults of m_shown and m_locked until showLayer is first
    // called.
    m_visible->setIcon(toolIcon("shown"));
    m_lock->setIcon(toolIcon("unlocked"));
}

void LayerStrip::showLayer(const Layer& layer) {
    // The state is cached so shownIcon, lockedIcon and swatchColour report what the strip is
    // showing.
    m_shown = !layer.hidden;
    m_locked = layer.locked;
    m_colour = QColor::fromRgb(render::aciRgb(layer.colour));
    m_visible->setIcon(toolIcon(m_shown ? "shown" : "hidden"));
    m_lock->setIcon(toolIcon(m_locked ? "locked" : "unlocked"));
    QPalette pal = m_swatch->palette();
    pal.setColor(QPalette::Window, m_colour);
    m_swatch->setPalette(pal);
    m_name->setText(QString::fromStdString(layer.name));
}

QString LayerStrip::layerName() const {
    return m_name->text();
}

bool LayerStrip::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_button && e->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
        Q_EMIT layerButtonRightClicked();
        // The right press is consumed and reported as its own signal; every other event goes on to
        // the base filter.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

} // namespace dvp::app
