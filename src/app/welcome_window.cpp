// The welcome window with its picture and closing timer.
#include "app/welcome_window.h"

#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace dvp::app {

WelcomeWindow::WelcomeWindow(QWidget* parent) : QDialog(parent) {
    setObjectName("Form1");
    setWindowTitle(caption());
    setModal(true);
    setFixedSize(520, 300);
    // The timer is a child of the dialog and is deleted with it.
    m_timer = new QTimer(this);
    m_timer->setObjectName("Timer1");
    m_timer->setSingleShot(true);
    m_timer->setInterval(kCloseAfterMs);
    // As a single-shot timer it fires once, kCloseAfterMs after it starts, and accepts the dialog.
    connect(m_timer, &QTimer::timeout, this, &QDialog::accept);
}

QString WelcomeWindow::caption() {
    return QString(93, ' ') + QString::fromUtf8("HOŞGELDİNİZ");
}

void WelcomeWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The timer starts on show, not in the constructor, so the 2000 ms count from when the window
    // appears; showing the window again restarts it.
    m_timer->start();
}

void WelcomeWindow::paintEvent(QPaintEvent*) {
    // The picture: the program's name over a plan-like grid.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs from top to bottom and fills the whole rectangle, so none of the dialog's
    // own background shows.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(18, 46, 94));
    g.setColorAt(1, QColor(8, 20, 44));
    p.fillRect(rect(), g);
    p.setPen(QPen(QColor(60, 100, 160, 90), 1));
    // Lines are drawn every 20 pixels from 0, so on the fixed 520 by 300 size there are 26
    // vertical and 15 horizontal lines.
    for (int x = 0; x < width(); x += 20)
        p.drawLine(x, 0, x, height());
    for (int y = 0; y < height(); y += 20)
        p.drawLine(0, y, width(), y);
    // A lamp and a socket symbol joined by an installation line.
    p.setPen(QPen(QColor(250, 210, 60), 2.5));
    p.drawEllipse(QPointF(90, 200), 16, 16);
    // The cross ends 11 pixels from the centre, close to the 16-pixel radius divided by √2, so it
    // meets the circle. The line at 786 starts at x 106, the circle's right edge.
    p.drawLine(QPointF(79, 189), QPointF(101, 211));
    p.drawLine(QPointF(101, 189), QPointF(79, 211));
    p.drawLine(QPointF(106, 200), QPointF(414, 200));
    // Angles are in sixteenths of a degree: starting at 90° (the top), a 180° counter-clockwise
    // span draws the left half of the 32-pixel circle, whose leftmost point (414, 200) is where
    // the line ends.
    p.drawArc(QRectF(414, 184, 32, 32), 90 * 16, 180 * 16);
    p.drawLine(QPointF(430, 184), QPointF(430, 216));
    QFont title("Liberation Sans");
    title.setPixelSize(54);
    title.setBold(true);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 40, width(), 70), Qt::AlignCenter, "Devreplan");
    QFont sub("Liberation Sans");
    sub.setPixelSize(18);
    p.setFont(sub);
    p.setPen(QColor(200, 215, 240));
    p.drawText(QRectF(0, 110, width(), 30), Qt::AlignCenter,
               QString::fromUtf8("Binaların Elektrik Tesisat Projeleri"));
    p.setPen(QColor(160, 180, 210));
    sub.setPixelSize(13);
    p.setFont(sub);
    p.drawText(QRectF(0, height() - 40, width(), 24), Qt::AlignCenter,
               QString::fromUtf8("Sürüm ") + DEVREPLAN_VERSION);
}

} // namespace dvp::app
