// Choosing a colour of the drawing's colour index: the nine standard colours, the 240 tints
// and the six greys, with "KATMANA GÖRE" (by layer) and "BLOĞA GÖRE" (by block) for entities.
#pragma once

#include <QDialog>

#include <optional>

class QLabel;

namespace dvp::app {

class AciColourDialog : public QDialog {
    Q_OBJECT
public:
    AciColourDialog(int current, bool allowByLayer, QWidget* parent);

    int chosen() const { return m_chosen; }
    // Runs the dialog; nothing when cancelled. 256 is by layer, 0 by block.
    static std::optional<int> choose(QWidget* parent, int current, bool allowByLayer);
    // "1 (Kırmızı)", "KATMANA GÖRE", "34" ...
    static QString colourName(int index);

private:
    void pick(int index);
    int m_chosen;
    QLabel* m_label;
};

} // namespace dvp::app
