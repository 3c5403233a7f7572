// Shared pieces of the engine dialogs.
#include "app/dialog_helpers.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

#include "engine/entity.h"
#include "engine/numbers.h"
#include "render/aci_palette.h"

namespace dvp::app {

// The box is parented to the dialog; the caller still has to put it into a layout.
QDialogButtonBox* okCancelButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText("Tamam");
    buttons->button(QDialogButtonBox::Cancel)->setText("İptal");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

const std::vector<int>& standardLineWeights() {
    // Built once on the first call and returned by reference for the rest of the run.
    static const std::vector<int> weights = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                             53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
    return weights;
}

QString lineWeightText(int weight) {
    // The by-layer and by-block values are tested before the general negative case, so they get
    // their own names; any other negative weight reads as default.
    if (weight == kWeightByLayer)
        return QString::fromUtf8("KATMANA GÖRE");
    if (weight == kWeightByBlock)
        return QString::fromUtf8("BLOĞA GÖRE");
    if (weight < 0)
        return QString::fromUtf8("Varsayılan");
    // Weights are hundredths of a millimetre: 25 becomes 0.25 before formatting.
    return QString::fromStdString(formatNumber(weight / 100.0)) + " mm";
}

void fillLineWeights(QComboBox* combo, bool byLayer, int current) {
    combo->clear();
    // Order of items: by layer, by block (only when asked for), default, then the standard list.
    if (byLayer) {
        combo->addItem(lineWeightText(kWeightByLayer), kWeightByLayer);
        combo->addItem(lineWeightText(kWeightByBlock), kWeightByBlock);
    }
    combo->addItem(lineWeightText(kWeightDefault), kWeightDefault);
    for (int w : standardLineWeights())
        combo->addItem(lineWeightText(w), w);
    // findData matches the item data, which is the weight value, not the visible text.
    int at = combo->findData(current);
    if (at < 0) {
        // A weight outside the standard list (read from a file) stays choosable.
        combo->addItem(lineWeightText(current), current);
        at = combo->count() - 1;
    }
    combo->setCurrentIndex(at);
}

QIcon colourIcon(int index, int size) {
    QPixmap pm(size, size);
    // By layer and by block have no colour of their own; they are shown as a transparent outlined
    // square with a diagonal.
    if (index == kColourByLayer || index == kColourByBlock) {
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setPen(Qt::black);
        p.drawRect(0, 0, size - 1, size - 1);
        p.drawLine(0, size - 1, size - 1, 0);
        return QIcon(pm);
    }
    // Every other index is filled with its palette colour and given a black border so that pale
    // colours stay visible.
    pm.fill(QColor::fromRgb(render::aciRgb(index)));
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, size - 1, size - 1);
    return QIcon(pm);
}

QString numberText(double value, int decimals) {
    // The value is rounded to the given number of decimals before formatting, so long binary
    // fractions do not show up in the field.
    return QString::fromStdString(formatNumber(roundHalfEven(value, decimals)));
}

std::optional<double> fieldNumber(const QLineEdit* field) {
    // Gives an empty optional when the text does not parse as a number.
    return parseDialogNumber(field->text().toStdString());
}

} // namespace dvp::app
