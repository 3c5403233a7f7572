// The text style dialog.
#include "app/text_style_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/dialog_helpers.h"
#include "engine/geometry.h"
#include "engine/text_case.h"

namespace dvp::app {

namespace {
// Fonts the drawings of the program use; any other name may be typed.
const char* const kFonts[] = {"arial",  "cm",    "txt",   "simplex",
                              "romans", "isocp", "times", "courier"};
} // namespace

TextStyleDialog::TextStyleDialog(Cad& cad, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_cad(cad), m_ui(ui) {
    setObjectName("yaziStilleri");
    setWindowTitle("Yazı Stilleri");
    // The undo step opens before any widget exists, so every change made while the dialog is open
    // goes into it. accept() commits it, reject() cancels it, and the destructor commits it when
    // neither has run.
    m_cad.drawing().history().begin("Yazı Stilleri");
    auto* lay = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    m_list = new QListWidget(this);
    m_list->setObjectName("stilListesi");
    left->addWidget(m_list, 1);
    auto* add = new QPushButton("Yeni...", this);
    add->setObjectName("yeniStil");
    auto* cur = new QPushButton("Geçerli Yap", this);
    cur->setObjectName("gecerliStil");
    left->addWidget(add);
    left->addWidget(cur);
    lay->addLayout(left);

    auto* right = new QVBoxLayout;
    auto* form = new QFormLayout;
    m_font = new QComboBox(this);
    m_font->setObjectName("yaziTipi");
    m_font->setEditable(true);
    for (const char* f : kFonts)
        m_font->addItem(f);
    m_height = new QLineEdit(this);
    m_height->setObjectName("yukseklik");
    m_width = new QLineEdit(this);
    m_width->setObjectName("genislikOrani");
    m_oblique = new QLineEdit(this);
    m_oblique->setObjectName("egiklikAcisi");
    form->addRow("Yazı Tipi:", m_font);
    form->addRow("Yükseklik:", m_height);
    form->addRow("Genişlik Oranı:", m_width);
    form->addRow("Eğiklik Açısı:", m_oblique);
    right->addLayout(form);
    auto* apply = new QPushButton("Uygula", this);
    apply->setObjectName("uygula");
    right->addWidget(apply);
    right->addStretch(1);
    right->addWidget(okCancelButtons(this));
    lay->addLayout(right, 1);

    // Picking another row refills the fields from that style, so typed values that were not
    // applied are dropped.
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { showStyle(); });
    connect(apply, &QPushButton::clicked, this, [this] { applyFields(); });
    connect(cur, &QPushButton::clicked, this, [this] { makeCurrent(); });
    // A cancelled input (no value) or an answer of only blanks makes no style. The name is trimmed
    // before use, so "  A " becomes "A".
    connect(add, &QPushButton::clicked, this, [this] {
        auto name = m_ui.input("Yeni yazı stilinin adı:", "Yazı Stilleri", "");
        if (name && !trimBlanks(*name).empty())
            newStyle(std::string(trimBlanks(*name)));
    });
    // The list is filled after the connection at 383, so selecting the first row also shows that
    // style's fields.
    fillList();
}

TextStyleDialog::~TextStyleDialog() {
    if (m_open)
        m_cad.drawing().history().commit();
}

void TextStyleDialog::fillList() {
    // The selected style is remembered so that a refill keeps the selection. With nothing selected
    // the current style is picked; if neither is found, row 0 is.
    const StyleId keep = selected();
    m_list->clear();
    const StyleId current = m_cad.drawing().currentTextStyle();
    int at = 0;
    for (const TextStyle& s : m_cad.drawing().textStyles()) {
        // The handle's value is kept under Qt::UserRole, and selected() and selectStyle() read it
        // back from there, not from the shown text with its "(geçerli)" mark.
        auto* it = new QListWidgetItem(QString::fromStdString(s.name) +
                                       (s.handle == current ? "  (geçerli)" : ""));
        it->setData(Qt::UserRole, s.handle.value);
        m_list->addItem(it);
        if (s.handle == keep || (!keep && s.handle == current))
            at = m_list->count() - 1;
    }
    m_list->setCurrentRow(at);
}

StyleId TextStyleDialog::selected() const {
    // An empty list or no current row gives the null StyleId.
    const QListWidgetItem* it = m_list ? m_list->currentItem() : nullptr;
    return it ? StyleId(it->data(Qt::UserRole).toUInt()) : StyleId();
}

bool TextStyleDialog::selectStyle(const std::string& name) {
    // The name is looked up to get a handle, then the row holding that value is searched for; the
    // result is false when no row holds it.
    const StyleId id = m_cad.cadFindTextStyle(name);
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->data(Qt::UserRole).toUInt() == id.value) {
            m_list->setCurrentRow(i);
            return true;
        }
    return false;
}

void TextStyleDialog::showStyle() {
    // With an unknown or null selection, the fields keep their old text.
    const TextStyle* s = m_cad.drawing().textStyle(selected());
    if (!s)
        return;
    m_font->setCurrentText(QString::fromStdString(s->font));
    m_height->setText(numberText(s->height));
    m_width->setText(numberText(s->widthFactor));
    // The angle is stored in radians and shown in degrees, so π/12 shows as 15.
    m_oblique->setText(numberText(s->oblique * 180 / kPi, 2));
}

bool TextStyleDialog::applyFields() {
    const StyleId id = selected();
    if (!id)
        return false;
    // Each field must parse as a number; one failed parse rejects the whole apply.
    const auto h = fieldNumber(m_height);
    const auto w = fieldNumber(m_width);
    const auto o = fieldNumber(m_oblique);
    // A height of 0 means "given per text"; the width factor must be positive and the
    // oblique angle a slant a text can have.
    if (!h || *h < 0 || !w || *w <= 0 || !o || std::abs(*o) >= 85) {
        m_ui.message(kBadNumberMessage);
        return false;
    }
    // A blank font field leaves the style's font as it was, while the three numbers are always
    // written.
    const std::string font = m_font->currentText().trimmed().toStdString();
    m_cad.drawing().modifyTextStyle(id, [&](TextStyle& s) {
        if (!font.empty())
            s.font = font;
        s.height = *h;
        s.widthFactor = *w;
        s.oblique = *o * kPi / 180;
    });
    // The redraw shows the new values in texts at once.
    m_cad.cadRedraw();
    return true;
}

StyleId TextStyleDialog::newStyle(const std::string& name) {
    // A name that already exists gives a message and the null StyleId, and the list is left as it
    // is.
    if (m_cad.cadFindTextStyle(name)) {
        m_ui.message(kNameExistsMessage);
        return {};
    }
    // A new style starts with the font "arial". The list is then refilled and the new style
    // selected, so its fields show.
    const StyleId id = m_cad.cadAddTextStyle(name, "arial", 0);
    fillList();
    selectStyle(name);
    return id;
}

void TextStyleDialog::makeCurrent() {
    // With no selection nothing happens. Otherwise the list is refilled so the "(geçerli)" mark
    // moves to the new current style.
    if (const StyleId id = selected()) {
        m_cad.drawing().setCurrentTextStyle(id);
        fillList();
    }
}

void TextStyleDialog::accept() {
    // A bad number keeps the dialog open with its undo step still open, so the user can correct
    // the field.
    if (!applyFields())
        return;
    // m_open turns false so that the destructor does not commit the step a second time.
    if (m_open) {
        m_cad.drawing().history().commit();
        m_open = false;
    }
    QDialog::accept();
}

void TextStyleDialog::reject() {
    if (m_open) {
        // The undo step is cancelled, and the redraw then shows the drawing without the changes
        // made in the dialog.
        m_cad.drawing().history().cancel();
        m_open = false;
    }
    m_cad.cadRedraw();
    QDialog::reject();
}

} // namespace dvp::app
