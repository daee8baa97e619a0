// The app-usage page on the 428-pixel panel with 20 and with 400 applications used today (the first an hour, the others
// a minute to a few minutes each, so most shares are under 1 %): its own refresh (the refresh button: the sampler
// flushed, the usage read again, the ring and the list shown anew) and a PDF export (the button's whole run: the
// page's refresh, the report laid out on a worker and written to a file of the bench's own). For each, the time to the
// end and the longest the UI thread's event loop waited for a turn meanwhile, which is how long the panel did not
// answer; the goal is under 100 ms at 400 rows.
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/app_usage_delta.h"
#include "app/data/stores/app_usage_store.h"
#include "app/l10n/s.h"
#include "app/stats/advanced/advanced_statistics_screen.h"
#include "app/stats/advanced/advanced_stats_pdf_export.h"
#include "bench/widget_bench_main.h"
#include "engine/prefs/preferences.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;

namespace {

// The event loop's turns while something runs: the longest gap between two of them.
class TurnWatch {
public:
    TurnWatch()
    {
        m_turns.setInterval(0);
        QObject::connect(&m_turns, &QTimer::timeout, [this] {
            m_longest = std::max(m_longest, double(m_since.nsecsElapsed()) / 1e6);
            m_since.restart();
        });
        m_since.start();
        m_turns.start();
    }
    double longestMs()
    {
        m_turns.stop();
        return std::max(m_longest, double(m_since.nsecsElapsed()) / 1e6);
    }

private:
    QTimer m_turns;
    QElapsedTimer m_since;
    double m_longest = 0;
};

struct UsagePage {
    QTemporaryDir folder;
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<AdvancedStatsPdfExport> exporter;
    std::unique_ptr<QWidget> window;
    AdvancedStatisticsScreen *page = nullptr;
    QString target;

    explicit UsagePage(int applications)
    {
        S::load(QStringLiteral("en"));
        DatabaseHelper &db = DatabaseHelper::instance();
        db.setDatabasePath(folder.filePath(QStringLiteral("db")));
        QList<AppUsageDelta> usage;
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
        for (int i = 0; i < applications; ++i)
            usage.append(
                {today, QStringLiteral("Application %1").arg(i + 1), -1, i == 0 ? 3600 : 60 + (i * 37) % 240, now});
        QCoro::waitFor(db.appUsage().upsertAppUsageDeltas(usage));
        preferences = std::make_unique<engine::Preferences>(folder.filePath(QStringLiteral("preferences.ini")));
        preferences->setBool(preference_keys::kAdvancedStatsEnabled, true);
        target = folder.filePath(QStringLiteral("usage.pdf"));
        AdvancedStatsPdfExport::Services writing = AdvancedStatsPdfExport::defaults();
        writing.chooseTarget = [this](QWidget *, QString, QString) -> QCoro::Task<std::optional<QString>> {
            co_return QString(target); // a copy: the page's file name stays for the next round
        };
        exporter = std::make_unique<AdvancedStatsPdfExport>(std::move(writing));

        window = std::make_unique<QWidget>();
        window->resize(428, 700);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        AdvancedStatisticsState::Services services{db, *preferences, []() -> QCoro::Task<> { co_return; }, [] {},
                                                   [] { return QDate::currentDate(); }};
        AdvancedStatisticsScreen::Hooks hooks;
        AdvancedStatsPdfExport *made = exporter.get();
        hooks.exportReport = [made](QWidget *context, AdvancedStatsReport report) {
            return made->exportAdvancedStatsToPdf(context, std::move(report));
        };
        page = new AdvancedStatisticsScreen(std::move(services), hooks, window.get());
        layout->addWidget(page);
        window->show();
        settle();
    }
    ~UsagePage()
    {
        window.reset();
        QCoro::waitFor(DatabaseHelper::instance().closeConnection());
    }

    // Until the newest query has answered and what it shows is drawn.
    void settle() const
    {
        QElapsedTimer limit;
        limit.start();
        while ((page->state().isLoading() || page->rowTexts().isEmpty() || page->isExporting()) &&
               limit.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
};

void BM_PageRefresh(benchmark::State &state)
{
    UsagePage usage(int(state.range(0)));
    // For a person to look at: the page as shown, when a folder for pictures is given.
    if (const QString pictures = qEnvironmentVariable("QUORVEL_PNG_DIR"); !pictures.isEmpty()) {
        QElapsedTimer grown;
        grown.start();
        while (grown.elapsed() < 400)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        usage.window->grab().save(QStringLiteral("%1/advanced_stats_page_%2.png").arg(pictures).arg(state.range(0)));
    }
    double longest = 0;
    for (auto _ : state) {
        TurnWatch watch;
        QCoro::waitFor(usage.page->state().refreshNow());
        usage.settle();
        longest = std::max(longest, watch.longestMs());
    }
    state.counters["rows"] = double(usage.page->rowTexts().size());
    state.counters["longest_wait_ms"] = longest;
}
BENCHMARK(BM_PageRefresh)->Arg(20)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_PageExport(benchmark::State &state)
{
    UsagePage usage(int(state.range(0)));
    double longest = 0;
    for (auto _ : state) {
        TurnWatch watch;
        QCoro::waitFor(usage.page->exportPdf());
        usage.settle();
        longest = std::max(longest, watch.longestMs());
        state.PauseTiming();
        if (!QFile::exists(usage.target)) {
            state.SkipWithError("the report was not written");
            break;
        }
        QFile::remove(usage.target);
        state.ResumeTiming();
    }
    state.counters["rows"] = double(usage.page->rowTexts().size());
    state.counters["longest_wait_ms"] = longest;
}
BENCHMARK(BM_PageExport)->Arg(20)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
