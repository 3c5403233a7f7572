// The drawing aids dialog.
#include "app/drafting_settings_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/dialog_helpers.h"
#include "engine/numbers.h"

namespace dvp::app {

namespace {
// One snap mode: its bit in DrawingAids::snapModes, the check box's object name, and its visible
// text.
struct ModeInfo {
    int mode;
    const char* name;
    const char* text;
};
// The order of this table is the order of the check boxes in the two-column grid.
const ModeInfo kModes[] = {
    {snap::Endpoint, "ucNokta", "Uç Nokta"},
    {snap::Midpoint, "ortaNokta", "Orta Nokta"},
    {snap::Centre, "merkez", "Merkez"},
    {snap::Node, "dugum", "Düğüm"},
    {snap::Quadrant, "ceyrek", "Çeyrek"},
    {snap::Intersection, "kesisim", "Kesişim"},
    {snap::Insertion, "eklemeNoktasi", "Ekleme Noktası"},
    {snap::Perpendicular, "dik", "Dik"},
    {snap::Nearest, "enYakin", "En Yakın"},
};
// Angle presets for the editable combo; other values can be typed in.
const int kIncrements[] = {5, 10, 15, 18, 22, 30, 45, 90};
} // namespace

// The given aids are kept so that aids() returns any fields this dialog does not show unchanged.
DraftingSettingsDialog::DraftingSettingsDialog(const DrawingAids& aids, QWidget* parent)
    : QDialog(parent), m_initial(aids) {
    setObjectName("cizimYardimcilari");
    setWindowTitle("Çizim Yardımcıları");
    auto* lay = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    lay->addWidget(m_tabs);

    // Object snap.
    auto* snapPage = new QWidget(m_tabs);
    auto* snapLay = new QVBoxLayout(snapPage);
    m_snapOn = new QCheckBox("Nesne Yakalama Açık (F3)", snapPage);
    m_snapOn->setObjectName("nesneYakalaAcik");
    m_snapOn->setChecked(aids.objectSnapOn);
    snapLay->addWidget(m_snapOn);
    auto* grid = new QGridLayout;
    int i = 0;
    for (const ModeInfo& m : kModes) {
        auto* box = new QCheckBox(QString::fromUtf8(m.text), snapPage);
        box->setObjectName(m.name);
        // snapModes is a bit mask, and a box is checked when its mode's bit is set.
        box->setChecked(aids.snapModes & m.mode);
        // Two boxes per row: i = 0 goes to (0,0), i = 1 to (0,1), i = 2 to (1,0), and so on.
        grid->addWidget(box, i / 2, i % 2);
        // The map is keyed by mode bit; the select-all and clear-all buttons, modeBox() and aids()
        // all go through it.
        m_modes[m.mode] = box;
        ++i;
    }
    snapLay->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* all = new QPushButton("Tümünü Seç", snapPage);
    auto* none = new QPushButton("Tümünü Temizle", snapPage);
    buttons->addWidget(all);
    buttons->addWidget(none);
    buttons->addStretch(1);
    snapLay->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] {
        for (auto& [mode, box] : m_modes)
            box->setChecked(true);
    });
    connect(none, &QPushButton::clicked, this, [this] {
        for (auto& [mode, box] : m_modes)
            box->setChecked(false);
    });
    auto* apForm = new QFormLayout;
    m_aperture = new QSpinBox(snapPage);
    m_aperture->setObjectName("yakalamaAraligi");
    // QSpinBox clamps a stored aperture outside 1–100 into this range when the value is set on the
    // next line.
    m_aperture->setRange(1, 100);
    m_aperture->setSuffix(" piksel");
    m_aperture->setValue(aids.aperturePixels);
    apForm->addRow("Yakalama aralığı:", m_aperture);
    snapLay->addLayout(apForm);
    snapLay->addStretch(1);
    m_tabs->addTab(snapPage, "Nesne Yakalama");

    // Grid.
    auto* gridPage = new QWidget(m_tabs);
    auto* gridForm = new QFormLayout(gridPage);
    m_gridShown = new QCheckBox("Izgarayı Göster (F7)", gridPage);
    m_gridShown->setObjectName("izgaraGoster");
    m_gridShown->setChecked(aids.gridShown);
    m_snapToGrid = new QCheckBox("Izgara Noktası Yakala (F9)", gridPage);
    m_snapToGrid->setObjectName("izgaraYakala");
    m_snapToGrid->setChecked(aids.snapToGrid);
    // Shown with numberText's default of 4 decimals, in the program's decimal-comma text.
    m_spacing = new QLineEdit(numberText(aids.gridSpacing), gridPage);
    m_spacing->setObjectName("izgaraAraligi");
    gridForm->addRow(m_gridShown);
    gridForm->addRow(m_snapToGrid);
    gridForm->addRow("Izgara aralığı (birim):", m_spacing);
    m_tabs->addTab(gridPage, "Izgara");

    // Polar tracking.
    auto* polarPage = new QWidget(m_tabs);
    auto* polarForm = new QFormLayout(polarPage);
    m_polarOn = new QCheckBox("Kutupsal İz Açık (F8)", polarPage);
    m_polarOn->setObjectName("kutupsalAcik");
    m_polarOn->setChecked(aids.polarOn);
    m_increment = new QComboBox(polarPage);
    m_increment->setObjectName("aciArtisi");
    m_increment->setEditable(true);
    for (int inc : kIncrements)
        m_increment->addItem(QString::number(inc));
    // On an editable combo, setCurrentText shows the value even when it is not one of the presets,
    // rounded to 2 decimals.
    m_increment->setCurrentText(numberText(aids.polarIncrement, 2));
    polarForm->addRow(m_polarOn);
    polarForm->addRow("Açı artışı (derece):", m_increment);
    m_tabs->addTab(polarPage, "Kutupsal İz");

    lay->addWidget(okCancelButtons(this));
}

void DraftingSettingsDialog::showPage(int page) {
    // The page numbers follow the addTab order, which matches the Page enum.
    m_tabs->setCurrentIndex(page);
}
int DraftingSettingsDialog::currentPage() const {
    return m_tabs->currentIndex();
}

QCheckBox* DraftingSettingsDialog::modeBox(int snapMode) const {
    auto it = m_modes.find(snapMode);
    // Gives nullptr for a mode that has no check box in kModes.
    return it == m_modes.end() ? nullptr : it->second;
}

DrawingAids DraftingSettingsDialog::aids() const {
    DrawingAids a = m_initial;
    a.objectSnapOn = m_snapOn->isChecked();
    // The mask is rebuilt from the boxes alone, so any bit for a mode outside kModes is not
    // carried over from the given aids.
    a.snapModes = 0;
    for (const auto& [mode, box] : m_modes)
        if (box->isChecked())
            a.snapModes |= mode;
    a.aperturePixels = m_aperture->value();
    a.gridShown = m_gridShown->isChecked();
    a.snapToGrid = m_snapToGrid->isChecked();
    // The spacing must parse and be positive; for "0" or "abc" the given spacing is kept.
    if (auto v = parseDialogNumber(m_spacing->text().toStdString()); v && *v > 0)
        a.gridSpacing = *v;
    a.polarOn = m_polarOn->isChecked();
    // The increment is taken only in the range (0, 180] degrees; otherwise the given value stays.
    if (auto v = parseDialogNumber(m_increment->currentText().toStdString());
        v && *v > 0 && *v <= 180)
        a.polarIncrement = *v;
    return a;
}

} // namespace dvp::app
