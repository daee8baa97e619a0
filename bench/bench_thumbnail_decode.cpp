// A thumbnail of a large picture: the whole decode that a plain QImage read does, beside the decode at the card's
// size (covering the magnifier's 230 px circle) and at the files panel's 64 px, for a PNG and a JPEG of 6000 × 4000
// pixels (24 megapixels, a camera's picture), and the refusal from the header of a PNG that claims 30000 × 30000.
#include "app/orders/thumbnail/thumbnail_image.h"
#include "tests/support/claimed_size_png.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace quorvel;
using app::ThumbnailImage;
using app::ThumbnailRequest;

namespace {

QTemporaryDir *g_folder = nullptr;

QString pathOf(const char *format)
{
    return g_folder->filePath(QStringLiteral("picture.") + QString::fromLatin1(format).toLower());
}

void makePictures()
{
    QImage picture(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, picture.width(), picture.height());
    ground.setColorAt(0, QColor(0xFF, 0xB3, 0x47));
    ground.setColorAt(1, QColor(0xD8, 0x3A, 0x56));
    painter.fillRect(picture.rect(), ground);
    painter.setBrush(QColor(0xF7, 0xF3, 0xE8));
    painter.drawEllipse(QPoint(4000, 2400), 1000, 1000);
    painter.end();
    picture.save(pathOf("PNG"), "PNG");
    picture.save(pathOf("JPEG"), "JPEG", 90);
    QFile huge(g_folder->filePath(QStringLiteral("huge.png")));
    if (huge.open(QIODevice::WriteOnly))
        huge.write(tests::claimedSizePng(QSize(30000, 30000)));
}

void BM_WholeDecode(benchmark::State &state, const char *format)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QImage(pathOf(format)));
}

void BM_ThumbnailDecode(benchmark::State &state, const char *format, int box, bool crop)
{
    const ThumbnailRequest request{pathOf(format), QSize(box, box), crop};
    for (auto _ : state) {
        const ThumbnailImage decoded = ThumbnailImage::decode(request);
        if (decoded.outcome != ThumbnailImage::Outcome::picture)
            state.SkipWithError("no picture");
    }
}

void BM_RefusedFromHeader(benchmark::State &state)
{
    const ThumbnailRequest request{g_folder->filePath(QStringLiteral("huge.png")), QSize(64, 64), true};
    for (auto _ : state) {
        const ThumbnailImage decoded = ThumbnailImage::decode(request);
        if (decoded.outcome != ThumbnailImage::Outcome::tooLarge)
            state.SkipWithError("not refused");
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_WholeDecode, png, "PNG")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ThumbnailDecode, png_card, "PNG", 230, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ThumbnailDecode, png_row, "PNG", 64, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_WholeDecode, jpeg, "JPEG")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ThumbnailDecode, jpeg_card, "JPEG", 230, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ThumbnailDecode, jpeg_row, "JPEG", 64, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RefusedFromHeader)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    QTemporaryDir folder;
    g_folder = &folder;
    makePictures();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
