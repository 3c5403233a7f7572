// The project set's assembly: the user's drawing copied once, every board counted on the
// copy in the order given (so each board finds the totals of the boards it feeds), the
// schedules and calculations drawn from the copy into scratch drawings, and the pages put in
// order with the contents (see project_set.h).
#include "generated/project_set.h"

#include <algorithm>

#include "calc/forms/frm_toprak.h"
#include "calc/project_check_electrics.h"
#include "calc/voltage_drop_command.h"
#include "engine/numbers.h"
#include "engine/scripted_interaction.h"
#include "engine/text_case.h"
#include "engine/transfer.h"
#include "files/dxf_reader.h"
#include "files/dxf_writer.h"
#include "generated/project_set_pages.h"
#include "model/layers.h"
#include "schedule/schedule_command.h"
#include "schedule/schedule_plot.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

// Answers the boxes of the counts and calculations without a user: questions get their
// default answer, and the voltage-drop pages are filled with the feed settings and closed
// with their own buttons. Every message is kept.
class SetInteraction : public ScriptedInteraction {
public:
    explicit SetInteraction(const FeedSettings& feed) : m_feed(feed) {}
    // The sections of the next calculation's riser and main feeder (0: the settings').
    void useSections(double riser, double main) {
        m_riserSection = riser;
        m_mainSection = main;
    }

    void runForm(Form& form) override {
        form.setInteraction(this);
        if (const Control* setup = form.find(kSetupPage); setup && setup->visible) {
            fillSetup(form);
            if (!form.press("tamamkurulum"))
                form.cancel();
            return;
        }
        for (int i = 1; i <= 3; ++i) {
            const Control* page = form.find(kVariantPages[i - 1]);
            if (page && page->visible) {
                fillSections(form, "v" + std::to_string(i));
                return;
            }
        }
        form.cancel();
    }

private:
    void fillSetup(Form& form) const {
        // The farthest board's name stays as the calculation set it; its floor (3 m of riser
        // a floor) is the settings' unless the board is fed straight by the main feeder.
        form.edit("anaboy", formatNumber(m_feed.mainMetres));
        if (form.control("tabloyeri").text != "0")
            form.edit("tabloyeri", formatNumber(m_feed.floor));
        const char* feedForm = m_feed.feedForm == FeedForm::SingleSingle  ? "tektek"
                               : m_feed.feedForm == FeedForm::ThreeSingle ? "uctek"
                                                                          : "ucuc";
        form.edit(feedForm, "1");
        form.edit("bakiralvinal", m_feed.aluminium ? "1" : "0");
        form.edit("toprakhava", m_feed.inGround ? "1" : "0");
        form.edit("kritikuc", m_feed.criticalThreePhase ? "1" : "0");
        const char* variant = m_feed.variant == DropVariant::Two     ? "bicim2"
                              : m_feed.variant == DropVariant::Three ? "bicim3"
                                                                     : "bicim1";
        form.edit(variant, "1");
    }

    // The sections of the settings where they are given (0: the page's own choice), then
    // "Hesapla" until the page lets it be left with "Tamam".
    void fillSections(Form& form, const std::string& page) const {
        auto section = [&](const char* field, double value) {
            if (value > 0 && form.find(page + field))
                form.edit(page + field, formatNumber(value));
        };
        section("linyekesit", m_feed.circuitSection);
        for (int tries = 0; tries < 3 && form.isOpen(); ++tries) {
            form.press(page + "hesapla");
            // After the first calculation the larger sections of the settings are entered.
            if (tries == 0) {
                section("anakesit", m_mainSection > 0 ? m_mainSection : m_feed.mainSection);
                section("kolonkesit", m_riserSection > 0 ? m_riserSection : m_feed.riserSection);
                form.press(page + "hesapla");
            }
            const Control* ok = form.find(page + "tamam");
            if (ok && ok->enabled) {
                form.press(page + "tamam");
                break;
            }
        }
        if (form.isOpen())
            form.cancel();
    }

    FeedSettings m_feed;
    double m_riserSection = 0;
    double m_mainSection = 0;
};

// The section marked on a board's feeding line ("5x16" → 16), as the check reads it; 0 when
// the line carries no marker.
double drawnFeedSection(const Cad& cad, EntityId board) {
    if (!board)
        return 0;
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    for (EntityId e : view.probe(view.insertPoint(board), 0.2, {board}))
        if (view.isLine(e) && isCircuitLayer(view.layerName(e), view.nameMatch()))
            return sectionOfLabel(sectionMarkerOn(view, e));
    return 0;
}

std::string boardLabel(const Cad& cad, EntityId board) {
    const Entity* e = cad.drawing().entity(board);
    const auto* ins = e ? e->tryAs<InsertGeom>() : nullptr;
    return ins && !ins->attributes.empty()
               ? std::string(trimBlanks(ins->attributes.front().text.text))
               : std::string();
}

// The last message a run showed, for the notes.
std::string lastMessage(const ScriptedInteraction& ui) {
    const auto m = ui.messages();
    if (m.empty())
        return {};
    std::string s = m.back();
    for (size_t p; (p = s.find("\r\n")) != std::string::npos;)
        s.replace(p, 2, " ");
    return s;
}

// A fresh scratch drawing for a page: the electrical text style current.
std::shared_ptr<Cad> newSheet() {
    auto cad = std::make_shared<Cad>();
    useElectricalTextStyle(*cad);
    return cad;
}

// Copies the entities `ids` of `from` into a new sheet, with the layers, styles and blocks
// they use.
std::shared_ptr<Cad> sheetOf(const Cad& from, const std::vector<EntityId>& ids) {
    auto sheet = newSheet();
    Transfer t(from.drawing(), sheet->drawing());
    for (EntityId id : ids)
        if (const Entity* e = from.drawing().entity(id))
            sheet->drawing().add(t.copy(*e));
    sheet->drawing().history().clear();
    return sheet;
}

class Assembly {
public:
    Assembly(const Cad& user, const ProjectSetInput& in) : m_user(user), m_in(in), m_ui(in.feed) {}

    ProjectSet run();

private:
    void progress(const std::string& text, int percent) {
        if (m_in.progress)
            m_in.progress(text, percent);
    }
    bool copyDrawing();
    void schedules();
    void summary();
    void voltageDrops();

    const Cad& m_user;
    const ProjectSetInput& m_in;
    SetInteraction m_ui;
    // The copy counted and calculated on; the plan sheets show it too, since every
    // calculation drawn on it is taken away again and stored totals are not drawn.
    std::shared_ptr<Cad> m_copy = std::make_shared<Cad>();
    Cad& m_work = *m_copy;
    ProjectSet m_set;
    std::vector<ProjectPage> m_body; // the pages after the plan sheets
};

bool Assembly::copyDrawing() {
    // The program's own writer and reader: handles, tags and extended data come across, so
    // the boards and sockets of the input name the same entities in the copy.
    LoadReport report;
    std::string error;
    if (!readDxf(writeDxf(m_user.drawing()), m_work.drawing(), report, error)) {
        m_set.notes.push_back(error);
        return false;
    }
    m_work.drawing().history().clear();
    m_work.drawing().setModified(false);
    return true;
}

void Assembly::schedules() {
    LabelIndex labels(m_work.drawing());
    const size_t n = m_in.boards.size();
    for (size_t i = 0; i < n; ++i) {
        const EntityId board = m_in.boards[i];
        const std::string label = boardLabel(m_work, board);
        progress("Yükleme cetveli: " + label,
                 10 + static_cast<int>(50 * i / std::max<size_t>(n, 1)));
        m_ui.clearTranscript();
        // Counted as the variant 1 schedule counts, storing the total on the copy's board for
        // the boards that feed it.
        const auto counted = countForSchedule(m_work, m_ui, board, false, true, &labels);
        if (!counted) {
            m_set.notes.push_back(label +
                                  " panosunun yükleme cetveli çizilemedi: " + lastMessage(m_ui));
            continue;
        }
        ProjectSchedule s{board, label,
                          makeScheduleTable({*counted}, PhaseAnswer::RST, m_in.settings, 1)};
        // Each schedule on its page under its own header and title; a main board's building
        // summary gets a page of its own.
        TablePlot plot;
        plotScheduleHeader(plot, 1, true);
        plot.moveOrigin(-40);
        plotScheduleBody(plot, s.table);
        auto sheet = newSheet();
        drawTablePlot(*sheet, TableOrigin{}, plot);
        sheet->drawing().history().clear();
        m_body.push_back(
            fittedPage(ProjectPage::Kind::Schedule, "Yükleme Cetveli: " + label, std::move(sheet)));
        m_set.schedules.push_back(std::move(s));
    }
}

void Assembly::summary() {
    for (const ProjectSchedule& s : m_set.schedules) {
        if (boardKindOf(s.label) != BoardKind::Main || !s.table.totals.demand.buildingSummary)
            continue;
        TablePlot plot;
        plot.text(0, 40, "BİNA TALEP GÜCÜ ÖZETİ (" + s.label + ")", kAlignLeft, 20);
        plotBuildingSummary(plot, 20, s.table);
        auto sheet = newSheet();
        drawTablePlot(*sheet, TableOrigin{}, plot);
        sheet->drawing().history().clear();
        m_body.push_back(
            fittedPage(ProjectPage::Kind::Summary, "Ana Pano Özeti: " + s.label, std::move(sheet)));
    }
}

void Assembly::voltageDrops() {
    LabelIndex labels(m_work.drawing());
    VoltageDropContext ctx;
    ctx.cosPhi = m_in.cosPhi;
    ctx.demandMethod = m_in.settings.demandMethod;
    ctx.labels = &labels;
    const size_t n = m_in.critical.size();
    // Each calculation's entities are taken away after it, so the plan ends where it did.
    const std::vector<EntityId> planIds = m_work.drawing().entityIds();
    const EntityId last = planIds.empty() ? EntityId{} : planIds.back();
    // Drawn beside the plan, where it meets nothing of it, then moved to its own page.
    const Box ext = m_work.drawing().extents();
    const auto origin =
        tableOriginFromPoint({ext.empty() ? 0 : ext.max.x + 2000, ext.empty() ? 0 : ext.max.y});
    for (size_t i = 0; i < n; ++i) {
        const ProjectCritical& c = m_in.critical[i];
        const std::string label = boardLabel(m_work, c.board);
        progress("Gerilim düşümü hesabı: " + label,
                 60 + static_cast<int>(25 * i / std::max<size_t>(n, 1)));
        if (!origin)
            continue;
        m_ui.clearTranscript();
        const TraceView view(m_work.drawing(), TraceScope::WholeDrawing);
        if (!view.isBlock(c.socket) || !view.nameEndsWith(c.socket, "Priz")) {
            m_set.notes.push_back(
                label + " panosunun gerilim düşümü hesabı çizilemedi: " + kNotSocketMessage);
            continue;
        }
        // The riser and main feeder with the sections drawn on them, as the check took them.
        EntityId mainBoard;
        for (EntityId b : m_in.boards)
            if (boardKindOf(boardLabel(m_work, b)) == BoardKind::Main)
                mainBoard = b;
        m_ui.useSections(drawnFeedSection(m_work, c.board), drawnFeedSection(m_work, mainBoard));
        FrmToprak form;
        const VoltageDropOutcome out = gerakimhesap(m_work, m_ui, c.socket, *origin, form, ctx);
        // What the calculation drew: the entities after the last one of the plan.
        std::vector<EntityId> added;
        const Drawing& d = m_work.drawing();
        for (EntityId id = last ? d.nextEntity(last) : d.firstEntity(); id; id = d.nextEntity(id))
            added.push_back(id);
        if (out == VoltageDropOutcome::Drawn && !added.empty())
            m_body.push_back(fittedPage(ProjectPage::Kind::VoltageDrop,
                                        "Gerilim Düşümü ve Akım Hesabı: " + label,
                                        sheetOf(m_work, added)));
        else
            m_set.notes.push_back(
                label + " panosunun gerilim düşümü hesabı çizilemedi: " + lastMessage(m_ui));
        for (EntityId id : added)
            m_work.drawing().erase(id);
        m_work.cadUnselectAll();
    }
}

ProjectSet Assembly::run() {
    progress("Çizim kopyalanıyor", 0);
    if (!copyDrawing())
        return std::move(m_set);
    const std::vector<ProjectPage> planPages = planSheets(m_copy, m_in.projectName);

    schedules();
    summary();
    voltageDrops();
    progress("Topraklama, kolon şeması ve kapak", 85);
    if (auto earthing = earthingSheet(m_user)) {
        m_body.push_back(fittedPage(ProjectPage::Kind::Earthing, "Temel Topraklama Hesabı",
                                    std::move(earthing)));
    }
    std::vector<std::string> fed;
    for (const ProjectSchedule& s : m_set.schedules) {
        fed.push_back(s.label);
        for (const ScheduleRow& r : s.table.rows)
            if (r.word == "kolon")
                fed.push_back(r.remark);
    }
    if (auto riser = riserSheet(fed, m_in.paths))
        m_body.push_back(fittedPage(ProjectPage::Kind::Riser, "Kolon Şeması", std::move(riser)));

    // Cover, contents, plan sheets, then the rest in the order they were made.
    std::vector<ProjectPage> pages;
    if (auto cover = coverSheet(m_set.schedules, m_in.paths))
        pages.push_back(fittedPage(ProjectPage::Kind::Cover, "Kapak", std::move(cover)));
    pages.insert(pages.end(), planPages.begin(), planPages.end());
    pages.insert(pages.end(), m_body.begin(), m_body.end());
    m_set.pages = withContents(std::move(pages));
    m_set.findings = m_in.findings;
    progress("Proje dosyası hazır", 100);
    return std::move(m_set);
}

} // namespace

ProjectSetInput projectSetInput(const ProjectCheck& check, ProjectSetInput base) {
    base.boards.clear();
    base.critical.clear();
    base.findings.clear();
    for (const BoardCheck& b : check.boards) {
        base.boards.push_back(b.handle);
        if (b.criticalCircuit != 0 && b.criticalSocket)
            base.critical.push_back({b.handle, b.criticalSocket});
    }
    base.feed = check.settings;
    for (const Finding& f : check.findings)
        // The severity in the words of the check's report.
        base.findings.push_back({findingKindName(f.kind),
                                 f.severity == Severity::Error ? "hata" : "uyarı", f.message,
                                 f.handles});
    return base;
}

std::vector<EntityId> boardsInCountingOrder(const Cad& drawing) {
    const TraceView view(drawing.drawing(), TraceScope::WholeDrawing);
    std::vector<EntityId> sub, main;
    drawing.drawing().forEachEntity([&](const Entity& e) {
        if (!view.isBoard(e.handle))
            return;
        const std::string label = boardLabel(drawing, e.handle);
        (boardKindOf(label) == BoardKind::Main ? main : sub).push_back(e.handle);
    });
    sub.insert(sub.end(), main.begin(), main.end());
    return sub;
}

ProjectSet buildProjectSet(const Cad& drawing, const ProjectSetInput& input) {
    return Assembly(drawing, input).run();
}

} // namespace dvp
