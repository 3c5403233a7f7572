// The engine's layer dialog.
#include "app/layer_dialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/aci_colour_dialog.h"
#include "app/dialog_helpers.h"
#include "engine/text_case.h"
#include "render/icons.h"

namespace dvp::app {

namespace {
// The last entry of each linetype combo; picking it opens the linetype loader instead of setting a
// linetype.
const char* const kOtherLinetype = "Diğer...";
} // namespace

bool validLayerName(const std::string& name) {
    // A blank-only name is rejected; the characters are then checked on the untrimmed text.
    if (trimBlanks(name).empty())
        return false;
    return name.find_first_of("<>/\\\":;?*|=`") == std::string::npos;
}

LayerDialog::LayerDialog(Cad& cad, Interaction& ui, std::function<void()> loadLinetypes,
                         QWidget* parent)
    : QDialog(parent), m_cad(cad), m_ui(ui), m_loadLinetypes(std::move(loadLinetypes)) {
    setObjectName("katmanYoneticisi");
    setWindowTitle("Katman Ekleme ve Düzenleme");
    resize(860, 440);
    // Opens one history step that every edit made in the dialog joins; accept commits it, reject
    // cancels it, and the destructor commits it if neither ran.
    m_cad.drawing().history().begin("Katmanlar");

    auto* lay = new QVBoxLayout(this);
    auto* tools = new QHBoxLayout;
    auto* add = new QPushButton("Yeni Katman", this);
    add->setObjectName("yeniKatman");
    auto* del = new QPushButton("Sil", this);
    del->setObjectName("katmanSil");
    auto* cur = new QPushButton("Geçerli Yap", this);
    cur->setObjectName("gecerliYap");
    tools->addWidget(add);
    tools->addWidget(del);
    tools->addWidget(cur);
    tools->addStretch(1);
    lay->addLayout(tools);

    m_table = new QTableWidget(0, ColCount, this);
    m_table->setObjectName("katmanTablosu");
    m_table->setHorizontalHeaderLabels(
        {"Geçerli", "Ad", "Görünür", "Kilitli", "Renk", "Çizgi Tipi", "Çizgi Kalınlığı"});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->horizontalHeader()->setSectionResizeMode(ColName, QHeaderView::Stretch);
    m_table->setColumnWidth(ColCurrent, 56);
    m_table->setColumnWidth(ColShown, 80);
    m_table->setColumnWidth(ColLocked, 80);
    m_table->setColumnWidth(ColColour, 110);
    m_table->setColumnWidth(ColLinetype, 150);
    m_table->setColumnWidth(ColWeight, 130);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    lay->addWidget(m_table, 1);
    lay->addWidget(okCancelButtons(this));

    // The new row is looked up by name after the rebuild, because the rows follow the drawing's
    // layer order and not the order of creation.
    connect(add, &QPushButton::clicked, this, [this] {
        const LayerId id = addLayer();
        const int row = rowOf(m_cad.cadLayerName(id));
        if (row >= 0)
            m_table->selectRow(row);
    });
    // currentRow() is -1 when no row is selected; layerAt turns that into an empty id, so the
    // action does nothing.
    connect(del, &QPushButton::clicked, this, [this] { deleteLayer(m_table->currentRow()); });
    connect(cur, &QPushButton::clicked, this, [this] { makeCurrent(m_table->currentRow()); });
    connect(m_table, &QTableWidget::cellClicked, this, &LayerDialog::cellClicked);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &LayerDialog::cellDoubleClicked);
    connect(m_table, &QTableWidget::cellChanged, this, &LayerDialog::cellChanged);
    fill();
}

LayerDialog::~LayerDialog() {
    // Closed without an answer (the window destroyed): keep what was done.
    if (m_open)
        m_cad.drawing().history().commit();
}

void LayerDialog::accept() {
    if (m_open) {
        m_cad.drawing().history().commit();
        m_open = false;
    }
    // m_open is cleared so the destructor does not commit a second time.
    QDialog::accept();
}

void LayerDialog::reject() {
    if (m_open) {
        m_cad.drawing().history().cancel();
        m_open = false;
    }
    // Toggling shown or locked redraws the drawing at once, so after the cancel it has to be
    // redrawn in its restored state.
    m_cad.cadRedraw();
    QDialog::reject();
}

void LayerDialog::fill() {
    // Raised while items are replaced, so cellChanged does not take the filler's own setItem calls
    // as user edits.
    m_filling = true;
    const auto& layers = m_cad.drawing().layers();
    // Rows are rebuilt from scratch in the drawing's order; setRowCount also drops trailing rows
    // left over from a deleted layer.
    m_table->setRowCount(static_cast<int>(layers.size()));
    for (size_t i = 0; i < layers.size(); ++i)
        fillRow(static_cast<int>(i), layers[i]);
    m_filling = false;
}

void LayerDialog::fillRow(int row, const Layer& layer) {
    // The previous value is saved and restored, so fillRow works both inside fill and when called
    // alone for one changed row.
    const bool wasFilling = m_filling;
    m_filling = true;
    auto item = [&](int col, const QString& text) {
        auto* it = new QTableWidgetItem(text);
        // Every cell carries the layer's handle, which layerAt reads back; the row index alone
        // changes whenever the table is rebuilt.
        it->setData(Qt::UserRole, layer.handle.value);
        // Only the name cell is editable, and not even that for layer "0".
        if (col != ColName || layer.name == "0")
            it->setFlags(it->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, col, it);
        return it;
    };
    item(ColCurrent, m_cad.drawing().currentLayer() == layer.handle ? "✓" : "")
        ->setTextAlignment(Qt::AlignCenter);
    item(ColName, QString::fromStdString(layer.name));
    item(ColShown, layer.hidden ? "Hayır" : "Evet")
        ->setIcon(toolIcon(layer.hidden ? "hidden" : "shown"));
    item(ColLocked, layer.locked ? "Evet" : "Hayır")
        ->setIcon(toolIcon(layer.locked ? "locked" : "unlocked"));
    item(ColColour, AciColourDialog::colourName(layer.colour))->setIcon(colourIcon(layer.colour));
    // This item stays under the combo placed on the same cell below.
    item(ColLinetype, QString::fromStdString(layer.linetype));
    item(ColWeight, lineWeightText(layer.lineWeight));

    auto* lt = new QComboBox(m_table);
    for (const Linetype& t : m_cad.drawing().linetypes())
        lt->addItem(QString::fromStdString(t.name));
    // A linetype the layer uses but the drawing's list lacks is still added, so the combo can show
    // the layer's current value.
    if (lt->findText(QString::fromStdString(layer.linetype)) < 0)
        lt->addItem(QString::fromStdString(layer.linetype));
    lt->addItem(QString::fromUtf8(kOtherLinetype));
    lt->setCurrentText(QString::fromStdString(layer.linetype));
    const LayerId id = layer.handle;
    // The lambda captures the layer's id rather than the row and finds the row by name when
    // activated, because the row may have moved since the combo was built.
    connect(lt, &QComboBox::activated, this, [this, lt, id](int index) {
        const int r = rowOf(m_cad.cadLayerName(id));
        if (lt->itemText(index) == QString::fromUtf8(kOtherLinetype)) {
            if (m_loadLinetypes)
                m_loadLinetypes();
            // The whole table is rebuilt so every combo lists the newly loaded linetypes and
            // returns to its layer's linetype instead of showing "Diğer...".
            fill();
            return;
        }
        setLinetype(r, lt->itemText(index).toStdString());
    });
    m_table->setCellWidget(row, ColLinetype, lt);

    auto* w = new QComboBox(m_table);
    fillLineWeights(w, false, layer.lineWeight);
    connect(w, &QComboBox::activated, this, [this, w, id](int index) {
        setLineWeight(rowOf(m_cad.cadLayerName(id)), w->itemData(index).toInt());
    });
    m_table->setCellWidget(row, ColWeight, w);
    m_filling = wasFilling;
}

int LayerDialog::rowOf(const std::string& layerName) const {
    // The first row whose name cell matches exactly; -1 when there is none.
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (const QTableWidgetItem* it = m_table->item(r, ColName))
            if (it->text().toStdString() == layerName)
                return r;
    return -1;
}

LayerId LayerDialog::layerAt(int row) const {
    // Rows out of range, including -1, give the empty id that callers test with `!id`.
    if (row < 0 || row >= m_table->rowCount() || !m_table->item(row, ColName))
        return {};
    return LayerId(m_table->item(row, ColName)->data(Qt::UserRole).toUInt());
}

LayerId LayerDialog::addLayer() {
    // "Katman1", "Katman2", ...: the first name not yet in the drawing.
    std::string name;
    // The first free number wins, so gaps are reused: with only "Katman2" present, the loop stops
    // at n = 1 and gives "Katman1".
    for (int n = 1;; ++n) {
        name = "Katman" + std::to_string(n);
        if (!m_cad.cadLayerId(name))
            break;
    }
    // A new layer takes colour 7, the continuous linetype and the default weight.
    const LayerId id = m_cad.cadAddLayer(name, 7, kContinuous, kWeightDefault);
    fill();
    return id;
}

bool LayerDialog::deleteLayer(int row) {
    const LayerId id = layerAt(row);
    const Layer* l = m_cad.drawing().layer(id);
    if (!l)
        return false;
    // The refusals are checked in order: layer "0", then the current layer, then whatever the
    // drawing refuses, which is reported with the not-empty message.
    if (l->name == "0") {
        m_ui.message(kZeroMessage);
        return false;
    }
    if (m_cad.drawing().currentLayer() == id) {
        m_ui.message(kCurrentMessage);
        return false;
    }
    if (!m_cad.drawing().deleteLayer(id)) {
        m_ui.message(kNotEmptyMessage);
        return false;
    }
    fill();
    return true;
}

void LayerDialog::makeCurrent(int row) {
    const LayerId id = layerAt(row);
    if (!id)
        return;
    m_cad.cadSetCurrentLayer(id);
    fill();
    m_table->selectRow(row);
}

bool LayerDialog::renameLayer(int row, const std::string& name) {
    const LayerId id = layerAt(row);
    const Layer* l = m_cad.drawing().layer(id);
    if (!l)
        return false;
    bool ok = true;
    // An unchanged name counts as success with no change to the drawing.
    if (l->name == name) {
        ok = true;
    } else if (l->name == "0" || !validLayerName(name)) {
        m_ui.message(kBadNameMessage);
        ok = false;
    } else if (const LayerId other = m_cad.cadLayerId(name); other && other != id) {
        m_ui.message(kNameExistsMessage);
        ok = false;
    } else {
        // The stored name is trimmed: " Duvar " becomes "Duvar".
        m_cad.drawing().modifyLayer(id, [&](Layer& x) { x.name = std::string(trimBlanks(name)); });
    }
    // The table is rebuilt even on failure, so a rejected edit is replaced by the layer's real
    // name in its cell.
    fill();
    return ok;
}

void LayerDialog::setColour(int row, int colour) {
    const LayerId id = layerAt(row);
    // Colours outside 1..255 are ignored without a message.
    if (!id || colour < 1 || colour > 255)
        return;
    m_cad.drawing().modifyLayer(id, [&](Layer& l) { l.colour = colour; });
    if (const Layer* l = m_cad.drawing().layer(id))
        fillRow(row, *l);
}

void LayerDialog::setLinetype(int row, const std::string& linetype) {
    const LayerId id = layerAt(row);
    // Only a linetype already present in the drawing can be set.
    if (!id || !m_cad.drawing().linetypeByName(linetype))
        return;
    m_cad.drawing().modifyLayer(id, [&](Layer& l) { l.linetype = linetype; });
    if (const Layer* l = m_cad.drawing().layer(id))
        fillRow(row, *l);
}

void LayerDialog::setLineWeight(int row, int weight) {
    const LayerId id = layerAt(row);
    if (!id)
        return;
    m_cad.drawing().modifyLayer(id, [&](Layer& l) { l.lineWeight = weight; });
    if (const Layer* l = m_cad.drawing().layer(id))
        fillRow(row, *l);
}

void LayerDialog::toggleShown(int row) {
    const LayerId id = layerAt(row);
    if (!id)
        return;
    m_cad.drawing().modifyLayer(id, [](Layer& l) { l.hidden = !l.hidden; });
    if (const Layer* l = m_cad.drawing().layer(id))
        fillRow(row, *l);
    // Visibility changes what the drawing shows, so it is redrawn while the dialog stays open.
    m_cad.cadRedraw();
}

void LayerDialog::toggleLocked(int row) {
    const LayerId id = layerAt(row);
    if (!id)
        return;
    m_cad.drawing().modifyLayer(id, [](Layer& l) { l.locked = !l.locked; });
    if (const Layer* l = m_cad.drawing().layer(id))
        fillRow(row, *l);
    m_cad.cadRedraw();
}

// A single click on the shown or locked column toggles it at once; the other columns react only to
// a double click or to editing.
void LayerDialog::cellClicked(int row, int column) {
    if (column == ColShown)
        toggleShown(row);
    else if (column == ColLocked)
        toggleLocked(row);
}

void LayerDialog::cellDoubleClicked(int row, int column) {
    if (column == ColCurrent) {
        makeCurrent(row);
    } else if (column == ColColour) {
        const Layer* l = m_cad.drawing().layer(layerAt(row));
        if (!l)
            return;
        // choose gives no value when the colour dialog is cancelled, and the layer is then left as
        // it was.
        if (auto c = AciColourDialog::choose(this, l->colour, false))
            setColour(row, *c);
    }
}

void LayerDialog::cellChanged(int row, int column) {
    // Only edits to the name column while the table is not being filled lead to a rename.
    if (m_filling || column != ColName)
        return;
    // The text is copied now, because the queued rename runs after this item may already have been
    // replaced.
    const QString text = m_table->item(row, column)->text();
    // Renaming rebuilds the rows, which must not happen inside the item's own signal.
    QMetaObject::invokeMethod(
        this, [this, row, text] { renameLayer(row, text.toStdString()); }, Qt::QueuedConnection);
}

} // namespace dvp::app
