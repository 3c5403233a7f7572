// The engine's layer dialog (button `SSCommand7` "Katman Ekleme  ve Düzenleme"): every layer
// of the drawing with its name, colour, linetype, line weight, shown and locked flags; new
// layers, deleting unused ones, making one current. All changes are one undo step; "İptal"
// takes them back.
#pragma once

#include <QDialog>

#include <functional>
#include <string>

#include "engine/cad.h"
#include "engine/interaction.h"

class QTableWidget;

namespace dvp::app {

class LayerDialog : public QDialog {
    Q_OBJECT
public:
    enum Column {
        ColCurrent,
        ColName,
        ColShown,
        ColLocked,
        ColColour,
        ColLinetype,
        ColWeight,
        ColCount
    };

    // `loadLinetypes` opens the linetype loading dialog (the linetype column's "Diğer...").
    LayerDialog(Cad& cad, Interaction& ui, std::function<void()> loadLinetypes, QWidget* parent);
    ~LayerDialog() override;

    QTableWidget* table() const { return m_table; }
    int rowOf(const std::string& layerName) const;
    LayerId layerAt(int row) const;

    // The dialog's actions, also used by the buttons.
    LayerId addLayer();
    bool deleteLayer(int row);
    void makeCurrent(int row);
    bool renameLayer(int row, const std::string& name);
    void setColour(int row, int colour);
    void setLinetype(int row, const std::string& linetype);
    void setLineWeight(int row, int weight);
    void toggleShown(int row);
    void toggleLocked(int row);

    void accept() override;
    void reject() override;

    static constexpr const char* kNotEmptyMessage = "Katman Silinemez - Boş Değil";
    static constexpr const char* kCurrentMessage = "Geçerli katman silinemez.";
    static constexpr const char* kZeroMessage = "0 katmanı silinemez.";
    static constexpr const char* kNameExistsMessage = "Bu adda bir katman zaten var.";
    static constexpr const char* kBadNameMessage =
        "Geçersiz katman adı. Ad boş olamaz ve < > / \\ \" : ; ? * | = ` karakterlerini "
        "içeremez.";

private:
    void fill();
    void fillRow(int row, const Layer& layer);
    void cellClicked(int row, int column);
    void cellDoubleClicked(int row, int column);
    void cellChanged(int row, int column);

    Cad& m_cad;
    Interaction& m_ui;
    std::function<void()> m_loadLinetypes;
    QTableWidget* m_table;
    bool m_filling = false;
    bool m_open = true; // the transaction is still open
};

// Whether a text can be a layer name: not empty, none of the characters the file formats
// reserve.
bool validLayerName(const std::string& name);

} // namespace dvp::app
