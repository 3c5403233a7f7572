// What the commands of devreplan-cli share: loading a drawing file of any kind the program
// reads, the exit codes, messages and JSON text.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/cad.h"
#include "files/drawing_files.h"

namespace dvp {
struct ProjectCheck;
}

namespace dvp::cli {

// Exit codes of every command.
inline constexpr int kExitDone = 0;
inline constexpr int kExitMessage = 1; // the program showed a Turkish message (MESAJ: ...)
inline constexpr int kExitUsage = 2;   // bad usage or unreadable input

// Prints a program message the way the command-line program shows it.
void printMessage(std::ostream& out, std::string_view text);

// The drawing files with the DWG converter found next to the program or in the source tree.
void setUpDrawingFiles(DrawingFiles& files, const char* argv0);

// Loads `path` (.dvp program drawing, DXF or DWG) into `cad` the way the program opens it.
// Returns an exit code: kExitUsage when the file cannot be read at all (message on
// stderr), kExitMessage when the program refuses it (MESAJ on stdout).
int loadDrawing(Cad& cad, DrawingFiles& files, const std::string& path);

// A JSON string literal of UTF-8 text.
std::string jsonString(std::string_view text);

// The block references of boards whose first attribute is `label` (cmd_count.cpp).
std::vector<EntityId> boardsLabelled(const Cad& cad, const std::string& label);
// Writes the drawing to `path` as a program drawing (.dvp) or DXF; false after printing why.
bool saveCountedDrawing(Cad& cad, const std::string& path);

int runInfo(int argc, char** argv);
int runConvert(int argc, char** argv);
int runCount(int argc, char** argv);    // cmd_count.cpp
int runNumber(int argc, char** argv);   // cmd_number.cpp
int runDemo(int argc, char** argv);     // cmd_demo.cpp
int runSchedule(int argc, char** argv); // cmd_schedule.cpp
int runReplay(int argc, char** argv);   // cmd_replay.cpp
int runCheck(int argc, char** argv);    // cmd_check.cpp

// The project check's reports (cmd_check.cpp): the JSON {"boards": [...], "findings": [...]}
// and the text one.
std::string checkJson(const ProjectCheck& check);
std::string checkReport(const ProjectCheck& check);

} // namespace dvp::cli
