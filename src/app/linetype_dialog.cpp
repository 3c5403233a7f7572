// Linetype loading and the drawing's linetype list.
#include "app/linetype_dialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <cmath>

#include "app/dialog_helpers.h"
#include "files/linetype_file.h"

namespace dvp::app {

// Paints a picture of the pattern: positive elements as dashes, zero elements as dots, and
// negative elements as gaps.
QPixmap linetypePicture(const Linetype& lt, int width, int height) {
    QPixmap pm(width, height);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1.5));
    const double y = height / 2.0;
    const double total = lt.patternLength();
    // With no pattern, or a pattern of no length, the picture is a solid line.
    if (lt.pattern.empty() || total <= 0) {
        p.drawLine(QPointF(0, y), QPointF(width, y));
        return pm;
    }
    // Three repeats of the pattern across the picture.
    const double perUnit = width / (3 * total);
    double x = 0;
    while (x < width) {
        for (double d : lt.pattern) {
            const double len = std::abs(d) * perUnit;
            if (d > 0)
                p.drawLine(QPointF(x, y), QPointF(std::min<double>(x + len, width), y));
            else if (d == 0)
                p.drawPoint(QPointF(x, y));
            // Each element moves at least one pixel, so a pattern of zero-length dots still moves
            // across the picture and the loop ends.
            x += std::max(len, 1.0);
            // The pattern stops mid-repeat at the right edge; dashes that cross it were clipped
            // above.
            if (x >= width)
                break;
        }
    }
    return pm;
}

LinetypeLoadDialog::LinetypeLoadDialog(Cad& cad, Interaction& ui, const std::string& defaultFile,
                                       QWidget* parent)
    : QDialog(parent), m_cad(cad), m_ui(ui) {
    setObjectName("cizgiTipiYukle");
    setWindowTitle("Çizgi Tipi Yükle");
    resize(460, 420);
    auto* lay = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    m_file = new QLabel(this);
    m_file->setObjectName("dosyaAdi");
    auto* choose = new QPushButton("Dosya...", this);
    choose->setObjectName("dosyaSec");
    row->addWidget(new QLabel("Dosya:", this));
    row->addWidget(m_file, 1);
    row->addWidget(choose);
    lay->addLayout(row);
    m_list = new QListWidget(this);
    m_list->setObjectName("cizgiTipleri");
    m_list->setIconSize(QSize(120, 12));
    lay->addWidget(m_list, 1);
    lay->addWidget(okCancelButtons(this));
    connect(choose, &QPushButton::clicked, this, [this] {
        // The file dialog starts at the file shown now; nothing changes if it is cancelled.
        auto path = m_ui.openFile("Çizgi Tipi Dosyası", "Çizgi Tipi Dosyaları|*.lin||",
                                  m_file->text().toStdString(), 1);
        if (path)
            readFile(*path);
    });
    if (!defaultFile.empty())
        readFile(defaultFile);
}

bool LinetypeLoadDialog::readFile(const std::string& path) {
    LinetypeFile file;
    std::string error;
    // On a read error the message is shown and the previous list and file label are kept.
    if (!readLinetypeFile(path, file, error)) {
        m_ui.message(error);
        return false;
    }
    m_file->setText(QString::fromStdString(path));
    // m_types keeps the same order as the list rows, and loadChecked depends on that to match a
    // checked row to its linetype.
    m_types = file.linetypes;
    m_list->clear();
    for (const Linetype& lt : m_types) {
        auto* it = new QListWidgetItem(QIcon(linetypePicture(lt)),
                                       QString::fromStdString(lt.name + "  " + lt.description));
        const bool present = static_cast<bool>(m_cad.drawing().linetypeByName(lt.name));
        // Linetypes the drawing already has get no checkbox, so they cannot be loaded twice.
        it->setFlags(present ? Qt::ItemIsEnabled : (Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
        if (!present)
            it->setCheckState(Qt::Unchecked);
        else
            it->setToolTip("Çizimde var");
        m_list->addItem(it);
    }
    return true;
}

int LinetypeLoadDialog::loadChecked() {
    int added = 0;
    for (int i = 0; i < m_list->count() && i < static_cast<int>(m_types.size()); ++i) {
        if (m_list->item(i)->checkState() != Qt::Checked)
            continue;
        Linetype lt = m_types[static_cast<size_t>(i)];
        // The handle read from the file is cleared before the linetype goes into the drawing.
        lt.handle = {};
        // Only the linetypes the drawing accepts are counted.
        if (m_cad.drawing().addLinetype(lt))
            ++added;
    }
    return added;
}

void LinetypeLoadDialog::accept() {
    {
        // The transaction's scope closes before the dialog is accepted, so all the loaded
        // linetypes are one undo step.
        Transaction t(m_cad.drawing(), "Çizgi Tipi Yükle");
        loadChecked();
    }
    QDialog::accept();
}

LinetypeDialog::LinetypeDialog(Cad& cad, Interaction& ui, const std::string& defaultFile,
                               QWidget* parent)
    : QDialog(parent), m_cad(cad), m_ui(ui), m_defaultFile(defaultFile) {
    setObjectName("cizgiTipleri");
    setWindowTitle("Çizgi Tipi Ekleme Düzenleme");
    resize(560, 360);
    auto* lay = new QVBoxLayout(this);
    m_table = new QTableWidget(0, 3, this);
    m_table->setObjectName("cizgiTipiTablosu");
    m_table->setHorizontalHeaderLabels({"Ad", "Görünüş", "Açıklama"});
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setStretchLastSection(true);
    lay->addWidget(m_table, 1);
    auto* row = new QHBoxLayout;
    auto* load = new QPushButton("Yükle...", this);
    load->setObjectName("yukle");
    row->addWidget(load);
    row->addStretch(1);
    auto* close = new QPushButton("Tamam", this);
    row->addWidget(close);
    lay->addLayout(row);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(load, &QPushButton::clicked, this, [this] {
        // The loader is modal; the table is rebuilt only when it was accepted, since otherwise
        // nothing was added.
        LinetypeLoadDialog dlg(m_cad, m_ui, m_defaultFile, this);
        if (dlg.exec() == QDialog::Accepted)
            refresh();
    });
    refresh();
}

void LinetypeDialog::refresh() {
    const auto& types = m_cad.drawing().linetypes();
    // Rows are rebuilt from the drawing's list, and the picture column holds a label widget rather
    // than an item.
    m_table->setRowCount(static_cast<int>(types.size()));
    for (size_t i = 0; i < types.size(); ++i) {
        const int r = static_cast<int>(i);
        m_table->setItem(r, 0, new QTableWidgetItem(QString::fromStdString(types[i].name)));
        auto* pic = new QLabel(m_table);
        pic->setPixmap(linetypePicture(types[i]));
        m_table->setCellWidget(r, 1, pic);
        m_table->setItem(r, 2, new QTableWidgetItem(QString::fromStdString(types[i].description)));
    }
    m_table->resizeColumnToContents(0);
    m_table->setColumnWidth(1, 130);
}

} // namespace dvp::app
