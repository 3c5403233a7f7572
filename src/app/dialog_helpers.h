// Small pieces the engine dialogs share: the Turkish OK/Cancel row, the line-weight list,
// colour swatches, and number fields that take the decimal comma.
#pragma once

#include <QDialogButtonBox>
#include <QIcon>
#include <QString>

#include <optional>
#include <vector>

class QComboBox;
class QDialog;
class QLineEdit;

namespace dvp::app {

// An OK/Cancel row with "Tamam" and "İptal", connected to accept and reject.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

// The standard line weights in hundredths of a millimetre (0 … 211).
const std::vector<int>& standardLineWeights();
// "0,25 mm", "Varsayılan", "KATMANA GÖRE", "BLOĞA GÖRE".
QString lineWeightText(int weight);
// Fills a combo with the weights (item data: the weight); `byLayer` adds the by-layer and
// by-block entries first.
void fillLineWeights(QComboBox* combo, bool byLayer, int current);

// A square icon filled with a colour of the colour index.
QIcon colourIcon(int index, int size = 14);

// A number in the program's text (decimal comma) for a field.
QString numberText(double value, int decimals = 4);
// A number typed into a field: "," or "." as the decimal separator.
std::optional<double> fieldNumber(const QLineEdit* field);

} // namespace dvp::app
