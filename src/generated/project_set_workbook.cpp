// The project set's workbook: a sheet per board with its schedule, as the schedule's own
// worksheet export writes it, and the sheet of the findings (see project_set.h).
#include <algorithm>

#include "engine/handle_text.h"
#include "engine/text_case.h"
#include "generated/project_set.h"
#include "schedule/schedule_sheet.h"

namespace dvp {

std::string sheetNameFor(const std::string& label, const std::vector<std::string>& taken) {
    // The characters a sheet name may not hold, and its length of at most 31 characters
    // (counted in characters, not bytes, so a Turkish letter is never cut in half).
    std::string clean;
    for (char c : std::string(trimBlanks(label)))
        clean += std::string_view("[]:*?/\\").find(c) == std::string_view::npos ? c : '_';
    if (clean.empty() || clean.front() == '\'' || clean.back() == '\'')
        clean = "Pano" + (clean.empty() ? std::string() : " " + clean);
    auto cut = [](const std::string& s, size_t chars) {
        size_t n = 0, i = 0;
        for (; i < s.size(); ++i)
            if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80 && n++ == chars)
                break;
        return s.substr(0, i);
    };
    auto isTaken = [&](const std::string& name) {
        return std::any_of(taken.begin(), taken.end(),
                           [&](const std::string& t) { return equalsIgnoreCase(t, name); });
    };
    std::string name = cut(clean, 31);
    for (int k = 2; isTaken(name); ++k) {
        const std::string suffix = " (" + std::to_string(k) + ")";
        name = cut(clean, 31 - suffix.size()) + suffix;
    }
    return name;
}

Workbook projectWorkbook(const ProjectSet& set) {
    Workbook book;
    std::vector<std::string> names{kFindingsSheet};
    for (const ProjectSchedule& s : set.schedules) {
        Sheet sheet = scheduleSheet(s.table);
        sheet.name = sheetNameFor(s.label, names);
        names.push_back(sheet.name);
        book.sheets.push_back(std::move(sheet));
    }
    Sheet findings;
    findings.name = kFindingsSheet;
    findings.rows.push_back(
        {Cell::of("Tür"), Cell::of("Önem"), Cell::of("Açıklama"), Cell::of("Nesneler")});
    for (const ProjectFinding& f : set.findings) {
        std::string handles;
        for (EntityId h : f.handles)
            handles += (handles.empty() ? "" : " ") + handleText(h.value);
        findings.rows.push_back(
            {Cell::of(f.kind), Cell::of(f.severity), Cell::of(f.message), Cell::of(handles)});
    }
    book.sheets.push_back(std::move(findings));
    return book;
}

} // namespace dvp
