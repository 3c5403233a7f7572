// The overhead-line drop and compensation commands on their own (outside the irrigation
// project): each asks for a point and opens its form; the texts are written from that point.
#pragma once

#include <memory>

#include "calc/forms/compensation_form.h"
#include "calc/forms/overhead_line_form.h"
#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/table_writer.h"

namespace dvp {

inline constexpr const char* kOverheadLinePointAction = "30";
inline constexpr const char* kOverheadLinePointMessage =
    "AG Havai Hat Gerilim Düşümü Hesabının Yerleştirileceği Yer için çizim üzerinde bir "
    "noktaya tıklayın.\r\nBu nokta hesabın sol üst köşesi olacaktır.";
inline constexpr const char* kCompensationPointAction = "31";
inline constexpr const char* kCompensationPointMessage =
    "Kompanzasyon Hesabının Yerleştirileceği Yer için çizim üzerinde bir noktaya tıklayın.\r\n"
    "Bu nokta hesabın sol üst köşesi olacaktır.";

// The point actions: `picked` is the clicked point in whole units, the upper left corner of
// the texts. The form is loaded on first use and keeps its fields between uses.
void havaiHatNoktasi(Cad& cad, Interaction& ui, const TableOrigin& picked,
                     std::unique_ptr<OverheadLineForm>& form);
void kompanzasyonNoktasi(Cad& cad, Interaction& ui, const TableOrigin& picked,
                         std::unique_ptr<CompensationForm>& form);

} // namespace dvp
