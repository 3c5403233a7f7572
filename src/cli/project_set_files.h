// The project set's files for the command line: the PDF and the workbook of a drawing's set,
// written where the check command's --pdf and --xlsx name them.
#pragma once

#include <iosfwd>
#include <string>

#include "generated/project_set.h"

namespace dvp::cli {

// Builds the set of `cad` and writes `pdf` and/or `xlsx` (either may be empty). Prints each
// file written and every note of what could not be drawn; a file that cannot be written is
// a program message. Returns an exit code.
int writeProjectSetFiles(const Cad& cad, const ProjectSetInput& input, const std::string& pdf,
                         const std::string& xlsx, std::ostream& out);

} // namespace dvp::cli
