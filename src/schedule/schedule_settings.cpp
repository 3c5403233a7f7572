// The schedule settings file (see schedule_settings.h).
#include "schedule/schedule_settings.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/numbers.h"
#include "files/safe_file.h"

namespace dvp {

// The order of these values is the order of the file's lines and of kScheduleSettingNames;
// setValue and formatScheduleSettings depend on all three matching.
std::array<int, 7> ScheduleSettings::values() const {
    return {riserFuse, socketFuse, lightingFuse, specialFuse, motorFuse, mainFuse, demandMethod};
}

void ScheduleSettings::setValue(size_t position, int value) {
    // Positions follow the order of values(). A position of 7 or more is ignored, so extra lines
    // in a file change nothing.
    int* const fields[] = {&riserFuse, &socketFuse, &lightingFuse, &specialFuse,
                           &motorFuse, &mainFuse,   &demandMethod};
    if (position < std::size(fields))
        *fields[position] = value;
}

ScheduleSettings parseScheduleSettings(std::string_view text, const ScheduleSettings& start,
                                       ScheduleSettingLines* lines, std::vector<size_t>* refused) {
    ScheduleSettings s = start;
    ScheduleSettingLines read;
    size_t position = 0;
    // Lines are split on LF and a trailing CR is dropped, so both LF and CR LF files read the
    // same. Blank lines are skipped before `position` advances, so the n-th non-empty line sets
    // the n-th setting.
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        // A line without a tab gives the whole line as the name and an empty value text.
        const size_t tab = line.find('\t');
        const std::string_view name = line.substr(0, tab);
        const std::string_view value =
            tab == std::string_view::npos ? std::string_view() : line.substr(tab + 1);
        // Every non-empty line is recorded, including those past the seventh, for the settings
        // form's lists.
        read.names.emplace_back(name);
        read.values.emplace_back(value);
        if (position < kScheduleSettingNames.size()) {
            // Rounding is half to even, so a value of 12.5 sets 12 and 13.5 sets 14.
            const double v = roundHalfEven(parseLeadingNumber(value));
            // The range check also covers the demand method. A method inside 0 to 255 but outside
            // 1 to 3 is stored here and then replaced by 2 below.
            if (v < 0 || v > 255) {
                if (refused)
                    refused->push_back(position);
            } else {
                s.setValue(position, static_cast<int>(v));
            }
        }
        ++position;
    }
    // This check runs after the loop, so it corrects an out-of-range method from `start` as well
    // as one read from the file.
    if (s.demandMethod < 1 || s.demandMethod > 3)
        s.demandMethod = 2;
    if (lines)
        *lines = std::move(read);
    return s;
}

bool scheduleSettingsValid(const ScheduleSettings& settings) {
    const auto values = settings.values();
    // `i + 1 < size` stops before the last value, the demand method, which has its own narrower
    // range checked on the return line.
    for (size_t i = 0; i + 1 < values.size(); ++i)
        if (values[i] < 0 || values[i] > 255)
            return false;
    return settings.demandMethod >= 1 && settings.demandMethod <= 3;
}

std::string formatScheduleSettings(const ScheduleSettings& settings) {
    std::string text;
    const auto values = settings.values();
    for (size_t i = 0; i < values.size(); ++i)
        text += std::string(kScheduleSettingNames[i]) + "\t" + std::to_string(values[i]) + "\r\n";
    return text;
}

ScheduleSettings ayaroku(const DataPaths& paths, const ScheduleSettings& current,
                         std::string* problem) {
    std::string why;
    ScheduleSettings result = current;
    if (const auto path = paths.writableFile(kScheduleSettingsFile, why)) {
        std::ifstream in(*path, std::ios::binary);
        if (in) {
            std::ostringstream s;
            s << in.rdbuf();
            std::vector<size_t> refused;
            // `current` is the starting point, so a refused value keeps the form's value rather
            // than the default.
            result = parseScheduleSettings(s.str(), current, nullptr, &refused);
            // Only a file that is read with no refused value returns without being written.
            if (refused.empty())
                return result;
            why = "Ayar dosyasında 0 ile 255 arasında olmayan bir değer var: " + path->string();
        } else {
            why = "Ayar dosyası okunamadı: " + path->string();
        }
    }
    // Reached when there is no path, the file cannot be opened, or a value was refused. `result`
    // is then written back. A write error is reported only when no earlier reason was set.
    std::string error;
    if (!writeScheduleSettings(paths, result, error) && why.empty())
        why = error;
    if (problem)
        *problem = why;
    return result;
}

bool writeScheduleSettings(const DataPaths& paths, const ScheduleSettings& settings,
                           std::string& error) {
    // Validity is checked before the path is looked up, so invalid settings never reach the file.
    if (!scheduleSettingsValid(settings)) {
        error = "Ayarlar 0 ile 255 arasında tam sayılar olmalıdır.";
        return false;
    }
    const auto path = paths.writableFile(kScheduleSettingsFile, error);
    return path && writeFileSafely(path->string(), formatScheduleSettings(settings), error);
}

} // namespace dvp
