// Luminaire and room data of the lighting calculation (see lighting_data.h).
#include "calc/lighting_data.h"

#include "engine/numbers.h"
#include "engine/text_case.h"

namespace dvp {

namespace {

constexpr const char* kLuminaireSheet = "Sayfa1";
constexpr const char* kRoomSheet = "Sayfa2";

// Labels and room names are kept trimmed, so a sheet entry "  X " matches a lookup of "X".
std::string trimmed(const Cell& c) {
    const std::string text = c.asText();
    return std::string(trimBlanks(text));
}

// A number cell, or the leading number of a text cell as the old reader took it.
double numberOf(const Cell& c) {
    if (auto v = c.asNumber())
        return *v;
    return parseLeadingNumber(c.text);
}

} // namespace

// Rows with an empty label are skipped, so this list can be shorter than `luminaires`. Duplicate
// labels are kept, in sheet order.
std::vector<std::string> LightingCatalogue::labels() const {
    std::vector<std::string> out;
    for (const auto& r : luminaires)
        if (!r.label.empty())
            out.push_back(r.label);
    return out;
}

std::vector<std::string> LightingCatalogue::roomNames() const {
    std::vector<std::string> out;
    for (const auto& r : rooms)
        if (!r.name.empty())
            out.push_back(r.name);
    return out;
}

// The first row with exactly this name decides. A later row with the same name is never consulted,
// even when the first one's cell is empty.
std::optional<double> LightingCatalogue::illuminanceOf(const std::string& room) const {
    for (const auto& r : rooms)
        if (r.name == room) {
            if (r.illuminance.empty())
                return std::nullopt;
            return numberOf(r.illuminance);
        }
    return std::nullopt;
}

// Row 0 of each sheet is the header and is skipped. Columns are taken by position: 0–3 for
// luminaires and 0–1 for rooms. Rows with empty names are kept here and are only left out by
// `labels()` and `roomNames()`.
LightingCatalogue lightingCatalogue(const Workbook& book) {
    LightingCatalogue c;
    if (const Sheet* s = book.sheet(kLuminaireSheet))
        for (size_t row = 1; row < s->rows.size(); ++row)
            c.luminaires.push_back(
                {trimmed(s->at(row, 0)), s->at(row, 1), s->at(row, 2), s->at(row, 3)});
    if (const Sheet* s = book.sheet(kRoomSheet))
        for (size_t row = 1; row < s->rows.size(); ++row)
            c.rooms.push_back({trimmed(s->at(row, 0)), s->at(row, 1)});
    return c;
}

// `writableFile` and `readWorkbook` both leave their reason in `error`. Either failure returns
// nothing.
std::optional<LightingCatalogue> loadLightingCatalogue(const DataPaths& paths, std::string& error) {
    const auto path = paths.writableFile(kLuminaireWorkbookFile, error);
    if (!path)
        return std::nullopt;
    Workbook book;
    if (!readWorkbook(path->string(), book, error))
        return std::nullopt;
    return lightingCatalogue(book);
}

// Possible outcomes, in order: an unknown label gives flux 60, rod 40 and one message. An empty
// flux cell gives flux 0 and one message. A flux reading 0 also gives one message and stops.
// Otherwise the rod and saving cells are read, and each empty one adds its message, rod first.
LampData lookUpLamp(const LightingCatalogue& catalogue, const std::string& label) {
    LampData out;
    const LuminaireDataRow* row = nullptr;
    for (const auto& r : catalogue.luminaires)
        if (r.label == label) {
            row = &r;
            break;
        }
    // `energySaving` stays false for an unknown label.
    if (!row) {
        out.flux = 60;
        out.rodLengthCm = 40;
        out.messages.push_back(kLabelUnknownMessage);
        return out;
    }
    // Without a flux the calculation ends: nothing more is looked up.
    if (row->flux.empty()) {
        out.flux = 0;
        out.messages.push_back(kFluxEmptyMessage);
        return out;
    }
    out.flux = numberOf(row->flux);
    // Flux 0 ends the calculation (see `LampData`), so neither the rod nor the saving cell is
    // read. `rodLengthCm` keeps its default of 40.
    if (out.flux == 0) {
        out.messages.push_back(kFluxZeroMessage);
        return out;
    }
    if (row->rodLength.empty()) {
        out.rodLengthCm = 40;
        out.messages.push_back(kRodEmptyMessage);
    } else {
        out.rodLengthCm = numberOf(row->rodLength);
    }
    if (row->energySaving.empty())
        out.messages.push_back(kSavingEmptyMessage);
    else
        out.energySaving = trimmed(row->energySaving) == "E";
    return out;
}

} // namespace dvp
