// The board detail (see board_detail.h).
#include "schedule/board_detail.h"

#include <cmath>

#include "engine/numbers.h"
#include "engine/undo.h"
#include "model/symbol_library.h"
#include "schedule/count_messages.h"
#include "schedule/schedule_messages.h"
#include "topology/trace_view.h"

namespace dvp {

namespace {

// Text height of the row labels.
constexpr double kDetailText = 8;
// Rotation of the board block, in radians.
constexpr double kThreeQuarterTurn = 3 * 3.14159265358979 / 2; // 270°

struct DetailKind {
    const char* symbol;
    const char* cable;
    std::string fuse;
    std::string remark;
};

// Chooses the symbol block, cable text, fuse text and remark for a circuit from its kind word.
// Priz and Motor circuits above 1800 W get "20A"; Lamba and kolon ignore power. An unknown word
// gives all empty fields, so the row gets no symbol and blank texts.
DetailKind detailKind(const std::string& word, const ScheduleCircuit& c,
                      const ScheduleSettings& s) {
    const bool special = c.power > 1800;
    if (word == "Priz") {
        std::string remark = "Priz";
        for (std::string_view w : {"Bulaşık", "Çamaşır", "Fırın"})
            if (c.label.starts_with(w))
                remark = std::string(w);
        return {"Tek Faz Topraklı Priz", "3x2.5 mm2 NYA",
                special ? "20A" : std::to_string(s.socketFuse) + "A", remark};
    }
    if (word == "Motor")
        return {"Motor Tek Faz2 Priz", "4x2.5 mm2 NYA",
                special ? "20A" : std::to_string(s.motorFuse) + "A", "Motor"};
    if (word == "Lamba")
        return {"Aplik Armatür", "3x2.5 mm2 NYA", std::to_string(s.lightingFuse) + "A", "Lamba"};
    if (word == "kolon")
        return {"Pano", "4x6 mm2 NYA", std::to_string(s.riserFuse) + "A", "kolon"};
    return {"", "", "", ""};
}

} // namespace

TablePlot plotBoardDetail(const ScheduleBoard& board, const std::string& boardBlock,
                          const ScheduleSettings& settings) {
    TablePlot plot;
    std::string word;
    const int n = static_cast<int>(board.circuits.size());
    // Rows lie 30 units apart, starting at y 0: circuit 3 is drawn at y 60.
    for (int i = 1; i <= n; ++i) {
        const ScheduleCircuit& c = board.circuits[size_t(i - 1)];
        // The previous row's word is passed to `kindWord` along with this circuit's kind.
        word = kindWord(c.kind, word);
        const int y = 30 * i - 30;
        // Two-digit row numbers start 5 units further left than single digits.
        plot.text(i >= 10 ? 30 : 35, y + 20, std::to_string(i), kAlignLeft, kDetailText);
        plot.line(15, y, 65, y);
        plot.line(89, y, 250, y);
        plot.block({c.threePhase ? "Üç Faz Otm Sigorta" : "Tek Faz Otm Sigorta", 77, y});
        const DetailKind k = detailKind(word, c, settings);
        // An empty symbol name places no block.
        if (*k.symbol)
            plot.block({k.symbol, 250, y});
        plot.text(100, y + 20, k.cable, kAlignLeft, kDetailText);
        plot.text(65, y + 22, k.fuse, kAlignLeft, kDetailText);
        const double metres = roundHalfEven(c.lineLength / 100);
        plot.text(200, y + 20, formatNumber(metres) + " m", kAlignLeft, kDetailText);
        plot.text(300, y + 12, std::to_string(c.power) + "W", kAlignLeft, kDetailText);
        plot.text(350, y + 12, std::to_string(c.count) + " Ad.", kAlignLeft, kDetailText);
        plot.text(400, y + 12, k.remark, kAlignLeft, kDetailText);
    }
    // The block sits at y 15n−15, midway between the first and last rows, and its scale grows with
    // the row count. With 4 circuits: y 45, scale (120+30)/50 = 3.
    plot.block({boardBlock, -9, 15 * n - 15, (30.0 * n + 30) / 50, 2, kThreeQuarterTurn});
    plot.text(-10, -40, board.label, kAlignLeft, 10);
    return plot;
}

bool ssCommand19(Cad& cad, Interaction& ui, ProgramState& state, const PointRequest& request) {
    // Without a selected entity, only the message is shown and the caller gets false.
    if (cad.cadSelectedCount() == 0) {
        ui.message(schedmsg::kNoBoardForDetail);
        return false;
    }
    // The caption is saved and restored after the point request.
    const std::string caption = state.caption();
    ui.setCaption(countmsg::kCaptionCounting);
    state.pickedEntity = cad.cadSelectedEntity(0);
    requestPoint(state, ui, request, schedmsg::kActionDetail, schedmsg::kPlaceDetail);
    ui.setCaption(caption);
    return true;
}

bool panodetayi(Cad& cad, Interaction& ui, EntityId board, const TableOrigin& origin,
                const ScheduleSettingsSource& settings, const DataPaths* paths) {
    // All drawing changes below happen inside this one Transaction.
    Transaction tr(cad.drawing(), "Pano Detayı");
    const auto counted = countForSchedule(cad, ui, board, true, false);
    // Nothing is drawn when counting fails.
    if (!counted)
        return false;
    const TraceView view(cad.drawing(), TraceScope::WholeDrawing);
    const TablePlot plot = plotBoardDetail(*counted, view.blockName(board), settings());
    if (paths) {
        bool missing = false;
        // Checks every block the plot uses. If any is missing, the symbol library is imported
        // once; an import error is shown, but the table is still drawn.
        for (const PlotBlock& b : plot.blocks())
            missing = missing || !cad.cadBlockByName(b.name);
        std::string error;
        if (missing && !importSymbolLibrary(cad, *paths, error))
            ui.message(error);
    }
    drawTablePlot(cad, origin, plot);
    return true;
}

} // namespace dvp
