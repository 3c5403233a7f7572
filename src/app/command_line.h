// The command line under the drawing: a few lines of history, the current prompt of the
// engine command, and the input field whose text (coordinates, distances, options, command
// names) goes to the engine when Enter is pressed; an empty Enter repeats or ends commands.
#pragma once

#include <QWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

namespace dvp::app {

class CommandLine : public QWidget {
    Q_OBJECT
public:
    explicit CommandLine(QWidget* parent);

    void setPrompt(const QString& prompt);
    QString prompt() const;
    // Adds a line to the history (what was typed, the engine's messages).
    void appendHistory(const QString& line);
    QString history() const;
    QLineEdit* input() const { return m_input; }
    // Puts typed characters into the field (keys pressed over the drawing go here).
    void typeInto(const QString& text);

Q_SIGNALS:
    // The text of the field when Enter was pressed (empty for a bare Enter).
    void entered(const QString& text);
    // Esc in the field.
    void escapePressed();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QPlainTextEdit* m_history;
    QLabel* m_prompt;
    QLineEdit* m_input;
    std::vector<QString> m_recall;
    int m_recallPos = 0;
};

} // namespace dvp::app
