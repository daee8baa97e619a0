#pragma once

#include "app/tools/text_cleaner/typography_rules.h"

#include <QFuture>
#include <QString>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QLabel;

namespace quorvel::engine {
class OneShotTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class LongTextField;
class ToggleSwitch;

// The text cleaner: a text pasted into the input is cleaned by the typography rules, shown in the output and put on
// the clipboard; two seconds later the input is emptied and the whole output selected, ready for the next text. That
// delayed clear belongs to the result that started it: any newer input cancels it, so a text pasted meanwhile stays
// and is cleaned (only the user's own clear stops a cleaning). Three switches choose how the next text is cleaned (a
// switch does not clean the shown text again); a switch changed while a long text is being cleaned starts its
// cleaning again with the switches as they are, so a result shown always matches the switches shown. The output may be
// edited; what is changed there is neither cleaned nor copied. Only a change of the input's text starts a cleaning (a
// move of the cursor or the selection does not). A short text is cleaned at once; a long one away from the UI thread
// while the page says that it works, one at a time: a newer text stops the cleaning under way and is cleaned once it
// has stopped, and a result is shown and copied only while its text is still the input's text (a text cleared or
// replaced meanwhile gets none). A text longer than the fields show is kept whole: the fields show its beginning and
// say so, and the whole text is cleaned and copied.
class TextCleanerPage : public QWidget {
    Q_OBJECT
public:
    using ClipboardWriter = std::function<void(const QString &text)>;
    // Cleans a text away from the UI thread; it never touches the page. Once `stop` is set the cleaning may end early,
    // and its result is not used.
    using StopFlag = std::shared_ptr<const std::atomic_bool>;
    using BackgroundCleaner =
        std::function<QFuture<QString>(const QString &text, typography_rules::Options options, StopFlag stop)>;
    // How long a cleaned text stays in the input.
    static constexpr int kClearDelayMs = 2000;
    // The length (in characters) from which a text is cleaned away from the UI thread: a shorter one is cleaned within
    // a few milliseconds, at once.
    static constexpr qsizetype kBackgroundLength = 32 * 1024;

    // Waits on `timers` (the program's source when none), writes through `writeClipboard` (the system clipboard when
    // none) and cleans long texts through `cleanInBackground` (the program's pool for long work when none).
    explicit TextCleanerPage(engine::TimerSource *timers = nullptr, ClipboardWriter writeClipboard = {},
                             BackgroundCleaner cleanInBackground = {}, QWidget *parent = nullptr);
    ~TextCleanerPage() override;

    typography_rules::Options options() const { return m_options; }

private:
    void buildUi();
    QWidget *switchColumn(const QString &name, const QString &text, bool on, bool typography_rules::Options::*flag);
    // The input's text changed: a text that is not empty is cleaned, and the cleaning under way is stopped.
    void handleInputChange();
    // Says under `field` whether it shows only part of its text.
    void showCutNote(QLabel *note, const LongTextField *field, bool input);
    void processText(const QString &text);
    // Stops the long cleaning under way, if one is: its result will not be shown.
    void stopCleaning();
    // Cleans the waiting long texts one after the other until none waits.
    QCoro::Task<> cleanAway();
    // A switch changed: the long text being cleaned or waiting is cleaned with the switches as they now are.
    void followSwitches();
    void showCleaned(const QString &cleaned);
    void finishRun();

    ClipboardWriter m_writeClipboard;
    BackgroundCleaner m_cleanInBackground;
    typography_rules::Options m_options;
    LongTextField *m_input = nullptr;
    LongTextField *m_output = nullptr;
    QLabel *m_inputCut = nullptr;
    QLabel *m_outputCut = nullptr;
    QLabel *m_busy = nullptr;
    // What the input holds, as of its last notice: a notice that leaves the text as it was starts no run, and a result
    // is shown only for this text.
    QString m_seenText;
    // The long text waiting to be cleaned, with the switches as they were when it came.
    struct Waiting {
        QString text;
        typography_rules::Options options;
    };
    std::optional<Waiting> m_waiting;
    // Whether a long text is being cleaned, the switches it is cleaned with, and the flag that stops it.
    bool m_cleaningAway = false;
    typography_rules::Options m_runOptions;
    std::shared_ptr<std::atomic_bool> m_stop;
    // The wait of the newest shown result before the input is emptied; newer input cancels it.
    std::unique_ptr<engine::OneShotTimer> m_clearWait;
    // Set while the page empties the input itself: that clear is no user's and stops nothing.
    bool m_clearingItself = false;
};

} // namespace quorvel::app
