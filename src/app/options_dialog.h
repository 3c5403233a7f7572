// The options dialog (menus `mnugenayar` "Genel" and `mnucizgikal` "Çizgi Kalınlıkları", and
// "Seçenekler..." of the context menu): background, crosshair, grips, pick box size and the
// display of line weights.
#pragma once

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace dvp::app {

struct ViewOptions {
    bool whiteBackground = false;
    bool crosshair = false;
    bool grips = false;
    int pickBox = 4; // half side in pixels
    bool showLineWeights = true;
    int autosaveMinutes = 5; // 0: no autosave
};

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(const ViewOptions& options, QWidget* parent);
    ViewOptions options() const;

private:
    QCheckBox* m_white;
    QCheckBox* m_crosshair;
    QCheckBox* m_grips;
    QSpinBox* m_pickBox;
    QCheckBox* m_weights;
    QSpinBox* m_autosave;
};

} // namespace dvp::app
