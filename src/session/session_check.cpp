// "Proje Denetimi" (`mnuprojedenetimi`): the project check on the session's drawing, the
// re-check after edits that changes nothing, and a finding shown in the drawing.
#include <algorithm>

#include "calc/project_check.h"
#include "engine/commands/command_processor.h"
#include "schedule/schedule_settings.h"
#include "session/session.h"
#include "topology/label_index.h"

namespace dvp {

void Session::installProjectCheck() {
    m_menus.bind("mnuprojedenetimi", [this](int) {
        checkProject();
        m_view->repaint();
    });
}

const ProjectCheck& Session::runCheck(bool quiet) {
    // One index of feed and board labels, kept up to date with the drawing between checks.
    if (!m_checkLabels)
        m_checkLabels = std::make_shared<LabelIndex>(m_cad.drawing());
    ProjectCheckOptions options;
    options.cosPhi = m_state.powerFactor;
    options.demandMethod = ayaroku(m_options.paths).demandMethod;
    options.labels = m_checkLabels.get();
    options.storeTotals = !quiet;
    options.askFeedSettings = !quiet;
    const bool modified = m_cad.drawing().isModified();
    auto result = std::make_shared<ProjectCheck>(runProjectCheck(m_cad, m_ui, options));
    if (quiet)
        m_cad.drawing().setModified(modified);
    m_projectCheck = std::move(result);
    m_view->projectChecked();
    return *m_projectCheck;
}

const ProjectCheck& Session::checkProject() {
    return runCheck(false);
}

bool Session::recheckProject() {
    if (!m_processor->activeCommand().empty())
        return false;
    runCheck(true);
    return true;
}

bool Session::showFinding(size_t index) {
    if (!m_projectCheck || index >= m_projectCheck->findings.size())
        return false;
    const Finding& f = m_projectCheck->findings[index];
    m_cad.cadUnselectAll();
    Box box;
    bool any = false;
    for (EntityId id : f.handles) {
        if (!m_cad.drawing().contains(id))
            continue;
        m_cad.cadSelectEntity(id);
        const Box b = m_cad.drawing().extentsOf(id);
        if (b.empty())
            continue;
        if (any)
            box.add(b);
        else
            box = b;
        any = true;
    }
    if (!any) {
        m_view->selectionChanged();
        return false;
    }
    // A margin of a fifth of the size (at least 20 units) keeps the surroundings in view.
    const double margin =
        std::max({20.0, (box.max.x - box.min.x) / 5, (box.max.y - box.min.y) / 5});
    box.min = box.min - Vec{margin, margin};
    box.max = box.max + Vec{margin, margin};
    m_cad.view().zoomToBox(box, 0);
    m_view->selectionChanged();
    m_view->repaint();
    return true;
}

} // namespace dvp
