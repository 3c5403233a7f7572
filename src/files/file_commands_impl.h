// Helpers shared by the file commands' source files.
#pragma once

#include <string>

#include "files/file_commands.h"

namespace dvp {

void refreshCaption(FileCommandContext& ctx);
void regenerate(FileCommandContext& ctx, Cad& cad);
// Text style "Standard" with font "cm" and height 8 (after every new or opened drawing).
void applyStandardTextStyle(FileCommandContext& ctx);
// Whether the path names a program drawing: it ends with "dvp" (either case) and has a
// name before the extension.
bool isProgramPath(const std::string& path);
// The chosen name with the default extension added when it has none.
std::string withDefaultExtension(const std::string& path, const std::string& extension);
bool fileExists(const std::string& path);
// Loads a program file into `cad` through a restored copy in a unique temporary file,
// which is always removed. False with the reason in `error`.
bool loadProgramFile(Cad& cad, const std::string& path, std::string& error);
// The save with the name to restore when it is cancelled or fails.
CommandResult saveDrawingRestoring(FileCommandContext& ctx, const std::string& restorePath);

} // namespace dvp
