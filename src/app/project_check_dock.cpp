// The findings list of the project check (see project_check_dock.h).
#include "app/project_check_dock.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "calc/project_check.h"
#include "engine/numbers.h"
#include "session/session.h"

namespace dvp::app {

namespace {

// The pause after the last edit before the quiet re-check; a check of a real building takes a
// fraction of it.
constexpr int kRecheckPauseMs = 400;
// Each finding item stores its index into the check's findings under this role.
constexpr int kFindingRole = Qt::UserRole + 1;

QString text(const std::string& s) {
    return QString::fromStdString(s);
}

} // namespace

// The drawing's observer is added here and removed in the destructor, so the session and its
// drawing must outlive the dock.
ProjectCheckDock::ProjectCheckDock(Session& session, QWidget* parent)
    : QDockWidget(QString::fromUtf8("Proje Denetimi"), parent), m_session(session) {
    setObjectName("projeDenetimi");
    setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(4, 4, 4, 4);
    m_summary = new QLabel(body);
    m_summary->setWordWrap(true);
    layout->addWidget(m_summary);
    auto list = [&](const char* name, const char* caption, int stretch) {
        layout->addWidget(new QLabel(QString::fromUtf8(caption), body));
        auto* l = new QListWidget(body);
        l->setObjectName(name);
        l->setWordWrap(true);
        l->setTextElideMode(Qt::ElideNone);
        l->setResizeMode(QListView::Adjust);
        l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        layout->addWidget(l, stretch);
        return l;
    };
    m_boards = list("panolar", "<b>Panolar</b> (sayım sırasıyla)", 1);
    m_findings = list("bulgular", "<b>Bulgular</b>", 2);
    auto* again = new QPushButton(QString::fromUtf8("Yeniden Denetle"), body);
    again->setObjectName("yenidenDenetle");
    layout->addWidget(again);
    setWidget(body);
    setMinimumWidth(340);

    // start() on a running single-shot timer restarts it. A burst of edits therefore gives one
    // recheck 400 ms after the last one.
    m_pause = new QTimer(this);
    m_pause->setSingleShot(true);
    m_pause->setInterval(kRecheckPauseMs);
    connect(m_pause, &QTimer::timeout, this, [this] { recheck(); });
    connect(again, &QPushButton::clicked, this, [this] { recheck(); });
    connect(m_findings, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { findingClicked(item); });
    m_observer =
        m_session.cad().drawing().addObserver([this](const DrawingChange&) { drawingChanged(); });
}

ProjectCheckDock::~ProjectCheckDock() {
    m_session.cad().drawing().removeObserver(m_observer);
}

void ProjectCheckDock::drawingChanged() {
    // The check's own changes (totals stored, or stored and taken back) start nothing.
    if (m_checking || !isVisible())
        return;
    m_pause->start();
}

void ProjectCheckDock::recheck() {
    // m_checking stays set during the recheck, so drawing changes the check itself makes reach
    // drawingChanged and are ignored.
    m_checking = true;
    const bool done = m_session.recheckProject();
    m_checking = false;
    // An engine command is running: try again after it.
    if (!done)
        m_pause->start();
}

void ProjectCheckDock::showResult() {
    m_boards->clear();
    m_findings->clear();
    const ProjectCheck* c = m_session.lastProjectCheck();
    // With no result, both lists stay cleared and the summary is emptied.
    if (!c) {
        m_summary->clear();
        return;
    }
    const size_t errors = c->count(Severity::Error), warnings = c->count(Severity::Warning);
    m_summary->setText(
        c->findings.empty()
            ? QString::fromUtf8("%1 pano denetlendi. Bulgu yok.").arg(c->boards.size())
            : QString::fromUtf8("%1 pano denetlendi: %2 hata, %3 uyarı.")
                  .arg(c->boards.size())
                  .arg(errors)
                  .arg(warnings));

    for (const BoardCheck& b : c->boards) {
        // An unnamed board is shown as "(adsız)". Counted boards list total and demand watts, plus
        // the critical circuit and its drop only when that circuit is above 0. Failed boards say
        // "sayılamadı"; any other status is shown as not counted because of a loop.
        std::string line = (b.label.empty() ? std::string("(adsız)") : b.label) + ": ";
        if (b.count == CountStatus::Counted) {
            line += std::to_string(b.totalW) + " W, talep " + std::to_string(b.demandW) + " W";
            if (b.criticalCircuit > 0)
                line += ", kritik linye " + std::to_string(b.criticalCircuit) + ", %" +
                        formatNumber(b.dropPercent);
        } else {
            line += b.count == CountStatus::Failed ? "sayılamadı" : "sayılmadı (döngüde)";
        }
        m_boards->addItem(text(line));
    }

    const QIcon errorIcon = style()->standardIcon(QStyle::SP_MessageBoxCritical);
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (size_t i = 0; i < c->findings.size(); ++i) {
        const Finding& f = c->findings[i];
        auto* item = new QListWidgetItem(f.severity == Severity::Error ? errorIcon : warningIcon,
                                         text(f.message), m_findings);
        // The stored index maps a click back to the same finding in the session's last check.
        item->setData(kFindingRole, static_cast<qulonglong>(i));
    }
}

void ProjectCheckDock::findingClicked(QListWidgetItem* item) {
    // A null item, or an item without the role, does nothing.
    const QVariant index = item ? item->data(kFindingRole) : QVariant();
    if (index.isValid())
        m_session.showFinding(static_cast<size_t>(index.toULongLong()));
}

} // namespace dvp::app
