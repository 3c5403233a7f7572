// An Interaction that shows nothing: every question gets its default answer and every other
// request is cancelled. For walks whose messages would only confuse the user because another
// tool runs them on its behalf (the circuit-number tool reading the count's labels).
#pragma once

#include "engine/interaction.h"

namespace dvp {

class QuietInteraction : public Interaction {
public:
    Answer message(const std::string&, const std::string&, Buttons buttons, Icon,
                   Answer defaultAnswer) override {
        return buttons == Buttons::Ok ? Answer::Ok : defaultAnswer;
    }
    std::optional<std::string> input(const std::string&, const std::string&,
                                     const std::string&) override {
        return std::nullopt;
    }
    std::optional<Point> pickPoint(const std::string&) override { return std::nullopt; }
    std::optional<std::string> openFile(const std::string&, const std::string&, const std::string&,
                                        int) override {
        return std::nullopt;
    }
    std::optional<std::string> saveFile(const std::string&, const std::string&, const std::string&,
                                        const std::string&) override {
        return std::nullopt;
    }
    void setCaption(const std::string&) override {}
    void setStatus(const std::string&) override {}
    void progress(const std::string&, int) override {}
};

} // namespace dvp
