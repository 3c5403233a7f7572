// Properties of the selection ("Özellikler..."): layer, colour, linetype and line weight of the
// selected entities, and for a single entity its geometry (end points, centre, radius, angles,
// position, height, text, scale...). Values shared by all selected entities are shown; mixed
// ones read "*Çeşitli*" and are left as they are unless changed. One undo step.
#pragma once

#include <QDialog>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/interaction.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace dvp::app {

class PropertiesDialog : public QDialog {
    Q_OBJECT
public:
    PropertiesDialog(Cad& cad, Interaction& ui, QWidget* parent);

    QComboBox* layerField() const { return m_layer; }
    QComboBox* linetypeField() const { return m_linetype; }
    QComboBox* weightField() const { return m_weight; }
    // The geometry field labelled `label` ("Başlangıç X", "Yarıçap", ...), or nullptr.
    QLineEdit* field(const QString& label) const;
    int chosenColour() const { return m_colour; }
    void setColour(int colour);

    // Writes the changed values into the drawing as one undo step; false (with a message)
    // when a number cannot be read, and then nothing is changed.
    bool apply();
    void accept() override;

    static constexpr const char* kVarious = "*Çeşitli*";

private:
    struct GeomField {
        QString label;
        QLineEdit* edit = nullptr;
        bool isText = false;
        std::function<void(Entity&, double)> setNumber;
        std::function<void(Entity&, const std::string&)> setText;
        QString initial;
    };
    void buildCommon(QFormLayout* form);
    void buildGeometry(QFormLayout* form, const Entity& e);
    void addNumber(QFormLayout* form, const QString& label, double value,
                   std::function<void(Entity&, double)> set);
    void addText(QFormLayout* form, const QString& label, const std::string& value,
                 std::function<void(Entity&, const std::string&)> set);
    void addInfo(QFormLayout* form, const QString& label, const QString& value);

    Cad& m_cad;
    Interaction& m_ui;
    std::vector<EntityId> m_ids;
    QComboBox* m_layer = nullptr;
    QPushButton* m_colourButton = nullptr;
    QComboBox* m_linetype = nullptr;
    QComboBox* m_weight = nullptr;
    int m_colour = -1; // -1: mixed and unchanged
    int m_initialColour = -1;
    std::array<int, 3> m_initialIndex{}; // layer, linetype and weight as first shown
    std::vector<GeomField> m_fields;
};

} // namespace dvp::app
