// The main window's view and settings commands: the mode labels, background, grips, the
// current-layer strip, the engine dialogs and help.
#include <QAction>
#include <QDesktopServices>
#include <QDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include <filesystem>

#include "aids/ui/layers_form.h"
#include "app/drafting_settings_dialog.h"
#include "app/drawing_view.h"
#include "app/layer_dialog.h"
#include "app/layer_strip.h"
#include "app/linetype_dialog.h"
#include "app/main_window.h"
#include "app/options_dialog.h"
#include "app/properties_dialog.h"
#include "app/status_panel.h"
#include "app/text_style_dialog.h"
#include "app/tool_toggles.h"
#include "engine/commands/command_processor.h"
#include "engine/commands/context_menu.h"
#include "files/layer_defaults_sheet.h"
#include "model/layers.h"

namespace dvp::app {

// ---- Status labels -----------------------------------------------------------------------------

void MainWindow::modeLabelClicked(int mode) {
    // The int is cast to DrawingMode, so a value that is not one of the four modes toggles
    // nothing, but the labels are still re-synced and the view repainted.
    switch (static_cast<DrawingMode>(mode)) {
    case DrawingMode::ObjectSnap:
        // With no snap mode chosen, the modes are chosen first.
        if (m_processor->drawingAids().snapModes == 0)
            openDraftingSettings(DraftingSettingsDialog::ObjectSnapPage);
        // This runs whether the settings dialog was accepted or cancelled. When it was accepted,
        // openDraftingSettings has already stored the chosen snap modes, so the toggle works on
        // them.
        m_processor->toggleObjectSnap();
        break;
    case DrawingMode::Grid:
        m_processor->toggleGrid();
        break;
    case DrawingMode::SnapToGrid:
        m_processor->toggleSnapToGrid();
        break;
    case DrawingMode::Polar:
        m_processor->togglePolar();
        break;
    }
    // The labels are read back from the processor after every toggle, so the status text always
    // shows what the processor holds.
    syncModeLabels();
    m_view->update();
}

// A right-click only opens the matching settings page and toggles nothing. openDraftingSettings
// re-syncs the labels itself, and only when the dialog is accepted.
void MainWindow::modeLabelRightClicked(int mode) {
    switch (static_cast<DrawingMode>(mode)) {
    case DrawingMode::ObjectSnap:
        openDraftingSettings(DraftingSettingsDialog::ObjectSnapPage);
        break;
    case DrawingMode::Grid:
        openDraftingSettings(DraftingSettingsDialog::GridPage);
        break;
    case DrawingMode::Polar:
        openDraftingSettings(DraftingSettingsDialog::PolarPage);
        break;
    case DrawingMode::SnapToGrid:
        break; // it has no settings of its own
    }
}

// ---- Background and grips
// ------------------------------------------------------------------------

void MainWindow::toggleBackground() {
    // The menu text holds the state. "Zemin Beyaz" means the background is now black, so the click
    // turns it white and the text then offers black. Any other text sends it to black.
    QAction* a = menuAction("mnuzeminbey");
    const bool toWhite = a->text() == QString::fromUtf8("Zemin Beyaz");
    m_cad.cadSetBackground(toWhite);
    a->setText(QString::fromUtf8(toWhite ? "Zemin Siyah" : "Zemin Beyaz"));
    // The whole background changes, so the view is invalidated rather than only repainted.
    m_view->invalidate();
}

void MainWindow::toggleGrips() {
    // This reads the check state the action already carries when the slot runs. openOptionsDialog
    // sets that state first and then calls this.
    const bool on = menuAction("mnugrip")->isChecked();
    m_processor->setGrips(on);
    m_view->update();
}

// ---- Current-layer strip ----------------------------------------------------------------------

void MainWindow::refreshLayerStrip() {
    // If the current layer id resolves to no layer, the strip keeps showing whatever it showed
    // before.
    const Layer* l = m_cad.drawing().layer(m_cad.drawing().currentLayer());
    if (l)
        m_layerStrip->showLayer(*l);
}

namespace {
// A change to the layer named "metin" goes through drawingReplaced; every other layer only
// invalidates the view. Focus goes back to the view afterwards, so keystrokes reach the drawing
// again.
void afterStripChange(MainWindow& w, const std::string& name) {
    if (name == "metin")
        w.view()->drawingReplaced();
    else
        w.view()->invalidate();
    w.refreshLayerStrip();
    w.view()->setFocus();
}
} // namespace

void MainWindow::layerVisibilityClicked() {
    // The layer acted on is the one the strip shows. A name the engine does not know gives a zero
    // id and the click does nothing.
    const std::string name = m_layerStrip->layerName().toStdString();
    const LayerId id = m_cad.cadLayerId(name);
    if (!id)
        return;
    m_cad.drawing().modifyLayer(id, [](Layer& l) { l.hidden = !l.hidden; });
    afterStripChange(*this, name);
}

void MainWindow::layerLockClicked() {
    const std::string name = m_layerStrip->layerName().toStdString();
    const LayerId id = m_cad.cadLayerId(name);
    if (!id)
        return;
    m_cad.drawing().modifyLayer(id, [](Layer& l) { l.locked = !l.locked; });
    // Once the layer is locked, every selected object is deselected, not only those on that layer.
    // SelectionChanged is emitted so the engine's listeners see the cleared selection.
    if (m_cad.drawing().layer(id)->locked && m_cad.cadSelectedCount() > 0) {
        m_cad.cadUnselectAll();
        EngineEvent changed;
        changed.type = EventType::SelectionChanged;
        m_cad.emit(changed);
    }
    afterStripChange(*this, name);
}

// The form is built on first use and then kept; it is parented to the window. Its host callbacks
// capture this: redraw invalidates, regenerate calls drawingReplaced, the pen state comes from the
// "kalem" toggle, and gridPlace is the global point 4 px below the strip's lower-left corner.
LayersForm& MainWindow::layersForm() {
    if (!m_layersForm) {
        LayersFormHost host;
        host.redraw = [this] { m_view->invalidate(); };
        host.regenerate = [this] { m_view->drawingReplaced(); };
        host.refreshStrip = [this] { refreshLayerStrip(); };
        host.stripLayerName = [this] { return m_layerStrip->layerName().toStdString(); };
        host.penActive = [this] { return m_toggles->isDown("kalem"); };
        host.gridPlace = [this] {
            return m_layerStrip->mapToGlobal(QPoint(0, m_layerStrip->height() + 4));
        };
        m_layersForm = new LayersForm(m_cad, m_ui, LayerListStore(m_paths), host, this);
    }
    return *m_layersForm;
}

void MainWindow::setDefaultLayers() {
    // The built-in electrical layers, after the question, while the drawing has none.
    if (m_session->setDefaultLayers()) {
        refreshLayerStrip();
        m_view->invalidate();
    }
}

// ---- Engine dialogs ---------------------------------------------------------------------------

void MainWindow::openLayerDialog() {
    // The layer dialog can open the linetype dialog from inside itself through this callback. The
    // strip and view are refreshed however the dialog closes, since edits may already be applied.
    LayerDialog dlg(
        m_cad, m_ui, [this] { openLinetypeDialog(); }, this);
    dlg.exec();
    refreshLayerStrip();
    m_view->invalidate();
}

void MainWindow::openTextStyleDialog() {
    TextStyleDialog dlg(m_cad, m_ui, this);
    dlg.exec();
    m_view->invalidate();
}

void MainWindow::openLinetypeDialog() {
    // The linetype file is looked up among the program's files through m_paths.
    LinetypeDialog dlg(m_cad, m_ui, m_paths.programFile(kLinetypeFile).string(), this);
    dlg.exec();
    m_view->invalidate();
}

void MainWindow::openDraftingSettings(int page) {
    // The dialog edits a copy of the drawing aids, which are handed back to the processor only on
    // Accepted.
    DraftingSettingsDialog dlg(m_processor->drawingAids(), this);
    dlg.showPage(page);
    if (dlg.exec() == QDialog::Accepted) {
        m_processor->setDrawingAids(dlg.aids());
        syncModeLabels();
        m_view->update();
    }
}

void MainWindow::openOptionsDialog() {
    // The snapshot comes from three owners: the engine settings, the view and the session. Later
    // it is compared with the dialog's result field by field.
    ViewOptions o;
    o.whiteBackground = m_cad.settings().whiteBackground;
    o.crosshair = m_cad.settings().crosshair;
    o.grips = m_cad.settings().grips;
    o.pickBox = m_view->pickBox();
    o.showLineWeights = m_view->showLineWeights();
    o.autosaveMinutes = m_session->autosaveMinutes();
    OptionsDialog dlg(o, this);
    if (dlg.exec() != QDialog::Accepted)
        return;
    const ViewOptions n = dlg.options();
    // Background and grips go through their toggle slots so the menu text and check stay in step.
    // The background is compared with the snapshot, not with the menu text.
    if (n.whiteBackground != o.whiteBackground)
        toggleBackground();
    if (n.grips != o.grips) {
        // The check is set before toggleGrips because that slot reads the check state.
        menuAction("mnugrip")->setChecked(n.grips);
        toggleGrips();
    }
    // Crosshair, pick box and line weights are applied even when unchanged. The pick box goes both
    // to the view and to the processor's pick aperture.
    m_cad.cadSetParam("crosshair", n.crosshair ? 1 : 0);
    m_view->setPickBox(n.pickBox);
    m_processor->setPickAperturePixels(n.pickBox);
    m_view->setShowLineWeights(n.showLineWeights);
    m_view->invalidate();
    // The autosave timer is restarted only when the interval really changed; 0 means no autosave.
    if (n.autosaveMinutes != o.autosaveMinutes) {
        m_session->setAutosaveMinutes(n.autosaveMinutes);
        restartAutosaveTimer();
    }
}

void MainWindow::openPropertiesDialog() {
    PropertiesDialog dlg(m_cad, m_ui, this);
    dlg.exec();
    refreshLayerStrip();
    m_view->invalidate();
}

void MainWindow::runGuiAction(const std::string& action) {
    // Unknown actions are ignored. "DrawingAids" opens the object-snap page.
    if (action == guiaction::Properties)
        openPropertiesDialog();
    else if (action == guiaction::DrawingAids)
        openDraftingSettings(DraftingSettingsDialog::ObjectSnapPage);
    else if (action == guiaction::Options)
        openOptionsDialog();
    else if (action == guiaction::Print)
        printDrawing();
}

// ---- Help
// ----------------------------------------------------------------------------------------

void MainWindow::showHelp() {
    // The user guide: installed beside the data folder (<prefix>/share/devreplan/kilavuz), or
    // doc/kilavuz of the source tree; opened in the desktop's browser.
    const std::filesystem::path data = m_paths.programDir();
    std::filesystem::path guide;
    // The installed location is tried before the source-tree one, and the first existing regular
    // file wins. The error_code overload keeps a missing folder from throwing.
    for (const char* rel : {"../kilavuz/index.html", "../doc/kilavuz/index.html"}) {
        std::error_code ec;
        const std::filesystem::path p = (data / rel).lexically_normal();
        if (std::filesystem::is_regular_file(p, ec)) {
            guide = p;
            break;
        }
    }
    // When neither file exists, the message names only the installed location.
    if (guide.empty()) {
        m_ui.message("Kullanım kılavuzu bulunamadı: " +
                     (data / "../kilavuz/index.html").lexically_normal().string());
        return;
    }
    // Shown in the program's own viewer (links between the pages work there); its button
    // opens the same page in the desktop's browser.
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(guide.string()));
    // The help window is built once and found again by its object name. Later calls only load the
    // page and bring the window forward. It is shown without exec, so it stays open beside the
    // drawing.
    auto* dlg = findChild<QDialog*>("yardim");
    if (!dlg) {
        dlg = new QDialog(this);
        dlg->setObjectName("yardim");
        dlg->setWindowTitle(QString::fromUtf8("Devreplan Kullanım Kılavuzu"));
        auto* lay = new QVBoxLayout(dlg);
        auto* browser = new QTextBrowser(dlg);
        browser->setObjectName("kilavuz");
        browser->setOpenExternalLinks(true);
        lay->addWidget(browser);
        auto* row = new QHBoxLayout;
        auto* external = new QPushButton(QString::fromUtf8("Tarayıcıda Aç"), dlg);
        external->setObjectName("tarayicidaAc");
        auto* close = new QPushButton(QString::fromUtf8("Kapat"), dlg);
        row->addStretch(1);
        row->addWidget(external);
        row->addWidget(close);
        lay->addLayout(row);
        connect(close, &QPushButton::clicked, dlg, &QDialog::close);
        // The button opens the browser's current source, which is the page the user has navigated
        // to, not necessarily the index. A failure is reported through m_ui.
        connect(external, &QPushButton::clicked, dlg, [this, browser] {
            if (!QDesktopServices::openUrl(browser->source()))
                m_ui.message("Kılavuz tarayıcıda açılamadı: " +
                             browser->source().toLocalFile().toStdString());
        });
        dlg->resize(1000, 720);
    }
    // The "kilavuz" child always exists here, because it is created together with the window.
    dlg->findChild<QTextBrowser*>("kilavuz")->setSource(url);
    dlg->show();
    dlg->raise();
}

} // namespace dvp::app
