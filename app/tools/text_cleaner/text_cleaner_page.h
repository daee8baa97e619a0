#pragma once

#include "app/tools/text_cleaner/typography_rules.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPlainTextEdit;

namespace quorvel::engine {
class OneShotTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class ToggleSwitch;

// The text cleaner: a text pasted into the input is cleaned at once by the typography rules, shown in the output and
// put on the clipboard; two seconds later the input is emptied and the whole output selected, ready for the next
// text. Three switches choose how the next text is cleaned (a switch does not clean the shown text again). The output
// may be edited; what is changed there is neither cleaned nor copied.
class TextCleanerPage : public QWidget {
    Q_OBJECT
public:
    using ClipboardWriter = std::function<void(const QString &text)>;
    // How long a cleaned text stays in the input.
    static constexpr int kClearDelayMs = 2000;

    // Waits on `timers` (the program's source when none) and writes through `writeClipboard` (the system clipboard
    // when none).
    explicit TextCleanerPage(engine::TimerSource *timers = nullptr, ClipboardWriter writeClipboard = {},
                             QWidget *parent = nullptr);
    ~TextCleanerPage() override;

    typography_rules::Options options() const { return m_options; }

private:
    void buildUi();
    QWidget *switchColumn(const QString &name, const QString &text, bool on, bool typography_rules::Options::*flag);
    // The input's text or selection changed: a text that is not empty is cleaned.
    void handleInputChange();
    void processText();
    void finishRun();

    engine::TimerSource *m_timers;
    ClipboardWriter m_writeClipboard;
    typography_rules::Options m_options;
    QPlainTextEdit *m_input = nullptr;
    QPlainTextEdit *m_output = nullptr;
    // What the input held at its last notice: a notice that changes neither text nor selection starts no run.
    QString m_seenText;
    int m_seenAnchor = 0;
    int m_seenPosition = 0;
    // One wait per run: runs are neither queued nor cancelled.
    std::vector<std::unique_ptr<engine::OneShotTimer>> m_waits;
};

} // namespace quorvel::app
