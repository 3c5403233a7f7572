// The calculations on their menu entries, toolbar button and pending point actions: the
// voltage-drop and current check (`mnugerakhesap`, `GerilimHesap`, "12"), the foundation
// earthing (`mnutophes`, "4 "), the overhead-line drop and the compensation ("30", "31").
#include <cmath>
#include <memory>

#include "calc/earthing_command.h"
#include "calc/overhead_commands.h"
#include "calc/voltage_drop_command.h"
#include "engine/numbers.h"
#include "schedule/schedule_settings.h"
#include "session/session.h"

namespace dvp {

namespace {

// Titles both the CosØ input box and the refusal message.
inline constexpr const char* kPowerFactorTitle = "Güç Çarpanı";
// Shown when a typed power factor falls outside the accepted range; `m_state.powerFactor` then
// keeps its earlier value.
inline constexpr const char* kPowerFactorRefused =
    "Güç çarpanı (CosØ) sıfırdan büyük, en çok 1 olan bir sayı olmalıdır. Önceki değer "
    "korunuyor.";

} // namespace

// Each form holder is a shared pointer to an empty `unique_ptr`, so every lambda that captures it
// sees the same slot once a form is put there, and `m_ownedTools` holds a reference to each
// holder.
void Session::installCalculations() {
    // `frmToprak` serves the earthing and the voltage drop; each form is loaded on first use.
    auto toprak = std::make_shared<std::unique_ptr<FrmToprak>>();
    auto overhead = std::make_shared<std::unique_ptr<OverheadLineForm>>();
    auto compensation = std::make_shared<std::unique_ptr<CompensationForm>>();
    m_ownedTools.push_back(toprak);
    m_ownedTools.push_back(overhead);
    m_ownedTools.push_back(compensation);
    // The index of feed and board labels the calculation's walks and counts look labels up
    // in, kept up to date with the drawing between calculations.
    auto labels = std::make_shared<LabelIndex>(m_cad.drawing());
    // The same index is captured by the voltage-drop point action below, so successive
    // calculations reuse it.
    m_ownedTools.push_back(labels);

    // ---- Voltage drop and current check ----
    auto voltageDrop = [this] {
        // The point action is requested only when `mnugerakhesap` returns true; the repaint
        // happens either way.
        if (mnugerakhesap(m_cad, m_ui))
            m_router->requestPointAction(kVoltageDropPointAction, kVoltageDropPointMessage);
        m_view->repaint();
    };
    // The menu entry and the button share one lambda; only the button releases all tools before
    // it.
    m_menus.bind("mnugerakhesap", [voltageDrop](int) { voltageDrop(); });
    addTool({.name = "GerilimHesap",
             .press =
                 [this, voltageDrop] {
                     releaseAllTools();
                     voltageDrop();
                 },
             .rightPress =
                 [this] {
                     // The box opens with the current power factor already formatted in it.
                     const auto answer =
                         m_ui.input("Yeni CosØ değerini virgül kullanarak giriniz",
                                    kPowerFactorTitle, formatNumber(m_state.powerFactor));
                     // A dismissed box or an empty answer leaves the power factor as it was, with
                     // no message.
                     if (answer && !answer->empty()) {
                         const auto v = parseDialogNumber(*answer);
                         // The accepted range is (0, 1]: a parsed 0.85 is stored as a float, while
                         // 0, 1.2 or an unparseable answer brings up the refusal.
                         if (v && *v > 0 && *v <= 1)
                             m_state.powerFactor = static_cast<float>(*v);
                         else
                             m_ui.message(kPowerFactorRefused, kPowerFactorTitle);
                     }
                     // Runs whatever the answer was.
                     m_cad.cadCancelCommand();
                 },
             .pushButton = true});
    // The context is rebuilt on each click, so the power factor and the demand method in force at
    // that moment are used.
    m_router->registerPointAction(kVoltageDropPointAction, PointActionTrigger::MouseDown,
                                  [this, toprak, labels](Point p) {
                                      VoltageDropContext context;
                                      context.labels = labels.get();
                                      context.cosPhi = m_state.powerFactor;
                                      context.demandMethod = ayaroku(m_options.paths).demandMethod;
                                      // Gets the same `toprak` slot as the earthing action, so
                                      // both calculations work on one form.
                                      gerakimbas(m_cad, m_ui, p, *toprak, context);
                                      m_view->repaint();
                                  });

    // ---- Foundation earthing ----
    m_menus.bind("mnutophes", [this](int) {
        // Unlike the voltage drop, the earthing entry goes straight to waiting for a point, with
        // no check before it.
        m_router->requestPointAction(kEarthingPointAction, kEarthingPointMessage);
    });
    m_router->registerPointAction(kEarthingPointAction, PointActionTrigger::MouseDown,
                                  [this, toprak](Point) {
                                      // The clicked point is not used; the table is placed at
                                      // `m_state.tableOrigin`.
                                      topraklamaNoktasi(m_cad, m_ui, m_state.tableOrigin, *toprak);
                                      m_view->repaint();
                                  });

    // ---- Overhead line and compensation ----
    m_menus.add({.name = "mnuaghavahat",
                 .caption = "AG Havai Hat Gerilim Düşümü",
                 .parent = "mnuolaylar",
                 .run = [this](int) {
                     m_router->requestPointAction(kOverheadLinePointAction,
                                                  kOverheadLinePointMessage);
                 }});
    m_menus.add({.name = "mnukompanzasyon",
                 .caption = "Kompanzasyon Hesabı",
                 .parent = "mnuolaylar",
                 .run = [this](int) {
                     m_router->requestPointAction(kCompensationPointAction,
                                                  kCompensationPointMessage);
                 }});
    // Same pattern as the earthing: the clicked point is ignored and the table origin is used.
    m_router->registerPointAction(kOverheadLinePointAction, PointActionTrigger::MouseDown,
                                  [this, overhead](Point) {
                                      havaiHatNoktasi(m_cad, m_ui, m_state.tableOrigin, *overhead);
                                      m_view->repaint();
                                  });
    // The compensation form's own slot is passed, separate from the overhead-line form.
    m_router->registerPointAction(
        kCompensationPointAction, PointActionTrigger::MouseDown, [this, compensation](Point) {
            kompanzasyonNoktasi(m_cad, m_ui, m_state.tableOrigin, *compensation);
            m_view->repaint();
        });
}

} // namespace dvp
