// The cover page ("Kapak") of an electrical installation project: the template sheet
// "sembol/kapak.dvp" loaded into the scratch drawing, the building's data written into its
// cells, and the filled sheet pasted into the current drawing.
#pragma once

#include <cstdint>
#include <string>

#include "engine/cad.h"

namespace dvp {

inline constexpr const char* kCoverTemplateFile = "sembol/kapak.dvp";

// The values the form writes, by their place on the sheet.
struct CoverValues {
    std::string municipality;   // BELEDİYE
    std::string district;       // İLÇE
    std::string neighbourhood;  // MAHALLE
    std::string street;         // SOKAK
    std::string mapSheet;       // PAFTA
    std::string block;          // ADA
    std::string owner;          // YAPI SAHİBİNİN ADI SOYADI
    std::string system;         // YAPININ SİSTEMİ
    std::string buildingClass;  // YAPININ SINIFI
    std::string blocks;         // TOPLAM BLOK SAYISI
    std::string area;           // TOPLAM İNŞAAT ALANI
    std::string installedPower; // TOPLAM KURULU GÜÇ (W)
    std::string demandFactor;   // BİNA TALEP FAKTÖRÜ (%)
    std::string use;            // KULLANMA AMACI
    std::string units;          // TOPLAM BAĞIMSIZ BÖLÜM
};

// A number of a cover box: its leading number, the comma counting as the decimal separator
// as in every form ("12,5" → 12.5); a text without leading digits gives 0.
double coverNumber(const std::string& text);

// Installed power × demand factor / 100, rounded to a whole number (halves to even).
int64_t coverDemandPower(const std::string& installedPower, const std::string& demandFactor);

// Writes the values into the sheet in `scratch` on layer "0", height 15, in the sheet's
// order; empty values write empty texts. A value wider than its cell is narrowed to fit.
void fillCover(Cad& scratch, const CoverValues& v);

} // namespace dvp
