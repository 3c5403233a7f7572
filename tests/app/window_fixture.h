// A main window on the offscreen platform with scripted answers, and helpers that drive its
// drawing view and command line with QTest events at drawing coordinates.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "app/command_line.h"
#include "app/drawing_view.h"
#include "app/main_window.h"
#include "engine/scripted_interaction.h"

namespace dvp::app::testing {

// The one QApplication of the test program (offscreen unless a platform is set).
QApplication& testApp();

// A fresh temporary folder, removed with the object.
struct TempDir {
    TempDir();
    ~TempDir();
    std::filesystem::path path;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds and shows the window (SetUp does it with the default options); `beforeShow`
    // runs between building and showing (the command-line file is opened at the first resize).
    void open(MainWindowOptions options, std::function<void(MainWindow&)> beforeShow = {});

    MainWindow& win() { return *m_window; }
    DrawingView& view() { return *m_window->view(); }
    Cad& cad() { return m_window->cadView(); }

    // The pixel of the view where a drawing point lies.
    QPoint pixel(Point world);
    void move(Point world);
    void click(Point world, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {});
    // Press at `from`, move to `to` with the button held, release.
    void drag(Point from, Point to);
    // Types a line into the command line and presses Enter.
    void type(const QString& line);
    void key(Qt::Key k, Qt::KeyboardModifiers m = {});
    // Runs `during` as soon as the next modal dialog or popup is up, then closes it; with
    // `repeat`, every one that comes up. The watch ends when the returned timer is deleted.
    QTimer* onNextModal(std::function<void(QWidget*)> during, bool repeat = false);

    ScriptedInteraction answers;
    TempDir temp;
    std::unique_ptr<MainWindow> m_window;
};

} // namespace dvp::app::testing
