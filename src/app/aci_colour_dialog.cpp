// The colour-index chooser.
#include "app/aci_colour_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "engine/entity.h"
#include "render/aci_palette.h"

namespace dvp::app {

namespace {

// A fixed square button painted through a style sheet with the palette colour of the index, a thin
// border that thickens on hover, and the colour name as tooltip.
QToolButton* swatch(int index, QWidget* parent, int size) {
    auto* b = new QToolButton(parent);
    b->setFixedSize(size, size);
    b->setToolTip(AciColourDialog::colourName(index));
    const QColor c = QColor::fromRgb(render::aciRgb(index));
    b->setStyleSheet(QString("QToolButton{background:%1;border:1px solid #555;}"
                             "QToolButton:hover{border:2px solid #000;}")
                         .arg(c.name()));
    return b;
}

} // namespace

QString AciColourDialog::colourName(int index) {
    // Entry 0 is an unused blank, so index n reads names[n] for 1 to 9.
    static const char* const names[] = {"",     "Kırmızı", "Sarı",  "Yeşil", "Camgöbeği",
                                        "Mavi", "Eflatun", "Beyaz", "Gri",   "Açık Gri"};
    if (index == kColourByLayer)
        return QString::fromUtf8("KATMANA GÖRE");
    if (index == kColourByBlock)
        return QString::fromUtf8("BLOĞA GÖRE");
    // Indexes 1 to 9 read as number and name, so 3 gives "3 (Yeşil)". Every other index is just
    // its number.
    if (index >= 1 && index <= 9)
        return QString("%1 (%2)").arg(index).arg(QString::fromUtf8(names[index]));
    return QString::number(index);
}

AciColourDialog::AciColourDialog(int current, bool allowByLayer, QWidget* parent)
    : QDialog(parent), m_chosen(current) {
    setObjectName("renkSecimi");
    setWindowTitle("Renk Seçimi");
    auto* lay = new QVBoxLayout(this);

    // The tints 10..249: 24 hues (columns) of 10 shades (rows: even shades then odd shades,
    // as the index lays them out).
    auto* grid = new QGridLayout;
    grid->setSpacing(1);
    for (int hue = 0; hue < 24; ++hue)
        for (int shade = 0; shade < 10; ++shade) {
            // Each hue spans ten consecutive indexes. For hue 2 and shade 3 the index is 10 + 20 +
            // 3 = 33, and that odd shade goes to row 5 + 1 = 6. Even shades fill rows 0 to 4 and
            // odd shades rows 5 to 9.
            const int index = 10 + hue * 10 + shade;
            const int row = shade % 2 == 0 ? shade / 2 : 5 + shade / 2;
            QToolButton* b = swatch(index, this, 14);
            connect(b, &QToolButton::clicked, this, [this, index] { pick(index); });
            grid->addWidget(b, row, hue);
        }
    lay->addLayout(grid);

    auto* standard = new QHBoxLayout;
    standard->setSpacing(2);
    // The standard colours 1 to 9 and the grey indexes 250 to 255 share one row, parted by a gap.
    for (int index = 1; index <= 9; ++index) {
        QToolButton* b = swatch(index, this, 22);
        connect(b, &QToolButton::clicked, this, [this, index] { pick(index); });
        standard->addWidget(b);
    }
    standard->addSpacing(16);
    for (int index = 250; index <= 255; ++index) {
        QToolButton* b = swatch(index, this, 22);
        connect(b, &QToolButton::clicked, this, [this, index] { pick(index); });
        standard->addWidget(b);
    }
    standard->addStretch(1);
    lay->addLayout(standard);

    // The by-layer and by-block choices appear only when the caller allows them.
    if (allowByLayer) {
        auto* special = new QHBoxLayout;
        auto* byLayer = new QPushButton(colourName(kColourByLayer), this);
        auto* byBlock = new QPushButton(colourName(kColourByBlock), this);
        connect(byLayer, &QPushButton::clicked, this, [this] { pick(kColourByLayer); });
        connect(byBlock, &QPushButton::clicked, this, [this] { pick(kColourByBlock); });
        special->addWidget(byLayer);
        special->addWidget(byBlock);
        special->addStretch(1);
        lay->addLayout(special);
    }

    m_label = new QLabel(this);
    m_label->setObjectName("secilenRenk");
    lay->addWidget(m_label);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText("Tamam");
    buttons->button(QDialogButtonBox::Cancel)->setText("İptal");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    lay->addWidget(buttons);
    // This fills the label for the starting colour.
    pick(current);
}

void AciColourDialog::pick(int index) {
    // Picking only records the index and updates the label; the dialog stays open until OK or
    // Cancel.
    m_chosen = index;
    m_label->setText("Renk: " + colourName(index));
}

std::optional<int> AciColourDialog::choose(QWidget* parent, int current, bool allowByLayer) {
    AciColourDialog dlg(current, allowByLayer, parent);
    // Cancel or closing gives no value; OK gives the last pick, which may still be the starting
    // colour.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.chosen();
}

} // namespace dvp::app
