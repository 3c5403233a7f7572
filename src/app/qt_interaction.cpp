// Message boxes, input boxes and file dialogs of the workbench, with Turkish buttons.
#include "app/qt_interaction.h"

#include "app/form_dialog.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace dvp::app {

// Turns "description|patterns|description|patterns" into Qt filters.
// "Çizimler|*.dxf;*.dwg|Tümü|*.*" gives "Çizimler (*.dxf *.dwg)" and "Tümü (*.*)".
QStringList qtFileFilters(const std::string& filter) {
    // Pairs of description and patterns separated by bars; an empty description ends the list.
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList out;
    // Steps by pairs. A trailing part without its patterns is ignored.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        const QString desc = parts[i].trimmed();
        if (desc.isEmpty())
            break;
        QStringList patterns = parts[i + 1].split(';', Qt::SkipEmptyParts);
        for (QString& p : patterns)
            p = p.trimmed();
        // A description such as "Exel Dosyaları(*.xls)" already names its patterns.
        const QString shown = desc.contains('(') ? desc.left(desc.indexOf('(')).trimmed() : desc;
        out << shown + " (" + patterns.join(' ') + ")";
    }
    return out;
}

// Collects the extension after each "*.": "Çizimler (*.dxf *.dwg)" gives dxf and dwg, while "*.*"
// gives nothing because '*' is not in the class.
QStringList filterExtensions(const QString& qtFilter) {
    QStringList exts;
    static const QRegularExpression re(R"(\*\.([A-Za-z0-9]+))");
    auto it = re.globalMatch(qtFilter);
    while (it.hasNext())
        exts << it.next().captured(1);
    return exts;
}

namespace {

// A value outside the switch falls back to Ok.
QMessageBox::StandardButton standardButton(Answer a) {
    switch (a) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// An empty title is replaced by the program's name.
QString shownTitle(const std::string& title) {
    return title.empty() ? QString(kProgramName) : QString::fromStdString(title);
}

// The dialogs are Qt's own (not the desktop's), so that their labels can be Turkish.
void turkishLabels(QFileDialog& dlg, bool saving) {
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setLabelText(QFileDialog::LookIn, "Konum:");
    dlg.setLabelText(QFileDialog::FileName, "Dosya adı:");
    dlg.setLabelText(QFileDialog::FileType, "Dosya türü:");
    dlg.setLabelText(QFileDialog::Accept, saving ? "Kaydet" : "Aç");
    dlg.setLabelText(QFileDialog::Reject, "İptal");
}

} // namespace

Answer QtInteraction::message(const std::string& text, const std::string& title, Buttons buttons,
                              Icon icon, Answer defaultAnswer) {
    // With scripted answers set, every call is forwarded and no window is shown; the same holds
    // for the methods below.
    if (m_answers)
        return m_answers->message(text, title, buttons, icon, defaultAnswer);
    QMessageBox box(m_parent);
    box.setWindowTitle(shownTitle(title));
    box.setText(QString::fromStdString(text));
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    switch (buttons) {
    case Buttons::Ok:
        set = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(set);
    // The texts are set here even when Qt's Turkish translation is installed, so that the
    // buttons read the same on every machine.
    const std::pair<QMessageBox::StandardButton, Answer> all[] = {
        {QMessageBox::Ok, Answer::Ok},
        {QMessageBox::Cancel, Answer::Cancel},
        {QMessageBox::Yes, Answer::Yes},
        {QMessageBox::No, Answer::No}};
    // button() returns null for buttons outside the set, so only the shown ones are renamed.
    for (const auto& [b, a] : all)
        if (QAbstractButton* w = box.button(b))
            w->setText(QString::fromUtf8(a == Answer::Ok       ? "Tamam"
                                         : a == Answer::Cancel ? "İptal"
                                         : a == Answer::Yes    ? "Evet"
                                                               : "Hayır"));
    // A default outside the set is ignored; for example, YesNo with a default of Cancel gets no
    // default button.
    if (set & standardButton(defaultAnswer))
        box.setDefaultButton(standardButton(defaultAnswer));
    // The close box answers like Cancel where there is one, else like the default button.
    if (buttons == Buttons::YesNo)
        box.setEscapeButton(standardButton(defaultAnswer));
    const int r = box.exec();
    switch (r) {
    case QMessageBox::Ok:
        return Answer::Ok;
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        break;
    }
    // Any result not mapped above becomes Ok for an Ok-only box, the default for YesNo, and Cancel
    // otherwise.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    return buttons == Buttons::YesNo ? defaultAnswer : Answer::Cancel;
}

std::optional<std::string> QtInteraction::input(const std::string& prompt, const std::string& title,
                                                const std::string& defaultText) {
    if (m_answers)
        return m_answers->input(prompt, title, defaultText);
    QInputDialog dlg(m_parent);
    dlg.setWindowTitle(shownTitle(title));
    dlg.setLabelText(QString::fromStdString(prompt));
    dlg.setTextValue(QString::fromStdString(defaultText));
    dlg.setOkButtonText("Tamam");
    dlg.setCancelButtonText("İptal");
    // Cancel gives nullopt, while an accepted empty box gives an empty string.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue().toStdString();
}

std::optional<Point> QtInteraction::pickPoint(const std::string& prompt) {
    if (m_answers)
        return m_answers->pickPoint(prompt);
    // Without scripted answers, picking depends on the onPickPoint callback; with neither, no
    // point is returned.
    if (onPickPoint)
        return onPickPoint(prompt);
    return std::nullopt;
}

std::optional<std::string> QtInteraction::openFile(const std::string& title,
                                                   const std::string& filter,
                                                   const std::string& initialPath,
                                                   int filterIndex) {
    if (m_answers)
        return m_answers->openFile(title, filter, initialPath, filterIndex);
    QFileDialog dlg(m_parent, shownTitle(title));
    turkishLabels(dlg, false);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    const QStringList filters = qtFileFilters(filter);
    dlg.setNameFilters(filters);
    // filterIndex counts from 1, and values outside the list leave Qt's own choice.
    if (filterIndex >= 1 && filterIndex <= filters.size())
        dlg.selectNameFilter(filters[filterIndex - 1]);
    if (!initialPath.empty()) {
        const QFileInfo fi(QString::fromStdString(initialPath));
        // A missing directory is skipped, but the file name is still preselected.
        if (fi.dir().exists())
            dlg.setDirectory(fi.dir());
        dlg.selectFile(fi.fileName());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().first().toStdString();
}

std::optional<std::string> QtInteraction::saveFile(const std::string& title,
                                                   const std::string& filter,
                                                   const std::string& initialPath,
                                                   const std::string& defaultExtension) {
    if (m_answers)
        return m_answers->saveFile(title, filter, initialPath, defaultExtension);
    QFileDialog dlg(m_parent, shownTitle(title));
    turkishLabels(dlg, true);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setNameFilters(qtFileFilters(filter));
    if (!defaultExtension.empty())
        dlg.setDefaultSuffix(QString::fromStdString(defaultExtension));
    if (!initialPath.empty()) {
        const QFileInfo fi(QString::fromStdString(initialPath));
        if (fi.dir().exists())
            dlg.setDirectory(fi.dir());
        dlg.selectFile(fi.fileName());
    }
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    QString chosen = dlg.selectedFiles().first();
    // Without a default extension, the chosen filter's first extension is added to a bare name.
    if (defaultExtension.empty() && QFileInfo(chosen).suffix().isEmpty()) {
        const QStringList exts = filterExtensions(dlg.selectedNameFilter());
        if (!exts.isEmpty() && exts.first() != "*")
            chosen += "." + exts.first();
    }
    return chosen.toStdString();
}

void QtInteraction::setCaption(const std::string& text) {
    if (onCaption)
        onCaption(text);
}

void QtInteraction::setStatus(const std::string& text) {
    if (onStatus)
        onStatus(text);
}

namespace {

// While cancellable work runs, the window's events are handled between its steps, but the
// user's input must not start other work in the middle of it: input goes only to the cancel
// control and to a dialog the work itself shows (a question); Esc cancels; closing the
// window waits.
class InputGuard : public QObject {
public:
    explicit InputGuard(QtInteraction& owner, QWidget* window) : m_owner(owner), m_window(window) {}

protected:
    // Only input and close events are judged; every other event passes.
    bool eventFilter(QObject* watched, QEvent* e) override {
        switch (e->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::Close:
            break;
        default:
            return false;
        }
        // Window-system objects hand the event on to a widget, which is judged then.
        if (!watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // A modal dialog and its children get all input, so a question asked by the work can be
        // answered.
        if (QWidget* modal = QApplication::activeModalWidget();
            modal && (w == modal || modal->isAncestorOf(w)))
            return false;
        // Closing the main window is held back while other widgets may close.
        if (e->type() == QEvent::Close)
            return w == m_window;
        // Esc anywhere outside a modal dialog requests cancel and is consumed.
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape) {
            m_owner.requestCancel();
            return true;
        }
        QWidget* control = m_owner.cancelControl();
        // Only presses, releases and moves reach the cancel control. Double-clicks, wheel, keys
        // and everything aimed at other widgets are swallowed.
        const bool mouse = e->type() == QEvent::MouseButtonPress ||
                           e->type() == QEvent::MouseButtonRelease ||
                           e->type() == QEvent::MouseMove;
        if (mouse && control && (w == control || control->isAncestorOf(w)))
            return false;
        return true;
    }

private:
    QtInteraction& m_owner;
    QWidget* m_window;
};

// The longest pause between two looks at the window's events while cancellable work runs.
constexpr qint64 kPollMs = 30;

// Milliseconds since the first call; the static clock starts lazily then.
qint64 nowMs() {
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

} // namespace

QtInteraction::~QtInteraction() {
    // The window that shows the offer may be half gone: only the guard is taken away.
    if (m_inputGuard && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(m_inputGuard.get());
}

// Reports to both the scripted answers and onProgress. A negative percent marks the end of the
// work and closes any cancel offer.
void QtInteraction::progress(const std::string& text, int percent) {
    if (m_answers)
        m_answers->progress(text, percent);
    if (onProgress)
        onProgress(text, percent);
    if (percent < 0) {
        endCancelOffer();
        return;
    }
    if (onCaption && !text.empty())
        onCaption(text);
    // Let the window repaint between the steps of a long operation. Input waits, unless the
    // work can be cancelled: then the guard lets only the cancel through.
    QCoreApplication::processEvents(m_cancelOffered ? QEventLoop::AllEvents
                                                    : QEventLoop::ExcludeUserInputEvents);
    // Recording the time keeps cancelRequested() from handling events again within kPollMs of this
    // call.
    m_lastPoll = nowMs();
}

// The first call of a piece of work opens the offer: it clears an old cancel, installs the guard
// on the whole application and notifies onCancelOffered. Later calls handle events at most once
// every kPollMs, so frequent checks stay cheap.
bool QtInteraction::cancelRequested() {
    const bool scripted = m_answers && m_answers->cancelRequested();
    if (!m_cancelOffered) {
        m_cancelOffered = true;
        m_cancelled = false;
        if (!m_inputGuard)
            m_inputGuard =
                std::make_unique<InputGuard>(*this, m_parent ? m_parent->window() : nullptr);
        // Installed again on each offer, because endCancelOffer() removes it.
        QCoreApplication::instance()->installEventFilter(m_inputGuard.get());
        if (onCancelOffered)
            onCancelOffered(true);
    }
    if (nowMs() - m_lastPoll >= kPollMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        m_lastPoll = nowMs();
    }
    // Becomes true once Esc or the cancel control called requestCancel(), or when the scripted
    // answers ask for it.
    return m_cancelled || scripted;
}

void QtInteraction::requestCancel() {
    // Ignored outside an offer, so a late click cannot cancel the next piece of work.
    if (m_cancelOffered)
        m_cancelled = true;
}

void QtInteraction::endCancelOffer() {
    // Repeated calls do nothing.
    if (!m_cancelOffered)
        return;
    m_cancelOffered = false;
    m_cancelled = false;
    if (m_inputGuard && QCoreApplication::instance())
        QCoreApplication::instance()->removeEventFilter(m_inputGuard.get());
    if (onCancelOffered)
        onCancelOffered(false);
}

void QtInteraction::runForm(Form& form) {
    if (m_answers) {
        m_answers->runForm(form);
        return;
    }
    form.setInteraction(this);
    // The dialogFor hook may supply a dialog for this form; otherwise a generic FormDialog is
    // built.
    QDialog* dlg = dialogFor ? dialogFor(form, m_parent) : nullptr;
    if (!dlg)
        dlg = new FormDialog(form, m_parent);
    // A modal form blocks until closed, and its dialog is deleted here. A form still open
    // afterwards was closed without finishing and is cancelled.
    if (form.modal()) {
        dlg->exec();
        delete dlg;
        if (form.isOpen())
            form.cancel();
        return;
    }
    // A modeless dialog deletes itself when closed, and this call returns at once.
    dlg->setAttribute(Qt::WA_DeleteOnClose);
    dlg->show();
}

} // namespace dvp::app
