// The "Linyeleri Say" command (see count_command.h).
#include "schedule/count_command.h"

#include "engine/undo.h"
#include "schedule/count_messages.h"

namespace dvp {

CountResult countSelectedBoard(Cad& cad, Interaction& ui, const CountCommandContext& context) {
    ui.setCaption(countmsg::kCaptionSaving);
    if (cad.cadIsModified() && context.saveIfModified)
        context.saveIfModified();
    ui.setCaption(context.caption);
    if (cad.cadSelectedCount() == 0) {
        ui.message(countmsg::kNoBoardSelected);
        cad.cadCancelCommand();
        return {};
    }
    ui.setCaption(countmsg::kCaptionCounting);
    CountResult result;
    {
        Transaction tr(cad.drawing(), "Linyeleri Say");
        result = linyesay(cad, cad.cadSelectedEntity(0), ui, {}, context.labels);
    }
    ui.setCaption(context.caption);
    return result;
}

} // namespace dvp
