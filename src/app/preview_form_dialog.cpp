// The form dialog with a symbol preview (see preview_form_dialog.h).
#include "app/preview_form_dialog.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "engine/form.h"
#include "symbols/ui/block_preview.h"

namespace dvp::app {

PreviewFormDialog::PreviewFormDialog(Form& form, const Drawing& drawing, QWidget* parent)
    : FormDialog(form, parent), m_form(form) {
    // With no "cadPreview" widget, the dialog stays the plain form dialog: m_preview remains null
    // and refresh skips the preview.
    QWidget* frame = widget("cadPreview");
    if (!frame)
        return;
    // The preview stands beside the tabs, not under them.
    auto* main = qobject_cast<QVBoxLayout*>(layout());
    QWidget* tabs = widget("SSTab1");
    // The layout is only rearranged when the top layout is a QVBoxLayout and "SSTab1" exists. The
    // tabs get the stretch, the fixed-size frame stays top-aligned, and the row goes first.
    if (main && tabs) {
        main->removeWidget(tabs);
        main->removeWidget(frame);
        auto* row = new QHBoxLayout;
        row->addWidget(tabs, 1);
        row->addWidget(frame, 0, Qt::AlignTop);
        main->insertLayout(0, row);
    }
    frame->setFixedSize(300, 240);
    auto* lay = new QVBoxLayout(frame);
    lay->setContentsMargins(2, 2, 2, 2);
    m_preview = new symbols_ui::BlockPreview(drawing, frame);
    lay->addWidget(m_preview);
    refresh();
}

void PreviewFormDialog::refresh() {
    // The form controls are refreshed first. Then the text of the "cadPreview" control is used as
    // the block name to paint.
    FormDialog::refresh();
    if (m_preview)
        if (const Control* c = m_form.find("cadPreview"))
            m_preview->setBlock(c->text);
}

} // namespace dvp::app
