// Scripts played against a Session: mouse, key, typed, toolbar, menu, answer and dialog events
// (the script format of `devreplan-cli replay`), with the drawing's changes, the messages and
// the final form fields as the result.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/interaction.h"

namespace dvp {

class Session;

// One event of a script.
struct ReplayEvent {
    std::string kind; // press, release, move, double, key, type, toolbar, menu, answer, dialog
    double x = 0, y = 0;
    std::string button = "left";
    bool shift = false;
    std::optional<std::string> picked; // hex handle, "#" allowed
    std::string text;                  // key, type, answer
    std::string name;                  // toolbar, menu
    std::string form;                  // dialog
    std::vector<std::pair<std::string, std::string>> edits;
    std::string pressButton; // dialog: the button pressed after the edits (may be empty)
};

struct ReplayScript {
    // Settings by the program-state names, as JSON texts of their values.
    std::vector<std::pair<std::string, std::string>> settings;
    std::vector<ReplayEvent> events;
};

// Reads a script; nothing (with the reason in `error`) when it is not one.
std::optional<ReplayScript> parseReplayScript(const std::string& text, std::string& error);

// The interaction of a replay: message and input boxes take the script's answer events, forms
// its dialog events; everything shown is kept for the output.
class ReplayInteraction : public Interaction {
public:
    struct Shown {
        std::string kind; // message, question, input, caption, status
        std::string text;
        std::string answer;
    };
    // Gives the next unconsumed script event when it is of `kind` (and, for dialogs, for
    // the form `form`), consuming it.
    std::function<std::optional<ReplayEvent>(const std::string& kind, const std::string& form)>
        takeNext;

    Answer message(const std::string& text, const std::string& title, Buttons buttons, Icon icon,
                   Answer defaultAnswer) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText) override;
    std::optional<Point> pickPoint(const std::string& prompt) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        const std::string& initialPath, int filterIndex) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& initialPath,
                                        const std::string& defaultExtension) override;
    void setCaption(const std::string& text) override;
    void setStatus(const std::string& text) override;
    void progress(const std::string& text, int percent) override {}
    void runForm(Form& form) override;

    // Answers given by answer events that no box took yet, in order.
    std::deque<std::string> pendingAnswers;
    std::vector<Shown> shown;
    // The fields of every form shown, by form name, as they were when it closed (or now, for
    // a form still open), each a JSON object text: control name → value (lists and grids
    // give their items, with the selected one under "<name>.ListIndex").
    std::vector<std::pair<std::string, std::string>> forms;
    void recordForm(const Form& form);
    // A script error found while playing (an unknown control or button): the run stops.
    std::string scriptError;
    // Whether the run showed a message box (exit code 1).
    bool messageShown = false;

private:
    std::optional<std::string> nextAnswer();
};

struct ReplayOutcome {
    int exitCode = 0;  // 0 done; 1 a message was shown; 2 a bad script
    std::string json;  // the result object
    std::string error; // for exit code 2
};

// Plays `script` against `session`, whose interaction is `ui`.
ReplayOutcome playReplay(Session& session, ReplayInteraction& ui, const ReplayScript& script);

} // namespace dvp
