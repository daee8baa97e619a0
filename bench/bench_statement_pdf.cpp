// The orders statement's PDF document for 500 orders with previews (50 distinct pictures of 1200 × 900 pixels, each
// shared by ten orders): the first export, which shrinks every picture in the background workers, and a repeated
// one, which takes them from the cache. Reports the time per page and the process's peak memory (VmHWM).
#include "app/statements/pdf/pdf_export_generator.h"
#include "app/statements/pdf/statement_columns.h"
#include "engine/widgets/font_loader.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <qcoro/qcorotask.h>

using namespace quorvel;
using app::PdfExportGenerator;
using app::StatementDocument;

namespace {

constexpr int kOrders = 500;
constexpr int kPictures = 50;

QTemporaryDir *g_folder = nullptr;

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList makePictures()
{
    QStringList paths;
    for (int i = 0; i < kPictures; ++i) {
        QImage picture(1200, 900, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient ground(0, 0, picture.width(), picture.height());
        ground.setColorAt(0, QColor::fromHsv((i * 29) % 360, 180, 240));
        ground.setColorAt(1, QColor::fromHsv((i * 29 + 120) % 360, 200, 120));
        painter.fillRect(picture.rect(), ground);
        painter.setBrush(QColor(0xF7, 0xF3, 0xE8));
        painter.drawEllipse(QPoint(300 + i * 10, 450), 200, 200);
        painter.end();
        const QString path = g_folder->filePath(QStringLiteral("order-%1/prev.png").arg(i));
        QDir(g_folder->path()).mkpath(QStringLiteral("order-%1").arg(i));
        picture.save(path, "PNG");
        paths.append(path);
    }
    return paths;
}

StatementDocument statement(const QStringList &pictures)
{
    StatementDocument document;
    const QString fonts = engine::FontLoader::bundledFontsFolder();
    document.regularFont = fileBytes(fonts + QStringLiteral("/dm-sans-400-normal.ttf"));
    document.boldFont = fileBytes(fonts + QStringLiteral("/dm-sans-700-normal.ttf"));
    document.productLogoSvg = fileBytes(QStringLiteral(":/assets/images/logo_quorvel_black.svg"));
    for (const QString &key : app::statement_columns::keys()) {
        document.headerLabels.insert(key, key);
        document.columns.append({key, true});
    }
    document.generatedLabel = QStringLiteral("Wygenerowano");
    document.generatedDate = QStringLiteral("16.12.2026");
    document.title = QStringLiteral("Zestawienie Zleceń: Studio Nord, 01.01.2025 - 31.12.2025");
    document.noneText = QStringLiteral("Brak");
    document.totalLabel = QStringLiteral("Suma kosztów: ");
    document.currencySuffix = QStringLiteral(" zł");
    for (int i = 0; i < kOrders; ++i) {
        app::StatementRow row;
        row.orderNumber = QStringLiteral("2025/%1").arg(i + 1);
        row.orderDate = QStringLiteral("%1.03.2025").arg(i % 28 + 1, 2, 10, QLatin1Char('0'));
        row.description = QStringLiteral("Plakat koncertowy B1 i wersja do mediów społecznościowych nr %1").arg(i);
        row.ordererName = QStringLiteral("Małgorzata Wiśniewska");
        row.revisionCount = i % 3;
        row.revisionDescriptions = i % 3 ? QStringLiteral("Zmiana kolorów: 50;\nNowy tekst: 30;") : QString();
        row.totalCost = 450.0 + i;
        row.previewPath = pictures.at(i % kPictures);
        document.total += row.totalCost;
        document.rows.append(row);
    }
    return document;
}

int pagesOf(const QByteArray &pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?!s)"));
    return int(QString::fromLatin1(pdf).count(page));
}

qint64 peakKilobytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const auto match =
        QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

void BM_Statement(benchmark::State &state, bool cached)
{
    const StatementDocument document = statement(makePictures());
    PdfExportGenerator::clearCache();
    if (cached)
        QCoro::waitFor(PdfExportGenerator::generatePdf(document, {}));
    int pages = 0;
    qint64 bytes = 0;
    qint64 elapsedNs = 0;
    for (auto _ : state) {
        if (!cached) {
            state.PauseTiming();
            PdfExportGenerator::clearCache();
            state.ResumeTiming();
        }
        QElapsedTimer timer;
        timer.start();
        const std::optional<QByteArray> pdf = QCoro::waitFor(PdfExportGenerator::generatePdf(document, {}));
        elapsedNs += timer.nsecsElapsed();
        if (!pdf) {
            state.SkipWithError("no document");
            return;
        }
        pages = pagesOf(*pdf);
        bytes = pdf->size();
    }
    state.counters["pages"] = pages;
    if (pages > 0)
        state.counters["ms_per_page"] = double(elapsedNs) / 1e6 / double(state.iterations()) / pages;
    state.counters["document_kB"] = double(bytes) / 1024.0;
    state.counters["peak_MB"] = double(peakKilobytes()) / 1024.0;
}

} // namespace

BENCHMARK_CAPTURE(BM_Statement, first_export, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK_CAPTURE(BM_Statement, repeated_export, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
