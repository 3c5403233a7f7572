// Makes sure a QGuiApplication exists, so that fonts and painting work in programs and tests
// that never open a window (the command-line program, the test programs).
#pragma once

#include <string>

namespace dvp::render {

// Creates a QGuiApplication when none exists (on the "offscreen" platform unless
// QT_QPA_PLATFORM names another one); it lives until the program ends. False with a
// message in `error` when a plain QCoreApplication is already running, because text cannot
// be drawn without the GUI application and a second application cannot be created.
bool ensureGuiApplication(std::string& error);

// ensureGuiApplication, then reads the system's font list, the slowest part of the first
// text. A caller with other work can do this while that work runs on another thread.
bool prepareGuiPainting(std::string& error);

} // namespace dvp::render
