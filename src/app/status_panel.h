// The status bar of the main window (`Picture1`): X and Y of the cursor (`Text1`, `Text2`),
// the information text (`Text3`) and the four drawing-mode labels, black when their mode is
// on and grey when it is off; a left click on a label toggles its mode, a right click opens
// the mode's settings.
#pragma once

#include <QFrame>
#include <QLabel>

class QProgressBar;
class QToolButton;

#include <array>

namespace dvp::app {

enum class DrawingMode { ObjectSnap, Grid, SnapToGrid, Polar };

// The label of each mode: object name and exact text.
struct ModeLabelInfo {
    DrawingMode mode;
    const char* objectName;
    const char* text;
};
inline constexpr std::array<ModeLabelInfo, 4> kModeLabels = {{
    {DrawingMode::ObjectSnap, "Label2", "Nesne Yakala F3"},
    {DrawingMode::Grid, "Label3", " Izgara F7"},
    {DrawingMode::SnapToGrid, "Label4", " Izgara Noktası Yakala  F9"},
    {DrawingMode::Polar, "Label5", " Kutupsal İz  F8"},
}};

// A label that reports left and right clicks.
class ModeLabel : public QLabel {
    Q_OBJECT
public:
    ModeLabel(DrawingMode mode, const QString& text, QWidget* parent);
    DrawingMode mode() const { return m_mode; }
    void setOn(bool on);
    bool isOn() const { return m_on; }

Q_SIGNALS:
    void leftClicked(DrawingMode mode);
    void rightClicked(DrawingMode mode);

protected:
    void mousePressEvent(QMouseEvent* e) override;

private:
    DrawingMode m_mode;
    bool m_on = false;
};

class StatusPanel : public QFrame {
    Q_OBJECT
public:
    explicit StatusPanel(QWidget* parent);

    // "X=" and "Y=" with the coordinates rounded to 2 decimals in the program's number text.
    void setCoordinates(double x, double y);
    void setInformation(const QString& text);
    QString information() const;
    QString xText() const;
    QString yText() const;

    // The progress bar of a long operation (loading or saving a big file): shown with the
    // text and percent while it runs, hidden when `percent` is negative.
    void setProgress(const QString& text, int percent);
    QProgressBar* progressBar() const { return m_progress; }
    // The "İptal" button beside the bar, shown while the work under way can be cancelled.
    void setCancelShown(bool shown);
    QToolButton* cancelButton() const { return m_cancel; }

    ModeLabel* label(DrawingMode mode) const;
    void setModeOn(DrawingMode mode, bool on);
    bool modeOn(DrawingMode mode) const;

    // The colour a mode label shows: black on, grey (128, 128, 128) off.
    static QColor onColour() { return QColor(0, 0, 0); }
    static QColor offColour() { return QColor(128, 128, 128); }

Q_SIGNALS:
    void modeLeftClicked(DrawingMode mode);
    void modeRightClicked(DrawingMode mode);

private:
    QLabel* m_x;
    QLabel* m_y;
    QLabel* m_info;
    QProgressBar* m_progress;
    QToolButton* m_cancel;
    std::array<ModeLabel*, 4> m_labels{};
};

} // namespace dvp::app
