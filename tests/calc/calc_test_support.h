// Helpers of the calculation tests: the texts and lines a calculation drew, and an
// interaction that fills in the forms it is shown.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/cad.h"
#include "engine/numbers.h"
#include "engine/scripted_interaction.h"

namespace dvp::calctest {

// Every text of the model space as "x y height text", relative to `ox`, `oy` (numbers in
// whole units), in creation order.
inline std::vector<std::string> texts(const Cad& cad, double ox = 0, double oy = 0) {
    std::vector<std::string> out;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>())
            out.push_back(formatNumber(t->position.x - ox) + " " +
                          formatNumber(t->position.y - oy) + " " + formatNumber(t->height) + " " +
                          t->text);
    });
    return out;
}

// Only the text strings, in creation order.
inline std::vector<std::string> strings(const Cad& cad) {
    std::vector<std::string> out;
    cad.drawing().forEachEntity([&](const Entity& e) {
        if (const auto* t = e.tryAs<TextGeom>())
            out.push_back(t->text);
    });
    return out;
}

inline bool hasText(const Cad& cad, const std::string& s) {
    for (const auto& t : strings(cad))
        if (t == s)
            return true;
    return false;
}

// Each form shown is handed to the next script; without one it is cancelled.
class FormScriptInteraction : public ScriptedInteraction {
public:
    void queueForm(std::function<void(Form&)> script) { m_scripts.push_back(std::move(script)); }
    void runForm(Form& form) override {
        form.setInteraction(this);
        ++formsShown;
        if (m_scripts.empty()) {
            form.cancel();
            return;
        }
        auto script = std::move(m_scripts.front());
        m_scripts.erase(m_scripts.begin());
        script(form);
    }
    int formsShown = 0;

private:
    std::vector<std::function<void(Form&)>> m_scripts;
};

} // namespace dvp::calctest
