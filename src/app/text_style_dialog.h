// The engine's text style dialog (menu `mnuyaztip` "Yazı Tipi "): the styles of the drawing
// with their font, height, width factor and oblique angle; new styles and the current style.
// All changes are one undo step; "İptal" takes them back.
#pragma once

#include <QDialog>

#include "engine/cad.h"
#include "engine/interaction.h"

class QComboBox;
class QLineEdit;
class QListWidget;

namespace dvp::app {

class TextStyleDialog : public QDialog {
    Q_OBJECT
public:
    TextStyleDialog(Cad& cad, Interaction& ui, QWidget* parent);
    ~TextStyleDialog() override;

    QListWidget* list() const { return m_list; }
    // Selects a style by name and shows its fields.
    bool selectStyle(const std::string& name);
    // Writes the fields into the selected style; false (with a message) for a bad number.
    bool applyFields();
    StyleId newStyle(const std::string& name);
    void makeCurrent();

    QComboBox* fontField() const { return m_font; }
    QLineEdit* heightField() const { return m_height; }
    QLineEdit* widthField() const { return m_width; }
    QLineEdit* obliqueField() const { return m_oblique; }

    void accept() override;
    void reject() override;

    static constexpr const char* kBadNumberMessage = "Geçersiz değer.";
    static constexpr const char* kNameExistsMessage = "Bu adda bir yazı stili zaten var.";

private:
    void fillList();
    void showStyle();
    StyleId selected() const;

    Cad& m_cad;
    Interaction& m_ui;
    QListWidget* m_list;
    QComboBox* m_font;
    QLineEdit* m_height;
    QLineEdit* m_width;
    QLineEdit* m_oblique;
    bool m_open = true;
};

} // namespace dvp::app
