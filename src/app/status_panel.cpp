// Status bar: coordinates, information text and the mode labels.
#include "app/status_panel.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QProgressBar>
#include <QToolButton>

#include "engine/numbers.h"

namespace dvp::app {

ModeLabel::ModeLabel(DrawingMode mode, const QString& text, QWidget* parent)
    : QLabel(text, parent), m_mode(mode) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setCursor(Qt::PointingHandCursor);
    // The label goes through setOn rather than resting on m_on's default, so the grey off colour
    // is in its palette from the start instead of the style's default text colour.
    setOn(false);
}

void ModeLabel::setOn(bool on) {
    m_on = on;
    // The widget's palette is copied and only the text role is changed, so any other colours the
    // style set stay as they were.
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, on ? StatusPanel::onColour() : StatusPanel::offColour());
    setPalette(pal);
}

void ModeLabel::mousePressEvent(QMouseEvent* e) {
    // Only left and right presses emit a signal. A middle press is still accepted at 125, so it
    // does not pass on to the panel either.
    if (e->button() == Qt::LeftButton)
        Q_EMIT leftClicked(m_mode);
    else if (e->button() == Qt::RightButton)
        Q_EMIT rightClicked(m_mode);
    e->accept();
}

namespace {
QLabel* field(const char* name, int minWidth, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setMinimumWidth(minWidth);
    return l;
}
} // namespace

void StatusPanel::setProgress(const QString& text, int percent) {
    // A negative percent only hides the bar. The last value and text stay set and show again at
    // the next call with a percent of zero or more.
    if (percent < 0) {
        m_progress->hide();
        return;
    }
    // QProgressBar ignores a value outside its range, so without the clamp 130 would leave the old
    // value showing; with it, 130 shows as 100. An empty text falls back to Qt's "%p%", which
    // prints the percent, such as "45%".
    m_progress->setValue(std::min(percent, 100));
    m_progress->setFormat(text.isEmpty() ? QString("%p%") : text);
    m_progress->show();
}

void StatusPanel::setCancelShown(bool shown) {
    m_cancel->setVisible(shown);
}

StatusPanel::StatusPanel(QWidget* parent) : QFrame(parent) {
    setObjectName("Picture1");
    setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(2, 1, 2, 1);
    lay->setSpacing(3);
    m_x = field("Text1", 110, this);
    m_y = field("Text2", 110, this);
    m_info = field("Text3", 160, this);
    lay->addWidget(m_x);
    lay->addWidget(m_y);
    lay->addWidget(m_info, 1);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName("ilerleme");
    m_progress->setRange(0, 100);
    m_progress->setFixedWidth(200);
    m_progress->setTextVisible(true);
    m_progress->hide();
    lay->addWidget(m_progress);
    m_cancel = new QToolButton(this);
    m_cancel->setObjectName("ilerlemeIptal");
    m_cancel->setText("İptal");
    m_cancel->setToolTip("İşlemi durdur (Esc)");
    m_cancel->hide();
    lay->addWidget(m_cancel);
    // Each label is stored at its index in kModeLabels, and label() at 207 finds it by the mode's
    // enum value, so the table must list the modes in enum order.
    for (size_t i = 0; i < kModeLabels.size(); ++i) {
        const ModeLabelInfo& info = kModeLabels[i];
        auto* l = new ModeLabel(info.mode, QString::fromUtf8(info.text), this);
        l->setObjectName(info.objectName);
        connect(l, &ModeLabel::leftClicked, this, &StatusPanel::modeLeftClicked);
        connect(l, &ModeLabel::rightClicked, this, &StatusPanel::modeRightClicked);
        lay->addWidget(l);
        m_labels[i] = l;
    }
    // The coordinate fields show the origin's "X=" and "Y=" texts, so they are not empty before
    // the first real coordinates arrive.
    setCoordinates(0, 0);
}

void StatusPanel::setCoordinates(double x, double y) {
    m_x->setText(QString::fromStdString("X=" + formatNumber(roundHalfEven(x, 2))));
    m_y->setText(QString::fromStdString("Y=" + formatNumber(roundHalfEven(y, 2))));
}

void StatusPanel::setInformation(const QString& text) {
    m_info->setText(text);
}
QString StatusPanel::information() const {
    return m_info->text();
}
QString StatusPanel::xText() const {
    return m_x->text();
}
QString StatusPanel::yText() const {
    return m_y->text();
}

ModeLabel* StatusPanel::label(DrawingMode mode) const {
    // The mode's underlying value, 0 to 3, is the array index; the mode must be one of the four in
    // the enum.
    return m_labels[static_cast<size_t>(mode)];
}

void StatusPanel::setModeOn(DrawingMode mode, bool on) {
    label(mode)->setOn(on);
}
bool StatusPanel::modeOn(DrawingMode mode) const {
    return label(mode)->isOn();
}

} // namespace dvp::app
