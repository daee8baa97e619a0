// The app-usage report of 400 applications as the page makes it: the UI thread's part of an export (from the
// button's call until the thread is back in its event loop, the faces read and the pages laid out meanwhile on a
// worker), and the longest the event loop waited for a turn while the whole export ran to its written file. Beside
// them, for scale, the layout alone on the calling thread, which is what the UI thread paid when the report was laid
// out there. The UI thread's part should stay under a few milliseconds and its longest wait under 16 ms.
#include "app/l10n/s.h"
#include "app/statements/pdf/pdf_page_footer.h"
#include "app/statements/pdf/statement_fonts.h"
#include "app/stats/advanced/advanced_stats_pdf_export.h"
#include "app/stats/advanced/advanced_stats_pdf_generator.h"
#include "bench/widget_bench_main.h"
#include "engine/widgets/font_loader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

using namespace quorvel;
using namespace quorvel::app;

namespace {

AdvancedStatsReport report(int rows)
{
    AdvancedStatsReport made;
    made.title = QStringLiteral("Advanced statistics");
    made.rangeLabel = QStringLiteral("Range:");
    made.rangeText = QStringLiteral("01.01.2026 - 31.12.2026");
    made.clientLabel = QStringLiteral("Client:");
    made.clientText = QStringLiteral("All clients");
    for (int i = 0; i < rows; ++i)
        made.rows.append({QStringLiteral("Application with a longer name %1").arg(i + 1), qint64(rows - i) * 3601});
    return made;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The export with a save dialog that answers at once with a file in a folder of the bench's own.
AdvancedStatsPdfExport::Services services(const QString &target)
{
    AdvancedStatsPdfExport::Services made = AdvancedStatsPdfExport::defaults();
    made.chooseTarget = [target](QWidget *, QString, QString) -> QCoro::Task<std::optional<QString>> {
        co_return target;
    };
    return made;
}

QCoro::Task<> exportThenFlag(AdvancedStatsPdfExport *exporter, QWidget *window, AdvancedStatsReport made, bool *done)
{
    co_await exporter->exportAdvancedStatsToPdf(window, std::move(made));
    *done = true;
}

// The UI thread's part of an export, and the longest wait of its event loop until the file is written.
void BM_ReportExportOnTheUiThread(benchmark::State &state)
{
    S::load(QStringLiteral("en"));
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("usage.pdf"));
    QWidget window;
    window.resize(428, 700);
    window.show();
    AdvancedStatsPdfExport exporter(services(target));
    const AdvancedStatsReport made = report(int(state.range(0)));
    // The first export also builds the notice's widgets and loads what the first drawing needs; it is counted apart.
    double firstLongestWaitMs = 0;
    double longestWaitMs = 0;
    double wholeMs = 0;
    int round = 0;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer started;
        started.start();
        QCoro::Task<> running = exportThenFlag(&exporter, &window, made, &done);
        state.PauseTiming();
        // The event loop's turns while the export runs: the longest gap between two of them.
        QElapsedTimer sinceTurn;
        sinceTurn.start();
        QTimer turns;
        turns.setInterval(0);
        double &longest = round++ == 0 ? firstLongestWaitMs : longestWaitMs;
        QObject::connect(&turns, &QTimer::timeout, [&] {
            longest = std::max(longest, double(sinceTurn.nsecsElapsed()) / 1e6);
            sinceTurn.restart();
        });
        turns.start();
        QCoro::waitFor(std::move(running));
        turns.stop();
        wholeMs += double(started.nsecsElapsed()) / 1e6;
        if (!done || !fileBytes(target).startsWith("%PDF-"))
            state.SkipWithError("the report was not written");
        QFile::remove(target);
        state.ResumeTiming();
    }
    state.counters["first_longest_wait_ms"] = firstLongestWaitMs;
    state.counters["longest_wait_ms"] = longestWaitMs;
    state.counters["whole_export_ms"] = wholeMs / double(state.iterations());
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_ReportExportOnTheUiThread)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(5);

// For scale: the layout of the same report on the calling thread.
void BM_ReportLayoutOnTheCaller(benchmark::State &state)
{
    AdvancedStatsPdfDocument document;
    document.report = report(int(state.range(0)));
    document.appColumn = QStringLiteral("App");
    document.timeColumn = QStringLiteral("Time");
    document.shareColumn = QStringLiteral("Share");
    document.exportDateLabel = QStringLiteral("Date of export:");
    document.exportTime = QStringLiteral("31.12.2026 17:00");
    const QString fonts = engine::FontLoader::bundledFontsFolder();
    document.regularFont = fileBytes(QDir(fonts).filePath(StatementFonts::kRegularFontFile));
    document.boldFont = fileBytes(QDir(fonts).filePath(StatementFonts::kBoldFontFile));
    document.logoSvg = fileBytes(PdfPageFooter::kProductLogo);
    for (auto _ : state) {
        const QByteArray bytes = AdvancedStatsPdfGenerator::generatePdf(document);
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_ReportLayoutOnTheCaller)->Arg(400)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
