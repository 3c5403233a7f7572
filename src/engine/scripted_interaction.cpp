// Scripted answers and transcript for tests and the command-line program.
#include "engine/scripted_interaction.h"

namespace dvp {

// These are the words written in the transcript; the last return is reached only for a value
// outside the four answers.
const char* answerText(Answer a) {
    switch (a) {
    case Answer::Ok:
        return "Tamam";
    case Answer::Cancel:
        return "İptal";
    case Answer::Yes:
        return "Evet";
    case Answer::No:
        return "Hayır";
    }
    return "";
}

namespace {
// The answers the box's buttons offer; a scripted answer the box has no button for is never
// returned.
bool allowed(Buttons b, Answer a) {
    switch (b) {
    case Buttons::Ok:
        return a == Answer::Ok;
    case Buttons::OkCancel:
        return a == Answer::Ok || a == Answer::Cancel;
    case Buttons::YesNo:
        return a == Answer::Yes || a == Answer::No;
    case Buttons::YesNoCancel:
        return a == Answer::Yes || a == Answer::No || a == Answer::Cancel;
    }
    return false;
}
} // namespace

Answer ScriptedInteraction::message(const std::string& text, const std::string& title,
                                    Buttons buttons, Icon, Answer defaultAnswer) {
    Answer a = defaultAnswer;
    // An Ok-only box always answers Ok and leaves the queue untouched. Otherwise a queued answer
    // is used up even when the box cannot take it, and then the default is given; the question
    // policy applies only when the queue is empty and its answer fits the buttons.
    if (buttons != Buttons::Ok) {
        if (!m_answers.empty()) {
            a = m_answers.front();
            m_answers.pop_front();
        } else if (m_questionPolicy && allowed(buttons, *m_questionPolicy)) {
            a = *m_questionPolicy;
        }
        if (!allowed(buttons, a))
            a = defaultAnswer;
    } else {
        a = Answer::Ok;
    }
    m_transcript.push_back({TranscriptEntry::Kind::Message, title, text, answerText(a)});
    return a;
}

std::optional<std::string> ScriptedInteraction::input(const std::string& prompt,
                                                      const std::string& title,
                                                      const std::string&) {
    std::optional<std::string> r;
    // A queued nothing is used up like any entry and acts as a cancel. The default text is
    // ignored, so an empty queue cancels instead of accepting it.
    if (!m_inputs.empty()) {
        r = m_inputs.front();
        m_inputs.pop_front();
    }
    m_transcript.push_back({TranscriptEntry::Kind::Input, title, prompt, r.value_or("İptal")});
    return r;
}

std::optional<Point> ScriptedInteraction::pickPoint(const std::string& prompt) {
    std::optional<Point> r;
    if (!m_points.empty()) {
        r = m_points.front();
        m_points.pop_front();
    }
    m_transcript.push_back({TranscriptEntry::Kind::PickPoint,
                            {},
                            prompt,
                            r ? std::to_string(r->x) + "," + std::to_string(r->y) : "İptal"});
    return r;
}

std::optional<std::string> ScriptedInteraction::openFile(const std::string& title,
                                                         const std::string&, const std::string&,
                                                         int) {
    std::optional<std::string> r;
    // Open and save dialogs share one queue of paths, used in the order the dialogs are asked.
    if (!m_files.empty()) {
        r = m_files.front();
        m_files.pop_front();
    }
    m_transcript.push_back({TranscriptEntry::Kind::OpenFile, title, {}, r.value_or("İptal")});
    return r;
}

std::optional<std::string> ScriptedInteraction::saveFile(const std::string& title,
                                                         const std::string&, const std::string&,
                                                         const std::string&) {
    std::optional<std::string> r;
    if (!m_files.empty()) {
        r = m_files.front();
        m_files.pop_front();
    }
    m_transcript.push_back({TranscriptEntry::Kind::SaveFile, title, {}, r.value_or("İptal")});
    return r;
}

// Caption and status keep only the latest text and add no transcript entry.
void ScriptedInteraction::setCaption(const std::string& text) {
    m_caption = text;
}

void ScriptedInteraction::setStatus(const std::string& text) {
    m_status = text;
}

std::vector<std::string> ScriptedInteraction::messages() const {
    std::vector<std::string> out;
    for (const auto& e : m_transcript)
        if (e.kind == TranscriptEntry::Kind::Message)
            out.push_back(e.text);
    return out;
}

void ScriptedInteraction::progress(const std::string& text, int percent) {
    m_progress.emplace_back(text, percent);
    // Ending a progress clears both the scripted cancel and the cancelled state, so a cancel set
    // for one operation does not stop the next.
    if (percent < 0) {
        m_cancelled = false;
        m_cancelAt = 0;
    }
}

bool ScriptedInteraction::cancelRequested() {
    // Every call is counted, and m_cancelAt is an absolute count: with 5 checks made,
    // cancelAtCheck(2) sets it to 7, so the 7th call and every later one until the progress ends
    // return true.
    ++m_checks;
    if (m_cancelAt > 0 && m_checks >= m_cancelAt)
        m_cancelled = true;
    return m_cancelled;
}

} // namespace dvp
