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
    m_session->applyStandardTextStyle();
}

void MainWindow::startUp() {
    // The engine, the "Standard" text style, the drawing aids and the base layers are the
    // session's; the window adds its Turkish texts and the welcome window.
    m_session->startUp();
    applyEngineStrings();
    if (m_options.showWelcome) {
        WelcomeWindow welcome(this);
        welcome.exec();
    }
    // The electrical toolbar collapsed; a file named on the command line is opened after the
    // first resize.
    setToolbarExpanded(false);
    m_state.commandLineOpenPending = !m_options.commandLine.trimmed().isEmpty();
    syncModeLabels();
    refreshLayerStrip();
}

} // namespace dvp::app
