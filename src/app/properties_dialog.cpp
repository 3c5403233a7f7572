// Properties of the selection.
#include "app/properties_dialog.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "app/aci_colour_dialog.h"
#include "app/dialog_helpers.h"
#include "engine/numbers.h"
#include "engine/transform.h"

namespace dvp::app {

namespace {

// Converts between the radians stored in the geometry and the degrees shown in the fields.
// Multiply to display and divide to store, so a stored angle of pi/2 is shown as 90.
constexpr double kDeg = 180 / kPi;

// Builds a transform that acts around p instead of the origin: it moves p to the origin, applies
// xf, then moves back. A rotation about a text's or block's insertion point therefore leaves that
// point where it is.
Affine about(Point p, const Affine& xf) {
    return Affine::translation({-p.x, -p.y}).then(xf).then(Affine::translation({p.x, p.y}));
}

// Gives the group box heading used when exactly one entity is selected.
const char* kindTitle(EntityKind k) {
    switch (k) {
    case EntityKind::Line:
        return "Çizgi";
    case EntityKind::Polyline:
        return "Çoklu Çizgi";
    case EntityKind::Circle:
        return "Daire";
    case EntityKind::Arc:
        return "Yay";
    case EntityKind::Ellipse:
        return "Elips";
    case EntityKind::Text:
        return "Yazı";
    case EntityKind::MText:
        return "Çok Satırlı Yazı";
    case EntityKind::Insert:
        return "Blok";
    case EntityKind::AttDef:
        return "Özellik Tanımı";
    case EntityKind::Rectangle:
        return "Dikdörtgen";
    case EntityKind::Point:
        return "Nokta";
    case EntityKind::Hatch:
        return "Tarama";
    case EntityKind::Dimension:
        return "Ölçü";
    case EntityKind::Spline:
        return "Eğri";
    case EntityKind::Image:
        return "Resim";
    case EntityKind::Solid:
        return "Dolgu";
    }
    // Reached only for a value outside the listed kinds; the heading is then empty.
    return "";
}

} // namespace

PropertiesDialog::PropertiesDialog(Cad& cad, Interaction& ui, QWidget* parent)
    : QDialog(parent), m_cad(cad), m_ui(ui) {
    setObjectName("ozellikler");
    setWindowTitle("Özellikler");
    // Selection entries whose entity is no longer in the drawing are dropped here. Every later
    // lookup by id can therefore assume the entity exists.
    for (EntityId id : m_cad.selection().items())
        if (m_cad.drawing().contains(id))
            m_ids.push_back(id);
    auto* lay = new QVBoxLayout(this);
    // With nothing left, only a label and the buttons are shown. apply() then returns true at
    // once, so OK just closes the dialog.
    if (m_ids.empty()) {
        lay->addWidget(new QLabel("Seçili nesne yok.", this));
    } else {
        const Entity* first = m_cad.drawing().entity(m_ids.front());
        // One entity gives its kind's name as the heading; three entities give "3 nesne seçili".
        const QString title = m_ids.size() == 1 ? QString::fromUtf8(kindTitle(first->kind()))
                                                : QString("%1 nesne seçili").arg(m_ids.size());
        auto* common = new QGroupBox(title, this);
        auto* form = new QFormLayout(common);
        buildCommon(form);
        lay->addWidget(common);
        // Geometry is offered only for a single entity. Kinds that add no rows (for example
        // Ellipse or Hatch, which fall to the default case) have their empty group box deleted
        // instead of shown.
        if (m_ids.size() == 1) {
            auto* geom = new QGroupBox("Geometri", this);
            auto* gform = new QFormLayout(geom);
            buildGeometry(gform, *first);
            if (gform->rowCount() > 0)
                lay->addWidget(geom);
            else
                delete geom;
        }
    }
    lay->addWidget(okCancelButtons(this));
}

// Compares every selected entity with the first on layer, colour, linetype and weight. A property
// on which they differ gets the "various" entry placed first and selected. Current indices are
// recorded last so that apply() can detect a change by index alone.
void PropertiesDialog::buildCommon(QFormLayout* form) {
    const Drawing& d = m_cad.drawing();
    const Entity* first = d.entity(m_ids.front());
    bool sameLayer = true, sameColour = true, sameLt = true, sameWeight = true;
    for (EntityId id : m_ids) {
        const Entity* e = d.entity(id);
        sameLayer &= e->layer == first->layer;
        sameColour &= e->colour == first->colour;
        sameLt &= e->linetype == first->linetype;
        sameWeight &= e->lineWeight == first->lineWeight;
    }
    const QString various = QString::fromUtf8(kVarious);

    m_layer = new QComboBox(this);
    m_layer->setObjectName("katman");
    // Each layer item carries the layer's handle value as its data, and apply() turns it back into
    // a LayerId.
    for (const Layer& l : d.layers())
        m_layer->addItem(QString::fromStdString(l.name), l.handle.value);
    if (sameLayer) {
        // If the entity's layer is not in d.layers(), findData gives -1 and the combo shows no
        // selection.
        m_layer->setCurrentIndex(m_layer->findData(first->layer.value));
    } else {
        // The mixed entry carries data 0. apply() reads that as a LayerId and assigns a layer only
        // when the id tests true.
        m_layer->insertItem(0, various, 0u);
        m_layer->setCurrentIndex(0);
    }
    form->addRow("Katman:", m_layer);

    m_colourButton = new QPushButton(this);
    m_colourButton->setObjectName("renk");
    // A mixed colour is -1 in both m_initialColour and m_colour. It stays -1 until a colour is
    // chosen, so apply() never writes a colour nobody picked.
    m_initialColour = sameColour ? first->colour : -1;
    m_colour = m_initialColour;
    m_colourButton->setText(sameColour ? AciColourDialog::colourName(first->colour) : various);
    if (sameColour)
        m_colourButton->setIcon(colourIcon(first->colour));
    connect(m_colourButton, &QPushButton::clicked, this, [this] {
        // When the colour is mixed, the chooser opens on by-layer.
        if (auto c = AciColourDialog::choose(this, m_colour < 0 ? kColourByLayer : m_colour, true))
            setColour(*c);
    });
    form->addRow("Renk:", m_colourButton);

    m_linetype = new QComboBox(this);
    m_linetype->setObjectName("cizgiTipi");
    // The by-layer entry carries an empty name as its data, so choosing it writes an empty
    // linetype name to the entities.
    m_linetype->addItem(QString::fromUtf8("KATMANA GÖRE"), QString());
    for (const Linetype& lt : d.linetypes())
        m_linetype->addItem(QString::fromStdString(lt.name), QString::fromStdString(lt.name));
    if (sameLt) {
        // A linetype name that is missing from the drawing's table is appended to the list, so it
        // can be shown and kept unchanged.
        int at = m_linetype->findData(QString::fromStdString(first->linetype));
        if (at < 0) {
            m_linetype->addItem(QString::fromStdString(first->linetype),
                                QString::fromStdString(first->linetype));
            at = m_linetype->count() - 1;
        }
        m_linetype->setCurrentIndex(at);
    } else {
        // The mixed entry carries its own text as data. It is written only if the index changes,
        // and moving away from index 0 always selects another entry.
        m_linetype->insertItem(0, various, various);
        m_linetype->setCurrentIndex(0);
    }
    form->addRow("Çizgi Tipi:", m_linetype);

    m_weight = new QComboBox(this);
    m_weight->setObjectName("cizgiKalinligi");
    // When weights are mixed, by-layer is preselected, and then a marker entry with data INT32_MIN
    // is put on top and selected.
    fillLineWeights(m_weight, true, sameWeight ? first->lineWeight : kWeightByLayer);
    if (!sameWeight) {
        m_weight->insertItem(0, various, INT32_MIN);
        m_weight->setCurrentIndex(0);
    }
    form->addRow("Çizgi Kalınlığı:", m_weight);
    // Taken after all inserts, so an untouched "various" entry at index 0 compares as unchanged.
    m_initialIndex = {m_layer->currentIndex(), m_linetype->currentIndex(),
                      m_weight->currentIndex()};
}

// Makes a chosen colour the pending value. apply() writes it only if it differs from the colour
// first shown.
void PropertiesDialog::setColour(int colour) {
    m_colour = colour;
    m_colourButton->setText(AciColourDialog::colourName(colour));
    m_colourButton->setIcon(colourIcon(colour));
}

// Adds an editable number row and registers its setter. The label serves as the row caption, the
// widget's object name and the key used by field().
void PropertiesDialog::addNumber(QFormLayout* form, const QString& label, double value,
                                 std::function<void(Entity&, double)> set) {
    auto* edit = new QLineEdit(numberText(value), this);
    edit->setObjectName(label);
    form->addRow(label + ":", edit);
    // The initial value stored is the formatted text, not the number. A field left alone compares
    // equal, so a value rounded by numberText is never written back.
    m_fields.push_back({label, edit, false, std::move(set), nullptr, edit->text()});
}

void PropertiesDialog::addText(QFormLayout* form, const QString& label, const std::string& value,
                               std::function<void(Entity&, const std::string&)> set) {
    auto* edit = new QLineEdit(QString::fromStdString(value), this);
    edit->setObjectName(label);
    form->addRow(label + ":", edit);
    // A text field has no number setter; isText tells apply() which setter to call.
    m_fields.push_back({label, edit, true, nullptr, std::move(set), edit->text()});
}

// Information rows are plain labels kept out of m_fields, so they are never applied and field()
// cannot find them.
void PropertiesDialog::addInfo(QFormLayout* form, const QString& label, const QString& value) {
    auto* l = new QLabel(value, this);
    l->setObjectName(label);
    form->addRow(label + ":", l);
}

// Linear search that returns the first field with this label. It gives nullptr for information
// rows and for kinds without editable fields.
QLineEdit* PropertiesDialog::field(const QString& label) const {
    for (const GeomField& f : m_fields)
        if (f.label == label)
            return f.edit;
    return nullptr;
}

void PropertiesDialog::buildGeometry(QFormLayout* form, const Entity& e) {
    // Each setter changes one value of the entity; angles are shown in degrees.
    switch (e.kind()) {
    case EntityKind::Line: {
        const LineGeom& g = e.as<LineGeom>();
        addNumber(form, "Başlangıç X", g.a.x,
                  [](Entity& x, double v) { x.as<LineGeom>().a.x = v; });
        addNumber(form, "Başlangıç Y", g.a.y,
                  [](Entity& x, double v) { x.as<LineGeom>().a.y = v; });
        addNumber(form, "Bitiş X", g.b.x, [](Entity& x, double v) { x.as<LineGeom>().b.x = v; });
        addNumber(form, "Bitiş Y", g.b.y, [](Entity& x, double v) { x.as<LineGeom>().b.y = v; });
        // Length and angle are computed once from the geometry first shown and do not follow edits
        // made in the dialog.
        addInfo(form, "Uzunluk", numberText(distance(g.a, g.b)));
        addInfo(form, "Açı", numberText(angleOf(g.a, g.b) * kDeg, 2) + "°");
        break;
    }
    case EntityKind::Circle: {
        const CircleGeom& g = e.as<CircleGeom>();
        addNumber(form, "Merkez X", g.centre.x,
                  [](Entity& x, double v) { x.as<CircleGeom>().centre.x = v; });
        addNumber(form, "Merkez Y", g.centre.y,
                  [](Entity& x, double v) { x.as<CircleGeom>().centre.y = v; });
        // Values of zero or less are ignored: the entity keeps its radius while apply() still
        // succeeds.
        addNumber(form, "Yarıçap", g.radius, [](Entity& x, double v) {
            if (v > 0)
                x.as<CircleGeom>().radius = v;
        });
        break;
    }
    case EntityKind::Arc: {
        const ArcGeom& g = e.as<ArcGeom>();
        addNumber(form, "Merkez X", g.centre.x,
                  [](Entity& x, double v) { x.as<ArcGeom>().centre.x = v; });
        addNumber(form, "Merkez Y", g.centre.y,
                  [](Entity& x, double v) { x.as<ArcGeom>().centre.y = v; });
        addNumber(form, "Yarıçap", g.radius, [](Entity& x, double v) {
            if (v > 0)
                x.as<ArcGeom>().radius = v;
        });
        // Start and end angles are typed in degrees and stored back in radians, for example 90
        // becomes pi/2.
        addNumber(form, "Başlangıç Açısı", g.start * kDeg,
                  [](Entity& x, double v) { x.as<ArcGeom>().start = v / kDeg; });
        addNumber(form, "Bitiş Açısı", g.end * kDeg,
                  [](Entity& x, double v) { x.as<ArcGeom>().end = v / kDeg; });
        break;
    }
    case EntityKind::Text: {
        const TextGeom& g = e.as<TextGeom>();
        addText(form, "Yazı", g.text,
                [](Entity& x, const std::string& t) { x.as<TextGeom>().text = t; });
        // The align point moves by the same amount as the position, so their offset is kept.
        // Changing X from 10 to 15 moves an align point at 20 to 25.
        addNumber(form, "Konum X", g.position.x, [](Entity& x, double v) {
            TextGeom& t = x.as<TextGeom>();
            const double dx = v - t.position.x;
            t.position.x = v;
            t.alignPoint.x += dx;
        });
        addNumber(form, "Konum Y", g.position.y, [](Entity& x, double v) {
            TextGeom& t = x.as<TextGeom>();
            const double dy = v - t.position.y;
            t.position.y = v;
            t.alignPoint.y += dy;
        });
        addNumber(form, "Yükseklik", g.height, [](Entity& x, double v) {
            if (v > 0)
                x.as<TextGeom>().height = v;
        });
        // The text is rotated by the difference about its position through transformEntity instead
        // of having the field set. Going from 30° to 90° rotates it by 60°, so everything
        // transformEntity rotates follows.
        addNumber(form, "Döndürme", g.rotation * kDeg, [](Entity& x, double v) {
            TextGeom& t = x.as<TextGeom>();
            transformEntity(x, about(t.position, Affine::rotation(v / kDeg - t.rotation)));
        });
        break;
    }
    case EntityKind::MText: {
        const MTextGeom& g = e.as<MTextGeom>();
        addText(form, "Yazı", g.text,
                [](Entity& x, const std::string& t) { x.as<MTextGeom>().text = t; });
        addNumber(form, "Konum X", g.position.x,
                  [](Entity& x, double v) { x.as<MTextGeom>().position.x = v; });
        addNumber(form, "Konum Y", g.position.y,
                  [](Entity& x, double v) { x.as<MTextGeom>().position.y = v; });
        addNumber(form, "Yükseklik", g.height, [](Entity& x, double v) {
            if (v > 0)
                x.as<MTextGeom>().height = v;
        });
        break;
    }
    case EntityKind::Insert: {
        const InsertGeom& g = e.as<InsertGeom>();
        // An unknown block handle leaves the name row empty.
        const Block* b = m_cad.drawing().block(g.block);
        addInfo(form, "Blok Adı", b ? QString::fromStdString(b->name) : QString());
        // Moves the whole insert through transformEntity by the difference on one axis. Changing X
        // from 5 to 12 translates it by (7, 0).
        addNumber(form, "Konum X", g.position.x, [](Entity& x, double v) {
            transformEntity(x, Affine::translation({v - x.as<InsertGeom>().position.x, 0}));
        });
        addNumber(form, "Konum Y", g.position.y, [](Entity& x, double v) {
            transformEntity(x, Affine::translation({0, v - x.as<InsertGeom>().position.y}));
        });
        addNumber(form, "Döndürme", g.rotation * kDeg, [](Entity& x, double v) {
            const InsertGeom& i = x.as<InsertGeom>();
            transformEntity(x, about(i.position, Affine::rotation(v / kDeg - i.rotation)));
        });
        // A zero scale is ignored; negative values are accepted.
        addNumber(form, "Ölçek X", g.xScale, [](Entity& x, double v) {
            if (v != 0)
                x.as<InsertGeom>().xScale = v;
        });
        addNumber(form, "Ölçek Y", g.yScale, [](Entity& x, double v) {
            if (v != 0)
                x.as<InsertGeom>().yScale = v;
        });
        break;
    }
    case EntityKind::Rectangle: {
        const RectangleGeom& g = e.as<RectangleGeom>();
        addNumber(form, "Merkez X", g.centre.x,
                  [](Entity& x, double v) { x.as<RectangleGeom>().centre.x = v; });
        addNumber(form, "Merkez Y", g.centre.y,
                  [](Entity& x, double v) { x.as<RectangleGeom>().centre.y = v; });
        addNumber(form, "Genişlik", g.width, [](Entity& x, double v) {
            if (v > 0)
                x.as<RectangleGeom>().width = v;
        });
        addNumber(form, "Yükseklik", g.height, [](Entity& x, double v) {
            if (v > 0)
                x.as<RectangleGeom>().height = v;
        });
        addNumber(form, "Döndürme", g.rotation * kDeg,
                  [](Entity& x, double v) { x.as<RectangleGeom>().rotation = v / kDeg; });
        break;
    }
    case EntityKind::Point: {
        const PointGeom& g = e.as<PointGeom>();
        addNumber(form, "X", g.p.x, [](Entity& x, double v) { x.as<PointGeom>().p.x = v; });
        addNumber(form, "Y", g.p.y, [](Entity& x, double v) { x.as<PointGeom>().p.y = v; });
        break;
    }
    case EntityKind::Polyline: {
        const PolylineGeom& g = e.as<PolylineGeom>();
        addInfo(form, "Köşe Sayısı", QString::number(g.vertices.size()));
        // Length and area come from the Cad queries by handle. Area is shown only for closed
        // polylines, and no row here is editable.
        addInfo(form, "Uzunluk", numberText(m_cad.cadPolylineLength(e.handle)));
        if (g.closed)
            addInfo(form, "Alan", numberText(m_cad.cadPolylineArea(e.handle)));
        addInfo(form, "Kapalı", g.closed ? "Evet" : "Hayır");
        break;
    }
    // Other kinds add no rows, and the constructor then discards the empty geometry box.
    default:
        break;
    }
}

bool PropertiesDialog::apply() {
    if (m_ids.empty())
        return true;
    // Read every changed number first: one bad field changes nothing.
    std::vector<std::pair<const GeomField*, double>> numbers;
    std::vector<std::pair<const GeomField*, std::string>> texts;
    // Only fields whose text differs from the initial text are read. All of them are parsed before
    // anything is written, so one bad number leaves the drawing untouched.
    for (const GeomField& f : m_fields) {
        if (f.edit->text() == f.initial)
            continue;
        if (f.isText) {
            texts.emplace_back(&f, f.edit->text().toStdString());
            continue;
        }
        const auto v = parseDialogNumber(f.edit->text().toStdString());
        // The failing field gets the focus. accept() sees false and keeps the dialog open.
        if (!v) {
            m_ui.message("Geçersiz değer.");
            f.edit->setFocus();
            return false;
        }
        numbers.emplace_back(&f, *v);
    }
    const bool layerChanged = m_layer->currentIndex() != m_initialIndex[0];
    // The mixed layer entry yields id 0 here.
    const LayerId layer(m_layer->currentData().toUInt());
    const bool colourChanged = m_colour >= 0 && m_colour != m_initialColour;
    const bool ltChanged = m_linetype->currentIndex() != m_initialIndex[1];
    const std::string lt = m_linetype->currentData().toString().toStdString();
    const bool weightChanged = m_weight->currentIndex() != m_initialIndex[2];
    // The INT32_MIN marker is written only if the weight index changed, which cannot leave it
    // selected, so the marker itself is never written.
    const int weight = m_weight->currentData().toInt();
    // When nothing changed, no transaction is opened and no empty undo step is recorded.
    if (!layerChanged && !colourChanged && !ltChanged && !weightChanged && numbers.empty() &&
        texts.empty())
        return true;

    // All entity changes below are grouped in this transaction, which the header describes as one
    // undo step.
    Transaction t(m_cad.drawing(), "Özellikler");
    for (EntityId id : m_ids) {
        // The same changes go to every selected entity. Number and text setters exist only for a
        // single selection, so they reach exactly one entity.
        m_cad.drawing().modify(id, [&](Entity& e) {
            if (layerChanged && layer)
                e.layer = layer;
            if (colourChanged)
                e.colour = m_colour;
            if (ltChanged)
                e.linetype = lt;
            if (weightChanged)
                e.lineWeight = weight;
            for (const auto& [f, v] : numbers)
                f->setNumber(e, v);
            for (const auto& [f, s] : texts)
                f->setText(e, s);
        });
    }
    return true;
}

// The dialog closes only when apply() succeeded.
void PropertiesDialog::accept() {
    if (apply())
        QDialog::accept();
}

} // namespace dvp::app
