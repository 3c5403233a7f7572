// What the desktop expects of the window: the autosave timer, the recovery offer after a
// crash, and the recent drawings in the File menu. The work itself is the session's.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "app/drawing_view.h"
#include "app/main_window.h"

namespace dvp::app {

void MainWindow::installDesktop() {
    m_autosaveTimer = new QTimer(this);
    m_autosaveTimer->setObjectName("otomatikKayitSaati");
    connect(m_autosaveTimer, &QTimer::timeout, this, [this] { m_session->autosave(); });
    restartAutosaveTimer();

    // "Son Dosyalar" above the exit entry of the File menu, filled each time it opens.
    QMenu* file = menuBar()->findChild<QMenu*>("mnudosya");
    if (!file)
        return;
    m_recentMenu = new QMenu(QString::fromUtf8("Son Dosyalar"), file);
    m_recentMenu->setObjectName("mnusondosyalar");
    QAction* exit = menuAction("mnucikis");
    if (exit && file->actions().contains(exit)) {
        file->insertMenu(exit, m_recentMenu);
        file->insertSeparator(exit);
    } else {
        file->addMenu(m_recentMenu);
    }
    connect(m_recentMenu, &QMenu::aboutToShow, this, [this] { refreshRecentMenu(); });
    refreshRecentMenu();
}

void MainWindow::restartAutosaveTimer() {
    const int minutes = m_session->autosaveMinutes();
    if (minutes <= 0) {
        m_autosaveTimer->stop();
        return;
    }
    m_autosaveTimer->start(minutes * 60 * 1000);
}

void MainWindow::refreshRecentMenu() {
    if (!m_recentMenu)
        return;
    m_recentMenu->clear();
    const auto& files = m_session->recentFiles();
    int n = 0;
    for (const std::string& path : files) {
        const QString p = QString::fromStdString(path);
        // "&1 plan.dvp" with the folder beside it, the way file menus list them.
        QAction* a = m_recentMenu->addAction(
            QString("&%1 %2   (%3)")
                .arg(++n)
                .arg(QFileInfo(p).fileName(), QDir::toNativeSeparators(QFileInfo(p).path())));
        a->setObjectName(QString("sonDosya%1").arg(n));
        a->setToolTip(p);
        connect(a, &QAction::triggered, this, [this, path] {
            m_session->openRecent(path);
            updateCommandAvailability();
            m_view->update();
        });
    }
    m_recentMenu->setEnabled(!files.empty());
}

void MainWindow::openStartDocuments() {
    if (m_options.offerRecovery && m_session->offerRecovery()) {
        // The recovered drawing is the one the user asked for: the command-line file waits
        // for an explicit Open.
        m_state.commandLineOpenPending = false;
        updateCommandAvailability();
        return;
    }
    openCommandLineFile();
}

} // namespace dvp::app
