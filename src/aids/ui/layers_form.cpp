// The Layers window: layer grid and layer-list manager.
#include "aids/ui/layers_form.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

#include "engine/text_case.h"
#include "model/layer_names.h"
#include "render/aci_palette.h"
#include "render/icons.h"

namespace dvp {

namespace {

// The window's place below the top frame of the main window, in pixels (380 × 960 twips).
constexpr QPoint kOffset(25, 64);
// The grid window is sized to show this many rows.
constexpr int kGridRows = 10;

} // namespace

// Both faces are built once here and the manager starts hidden. openLayerGrid and openListManager
// only swap which face is shown and refill it.
LayersForm::LayersForm(Cad& cad, Interaction& ui, LayerListStore store, LayersFormHost host,
                       QWidget* parent)
    : QDialog(parent), m_cad(cad), m_ui(ui), m_store(std::move(store)), m_host(std::move(host)) {
    setObjectName("Layer");
    setWindowTitle("Katmanlar");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(2, 2, 2, 2);
    buildGrid();
    buildManager();
    lay->addWidget(m_grid);
    lay->addWidget(m_manager);
}

// ---- The grid ------------------------------------------------------------------------------

void LayersForm::buildGrid() {
    m_grid = new QTableWidget(0, ColCount, this);
    m_grid->setObjectName("katmanIzgarasi");
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    // The hidden column holds each row's position in m_entries. Sorting by name reorders the rows,
    // so gridClicked reads this column to find the entry.
    m_grid->setColumnHidden(ColIndex, true);
    // Cells are never edited; clicks are handled in gridClicked instead.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setColumnWidth(ColShown, 22);
    m_grid->setColumnWidth(ColLocked, 22);
    m_grid->setColumnWidth(ColColour, 22);
    m_grid->setColumnWidth(ColName, 110);
    m_grid->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter on the viewport lets a right press close the grid.
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int r, int c) { gridClicked(r, c); });
}

void LayersForm::fillGrid() {
    // Sorting stays off while the rows are filled, so rows cannot move between setItem calls. The
    // rows are sorted once at the end.
    m_grid->setSortingEnabled(false);
    m_grid->setRowCount(static_cast<int>(m_entries.size()));
    for (size_t i = 0; i < m_entries.size(); ++i) {
        const LayerListEntry& e = m_entries[i];
        const int r = static_cast<int>(i);
        auto* shown = new QTableWidgetItem(toolIcon(e.visible ? "shown" : "hidden"), "");
        auto* locked = new QTableWidgetItem(toolIcon(e.locked ? "locked" : "unlocked"), "");
        // The swatch as the cell's picture, so that it keeps its colour on the selected row.
        QPixmap swatch(16, 16);
        swatch.fill(QColor::fromRgb(render::aciRgb(e.colour)));
        auto* colour = new QTableWidgetItem(QIcon(swatch), "");
        auto* name = new QTableWidgetItem(QString::fromStdString(e.name));
        name->setTextAlignment(Qt::AlignCenter);
        auto* index = new QTableWidgetItem();
        // The position is stored as an int in DisplayRole, which gridClicked reads back with
        // toInt.
        index->setData(Qt::DisplayRole, static_cast<int>(i));
        m_grid->setItem(r, ColShown, shown);
        m_grid->setItem(r, ColLocked, locked);
        m_grid->setItem(r, ColColour, colour);
        m_grid->setItem(r, ColName, name);
        m_grid->setItem(r, ColIndex, index);
    }
    // Rows are sorted by the cut 14-character name; the index column keeps each row linked to its
    // entry.
    m_grid->sortItems(ColName);
}

// Names are compared in their cut form, so two layers sharing the first 14 characters match the
// first such row in sorted order. The result is -1 when no row matches.
int LayersForm::gridRowOf(const std::string& layerName) const {
    const QString wanted = QString::fromStdString(gridName(layerName));
    for (int r = 0; r < m_grid->rowCount(); ++r)
        if (m_grid->item(r, ColName)->text() == wanted)
            return r;
    return -1;
}

void LayersForm::openLayerGrid(bool modal) {
    // Any showing instance is closed first, so the grid is refilled and shown again from a closed
    // state.
    close();
    // Entries are rebuilt from the drawing on each open, so the shown and locked icons follow the
    // current layer flags.
    m_entries = layerEntries(m_cad.drawing());
    fillGrid();
    m_manager->hide();
    m_grid->show();
    // Without a stripLayerName callback an empty name is looked up, and normally no row is
    // preselected.
    const int row = gridRowOf(m_host.stripLayerName ? m_host.stripLayerName() : std::string());
    if (row >= 0)
        m_grid->selectRow(row);
    const int rowHeight = m_grid->verticalHeader()->defaultSectionSize();
    // The width is three 22-pixel columns plus the 110-pixel name column plus 40, giving 216. With
    // 30-pixel rows the height is 30 × 10 + 8 = 308.
    resize(22 * 3 + 110 + 40, rowHeight * kGridRows + 8);
    if (m_host.gridPlace)
        move(m_host.gridPlace());
    else if (parentWidget())
        move(parentWidget()->geometry().topLeft() + kOffset);
    // exec blocks until the window closes; show returns at once.
    if (modal)
        exec();
    else
        show();
}

void LayersForm::setLayerFlag(LayerId id, bool hidden, bool value) {
    // hidden chooses which flag is written: true sets Layer::hidden and false sets Layer::locked,
    // each to value.
    m_cad.drawing().modifyLayer(id, [&](Layer& l) { (hidden ? l.hidden : l.locked) = value; });
}

bool LayersForm::gridClicked(int row, int column) {
    // The row is mapped through the hidden index column to its entry, and that entry's layer is
    // looked up again in the drawing. A bad row, a bad index or a vanished layer returns false
    // with nothing changed.
    if (row < 0 || row >= m_grid->rowCount())
        return false;
    const size_t index =
        static_cast<size_t>(m_grid->item(row, ColIndex)->data(Qt::DisplayRole).toInt());
    if (index >= m_entries.size())
        return false;
    LayerListEntry& e = m_entries[index];
    const Layer* layer = m_cad.drawing().layer(e.layer);
    if (!layer)
        return false;
    // A click on the layer whose name equals layer::kWalls, ignoring case, is refused with a
    // message and cancels the running command, unless its entry is the first in m_entries.
    if (equalsIgnoreCase(layer->name, layer::kWalls) && index != 0) {
        m_ui.message(layerlistmsg::kElkDuvarRefused);
        m_cad.cadCancelCommand();
        return false;
    }
    bool closed = false;
    switch (column) {
    case ColShown:
        // The entry, the icon and the layer flag are all flipped together; the layer's hidden flag
        // is the inverse of visible.
        e.visible = !e.visible;
        m_grid->item(row, ColShown)->setIcon(toolIcon(e.visible ? "shown" : "hidden"));
        setLayerFlag(e.layer, true, !e.visible);
        // The layer named "metin" asks for a regeneration and any other layer for a redraw.
        if (layer->name == "metin" && m_host.regenerate)
            m_host.regenerate();
        else if (m_host.redraw)
            m_host.redraw();
        break;
    case ColLocked:
        e.locked = !e.locked;
        m_grid->item(row, ColLocked)->setIcon(toolIcon(e.locked ? "locked" : "unlocked"));
        setLayerFlag(e.layer, false, e.locked);
        if (m_host.redraw)
            m_host.redraw();
        break;
    case ColColour:
        // A click on the colour swatch only closes the window.
        close();
        closed = true;
        break;
    case ColName: {
        const LayerId target = e.layer;
        // The transaction covers both the current-layer change and any entity moves, and it ends
        // at the closing brace of this case.
        Transaction t(m_cad.drawing(), "Katman Değiştir");
        m_cad.cadSetCurrentLayer(target);
        if (m_host.refreshStrip)
            m_host.refreshStrip();
        // With no penActive callback the pen counts as inactive.
        const bool pen = m_host.penActive && m_host.penActive();
        if (m_cad.cadSelectedCount() > 0 && !pen) {
            // The selected entities go onto the layer, with what their blocks are drawn of.
            for (EntityId id : m_cad.selection().items()) {
                m_cad.cadSetEntityLayer(id, target);
                // For an Insert with a block id, every entity of that block's definition is also
                // put on the target layer. This changes the block itself, not just this one
                // insert.
                const BlockId b = m_cad.cadBlockId(id);
                if (m_cad.cadEntityType(id) == cadtype::Insert && b)
                    m_cad.drawing().modifyBlock(b, [&](Block& blk) {
                        for (Entity& be : blk.entities)
                            be.layer = target;
                    });
            }
            if (m_host.redraw)
                m_host.redraw();
            // The selection is cleared and then SelectionChanged is emitted, so listeners see the
            // empty selection.
            m_cad.cadUnselectAll();
            EngineEvent changed;
            changed.type = EventType::SelectionChanged;
            m_cad.emit(changed);
        }
        close();
        closed = true;
        break;
    }
    default:
        break;
    }
    // Regeneration runs after each click that passed the checks above, the default column
    // included.
    if (m_host.regenerate)
        m_host.regenerate();
    return closed;
}

// ---- The list manager -------------------------------------------------------------------------

void LayersForm::buildManager() {
    m_manager = new QFrame(this);
    m_manager->setObjectName("listeYoneticisi");
    auto* lay = new QGridLayout(m_manager);
    m_lists = new QComboBox(m_manager);
    m_lists->setObjectName("listeler");
    // The combobox is editable, but with NoInsert typed text never becomes an item. The text is
    // copied into m_name, where addList reads the new name.
    m_lists->setEditable(true);
    m_lists->setInsertPolicy(QComboBox::NoInsert);
    m_name = new QLineEdit(m_manager);
    m_name->setObjectName("dosyaAdi");
    lay->addWidget(new QLabel("Dosya Adı:", m_manager), 0, 0);
    lay->addWidget(m_lists, 0, 1);
    lay->addWidget(m_name, 0, 2);
    auto button = [&](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), m_manager);
        b->setObjectName(name);
        return b;
    };
    QPushButton* add = button("Command2", "Dosya Ekle");
    QPushButton* del = button("Command4", "Dosya Sil");
    QPushButton* hide = button("Command3", "Gizle");
    m_showAll = button("Command5", "Tümünü Göster");
    m_hideAll = button("Command6", "Tümünü Gizle");
    QPushButton* ok = button("Command1", "Tamam");
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {add, del, hide, m_showAll, m_hideAll})
        buttons->addWidget(b);
    lay->addLayout(buttons, 1, 0, 1, 3);
    lay->addWidget(new QLabel("Çizimdeki Katmanlar", m_manager), 2, 0, 1, 2);
    lay->addWidget(new QLabel("Gizlenecek Katmanlar", m_manager), 2, 2);
    m_drawingLayers = new QListWidget(m_manager);
    m_drawingLayers->setObjectName("cizimdekiKatmanlar");
    // Drawing layers are sorted, while fragments keep their file order.
    m_drawingLayers->setSortingEnabled(true);
    m_fragments = new QListWidget(m_manager);
    m_fragments->setObjectName("gizlenecekKatmanlar");
    lay->addWidget(m_drawingLayers, 3, 0, 1, 2);
    lay->addWidget(m_fragments, 3, 2);
    lay->addWidget(ok, 4, 2, Qt::AlignRight);
    m_drawingLayers->viewport()->installEventFilter(this);
    m_fragments->viewport()->installEventFilter(this);

    // activated fires only on a user choice, not on the setCurrentIndex calls in chooseList.
    connect(m_lists, &QComboBox::activated, this, [this](int i) { chooseList(i); });
    connect(m_lists, &QComboBox::editTextChanged, this,
            [this](const QString& t) { m_name->setText(t); });
    connect(add, &QPushButton::clicked, this, [this] { addList(); });
    connect(del, &QPushButton::clicked, this, [this] { deleteList(); });
    connect(hide, &QPushButton::clicked, this, [this] { hideList(); });
    connect(m_showAll, &QPushButton::clicked, this, [this] { showAllLayers(); });
    connect(m_hideAll, &QPushButton::clicked, this, [this] { hideAllLayers(); });
    connect(ok, &QPushButton::clicked, this, [this] { confirmLists(); });
    m_manager->hide();
}

std::string LayersForm::shownList() const {
    // With no current item the name is empty. An empty name fails validListName, so store reads
    // return nothing and writes are refused.
    const int i = m_lists->currentIndex();
    return i < 0 ? std::string() : m_lists->itemText(i).toStdString();
}

// The window is not modal here; lists and drawing layers are refilled from the files and the
// drawing on each open.
void LayersForm::openListManager() {
    m_grid->hide();
    m_manager->show();
    if (parentWidget())
        move(parentWidget()->geometry().topLeft() + kOffset);
    m_lists->clear();
    for (const std::string& n : m_store.names())
        m_lists->addItem(QString::fromStdString(n));
    m_drawingLayers->clear();
    for (const Layer& l : m_cad.drawing().layers())
        m_drawingLayers->addItem(QString::fromStdString(l.name));
    // The first list is always chosen, then the remembered one if it is still in range; index 0
    // needs no second call.
    chooseList(0);
    if (m_remembered > 0 && m_remembered < m_lists->count())
        chooseList(m_remembered);
    m_showAll->setEnabled(true);
    m_hideAll->setEnabled(true);
    resize(560, 420);
    show();
}

void LayersForm::chooseList(int index) {
    // An out-of-range index is ignored. Otherwise the fragments are read again from the list's
    // file.
    if (index < 0 || index >= m_lists->count())
        return;
    m_lists->setCurrentIndex(index);
    m_name->setText(m_lists->itemText(index));
    m_fragments->clear();
    for (const std::string& f : m_store.fragments(shownList()))
        m_fragments->addItem(QString::fromStdString(f));
}

bool LayersForm::addList() {
    const std::string name = m_name->text().toStdString();
    if (!LayerListStore::validListName(name)) {
        m_ui.message(layerlistmsg::kBadListName);
        return false;
    }
    std::vector<std::string> names = m_store.names();
    // The duplicate test is exact, case included, against the names file rather than the combobox.
    if (std::find(names.begin(), names.end(), name) != names.end()) {
        m_ui.message(layerlistmsg::kListExists);
        return false;
    }
    names.push_back(name);
    std::string error;
    // The names file is written first and then an empty fragment file. Evaluation stops at the
    // first failure, whose message is left in error.
    if (!m_store.writeNames(names, error) || !m_store.writeFragments(name, {}, error)) {
        m_ui.message(error);
        return false;
    }
    m_lists->addItem(QString::fromStdString(name));
    chooseList(m_lists->count() - 1);
    return true;
}

bool LayersForm::deleteList() {
    const std::string list = shownList();
    // At least one list must remain, and Genel can never be deleted.
    if (m_lists->count() <= 1 || list == kGeneralList) {
        m_ui.message(layerlistmsg::kCannotDelete);
        return false;
    }
    // The question defaults to No; only an explicit Yes goes on.
    if (m_ui.message(list + layerlistmsg::kDeleteQuestionSuffix, layerlistmsg::kDeleteTitle,
                     Buttons::YesNo, Icon::Question, Answer::No) != Answer::Yes)
        return false;
    m_lists->removeItem(m_lists->currentIndex());
    // The names file is rewritten from the combobox after the removal, so it takes the combobox's
    // order.
    std::vector<std::string> names;
    for (int i = 0; i < m_lists->count(); ++i)
        names.push_back(m_lists->itemText(i).toStdString());
    std::string error;
    if (!m_store.writeNames(names, error))
        m_ui.message(error);
    chooseList(0);
    // The fragment file is removed even when writing the names failed.
    m_store.removeFragments(list);
    return true;
}

void LayersForm::hideList() {
    const std::vector<std::string> fragments = m_store.fragments(shownList());
    {
        Transaction t(m_cad.drawing(), "Katmanları Gizle");
        // Only visible layers whose names contain a fragment of the shown list are hidden. The
        // redraw below runs after the transaction's scope has closed.
        for (const Layer& l : m_cad.drawing().layers())
            if (!l.hidden && inLayerList(l.name, fragments))
                setLayerFlag(l.handle, true, true);
    }
    if (m_host.redraw)
        m_host.redraw();
    m_showAll->setEnabled(true);
}

void LayersForm::showAllLayers() {
    {
        Transaction t(m_cad.drawing(), "Tümünü Göster");
        // Each hidden layer is shown. Show All is then disabled until something is hidden again,
        // and Hide All is enabled.
        for (const Layer& l : m_cad.drawing().layers())
            if (l.hidden)
                setLayerFlag(l.handle, true, false);
    }
    if (m_host.redraw)
        m_host.redraw();
    m_showAll->setEnabled(false);
    m_hideAll->setEnabled(true);
}

void LayersForm::hideAllLayers() {
    {
        Transaction t(m_cad.drawing(), "Tümünü Gizle");
        for (const Layer& l : m_cad.drawing().layers())
            if (!l.hidden)
                setLayerFlag(l.handle, true, true);
    }
    if (m_host.redraw)
        m_host.redraw();
    m_hideAll->setEnabled(false);
    m_showAll->setEnabled(true);
}

void LayersForm::holdLayer(const std::string& name, bool pressed) {
    // On a press the clicked name is looked up; on a release the name is ignored and the held
    // layer is looked up instead.
    const LayerId id = m_cad.cadLayerId(pressed ? name : m_held);
    // A look at the plan without the layer: not a change to keep in the undo history.
    m_cad.drawing().history().suspend();
    if (pressed) {
        const Layer* l = m_cad.drawing().layer(id);
        // An already hidden layer is left alone and not held, so its release later changes
        // nothing.
        if (l && !l->hidden) {
            m_held = l->name;
            setLayerFlag(id, true, true);
        }
    } else if (id) {
        setLayerFlag(id, true, false);
        m_held.clear();
    }
    m_cad.drawing().history().resume();
    if (m_host.redraw)
        m_host.redraw();
    if (!pressed) {
        m_showAll->setEnabled(true);
        m_hideAll->setEnabled(true);
    }
}

bool LayersForm::addLayerToList(const std::string& name) {
    const std::string list = shownList();
    // The whole layer name becomes a fragment, so it also matches every layer whose name contains
    // it. An exact duplicate is refused.
    std::vector<std::string> fragments = m_store.fragments(list);
    if (std::find(fragments.begin(), fragments.end(), name) != fragments.end()) {
        m_ui.message(layerlistmsg::kLayerInList);
        return false;
    }
    fragments.push_back(name);
    std::string error;
    // The file is written before the widget is updated, so a failed write leaves both unchanged.
    if (!m_store.writeFragments(list, fragments, error)) {
        m_ui.message(error);
        return false;
    }
    m_fragments->addItem(QString::fromStdString(name));
    return true;
}

bool LayersForm::removeFragment() {
    QListWidgetItem* item = m_fragments->currentItem();
    // An item must be both current and selected.
    if (!item || !item->isSelected()) {
        m_ui.message(layerlistmsg::kCannotDelete);
        return false;
    }
    const std::string gone = item->text().toStdString();
    std::vector<std::string> fragments = m_store.fragments(shownList());
    // Every copy of the fragment in the file is removed, not just one.
    fragments.erase(std::remove(fragments.begin(), fragments.end(), gone), fragments.end());
    std::string error;
    if (!m_store.writeFragments(shownList(), fragments, error)) {
        m_ui.message(error);
        return false;
    }
    // takeItem hands over the item, which must therefore be deleted here.
    delete m_fragments->takeItem(m_fragments->row(item));
    return true;
}

void LayersForm::confirmLists() {
    // The chosen index is reapplied by the next openListManager.
    m_remembered = m_lists->currentIndex();
    close();
}

bool LayersForm::eventFilter(QObject* watched, QEvent* e) {
    const bool press = e->type() == QEvent::MouseButtonPress;
    const bool release = e->type() == QEvent::MouseButtonRelease;
    // Only mouse presses and releases are handled here; all other events go on unchanged.
    if (!press && !release)
        return QDialog::eventFilter(watched, e);
    auto* me = static_cast<QMouseEvent*>(e);
    if (watched == m_grid->viewport()) {
        // The right button closes the grid.
        if (press && me->button() == Qt::RightButton) {
            close();
            return true;
        }
    } else if (watched == m_drawingLayers->viewport()) {
        QListWidgetItem* item = m_drawingLayers->itemAt(me->position().toPoint());
        // Both press and release of the left button go to holdLayer. A release over empty space
        // still restores the held layer through m_held.
        if (me->button() == Qt::LeftButton && (item || !m_held.empty())) {
            holdLayer(item ? item->text().toStdString() : m_held, press);
        } else if (press && me->button() == Qt::RightButton && item) {
            addLayerToList(item->text().toStdString());
            return true;
        }
    } else if (watched == m_fragments->viewport()) {
        // The press is consumed before the list can act on it, so the item removed is the one
        // already selected, not necessarily the one under the cursor.
        if (press && me->button() == Qt::RightButton) {
            removeFragment();
            return true;
        }
    }
    // Unconsumed presses and releases still reach the viewport, so left clicks select items as
    // usual.
    return QDialog::eventFilter(watched, e);
}

} // namespace dvp
