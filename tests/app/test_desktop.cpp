// The desktop side of the window: the recent drawings in the File menu open what they name,
// Yardım shows the user guide, and the status bar's progress bar follows a long load.
#include <QDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>

#include <fstream>

#include "app/status_panel.h"
#include "window_fixture.h"

namespace dvp::app::testing {
namespace {

namespace fs = std::filesystem;

TEST_F(WindowTest, RecentDrawingsAreListedInTheFileMenuAndOpenFromThere) {
    const fs::path plan = temp.path / "konut.dvp";
    fs::copy_file(fs::path(DEVREPLAN_SOURCE_DATA_DIR) / "ornek" / "ornek.dvp", plan);
    fs::create_directories(temp.path / "kullanici");
    std::ofstream(temp.path / "kullanici" / "program.json")
        << R"({"sonDosyalar": [")" << plan.string() << R"(", "/yok/eski.dvp"]})";
    MainWindowOptions o;
    open(o);

    QMenu* recent = win().menuBar()->findChild<QMenu*>("mnusondosyalar");
    ASSERT_NE(recent, nullptr);
    QMenu* file = win().menuBar()->findChild<QMenu*>("mnudosya");
    ASSERT_NE(file, nullptr);
    EXPECT_TRUE(file->actions().contains(recent->menuAction()));
    Q_EMIT recent->aboutToShow();
    const QList<QAction*> entries = recent->actions();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0]->text(),
              QString("&1 konut.dvp   (%1)").arg(QString::fromStdString(temp.path.string())));
    entries[0]->trigger();
    EXPECT_EQ(win().state().drawingPath, plan.string());
    EXPECT_GT(cad().drawing().entityCount(), 0u);
}

TEST_F(WindowTest, HelpShowsTheUserGuideAndItsPagesLink) {
    ASSERT_TRUE(win().runWindowEntry("mnyardim1", 1));
    auto* dlg = win().findChild<QDialog*>("yardim");
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->isVisible());
    auto* browser = dlg->findChild<QTextBrowser*>("kilavuz");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->source().toLocalFile().endsWith("kilavuz/index.html"));
    EXPECT_TRUE(browser->toPlainText().contains(QString::fromUtf8("Bir proje baştan sona")));
    browser->setSource(QUrl("proje.html"));
    EXPECT_TRUE(browser->toPlainText().contains(QString::fromUtf8("Linyeleri sayın")));
    EXPECT_TRUE(answers.messages().empty()) << "no 'not found' message";
}

TEST_F(WindowTest, ProgressBarFollowsTheFileProgressOfALoad) {
    QProgressBar* bar = win().statusPanel()->progressBar();
    EXPECT_FALSE(bar->isVisible());
    // The engine's file progress as a big file's load reports it.
    const EngineEvent start{.type = EventType::FileProgress, .state = 0, .saving = false};
    const EngineEvent half{
        .type = EventType::FileProgress, .state = 1, .percent = 48, .saving = false};
    const EngineEvent end{.type = EventType::FileProgress, .state = 2, .saving = false};
    win().router().onEngineEvent(start);
    EXPECT_FALSE(bar->isVisible()) << "a small file reports no step and gets no bar";
    win().router().onEngineEvent(half);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->value(), 48);
    EXPECT_EQ(bar->format(), QString::fromUtf8("Yükleniyor: 48%"));
    EXPECT_EQ(win().windowTitle(), QString::fromUtf8("Yükleniyor: 48%"));
    win().router().onEngineEvent(end);
    EXPECT_FALSE(bar->isVisible());
}

// Counts the key presses that reach a widget.
struct KeyCounter : QObject {
    int keys = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        keys += e->type() == QEvent::KeyPress;
        return false;
    }
};

// A long PDF shows its progress with an "İptal" button; the button, or Esc, stops it, and no
// file is left, not even a half one.
TEST_F(WindowTest, ALongPdfIsCancelledByTheButtonOrEscAndLeavesNoFile) {
    for (int i = 0; i < 12000; ++i)
        cad().cadAddLine(0, i, 400, i);
    StatusPanel* status = win().statusPanel();
    QToolButton* cancel = status->cancelButton();
    EXPECT_FALSE(cancel->isVisible());
    for (const bool byEsc : {false, true}) {
        const fs::path pdf = temp.path / (byEsc ? "esc.pdf" : "dugme.pdf");
        QString shownText;
        bool viewTookInput = false;
        // Once the button is offered the user presses it (or Esc over the view).
        QTimer user;
        QObject::connect(&user, &QTimer::timeout, [&] {
            if (!cancel->isVisible())
                return;
            user.stop();
            shownText = status->progressBar()->format();
            KeyCounter counter;
            view().installEventFilter(&counter);
            QTest::keyClick(&view(), Qt::Key_Delete); // held back while the page is made
            view().removeEventFilter(&counter);
            viewTookInput = counter.keys > 0;
            if (byEsc)
                QTest::keyClick(&view(), Qt::Key_Escape);
            else
                QTest::mouseClick(cancel, Qt::LeftButton);
        });
        user.start(0);
        EXPECT_FALSE(win().writePdf(pdf.string()));
        EXPECT_TRUE(shownText.startsWith(QString::fromUtf8("PDF yazılıyor: ")))
            << shownText.toStdString();
        EXPECT_FALSE(viewTookInput);
        EXPECT_FALSE(fs::exists(pdf));
        for (const auto& e : fs::directory_iterator(temp.path))
            EXPECT_FALSE(e.path().filename().string().starts_with(".devreplan-save-")) << e.path();
        EXPECT_FALSE(cancel->isVisible());
        EXPECT_FALSE(status->progressBar()->isVisible());
        EXPECT_TRUE(answers.messages().empty()) << "a cancel is no failure";
    }
    // Not cancelled, the same PDF is written.
    EXPECT_TRUE(win().writePdf((temp.path / "tam.pdf").string()));
    EXPECT_TRUE(fs::exists(temp.path / "tam.pdf"));
}

} // namespace
} // namespace dvp::app::testing
