// The Interaction of the workbench: message boxes, input boxes and file dialogs with Qt, in
// Turkish; caption, status and progress go to the main window. A test can hand the modal
// questions to another Interaction (scripted answers) while the window keeps its caption.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "engine/interaction.h"

class QDialog;
class QWidget;

namespace dvp::app {

// "dvp Dosyaları|*.dvp||" → {"dvp Dosyaları (*.dvp)"}; "Dwg|*.dwg;*.dxf" → {"Dwg (*.dwg *.dxf)"}.
QStringList qtFileFilters(const std::string& filter);
// The extensions of one converted filter entry, without dots ("dwg", "dxf").
QStringList filterExtensions(const QString& qtFilter);

class QtInteraction : public Interaction {
public:
    explicit QtInteraction(QWidget* parent) : m_parent(parent) {}

    // Modal questions go to `answers` when set (tests), else to Qt dialogs.
    void setAnswerer(Interaction* answers) { m_answers = answers; }
    Interaction* answerer() const { return m_answers; }

    // Where the window shows captions and status texts, and how a point is picked in the view.
    std::function<void(const std::string&)> onCaption;
    std::function<void(const std::string&)> onStatus;
    // The window's progress bar: text and percent, a negative percent hides it.
    std::function<void(const std::string&, int)> onProgress;
    // Shows (true) or hides the way to cancel the work under way beside the progress bar.
    std::function<void(bool)> onCancelOffered;
    std::function<std::optional<Point>(const std::string&)> onPickPoint;

    Answer message(const std::string& text, const std::string& title = {},
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
                   Answer defaultAnswer = Answer::Ok) override;
    std::optional<std::string> input(const std::string& prompt, const std::string& title = {},
                                     const std::string& defaultText = {}) override;
    std::optional<Point> pickPoint(const std::string& prompt) override;
    std::optional<std::string> openFile(const std::string& title, const std::string& filter,
                                        const std::string& initialPath, int filterIndex) override;
    std::optional<std::string> saveFile(const std::string& title, const std::string& filter,
                                        const std::string& initialPath,
                                        const std::string& defaultExtension) override;
    void setCaption(const std::string& text) override;
    void setStatus(const std::string& text) override;
    void progress(const std::string& text, int percent) override;
    // The first question offers the cancel button; while the work runs, the window's input
    // goes nowhere except that button, a question the work asks, and Esc, which cancels.
    // With an answerer set (tests), its scripted cancel counts as well.
    bool cancelRequested() override;
    // The user's cancel (the button beside the progress bar, or Esc).
    void requestCancel();
    // The control that cancels (its input passes while the work runs).
    void setCancelControl(QWidget* control) { m_cancelControl = control; }
    QWidget* cancelControl() const { return m_cancelControl; }
    // A modal form in the generic form dialog (or the answerer's, in tests); a modeless one
    // is shown beside the window and stays open until it closes itself.
    void runForm(Form& form) override;
    // Makes a custom dialog for a form, when its subsystem has one; null: the generic dialog.
    std::function<QDialog*(Form&, QWidget* parent)> dialogFor;

    ~QtInteraction() override;

private:
    void endCancelOffer();

    QWidget* m_parent;
    Interaction* m_answers = nullptr;
    QWidget* m_cancelControl = nullptr;
    bool m_cancelOffered = false;
    bool m_cancelled = false;
    // Holds back the window's input while cancellable work runs; made when first offered.
    std::unique_ptr<QObject> m_inputGuard;
    qint64 m_lastPoll = 0; // ms, of the monotonic clock
};

// Title of message boxes that are given none: the program's name, as every window of it shows.
inline constexpr const char* kProgramName = "Devreplan";

} // namespace dvp::app
