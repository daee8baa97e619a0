// A picture of 5500 × 5500 dragged in from another program as data (not as a file) over the tiles of the clients
// page: the UI thread's time for the pointer to enter and leave N tiles, as Qt delivers the events. Each tile
// answers from the drop's list of types alone, so the crossing should cost well under a millisecond a tile whatever
// the picture's size; the drop reads and decodes the picture once, on a worker. Beside it, for scale, one decode of
// the same picture on the calling thread: what every tile entered used to cost the UI thread.
//
// Then a list of a million local paths dragged in the same way (its "text/uri-list" bytes as another program sends
// them) across N tiles and dropped on the last: the UI thread's time for the crossing, and for the drop's own event
// (the list read and its files counted; the copying goes on after it, one file at a time, and here stops at the first,
// as the paths name no file). The process's peak memory is given beside it.
#include "app/clients/add_client_screen.h"
#include "app/clients/client_tile.h"
#include "app/data/db/database_helper.h"
#include "app/shell/app_context.h"
#include "app/shell/drop_zone_manager.h"
#include "bench/widget_bench_main.h"
#include "engine/prefs/preferences.h"
#include "tests/support/foreign_picture_drop.h"
#include "tests/support/platform_drop_data.h"

#include <QApplication>
#include <QBuffer>
#include <QDragEnterEvent>
#include <QElapsedTimer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <benchmark/benchmark.h>

#include <memory>

#include <sys/resource.h>

using namespace quorvel;
using namespace quorvel::app;

namespace {

const QSize kPicture(5500, 5500);
constexpr int kMostTiles = 16;

// A photograph-like PNG of the size: a gradient with detail, so that it neither compresses to nothing nor decodes
// faster than a real picture.
const QByteArray &largePng()
{
    static const QByteArray bytes = [] {
        QImage picture(kPicture, QImage::Format_RGB32);
        QPainter painter(&picture);
        QLinearGradient ground(0, 0, kPicture.width(), kPicture.height());
        ground.setColorAt(0, QColor(0x20, 0x60, 0xA0));
        ground.setColorAt(1, QColor(0xF0, 0xC0, 0x40));
        painter.fillRect(picture.rect(), ground);
        painter.setPen(QColor(0xF7, 0xF3, 0xE8));
        for (int i = 0; i < 2000; ++i)
            painter.drawEllipse(QPoint((i * 7919) % kPicture.width(), (i * 104729) % kPicture.height()), 40, 25);
        painter.end();
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return png;
    }();
    return bytes;
}

// The clients page over a register of kMostTiles clients, shown, for the whole run.
struct ClientsPage {
    QTemporaryDir folder;
    std::unique_ptr<engine::Preferences> preferences;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<QWidget> window;
    AddClientScreen *screen = nullptr;
    QList<ClientTile *> tiles;

    ClientsPage()
    {
        preferences = std::make_unique<engine::Preferences>(folder.filePath(QStringLiteral("preferences.ini")));
        engine::Preferences::setInstanceForTests(preferences.get());
        DatabaseHelper &db = DatabaseHelper::instance();
        db.setDatabasePath(folder.filePath(QStringLiteral("db")));
        QCoro::waitFor(db.settings().insertOrUpdateSetting(QStringLiteral("directory_path"),
                                                           folder.filePath(QStringLiteral("root"))));
        QList<qint64> ids;
        for (int i = 0; i < kMostTiles; ++i) {
            const QString name = QStringLiteral("Client %1").arg(i + 1);
            const QString path = QCoro::waitFor(db.files().createClientDirectory(name));
            QCoro::waitFor(db.clients().insertClient(name, QString(), path));
            ids.append(*QCoro::waitFor(db.clients().getClientIdByName(name)));
        }
        context = std::make_unique<AppContext>(db);
        DropZoneManager::instance().resetForTests();
        window = std::make_unique<QWidget>();
        window->resize(428, 700);
        screen = new AddClientScreen(*context, db, {}, nullptr, window.get());
        screen->resize(window->size());
        window->show();
        while (!screen->isLoaded())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (const qint64 id : std::as_const(ids))
            tiles.append(screen->tileOf(id));
    }
};

ClientsPage &page()
{
    static ClientsPage made;
    return made;
}

// The pointer entering and leaving each of N tiles with the picture's data, on the UI thread.
void BM_DragPictureDataOverTiles(benchmark::State &state)
{
    ClientsPage &clients = page();
    const int count = int(state.range(0));
    tests::ForeignPictureDrop mime(largePng(), QStringLiteral("image/png"));
    qint64 accepted = 0;
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            ClientTile *tile = clients.tiles.at(i);
            QDragEnterEvent enter(tile->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tile, &enter);
            accepted += enter.isAccepted();
            QDragLeaveEvent leave;
            QApplication::sendEvent(tile, &leave);
        }
    }
    state.counters["tiles"] = count;
    state.counters["accepted"] = double(accepted) / double(state.iterations());
    state.counters["picture_reads"] = mime.fetches();
    state.counters["png_MB"] = double(largePng().size()) / (1024.0 * 1024.0);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DragPictureDataOverTiles)->Arg(1)->Arg(4)->Arg(kMostTiles)->Unit(benchmark::kMicrosecond);

// For scale: one decode of the picture on the calling thread, what each tile entered cost before.
void BM_DecodeThePictureOnce(benchmark::State &state)
{
    for (auto _ : state) {
        const QImage decoded = QImage::fromData(largePng());
        benchmark::DoNotOptimize(decoded.constBits());
    }
}
BENCHMARK(BM_DecodeThePictureOnce)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kMillionPaths = 1000000;

// The bytes of a list of a million local paths, as a file manager sends them.
const QByteArray &millionPathList()
{
    static const QByteArray bytes = [] {
        QByteArray list;
        list.reserve(qsizetype(kMillionPaths) * 64);
        for (int i = 0; i < kMillionPaths; ++i)
            list +=
                QUrl::fromLocalFile(QStringLiteral("/home/designer/Projects/Client/brief %1.pdf").arg(i)).toEncoded() +
                "\r\n";
        return list;
    }();
    return bytes;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// The million paths across N tiles, then dropped on the last.
void BM_DragMillionPathsOverTilesThenDrop(benchmark::State &state)
{
    ClientsPage &clients = page();
    const int count = int(state.range(0));
    const QByteArray &list = millionPathList();
    const double peakBefore = peakMegabytes();
    double crossingMs = 0;
    double dropMs = 0;
    int reads = 0;
    for (auto _ : state) {
        tests::PlatformDropData mime(QStringLiteral("text/uri-list"), list);
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < count; ++i) {
            ClientTile *tile = clients.tiles.at(i);
            QDragEnterEvent enter(tile->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(tile, &enter);
            QDragLeaveEvent leave;
            QApplication::sendEvent(tile, &leave);
        }
        ClientTile *target = clients.tiles.at(count - 1);
        QDragEnterEvent enter(target->rect().center(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        crossingMs += clock.nsecsElapsed() / 1e6;
        clock.restart();
        QDropEvent drop(QPointF(target->rect().center()), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        dropMs += clock.nsecsElapsed() / 1e6;
        state.PauseTiming();
        // The copying ends (at the first path) before the next drop, which the tile would drop while it runs.
        while (target->isProcessing())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        reads += mime.reads();
        state.ResumeTiming();
    }
    state.counters["tiles"] = count;
    state.counters["crossing_ms"] = crossingMs / double(state.iterations());
    state.counters["drop_ms"] = dropMs / double(state.iterations());
    state.counters["list_reads"] = double(reads) / double(state.iterations());
    state.counters["list_MB"] = list.size() / (1024.0 * 1024.0);
    state.counters["peak_MB_growth"] = peakMegabytes() - peakBefore;
}
BENCHMARK(BM_DragMillionPathsOverTilesThenDrop)
    ->Arg(1)
    ->Arg(4)
    ->Arg(kMostTiles)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return bench::runWidgetBenchmarks(argc, argv);
}
