// The text cleaner's page as the user meets it: a long text pasted into the input from the clipboard, until its
// cleaned result is shown in the output, then the page's clearing of the input two seconds later. Beside each, the
// rules alone on the same text. The texts are the rules' adversarial runs (one token repeated) and two ordinary ones,
// at 100 kB, 1 MB and 5 MB.
// Counters: "stall_ms" is the longest the UI thread gave no answer (the gap between two ticks of a 5 ms timer, the
// way a window manager's ping sees the panel); "shown_ms" the time from the paste to the result shown; "clear_ms" the
// clearing's own time. Goals: no stall above 100 ms, the result shown within 1 s per MB.
// Then the user's keys among long pastes (BM_PasteKeysPaste): 5 MB pasted, select-all and eight Left arrows 50 ms
// apart, another 5 MB pasted over it, then either the result awaited or the input cleared (select-all, Delete) 300 ms
// later. Counters: "stall_ms" over the whole sequence until no cleaning is left; "copies" the results that reached the
// clipboard (the first text's too when it came before the second paste), "copies_after_clear" those that came after
// the clear (none is right); "shown_ms" from the second paste to the last result; "busy_ms" from the first paste until
// no cleaning is left on any pool. A row that does not see what it waits for (a result shown, the awaited row's result
// of the second text, the cleared row's cleaning ended with nothing copied after the clear) reports an error instead
// of its figures.
#include "app/tools/text_cleaner/text_cleaner_page.h"
#include "app/tools/text_cleaner/typography_rules.h"
#include "bench/load_average.h"
#include "bench/widget_bench_main.h"
#include "engine/platform/long_work.h"
#include "tests/support/manual_timer_source.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QThreadPool>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace quorvel;
using namespace quorvel::app;

namespace {

QString runOf(const QString &token, qsizetype length)
{
    return token.repeated(length / token.size() + 1).first(length);
}

const QString kProse = QStringLiteral(
    "Projekt nowej identyfikacji wizualnej obejmuje logo, papier firmowy i wizytówki dla 12 pracowników. Klient "
    "prosi o trzy warianty kolorystyczne , a ostateczną wersję chce zobaczyć do 15.04.2024 r. W razie pytań "
    "kontakt z biurem jest możliwy codziennie ; projektant odpowiada zwykle w ciągu jednego dnia roboczego, "
    "czasem szybciej. Materiały źródłowe leżą w folderze zlecenia\nrazem z notatkami ze spotkania.\n\n");

const QString kRightToLeft = QStringLiteral("שלום עולם, זהו טקסט לדוגמה בעברית 12.03.2024 ; مرحبا بالعالم \"نص\" . ");

enum Text { DigitsAndDots, LineFeedsAndDigits, Tabs, RightToLeft, Prose, WwwAndDots, WwwWithQueries };

QString textOf(int which, qsizetype length)
{
    switch (which) {
    case DigitsAndDots:
        return runOf(QStringLiteral("1."), length);
    case LineFeedsAndDigits:
        return runOf(QStringLiteral("\n1"), length);
    case Tabs:
        return runOf(QStringLiteral("\t"), length);
    case RightToLeft:
        return runOf(kRightToLeft, length);
    case WwwAndDots:
        return runOf(QStringLiteral("www."), length);
    case WwwWithQueries:
        return runOf(QStringLiteral("www.a.pl?b "), length);
    default:
        return runOf(kProse, length);
    }
}

// How long a row waits for its result before it reports that none came.
constexpr qint64 kNoResultAfterMs = 60000;

// The longest gap between two ticks of a short timer while it runs: how long the UI thread gave no answer.
class StallWatch {
public:
    StallWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_clock.start();
        m_timer.start();
    }
    void tick()
    {
        const qint64 now = m_clock.elapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    // Ends the watch: the time since the last tick counts too.
    qint64 longest()
    {
        tick();
        m_timer.stop();
        return m_longest;
    }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};

void BM_PagePaste(benchmark::State &state)
{
    const QString text = textOf(static_cast<int>(state.range(0)), state.range(1));
    tests::ManualTimerSource timers;
    bool shown = false;
    TextCleanerPage page(&timers, [&shown](const QString &) { shown = true; });
    page.resize(428, 640);
    page.show();
    auto *input = page.findChild<QPlainTextEdit *>(QStringLiteral("textCleanerInput"));
    input->setFocus();
    QCoreApplication::processEvents();

    qint64 stall = 0;
    qint64 shownMs = 0;
    qint64 clearMs = 0;
    for (auto _ : state) {
        auto *data = new QMimeData;
        data->setText(text);
        QGuiApplication::clipboard()->setMimeData(data);
        shown = false;
        QElapsedTimer clock;
        clock.start();
        StallWatch watch;
        QTimer::singleShot(0, input, [input] { input->paste(); });
        while (!shown && clock.elapsed() < kNoResultAfterMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        if (!shown) {
            state.SkipWithError("the cleaned text was never shown");
            return;
        }
        QCoreApplication::processEvents();
        shownMs = std::max(shownMs, clock.elapsed());
        clock.restart();
        timers.advance(std::chrono::milliseconds(TextCleanerPage::kClearDelayMs));
        QCoreApplication::processEvents();
        clearMs = std::max(clearMs, clock.elapsed());
        stall = std::max(stall, watch.longest());
    }
    const double megabytes = text.toUtf8().size() / double(1 << 20);
    state.counters["stall_ms"] = double(stall);
    state.counters["shown_ms"] = double(shownMs);
    state.counters["shown_ms_per_MB"] = shownMs / megabytes;
    state.counters["clear_ms"] = double(clearMs);
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

// Whether any pool still has a cleaning on it.
bool cleaningLeft()
{
    return engine::longWorkPool()->activeThreadCount() > 0 || QThreadPool::globalInstance()->activeThreadCount() > 0;
}

void pressKey(QWidget *to, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(to, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(to, &release);
}

void pasteInto(QPlainTextEdit *input, const QString &text)
{
    auto *data = new QMimeData;
    data->setText(text);
    QGuiApplication::clipboard()->setMimeData(data);
    input->paste();
}

void BM_PasteKeysPaste(benchmark::State &state)
{
    const bool cleared = state.range(0) != 0;
    const QString first = textOf(Prose, 5 << 20);
    const QString second = textOf(DigitsAndDots, 5 << 20);
    tests::ManualTimerSource timers;
    int copies = 0;
    int copiesAfterClear = 0;
    QElapsedTimer clock;
    qint64 shownMs = -1;
    qint64 secondPasteAt = -1;
    qint64 clearedAt = -1;
    TextCleanerPage page(&timers, [&](const QString &) {
        ++copies;
        if (secondPasteAt >= 0)
            shownMs = clock.elapsed() - secondPasteAt;
        if (clearedAt >= 0)
            ++copiesAfterClear;
    });
    page.resize(428, 640);
    page.show();
    auto *input = page.findChild<QPlainTextEdit *>(QStringLiteral("textCleanerInput"));
    input->setFocus();
    QCoreApplication::processEvents();

    qint64 stall = 0;
    qint64 busy = 0;
    for (auto _ : state) {
        copies = 0;
        copiesAfterClear = 0;
        clearedAt = -1;
        shownMs = -1;
        secondPasteAt = -1;
        clock.start();
        StallWatch watch;
        int step = 0;
        bool done = false;
        // The user's steps, 50 ms apart, each in its own turn of the event loop.
        QTimer steps;
        steps.setInterval(50);
        QObject::connect(&steps, &QTimer::timeout, [&] {
            ++step;
            if (step == 1)
                pasteInto(input, first);
            else if (step == 2)
                pressKey(input, Qt::Key_A, Qt::ControlModifier);
            else if (step <= 10)
                pressKey(input, Qt::Key_Left);
            else if (step == 11) {
                pressKey(input, Qt::Key_A, Qt::ControlModifier);
                secondPasteAt = clock.elapsed();
                pasteInto(input, second);
            } else if (cleared && step == 17) {
                pressKey(input, Qt::Key_A, Qt::ControlModifier);
                clearedAt = clock.elapsed();
                pressKey(input, Qt::Key_Delete);
            } else if (step > 17 && !cleaningLeft() && (cleared || shownMs >= 0)) {
                busy = std::max(busy, clock.elapsed());
                done = true;
                steps.stop();
            }
        });
        steps.start();
        while (!done && clock.elapsed() < kNoResultAfterMs)
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
        stall = std::max(stall, watch.longest());
        // A row that did not see what it waits for measured less than it says: it reports that, not a figure.
        if (!done) {
            state.SkipWithError("the cleaning did not end");
            return;
        }
        if (!cleared && shownMs < 0) {
            state.SkipWithError("the second text's result was never shown");
            return;
        }
        if (cleared && copiesAfterClear > 0) {
            state.SkipWithError("a result was copied after the input was cleared");
            return;
        }
        timers.advance(std::chrono::milliseconds(TextCleanerPage::kClearDelayMs));
        input->clear();
        QCoreApplication::processEvents();
    }
    state.counters["stall_ms"] = double(stall);
    state.counters["copies"] = double(copies);
    state.counters["copies_after_clear"] = double(copiesAfterClear);
    state.counters["shown_ms"] = double(shownMs);
    state.counters["busy_ms"] = double(busy);
}

void BM_RulesAlone(benchmark::State &state)
{
    const QString text = textOf(static_cast<int>(state.range(0)), state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(typography_rules::clean(text));
    state.SetBytesProcessed(state.iterations() * text.toUtf8().size());
}

void texts(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({"text", "length"});
    // The rules' costliest run for each megabyte, a web address with a query every 11 characters, among them.
    for (int text : {DigitsAndDots, LineFeedsAndDigits, Tabs, RightToLeft, Prose, WwwWithQueries}) {
        for (qsizetype length : {100 << 10, 1 << 20, 5 << 20})
            bench->Args({text, length});
    }
    // A run without a break chance that the input lays out at once: 16 kB of "www." is not cleaned away.
    bench->Args({WwwAndDots, 16 << 10});
}

} // namespace

BENCHMARK(BM_RulesAlone)->Apply(texts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PagePaste)->Apply(texts)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PasteKeysPaste)->ArgName("cleared")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv)
{
    benchmark::AddCustomContext("load_average_at_start", bench::loadAverage());
    benchmark::AddCustomContext("texts",
                                "0 \"1.\" run, 1 \"\\n1\" run, 2 tabs, 3 right-to-left, 4 prose, 5 \"www.\" run, "
                                "6 \"www.a.pl?b \" run");
    const int result = bench::runWidgetBenchmarks(argc, argv);
    std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
    return result;
}
