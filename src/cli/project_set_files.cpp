// Writing the project set from the command line (see project_set_files.h).
#include "cli/project_set_files.h"

#include <ostream>

#include "cli/cli_common.h"
#include "render/project_pdf.h"

namespace dvp::cli {

// Notes come first. Then the PDF and the workbook are each attempted independently, so a PDF
// failure does not prevent the workbook from being written.
int writeProjectSetFiles(const Cad& cad, const ProjectSetInput& input, const std::string& pdf,
                         const std::string& xlsx, std::ostream& out) {
    const ProjectSet set = buildProjectSet(cad, input);
    for (const std::string& note : set.notes)
        out << "Not: " << note << "\n";
    // Stays at the done code unless at least one of the writes fails.
    int rc = kExitDone;
    std::string error;
    if (!pdf.empty()) {
        if (render::writeProjectPdf(set, pdf, error, input.projectName)) {
            out << "Yazıldı: " << pdf << " (" << set.pages.size() << " sayfa)\n";
        } else {
            printMessage(out, error);
            rc = kExitMessage;
        }
    }
    if (!xlsx.empty()) {
        if (writeWorkbook(xlsx, projectWorkbook(set), error)) {
            out << "Yazıldı: " << xlsx << "\n";
        } else {
            printMessage(out, error);
            rc = kExitMessage;
        }
    }
    return rc;
}

} // namespace dvp::cli
