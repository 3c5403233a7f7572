// The project set as one PDF: one page per sheet on the A4 or A3 paper the sheet was given,
// turned as it was given, each with the sheet's title and its page number at its foot.
#pragma once

#include <string>

#include "generated/project_set.h"

namespace dvp::render {

// Writes `path`. The file is made in memory and then written safely, so a failure never
// leaves a half-written file in place of an existing one. False with a Turkish message in
// `error`.
bool writeProjectPdf(const ProjectSet& set, const std::string& path, std::string& error,
                     const std::string& documentTitle = {});

} // namespace dvp::render
