// The reference board full: 50 pictures of 4000 × 3000 dropped on it, and a frame of the board while one of them is
// dragged. Dropping decodes each file off the UI thread at no more than twice the window's size (a JPEG decodes at
// that size directly, a PNG whole and is then shrunk), so the board holds about 2 MB a picture instead of 48 MB;
// the resident memory after the drop should stay under 400 MB and a frame while dragging under 16 ms.
// A drop of a million paths on the empty board takes the fifty that fit and warns once: the drop itself (the board's
// part, and the page's from the dropped bytes of the list of addresses, beside a drop of fifty) should take under
// 100 ms and add under 50 MB to the resident memory of the page at rest.
// Counters: rss_MB (resident now), peak_MB (the most resident so far in the run), warnings (limit warnings of a drop),
// taken (pictures the drop started), peak_over_rest_MB (the most the drop added to the resident memory), list_MB (the
// dropped bytes).
#include "app/shell/drop_zone_manager.h"
#include "app/tools/reference_board/reference_board_canvas.h"
#include "app/tools/reference_board/reference_board_screen.h"
#include "app/tools/reference_board/reference_board_state.h"
#include "app/tools/reference_board/reference_board_store.h"
#include "app/ui/theme/app_fonts.h"
#include "bench/widget_bench_main.h"
#include "engine/time/timer_source.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/platform_drop_data.h"

#include <QApplication>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace quorvel;
using namespace quorvel::app;

namespace {

constexpr int kPictures = 50;
const QSize kPictureSize(4000, 3000);
const QSize kWindow(428, 700);

// A value from /proc/self/status in megabytes ("VmRSS", "VmHWM").
double statusMegabytes(const char *key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// Fifty picture files of 4000 × 3000 in the format, made once: a photograph-like gradient with detail.
QStringList pictureFiles(const char *format)
{
    static QTemporaryDir folder;
    QStringList paths;
    const QString first = folder.filePath(QStringLiteral("picture_0.%1").arg(QString::fromLatin1(format).toLower()));
    if (!QFile::exists(first)) {
        QImage picture(kPictureSize, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient gradient(0, 0, kPictureSize.width(), kPictureSize.height());
        gradient.setColorAt(0, QColor(0xE9, 0x1E, 0x63));
        gradient.setColorAt(1, QColor(0x3F, 0x51, 0xB5));
        painter.fillRect(picture.rect(), gradient);
        painter.setPen(QPen(Qt::white, 3));
        for (int x = 0; x < kPictureSize.width(); x += 37)
            painter.drawLine(x, 0, kPictureSize.width() - x, kPictureSize.height());
        painter.end();
        picture.save(first, format, 90);
    }
    for (int i = 0; i < kPictures; ++i) {
        const QString path =
            folder.filePath(QStringLiteral("picture_%1.%2").arg(i).arg(QString::fromLatin1(format).toLower()));
        if (i > 0 && !QFile::exists(path))
            QFile::copy(first, path);
        paths << path;
    }
    return paths;
}

struct BoardPage {
    DropZoneManager zones;
    ReferenceBoardStore store;
    std::unique_ptr<ReferenceBoardScreen> screen;

    BoardPage()
    {
        screen = std::make_unique<ReferenceBoardScreen>(zones, store, engine::TimerSource::instance());
        screen->resize(kWindow);
        screen->show();
    }

    // Drops the files and waits until every one is on the board.
    bool dropAndWait(const QStringList &paths)
    {
        screen->state().addDroppedFiles(paths);
        QElapsedTimer waited;
        waited.start();
        while (store.images().size() < paths.size() && waited.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return store.images().size() == paths.size();
    }

    void frame(QImage &target) { screen->render(&target, QPoint(), QRegion(), QWidget::DrawChildren); }
};

void BM_DropFiftyPictures(benchmark::State &state)
{
    const char *format = state.range(0) == 0 ? "JPEG" : "PNG";
    const QStringList paths = pictureFiles(format);
    state.SetLabel(format);
    QImage target(kWindow, QImage::Format_ARGB32_Premultiplied);
    double rss = 0;
    for (auto _ : state) {
        BoardPage page;
        if (!page.dropAndWait(paths)) {
            state.SkipWithError("the pictures did not all arrive");
            return;
        }
        page.frame(target);
        rss = statusMegabytes("VmRSS:");
    }
    state.counters["rss_MB"] = rss;
    state.counters["peak_MB"] = statusMegabytes("VmHWM:");
}

// One frame while the top picture is dragged by a pixel: the drawn pixmaps are reused, only the board is painted.
void BM_FrameWhileDragging(benchmark::State &state)
{
    BoardPage page;
    if (!page.dropAndWait(pictureFiles("JPEG"))) {
        state.SkipWithError("the pictures did not all arrive");
        return;
    }
    QImage target(kWindow, QImage::Format_ARGB32_Premultiplied);
    page.frame(target); // the first fit and the pixmaps
    ReferenceBoardState &board = page.screen->state();
    // Spread over the board as a user would lay them out, overlapping.
    for (int i = 0; i < kPictures; ++i)
        page.store.images()[i]->position = QPointF((i % 5) * 60 - 100, (i / 5) * 60);
    const QPointF grip = page.store.images().last()->rect().center();
    board.pointerDown(grip);
    double dx = 1;
    QPointF at = grip;
    for (auto _ : state) {
        at += QPointF(dx, 0.5 * dx);
        if (at.x() > grip.x() + 100 || at.x() < grip.x() - 100)
            dx = -dx;
        board.pointerMove(at);
        page.frame(target);
        benchmark::DoNotOptimize(target.constBits());
    }
    board.pointerUp();
    state.counters["rss_MB"] = statusMegabytes("VmRSS:");
}

constexpr int kHugeDrop = 1000000;

// The million paths: the fifty pictures over and over.
QStringList millionPaths()
{
    const QStringList pictures = pictureFiles("JPEG");
    QStringList paths;
    paths.reserve(kHugeDrop);
    for (int i = 0; i < kHugeDrop; ++i)
        paths << pictures.at(i % pictures.size());
    return paths;
}

// A million paths handed to the board's rules: the time of the call, before any decode ends.
void BM_DropAMillionPaths(benchmark::State &state)
{
    const QStringList paths = millionPaths();
    int warnings = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ReferenceBoardStore store;
        ReferenceBoardState::Hooks hooks;
        hooks.showImageLimitWarning = [&warnings] { ++warnings; };
        auto board = std::make_unique<ReferenceBoardState>(store, engine::TimerSource::instance(), std::move(hooks));
        warnings = 0;
        state.ResumeTiming();
        board->addDroppedFiles(paths);
        state.PauseTiming();
        board.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["warnings"] = warnings;
    state.counters["peak_MB"] = statusMegabytes("VmHWM:");
}

// Sets the peak resident size back to the resident size now (VmHWM), so that a later reading of it is the peak of
// what ran since; false where the system does not allow it.
bool resetPeakMemory()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

// The list of addresses another program sends when it drops `count` files: the fifty pictures over and over, as
// "file:" addresses on CRLF lines.
QByteArray uriListOf(int count)
{
    const QStringList pictures = pictureFiles("JPEG");
    QList<QByteArray> lines;
    for (const QString &picture : pictures)
        lines << QUrl::fromLocalFile(picture).toEncoded() + "\r\n";
    QByteArray list;
    list.reserve(qsizetype(count) * lines.first().size());
    for (int i = 0; i < count; ++i)
        list += lines.at(i % lines.size());
    return list;
}

// The whole drop on the empty page from the dropped bytes of the list of addresses, as a drop from a file manager
// arrives (the platform's drop data, which hands the bytes over when asked): the page reads the local files it has room
// for, one more for the notice, and starts their additions. The time of the drop event; the peak resident memory it
// adds to the page at rest (the dropped bytes are already held, as Qt holds them once it has them from the other
// program), and the size of those bytes.
void BM_DropOnThePageFromRawBytes(benchmark::State &state)
{
    const QByteArray uriList = uriListOf(int(state.range(0)));
    tests::PlatformDropData mime(QStringLiteral("text/uri-list"), uriList);
    int taken = 0;
    double addedPeak = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto page = std::make_unique<BoardPage>();
        QDragEnterEvent enter(QPoint(200, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page->screen.get(), &enter);
        const bool peakReset = resetPeakMemory();
        const double atRest = statusMegabytes("VmRSS:");
        state.ResumeTiming();
        QDropEvent drop(QPointF(200, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(page->screen.get(), &drop);
        state.PauseTiming();
        if (!peakReset) {
            state.SkipWithError("the peak resident size cannot be reset here");
            return;
        }
        addedPeak = std::max(addedPeak, statusMegabytes("VmHWM:") - atRest);
        taken = ReferenceBoardStore::kImageLimit - page->screen->state().roomLeft();
        page.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["taken"] = taken;
    state.counters["peak_over_rest_MB"] = addedPeak;
    state.counters["list_MB"] = uriList.size() / (1024.0 * 1024.0);
}

BENCHMARK(BM_DropFiftyPictures)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropAMillionPaths)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DropOnThePageFromRawBytes)->Arg(50)->Arg(kHugeDrop)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWhileDragging)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return quorvel::bench::runWidgetBenchmarks(argc, argv);
}
