#pragma once

#include "app/tools/text_cleaner/typography_rules.h"

#include <QFuture>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <vector>

class QLabel;

namespace quorvel::engine {
class OneShotTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class LongTextField;
class ToggleSwitch;

// The text cleaner: a text pasted into the input is cleaned by the typography rules, shown in the output and put on
// the clipboard; two seconds later the input is emptied and the whole output selected, ready for the next text. Three
// switches choose how the next text is cleaned (a switch does not clean the shown text again). The output may be
// edited; what is changed there is neither cleaned nor copied. A short text is cleaned at once; a long one away from
// the UI thread while the page says that it works, and only the newest text's result is ever shown, whichever run
// ends first. A text longer than the fields show is kept whole: the fields show its beginning and say so, and the
// whole text is cleaned and copied.
class TextCleanerPage : public QWidget {
    Q_OBJECT
public:
    using ClipboardWriter = std::function<void(const QString &text)>;
    // Cleans a text away from the UI thread; it never touches the page.
    using BackgroundCleaner = std::function<QFuture<QString>(const QString &text, typography_rules::Options options)>;
    // How long a cleaned text stays in the input.
    static constexpr int kClearDelayMs = 2000;
    // The length (in characters) from which a text is cleaned away from the UI thread: a shorter one is cleaned within
    // a few milliseconds, at once.
    static constexpr qsizetype kBackgroundLength = 32 * 1024;

    // Waits on `timers` (the program's source when none), writes through `writeClipboard` (the system clipboard when
    // none) and cleans long texts through `cleanInBackground` (the application's thread pool when none).
    explicit TextCleanerPage(engine::TimerSource *timers = nullptr, ClipboardWriter writeClipboard = {},
                             BackgroundCleaner cleanInBackground = {}, QWidget *parent = nullptr);
    ~TextCleanerPage() override;

    typography_rules::Options options() const { return m_options; }

private:
    void buildUi();
    QWidget *switchColumn(const QString &name, const QString &text, bool on, bool typography_rules::Options::*flag);
    // The input's text or selection changed: a text that is not empty is cleaned.
    void handleInputChange();
    // Says under `field` whether it shows only part of its text.
    void showCutNote(QLabel *note, const LongTextField *field, bool input);
    void processText(const QString &text);
    QCoro::Task<> cleanAway(QString text, typography_rules::Options options, quint64 run);
    void showCleaned(const QString &cleaned);
    void finishRun();

    engine::TimerSource *m_timers;
    ClipboardWriter m_writeClipboard;
    BackgroundCleaner m_cleanInBackground;
    typography_rules::Options m_options;
    LongTextField *m_input = nullptr;
    LongTextField *m_output = nullptr;
    QLabel *m_inputCut = nullptr;
    QLabel *m_outputCut = nullptr;
    QLabel *m_busy = nullptr;
    // The number of the newest run: a run that ends after a newer one began shows nothing.
    quint64 m_lastRun = 0;
    // What the input held at its last notice: a notice that changes neither text nor selection starts no run.
    QString m_seenText;
    int m_seenAnchor = 0;
    int m_seenPosition = 0;
    // One wait per shown result: waits are neither queued nor cancelled.
    std::vector<std::unique_ptr<engine::OneShotTimer>> m_waits;
};

} // namespace quorvel::app
