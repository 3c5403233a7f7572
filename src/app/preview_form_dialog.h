// The dialog of a form with a symbol preview (`cadPreview`, such as the selections dialog
// `ileti`): the generic layout, with the preview beside the tabs painting the block the
// form names.
#pragma once

#include "app/form_dialog.h"
#include "engine/drawing.h"

namespace dvp::symbols_ui {
class BlockPreview;
}

namespace dvp::app {

class PreviewFormDialog : public FormDialog {
public:
    PreviewFormDialog(Form& form, const Drawing& drawing, QWidget* parent = nullptr);
    void refresh() override;

private:
    Form& m_form;
    symbols_ui::BlockPreview* m_preview = nullptr;
};

} // namespace dvp::app
