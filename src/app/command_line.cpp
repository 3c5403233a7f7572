// The command-line widget.
#include "app/command_line.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QVBoxLayout>

namespace dvp::app {

namespace {
// The history box is sized to this many lines, plus 8 pixels: for a 15-pixel line spacing it is 53
// pixels high.
constexpr int kHistoryLines = 3;
// This caps both the history box's lines and the recall list of typed entries.
constexpr int kHistoryKept = 500;
} // namespace

CommandLine::CommandLine(QWidget* parent) : QWidget(parent) {
    setObjectName("komutSatiri");
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_history = new QPlainTextEdit(this);
    m_history->setObjectName("komutGecmisi");
    m_history->setReadOnly(true);
    m_history->setFocusPolicy(Qt::NoFocus);
    m_history->setMaximumBlockCount(kHistoryKept);
    m_history->setLineWrapMode(QPlainTextEdit::NoWrap);
    const int lineHeight = m_history->fontMetrics().lineSpacing();
    m_history->setFixedHeight(lineHeight * kHistoryLines + 8);
    lay->addWidget(m_history);

    auto* row = new QHBoxLayout;
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(4);
    m_prompt = new QLabel("Komut:", this);
    m_prompt->setObjectName("komutIstemi");
    m_input = new QLineEdit(this);
    m_input->setObjectName("komutGirdisi");
    m_input->setFrame(false);
    // The filter sees Esc and Up/Down before the line edit does, so they can be used for
    // cancelling and recall.
    m_input->installEventFilter(this);
    row->addWidget(m_prompt);
    row->addWidget(m_input, 1);
    lay->addLayout(row);

    connect(m_input, &QLineEdit::returnPressed, this, [this] {
        // The field is cleared before entered() is emitted, so a handler can set new text without
        // it being wiped.
        const QString text = m_input->text();
        m_input->clear();
        // A blank entry is not stored for recall, but it is still echoed and emitted, since an
        // empty Enter has meaning to the engine.
        if (!text.trimmed().isEmpty()) {
            m_recall.push_back(text);
            // The oldest entry is dropped once the list passes the cap.
            if (m_recall.size() > static_cast<size_t>(kHistoryKept))
                m_recall.erase(m_recall.begin());
        }
        // The recall position is reset to one past the last entry, which stands for an empty
        // field.
        m_recallPos = static_cast<int>(m_recall.size());
        appendHistory(m_prompt->text() + " " + text);
        Q_EMIT entered(text);
    });
}

void CommandLine::setPrompt(const QString& prompt) {
    // An empty prompt falls back to the default "Komut:".
    m_prompt->setText(prompt.isEmpty() ? QString("Komut:") : prompt);
}

QString CommandLine::prompt() const {
    return m_prompt->text();
}

void CommandLine::appendHistory(const QString& line) {
    m_history->appendPlainText(line);
    // The view scrolls to the bottom so the newest line is visible.
    m_history->verticalScrollBar()->setValue(m_history->verticalScrollBar()->maximum());
}

QString CommandLine::history() const {
    return m_history->toPlainText();
}

void CommandLine::typeInto(const QString& text) {
    // Text is inserted at the cursor, and focus moves to the field so that the following keys go
    // there too.
    m_input->insert(text);
    m_input->setFocus();
}

bool CommandLine::eventFilter(QObject* watched, QEvent* e) {
    if (watched == m_input && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Escape) {
            m_input->clear();
            Q_EMIT escapePressed();
            return true;
        }
        // The position runs from 0 to size(), and size() shows an empty field. With 3 entries and
        // the position at 3, Up gives 2 (the last entry), Down from 2 gives 3 (empty field), and
        // Up at 0 stays at 0.
        if ((k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) && !m_recall.empty()) {
            m_recallPos += k->key() == Qt::Key_Up ? -1 : 1;
            m_recallPos = std::clamp(m_recallPos, 0, static_cast<int>(m_recall.size()));
            m_input->setText(m_recallPos < static_cast<int>(m_recall.size())
                                 ? m_recall[static_cast<size_t>(m_recallPos)]
                                 : QString());
            return true;
        }
    }
    // All other events go on to the line edit as usual.
    return QWidget::eventFilter(watched, e);
}

} // namespace dvp::app
