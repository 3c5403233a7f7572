// The commands that replace, open, save, import or export the drawing, as the main window
// calls them. Each is a slot: an empty slot is a command that is not available, and its
// menu entry and button stay disabled. The program fills them with the file commands; tests
// fill the ones they watch.
#pragma once

#include <functional>
#include <string>

namespace dvp {

struct DocumentCommands {
    // True when the drawing was saved (false: cancelled or failed).
    std::function<bool()> saveDrawing;
    std::function<bool()> saveDrawingAs;
    std::function<void()> openDrawing;
    std::function<void()> newDrawing;
    // The drawing named on the command line: a program drawing, or a plan to import.
    std::function<bool(const std::string& path)> dsacdvp;
    std::function<bool(const std::string& path)> dsacdwg;
    // Opens a drawing by its path after asking to save the current one's changes: a
    // program drawing, or a plan to import.
    std::function<bool(const std::string& path)> openPath;
    std::function<void()> importPlan;
    std::function<void()> exportDwgDxf;
    std::function<void()> saveAsImage;
    std::function<void()> pasteFromFile;
    std::function<void()> saveSelectionToFile;
    // By mouse button (1 left, 2 right, 4 middle).
    std::function<void(int button)> cleanPlan;
    std::function<void(int button)> isolateLayers;
};

} // namespace dvp
