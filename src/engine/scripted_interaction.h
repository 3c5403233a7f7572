// Interaction with scripted answers, for tests and the command-line program. Every message
// shown and every answer given is kept in a transcript.
#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/interaction.h"

namespace dvp {

struct TranscriptEntry {
    enum class Kind { Message, Input, PickPoint, OpenFile, SaveFile, Caption, Status };
    Kind kind = Kind::Message;
    std::string title;
    std::string text;
    std::string answer;
};

class ScriptedInteraction : public Interaction {
public:
    // Queued answers, used in order. When a queue is empty, a message gets its default
    // answer and the other requests are cancelled.
    void queueAnswer(Answer a) { m_answers.push_back(a); }
    void queueInput(std::optional<std::string> text) { m_inputs.push_back(std::move(text)); }
    void queuePoint(std::optional<Point> p) { m_points.push_back(p); }
    void queueFile(std::optional<std::string> path) { m_files.push_back(std::move(path)); }
    // Answers every Yes/No question with this instead of its default (the CLI's --yes/--no).
    void setQuestionPolicy(std::optional<Answer> a) { m_questionPolicy = a; }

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
    void progress(const std::string& text, int percent) override;
    bool cancelRequested() override;
    // A scripted cancel: the `check`-th question whether to stop (counted from 1, from now
    // on) and every later one until the progress ends answer yes.
    void cancelAtCheck(int check) { m_cancelAt = m_checks + check; }
    // The progress reported, as text and percent (a negative percent ended it).
    const std::vector<std::pair<std::string, int>>& progressSteps() const { return m_progress; }
    int cancelChecks() const { return m_checks; }

    const std::vector<TranscriptEntry>& transcript() const { return m_transcript; }
    // The texts of the message boxes shown, in order.
    std::vector<std::string> messages() const;
    std::string caption() const { return m_caption; }
    std::string status() const { return m_status; }
    void clearTranscript() { m_transcript.clear(); }

private:
    std::deque<Answer> m_answers;
    std::deque<std::optional<std::string>> m_inputs;
    std::deque<std::optional<Point>> m_points;
    std::deque<std::optional<std::string>> m_files;
    std::optional<Answer> m_questionPolicy;
    std::vector<TranscriptEntry> m_transcript;
    std::string m_caption;
    std::string m_status;
    std::vector<std::pair<std::string, int>> m_progress;
    int m_checks = 0;
    int m_cancelAt = 0; // 0: never
    bool m_cancelled = false;
};

// The Turkish word of an answer ("Tamam", "İptal", "Evet", "Hayır").
const char* answerText(Answer a);

} // namespace dvp
