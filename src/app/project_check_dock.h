// The findings list of "Proje Denetimi" beside the drawing: each board with its totals and
// critical circuit's drop, then the findings; a click on a finding selects its entities and
// zooms to them. While the list is open, an edit of the drawing re-checks it quietly after a
// short pause.
#pragma once

#include <QDockWidget>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QTimer;

namespace dvp {
class Session;
}

namespace dvp::app {

class ProjectCheckDock : public QDockWidget {
public:
    ProjectCheckDock(Session& session, QWidget* parent);
    ~ProjectCheckDock() override;

    // Shows the session's last check.
    void showResult();
    // Re-checks now (the button, and the pause after an edit).
    void recheck();

    // The findings, one row each in the check's order (tests and screenshots).
    QListWidget* findingsList() const { return m_findings; }

private:
    void drawingChanged();
    void findingClicked(QListWidgetItem* item);

    Session& m_session;
    QLabel* m_summary = nullptr;
    QListWidget* m_boards = nullptr;
    QListWidget* m_findings = nullptr;
    QTimer* m_pause = nullptr;
    int m_observer = 0;
    bool m_checking = false;
};

} // namespace dvp::app
