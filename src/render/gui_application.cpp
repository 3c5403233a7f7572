// The on-demand QGuiApplication of headless callers.
#include "render/gui_application.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>

namespace dvp::render {

bool ensureGuiApplication(std::string& error) {
    if (auto* app = QCoreApplication::instance()) {
        if (qobject_cast<QGuiApplication*>(app))
            return true;
        error = "Çizim yazdırılamadı: program penceresiz çekirdek kipinde çalışıyor.";
        return false;
    }
    // QGuiApplication keeps references to argc and argv, so both must outlive it: they are
    // static. The application itself is never deleted: destroying it during static
    // destruction would race with Qt's own global caches, and it must last to the end anyway.
    static int argc = 1;
    static char name[] = "devreplan";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(argc, argv);
    return QCoreApplication::instance() != nullptr;
}

bool prepareGuiPainting(std::string& error) {
    if (!ensureGuiApplication(error))
        return false;
    QFontDatabase::families();
    return true;
}

} // namespace dvp::render
