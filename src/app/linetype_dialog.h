// Linetypes (menu `mnuciztipekle` "Çizgi Tipi Ekleme Düzenleme"): the linetypes of the
// drawing, and loading more from the program's linetype file "cizgitip.lin" or from a .lin
// file the user chooses.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"
#include "engine/tables.h"

class QLabel;
class QListWidget;
class QTableWidget;

namespace dvp::app {

// The choice of linetypes to load from one file.
class LinetypeLoadDialog : public QDialog {
    Q_OBJECT
public:
    LinetypeLoadDialog(Cad& cad, Interaction& ui, const std::string& defaultFile, QWidget* parent);

    // Reads a .lin file into the list; false (with a message) when it cannot be read.
    bool readFile(const std::string& path);
    QListWidget* list() const { return m_list; }
    // Adds the checked linetypes the drawing does not have yet; returns how many.
    int loadChecked();
    void accept() override;

private:
    Cad& m_cad;
    Interaction& m_ui;
    QLabel* m_file;
    QListWidget* m_list;
    std::vector<Linetype> m_types;
};

class LinetypeDialog : public QDialog {
    Q_OBJECT
public:
    LinetypeDialog(Cad& cad, Interaction& ui, const std::string& defaultFile, QWidget* parent);
    QTableWidget* table() const { return m_table; }
    void refresh();

private:
    Cad& m_cad;
    Interaction& m_ui;
    std::string m_defaultFile;
    QTableWidget* m_table;
};

// A small picture of a linetype's dashes, for lists.
QPixmap linetypePicture(const Linetype& lt, int width = 120, int height = 12);

} // namespace dvp::app
