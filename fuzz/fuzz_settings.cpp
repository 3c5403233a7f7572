// libFuzzer target: the settings file (ayar.ayr): read, and what is valid written and read
// back to the same settings.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "schedule/schedule_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    dvp::ScheduleSettingLines lines;
    std::vector<size_t> refused;
    const dvp::ScheduleSettings s = dvp::parseScheduleSettings(text, {}, &lines, &refused);
    if (dvp::scheduleSettingsValid(s)) {
        const dvp::ScheduleSettings again =
            dvp::parseScheduleSettings(dvp::formatScheduleSettings(s));
        if (dvp::formatScheduleSettings(again) != dvp::formatScheduleSettings(s))
            __builtin_trap();
    }
    return 0;
}
