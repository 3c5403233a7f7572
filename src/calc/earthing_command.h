// The foundation earthing command (menu entry "Topraklama Hesabı", `mnutophes`): the point
// action "4 " takes the sheet's upper left corner and opens `frmToprak` on its earthing page.
#pragma once

#include <memory>

#include "calc/forms/frm_toprak.h"
#include "engine/cad.h"
#include "engine/interaction.h"
#include "model/table_writer.h"

namespace dvp {

inline constexpr const char* kEarthingPointAction = "4 ";
inline constexpr const char* kEarthingPointMessage =
    "Topraklama Hesabının Yerleştirileceği Yer için çizim üzerinde bir noktaya tıklayın.\r\n"
    "Bu nokta Cetvelin sol üst köşesi olacaktır.";

// The point action: `origin` holds the clicked point in whole units. Loads the form into
// `form` on first use and shows it modally; once the sheet is written the form is unloaded,
// the view zoomed to the whole drawing and the engine's command cancelled.
void topraklamaNoktasi(Cad& cad, Interaction& ui, const TableOrigin& origin,
                       std::unique_ptr<FrmToprak>& form);

} // namespace dvp
