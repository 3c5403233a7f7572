// "Proje Dosyası Oluştur" (menu "Olaylar", `mnuprojedosyasi`): the project checked without
// storing anything, its set of documents drawn into scratch pages, and written as one PDF
// and, beside it, one workbook. The user's drawing is left exactly as it was.
#include <filesystem>

#include "calc/project_check.h"
#include "engine/text_case.h"
#include "files/file_commands.h"
#include "generated/project_set.h"
#include "schedule/schedule_settings.h"
#include "session/session.h"

namespace dvp {

namespace {

constexpr const char* kTitle = "Proje Dosyası Oluştur";

// The workbook beside the PDF: the same name with ".xlsx".
std::string workbookPathFor(const std::string& pdf) {
    std::filesystem::path p(pdf);
    p.replace_extension(".xlsx");
    return p.string();
}

} // namespace

void Session::installProjectSet() {
    m_menus.bind("mnuprojedosyasi", [this](int) { projectSetFiles(); });
}

void Session::projectSetFiles() {
    releaseAllTools();
    m_cad.cadCancelCommand();
    const std::string drawing = m_cad.cadFileName();
    std::string proposed = "proje.pdf";
    if (!drawing.empty())
        proposed = std::filesystem::path(drawing).replace_extension(".pdf").string();
    auto pdf = m_ui.saveFile(kTitle, "PDF Dosyaları|*.pdf||", proposed, "pdf");
    if (!pdf || pdf->empty())
        return;
    if (!endsWithIgnoreCase(*pdf, ".pdf"))
        *pdf += ".pdf";
    const std::string xlsx = workbookPathFor(*pdf);
    // The file dialog asked about the PDF only; the workbook beside it is not replaced
    // without asking either.
    std::error_code ec;
    if (std::filesystem::exists(xlsx, ec) &&
        m_ui.message(xlsx + " dosyası zaten var. Üzerine yazılsın mı?", kTitle, Buttons::YesNo,
                     Icon::Question, Answer::No) != Answer::Yes)
        return;

    // The check runs on the drawing, takes its totals back and asks nothing; the drawing's
    // state (unsaved changes or not) stays as it was.
    m_ui.progress("Proje denetleniyor", 0);
    ProjectSetInput input;
    input.paths = m_options.paths;
    input.settings = ayaroku(m_options.paths);
    input.cosPhi = m_state.powerFactor;
    input.projectName =
        drawing.empty() ? std::string() : std::filesystem::path(drawing).stem().string();
    input.progress = [this](const std::string& text, int percent) { m_ui.progress(text, percent); };
    // The quiet check: nothing asked, the totals taken back, the findings list refreshed.
    const ProjectCheck& check = runCheck(true);

    const ProjectSet set = buildProjectSet(m_cad, projectSetInput(check, input));
    std::string report;
    std::string error;
    if (!m_projectPdfWriter) {
        report += "PDF bu ortamda yazılamıyor.\r\n";
    } else if (m_projectPdfWriter(set, *pdf, error)) {
        report += *pdf + " (" + std::to_string(set.pages.size()) + " sayfa)\r\n";
    } else {
        m_ui.progress({}, -1);
        m_ui.message(*pdf + filemsg::kSaveFailedSuffix + error);
        return;
    }
    if (!writeWorkbook(xlsx, projectWorkbook(set), error)) {
        m_ui.progress({}, -1);
        m_ui.message(xlsx + filemsg::kSaveFailedSuffix + error);
        return;
    }
    report += xlsx;
    for (const std::string& note : set.notes)
        report += "\r\n" + note;
    m_ui.progress({}, -1);
    refreshCaption();
    m_ui.message("Proje dosyası oluşturuldu:\r\n" + report);
}

} // namespace dvp
