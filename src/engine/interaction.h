// Everything the core asks of the user or tells the user goes through this interface:
// message boxes, input boxes, point picks, file dialogs, caption, status and progress.
// The GUI implements it with Qt; tests and the command-line program with scripted
// answers and a transcript. Texts are shown exactly as given (Turkish).
#pragma once

#include <optional>
#include <string>

#include "engine/form.h"
#include "engine/geometry.h"

namespace dvp {

enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };
enum class Icon { None, Information, Warning, Critical, Question };

class Interaction {
public:
    virtual ~Interaction() = default;

    // A message box. `defaultAnswer` is the button that Enter chooses (No for destructive
    // questions).
    virtual Answer message(const std::string& text, const std::string& title = {},
                           Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                           Answer defaultAnswer = Answer::Ok) = 0;
    // An input box; nothing when cancelled.
    virtual std::optional<std::string> input(const std::string& prompt,
                                             const std::string& title = {},
                                             const std::string& defaultText = {}) = 0;
    // Asks the user to click a point in the drawing; nothing when cancelled.
    virtual std::optional<Point> pickPoint(const std::string& prompt) = 0;
    // File dialogs. `filter` is written as "dvp Dosyaları|*.dvp||" (description|patterns
    // pairs); nothing when cancelled.
    virtual std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                                const std::string& initialPath = {},
                                                int filterIndex = 1) = 0;
    virtual std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                                const std::string& initialPath = {},
                                                const std::string& defaultExtension = {}) = 0;
    virtual void setCaption(const std::string& text) = 0;
    virtual void setStatus(const std::string& text) = 0;
    // Progress of a long operation; lets pending window messages run. A negative percent
    // ends the operation's progress.
    virtual void progress(const std::string& text, int percent) = 0;
    // Whether the user asked to stop the long operation under way. Asking offers the way to
    // stop (the "İptal" button beside the progress bar, or Esc): only work that can stop
    // cleanly asks, between its steps. The offer and the request end with the progress.
    virtual bool cancelRequested() { return false; }
    // Shows a form. A modal form returns when it is closed; a modeless one (a tool window such
    // as the count list) stays open beside the drawing and the call returns at once. With
    // nobody to fill it in, the form is closed as by Esc.
    virtual void runForm(Form& form) {
        form.setInteraction(this);
        form.cancel();
    }
};

} // namespace dvp
