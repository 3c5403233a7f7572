// The start-up sequence of the main window, in the order the program has always followed.
#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app/drawing_view.h"
#include "app/electrical_toolbar.h"
#include "app/layer_strip.h"
#include "app/main_window.h"
#include "app/status_panel.h"
#include "app/welcome_window.h"
#include "engine/commands/command_processor.h"
#include "model/layers.h"

namespace dvp::app {

namespace {

// The version of DWG and DXF files the engine writes.
constexpr int kFileVersion = 9;

// Qt's own texts (file dialogs, the print preview, standard buttons) in Turkish, once per run.
void installTurkishTranslation() {
    static bool installed = false;
    if (installed || !qApp)
        return;
    installed = true;
    auto* tr = new QTranslator(qApp);
    if (tr->load(QLocale(QLocale::Turkish, QLocale::Turkey), "qtbase", "_",
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(tr);
    else
        delete tr;
}

} // namespace

void MainWindow::applyEngineStrings() {
    // The engine's prompts, messages and context-menu texts are Turkish in the engine itself
    // (overridable per id with cadSetUiString); what remains are the toolkit's own texts.
    installTurkishTranslation();
}

void MainWindow::applyStandardTextStyle() {
    StyleId standard = m_cad.cadFindTextStyle("Standard");
    if (!standard)
        standard = m_cad.cadAddTextStyle("Standard", "cm", 8);
    m_cad.cadSetTextStyleFont(standard, "cm");
    m_cad.cadSetTextStyleHeight(standard, 8);
    m_state.standardTextStyle = standard;
}

void MainWindow::startUp() {
    // 1. The help file (application folder).
    // 2. The engine's events come to the router.
    m_cad.setEventSink(m_router.get());
    // 3. Engine identity and settings: crosshair and grips off.
    for (Cad* cad : {&m_cad, &m_scratch}) {
        cad->cadSetAppName(kProgramName);
        cad->cadSetParam("crosshair", 0);
        cad->cadSetParam("grips", 0);
        // 4. Versions of the files the engine writes.
        cad->CadSetDwgVersion(kFileVersion);
        cad->CadSetDxfVersion(kFileVersion);
    }
    // 5. The view exists (built with the window). 6. Turkish texts.
    applyEngineStrings();
    // 7. The welcome window, modal, closed by its timer.
    if (m_options.showWelcome) {
        WelcomeWindow welcome(this);
        welcome.exec();
    }
    // 8. The electrical toolbar collapsed.
    setToolbarExpanded(false);
    // 9. Offset distance and power factor.
    m_state.offsetDistance = 5;
    m_state.powerFactor = 0.8f;
    // 10. Text style "Standard": font "cm", height 8.
    applyStandardTextStyle();
    // 11. Object snap on with the standard modes, polar tracking on; the labels follow.
    DrawingAids aids = m_processor->drawingAids();
    aids.objectSnapOn = true;
    aids.snapModes = snap::Standard;
    aids.polarOn = true;
    m_processor->setDrawingAids(aids);
    syncModeLabels();
    // 12. Raster readers.
    for (const auto& [ext, reader] : {std::pair{"jpg", "ImgReadJPEG"},
                                      {"jpeg", "ImgReadJPEG"},
                                      {"tif", "ImgReadTIFF"},
                                      {"tiff", "ImgReadTIFF"},
                                      {"gif", "ImgReadGIF"}})
        m_cad.cadRegisterImageReader(ext, reader, "image", 1);
    // 13. Lighting section text; a file named on the command line is opened after the first
    // resize.
    m_state.lightingSectionText = "2x1.5";
    m_state.commandLineOpenPending = !m_options.commandLine.trimmed().isEmpty();
    // 14. The base layers.
    createBaseLayers(m_cad, m_state);
    // 15. Defaults of the shared state.
    m_state.scheduleVariant = 1;
    m_cad.drawing().history().clear();
    m_cad.drawing().setModified(false);
    refreshLayerStrip();
}

} // namespace dvp::app
