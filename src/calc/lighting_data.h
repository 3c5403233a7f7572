// The luminaire and room data of the lighting calculation, from the user's copy of the
// luminaire workbook: sheet "Sayfa1" (label, lamp flux in lm, rod length in cm, "E" when an
// energy-saving lamp may be fitted) and sheet "Sayfa2" (room name, required illuminance in lx),
// each under a header row. The label lookup `akibul1` with its messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/workbook.h"
#include "model/data_paths.h"

namespace dvp {

struct LuminaireDataRow {
    std::string label; // trimmed
    Cell flux, rodLength, energySaving;
};

struct RoomDataRow {
    std::string name; // trimmed
    Cell illuminance;
};

struct LightingCatalogue {
    std::vector<LuminaireDataRow> luminaires;
    std::vector<RoomDataRow> rooms;

    std::vector<std::string> labels() const;
    std::vector<std::string> roomNames() const;
    // The required illuminance of a room name (exact); nothing for an unknown name or an
    // empty cell.
    std::optional<double> illuminanceOf(const std::string& room) const;
};

// The catalogue from a workbook already read (sheets missing give empty lists).
LightingCatalogue lightingCatalogue(const Workbook& book);
// Reads the user's copy of the luminaire workbook (copied from the program folder on first
// use). Nothing, with the reason in `error`, when it cannot be read.
std::optional<LightingCatalogue> loadLightingCatalogue(const DataPaths& paths, std::string& error);

inline constexpr const char* kLabelUnknownMessage =
    "Seçtiğiniz etiket aydinlatma.xls dosyasında tanımlanmamış.Bu yüzden aki=60 ve tij boyu 40 "
    "cm alınacak.";
inline constexpr const char* kFluxEmptyMessage =
    "Seçtiğiniz etiket aydinlatma.xls dosyasında tanımlanmamış.Bu yüzden hesap sonlandırılacak.";
inline constexpr const char* kFluxZeroMessage =
    "Seçtiğiniz etiketin ışık akısı aydinlatma.xls dosyasında 0 olarak tanımlanmamış.Bu yüzden "
    "hesap sonlandırılacak.";
inline constexpr const char* kRodEmptyMessage =
    "Seçtiğiniz etiketin tij boyu aydinlatma.xls dosyasında tanımlanmamış.Bu tij boyu 40 cm "
    "alınacak.";
inline constexpr const char* kSavingEmptyMessage =
    "Seçtiğiniz etiketin tasarruf lambası durumu aydinlatma.xls dosyasında tanımlanmamış.Bu "
    "yüzden tasarruf lambası takılamaz olarak gözükecek.";

// What the label lookup found: the lamp flux (0 ends the calculation), the rod length in cm,
// whether an energy-saving lamp may be fitted, and the messages to show, in order.
struct LampData {
    double flux = 0;
    double rodLengthCm = 40;
    bool energySaving = false;
    std::vector<std::string> messages;
};

// `akibul1`: the first row whose trimmed label equals `label` exactly.
LampData lookUpLamp(const LightingCatalogue& catalogue, const std::string& label);

} // namespace dvp
