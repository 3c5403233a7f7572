// The current-layer strip of the top frame: shown/hidden toggle (`imggrn`), lock toggle
// (`Imgklt`), colour swatch (`Picture3`), layer name (`Text4`, read-only) and the layer
// button (`Command1`: left opens the layer grid, right sets the built-in layer defaults).
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QToolButton;

namespace dvp {
struct Layer;
}

namespace dvp::app {

class LayerStrip : public QWidget {
    Q_OBJECT
public:
    explicit LayerStrip(QWidget* parent);

    // `refreshLayerStrip`: shows the layer's colour, shown and locked state and name.
    void showLayer(const Layer& layer);
    QString layerName() const;
    bool shownIcon() const { return m_shown; }
    bool lockedIcon() const { return m_locked; }
    QColor swatchColour() const { return m_colour; }

Q_SIGNALS:
    void visibilityClicked();
    void lockClicked();
    void layerButtonClicked();
    void layerButtonRightClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QToolButton* m_visible;
    QToolButton* m_lock;
    QLabel* m_swatch;
    QLineEdit* m_name;
    QToolButton* m_button;
    bool m_shown = true;
    bool m_locked = false;
    QColor m_colour;
};

} // namespace dvp::app
