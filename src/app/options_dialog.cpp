// The options dialog.
#include "app/options_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QSpinBox>
#include <QVBoxLayout>

#include "app/dialog_helpers.h"

namespace dvp::app {

// Each control starts from the passed options and carries an object name so it can be found by
// name. Nothing is written back until the caller reads options() after acceptance.
OptionsDialog::OptionsDialog(const ViewOptions& o, QWidget* parent) : QDialog(parent) {
    setObjectName("secenekler");
    setWindowTitle("Seçenekler");
    auto* lay = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_white = new QCheckBox("Beyaz zemin", this);
    m_white->setObjectName("beyazZemin");
    m_white->setChecked(o.whiteBackground);
    m_crosshair = new QCheckBox("Artı imleç ekran boyunca (F11)", this);
    m_crosshair->setObjectName("artiImlec");
    m_crosshair->setChecked(o.crosshair);
    m_grips = new QCheckBox("Seçili nesnelerde gripler", this);
    m_grips->setObjectName("gripler");
    m_grips->setChecked(o.grips);
    m_pickBox = new QSpinBox(this);
    m_pickBox->setObjectName("secimKutusu");
    // QSpinBox clamps setValue to this range, so a pick box outside 1–20 shows as the nearest end.
    m_pickBox->setRange(1, 20);
    m_pickBox->setSuffix(" piksel");
    m_pickBox->setValue(o.pickBox);
    m_weights = new QCheckBox("Çizgi kalınlıklarını göster", this);
    m_weights->setObjectName("kalinlikGoster");
    m_weights->setChecked(o.showLineWeights);
    form->addRow(m_white);
    form->addRow(m_crosshair);
    form->addRow(m_grips);
    form->addRow("Seçim kutusu:", m_pickBox);
    form->addRow(m_weights);
    m_autosave = new QSpinBox(this);
    m_autosave->setObjectName("otomatikKayit");
    // At 0 the special value text "Kapalı" replaces the number; 0 is the no-autosave value. Values
    // above 120 are clamped to 120.
    m_autosave->setRange(0, 120);
    m_autosave->setSuffix(" dakika");
    m_autosave->setSpecialValueText("Kapalı");
    m_autosave->setValue(o.autosaveMinutes);
    m_autosave->setToolTip("Kaydedilmemiş değişiklikler bu aralıkla kullanıcı klasöründeki "
                           "kurtarma dosyasına yazılır; çizimin kendi dosyasına dokunulmaz.");
    form->addRow("Otomatik kayıt:", m_autosave);
    lay->addLayout(form);
    lay->addWidget(okCancelButtons(this));
}

ViewOptions OptionsDialog::options() const {
    // Every field is filled from a control, so none of ViewOptions' defaults reach the caller.
    ViewOptions o;
    o.whiteBackground = m_white->isChecked();
    o.crosshair = m_crosshair->isChecked();
    o.grips = m_grips->isChecked();
    o.pickBox = m_pickBox->value();
    o.showLineWeights = m_weights->isChecked();
    o.autosaveMinutes = m_autosave->value();
    return o;
}

} // namespace dvp::app
