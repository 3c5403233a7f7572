// The schedule settings file "ayar.ayr": the fuse ratings the load schedules write and the
// building demand method. Plain text beside the program (the user's copy in the user
// folder), one setting per line: name, tab, value, CR LF, in a fixed order.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/data_paths.h"

namespace dvp {

inline constexpr std::string_view kScheduleSettingsFile = "ayar.ayr";

struct ScheduleSettings {
    int riserFuse = 25;    // "Kolon": fuse of a riser circuit, A
    int socketFuse = 16;   // "Priz": fuse of a socket circuit, A
    int lightingFuse = 10; // "Işık": fuse of a lighting circuit, A
    int specialFuse = 20;  // "Özel": fuse of a socket or motor circuit above 1800 W, A
    int motorFuse = 20;    // "Motor": fuse of a motor circuit, A
    int mainFuse = 32;     // "Ana Kolon": main fuse of the board (totals row), A
    int demandMethod = 2;  // "hesap tipi": `buildingDemandMethod` 1, 2 or 3

    // The seven values in the order of the file's lines.
    std::array<int, 7> values() const;
    void setValue(size_t position, int value);
    bool operator==(const ScheduleSettings&) const = default;
};

// The names of the file's lines: the captions of the settings form's labels, then the
// demand method's fixed name.
inline constexpr std::array<std::string_view, 7> kScheduleSettingNames = {
    "Kolon", "Priz", "Işık", "Özel", "Motor", "Ana Kolon", "hesap tipi"};

// The lines of a settings file as read: every non-empty line's name (up to the first tab)
// and value text (after it), the lists the settings form keeps.
struct ScheduleSettingLines {
    std::vector<std::string> names;
    std::vector<std::string> values;
};

// Reads the text of a settings file. The n-th non-empty line sets the n-th setting with the
// leading number of its value, rounded; lines beyond the seventh are listed but not used,
// settings without a line keep their value in `start`. A rating outside 0 to 255 is refused:
// that setting keeps its value in `start`, the others are read, and its position (0-based)
// goes to `refused`. A demand method other than 1, 2 or 3 reads as 2, the default.
ScheduleSettings parseScheduleSettings(std::string_view text, const ScheduleSettings& start = {},
                                       ScheduleSettingLines* lines = nullptr,
                                       std::vector<size_t>* refused = nullptr);

// Whether every value can be written to the file and read back as it is: ratings 0 to 255,
// method 1 to 3.
bool scheduleSettingsValid(const ScheduleSettings& settings);

// The text of a settings file: the seven names and values, name, tab, value, CR LF.
std::string formatScheduleSettings(const ScheduleSettings& settings);

// `ayaroku`: the settings of the user's settings file (copied from the program data folder
// on first use). When the file cannot be read, the form's values `current` are used and
// written as the file, so that it exists next time; a file with refused values is written
// again with the values read and `current` in their place. `problem` then says why (nothing
// is shown to the user).
ScheduleSettings ayaroku(const DataPaths& paths, const ScheduleSettings& current = {},
                         std::string* problem = nullptr);

// Saving the settings form: replaces the user's settings file. False with a Turkish message,
// also for settings that are not valid (nothing is written then).
bool writeScheduleSettings(const DataPaths& paths, const ScheduleSettings& settings,
                           std::string& error);

} // namespace dvp
