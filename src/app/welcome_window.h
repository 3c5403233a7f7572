// The welcome window `Form1` shown modally at start-up: caption "HOŞGELDİNİZ" (after 93
// blanks, which centres it in the title bar), a picture over the whole window, and a timer
// that closes it after 2000 ms.
#pragma once

#include <QDialog>

class QTimer;

namespace dvp::app {

class WelcomeWindow : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeWindow(QWidget* parent);
    static QString caption();
    static constexpr int kCloseAfterMs = 2000;
    QTimer* timer() const { return m_timer; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QTimer* m_timer;
};

} // namespace dvp::app
