// The Layers window `Layer` (caption "Katmanlar"), with its two faces: the compact layer grid
// that drops down from the current-layer strip (shown, locked, colour, name; a click on a
// name makes the layer current and moves the selected entities onto it), and the layer-list
// manager that hides whole groups of architectural layers by the name fragments of a list.
#pragma once

#include <QDialog>
#include <QPoint>

#include <functional>
#include <string>
#include <vector>

#include "aids/ui/layer_lists.h"
#include "engine/cad.h"
#include "engine/interaction.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTableWidget;

namespace dvp {

// What the window needs of the main window.
struct LayersFormHost {
    std::function<void()> redraw;
    std::function<void()> regenerate;
    // The current-layer strip shows the current layer; its name is what the grid preselects.
    std::function<void()> refreshStrip;
    std::function<std::string()> stripLayerName;
    // Whether the electrical pen (`kalem`) is the active tool.
    std::function<bool()> penActive;
    // Where the grid drops down (screen pixels): below the strip. Not given: near the window's
    // top-left corner.
    std::function<QPoint()> gridPlace;
};

class LayersForm : public QDialog {
    Q_OBJECT
public:
    enum Column { ColShown, ColLocked, ColColour, ColName, ColIndex, ColCount };

    LayersForm(Cad& cad, Interaction& ui, LayerListStore store, LayersFormHost host,
               QWidget* parent);

    // `openLayerGrid`: the grid of the drawing's layers, shown modally unless `modal` is false.
    void openLayerGrid(bool modal = true);
    // `openListManager`: the list manager, shown without blocking.
    void openListManager();

    // ---- The grid ----
    QTableWidget* grid() const { return m_grid; }
    const std::vector<LayerListEntry>& entries() const { return m_entries; }
    int gridRowOf(const std::string& layerName) const;
    // A left click on a grid cell, as the user makes it; true when the window closed.
    bool gridClicked(int row, int column);

    // ---- The list manager ----
    QComboBox* listCombo() const { return m_lists; }
    QLineEdit* nameBox() const { return m_name; }
    QListWidget* drawingLayers() const { return m_drawingLayers; }
    QListWidget* hiddenFragments() const { return m_fragments; }
    QPushButton* showAllButton() const { return m_showAll; }
    QPushButton* hideAllButton() const { return m_hideAll; }
    void chooseList(int index);
    bool addList();                                        // "Dosya Ekle"
    bool deleteList();                                     // "Dosya Sil"
    void hideList();                                       // "Gizle"
    void showAllLayers();                                  // "Tümünü Göster"
    void hideAllLayers();                                  // "Tümünü Gizle"
    void holdLayer(const std::string& name, bool pressed); // left button on a drawing layer
    bool addLayerToList(const std::string& name);          // right button on a drawing layer
    bool removeFragment();                                 // right button on a fragment
    void confirmLists();                                   // "Tamam"
    int rememberedList() const { return m_remembered; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void buildGrid();
    void buildManager();
    void fillGrid();
    void setLayerFlag(LayerId id, bool hidden, bool value);
    std::string shownList() const;

    Cad& m_cad;
    Interaction& m_ui;
    LayerListStore m_store;
    LayersFormHost m_host;
    std::vector<LayerListEntry> m_entries;
    QTableWidget* m_grid = nullptr;
    QFrame* m_manager = nullptr;
    QComboBox* m_lists = nullptr;
    QLineEdit* m_name = nullptr;
    QListWidget* m_drawingLayers = nullptr;
    QListWidget* m_fragments = nullptr;
    QPushButton* m_showAll = nullptr;
    QPushButton* m_hideAll = nullptr;
    int m_remembered = 0;
    std::string m_held; // the layer hidden while the left button is down on it
};

} // namespace dvp
