// The drawing aids dialog ("Çizim Yardımcıları..."): object snap on/off with its modes and
// aperture, grid display and snap to grid with the spacing, polar tracking with its angle
// increment. The right button on a status label opens its page.
#pragma once

#include <QDialog>

#include <map>

#include "engine/commands/command_processor.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class QTabWidget;

namespace dvp::app {

class DraftingSettingsDialog : public QDialog {
    Q_OBJECT
public:
    enum Page { ObjectSnapPage = 0, GridPage = 1, PolarPage = 2 };

    DraftingSettingsDialog(const DrawingAids& aids, QWidget* parent);

    void showPage(int page);
    int currentPage() const;
    // The settings as the fields give them; invalid numbers keep the values given.
    DrawingAids aids() const;
    QCheckBox* modeBox(int snapMode) const;

private:
    DrawingAids m_initial;
    QTabWidget* m_tabs;
    QCheckBox* m_snapOn;
    std::map<int, QCheckBox*> m_modes;
    QSpinBox* m_aperture;
    QCheckBox* m_gridShown;
    QCheckBox* m_snapToGrid;
    QLineEdit* m_spacing;
    QCheckBox* m_polarOn;
    QComboBox* m_increment;
};

} // namespace dvp::app
