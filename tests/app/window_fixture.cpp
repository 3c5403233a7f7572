// The offscreen main window of the workbench tests.
#include "window_fixture.h"

#include <QMenu>

#include <random>

namespace dvp::app::testing {

// argc and argv are static because QApplication keeps references to them while it lives. The
// platform is set before the application is built, and a platform already set in the environment
// is kept.
QApplication& testApp() {
    static int argc = 1;
    static char name[] = "test_app";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Built on the first call and never deleted, so every later call returns the same application.
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

TempDir::TempDir() {
    std::random_device rd;
    path = std::filesystem::temp_directory_path() /
           ("devreplan-app-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    // Two random draws in the name keep separate runs apart. create_directories throws if the
    // folder cannot be made.
    std::filesystem::create_directories(path);
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
}

void WindowTest::SetUp() {
    MainWindowOptions o;
    o.fileCommands = false;
    open(o);
}

void WindowTest::open(MainWindowOptions o, std::function<void(MainWindow&)> beforeShow) {
    testApp();
    m_window.reset();
    o.showWelcome = false;
    o.answerer = &answers;
    // Unless the caller gave data paths, the user folder goes inside this test's temporary folder,
    // so anything written there is removed with the fixture.
    if (!o.dataPaths)
        o.dataPaths = DataPaths(DEVREPLAN_SOURCE_DATA_DIR, temp.path / "kullanici");
    m_window = std::make_unique<MainWindow>(o);
    if (beforeShow)
        beforeShow(*m_window);
    m_window->resize(1000, 700);
    m_window->show();
    QCoreApplication::processEvents();
    // A known view: the drawing origin in the middle, 2 pixels per drawing unit.
    cad().view().setView({0, 0}, 2);
    view().update();
}

void WindowTest::TearDown() {
    if (m_window) {
        // Nothing asks questions while the fixture goes away.
        cad().drawing().setModified(false);
        m_window.reset();
    }
}

QPoint WindowTest::pixel(Point world) {
    const Point s = cad().view().worldToScreen(world);
    // Rounds to the nearest pixel, with halves going away from zero: 10.5 becomes 11 and -10.5
    // becomes -11.
    return QPoint(static_cast<int>(std::lround(s.x)), static_cast<int>(std::lround(s.y)));
}

void WindowTest::move(Point world) {
    QTest::mouseMove(&view(), pixel(world));
}

void WindowTest::click(Point world, Qt::MouseButton b, Qt::KeyboardModifiers m) {
    QTest::mouseMove(&view(), pixel(world));
    QTest::mouseClick(&view(), b, m, pixel(world));
}

void WindowTest::drag(Point from, Point to) {
    QTest::mouseMove(&view(), pixel(from));
    QTest::mousePress(&view(), Qt::LeftButton, {}, pixel(from));
    QTest::mouseMove(&view(), pixel(to));
    QTest::mouseRelease(&view(), Qt::LeftButton, {}, pixel(to));
}

void WindowTest::type(const QString& line) {
    QLineEdit* input = m_window->commandLine()->input();
    input->setFocus();
    QTest::keyClicks(input, line);
    QTest::keyClick(input, Qt::Key_Return);
}

void WindowTest::key(Qt::Key k, Qt::KeyboardModifiers m) {
    view().setFocus();
    QTest::keyClick(&view(), k, m);
}

QTimer* WindowTest::onNextModal(std::function<void(QWidget*)> during, bool repeat) {
    // The timer is parented to the window, so it goes with it. Every 10 ms it looks for a popup,
    // then a modal widget, and keeps waiting while neither is up. Without repeat it stops before
    // `during` runs, so a dialog opened by `during` is not caught.
    auto* timer = new QTimer(m_window.get());
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, during, repeat] {
        QWidget* w = QApplication::activePopupWidget();
        if (!w)
            w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (!repeat) {
            timer->stop();
            timer->deleteLater();
        }
        during(w);
        w->close();
    });
    timer->start();
    return timer;
}

} // namespace dvp::app::testing
