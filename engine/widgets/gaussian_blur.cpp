#include "engine/widgets/gaussian_blur.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>

namespace quorvel::engine {

namespace {

constexpr int kBoxPasses = 3;
// A blur runs on a copy reduced until its sigma is about this many pixels; below it, at full size.
constexpr qreal kReducedSigma = 3.0;
constexpr int kMaxReduction = 8;

// Widths of the box blurs whose repeated application has the variance of a Gaussian of this sigma.
std::array<int, kBoxPasses> boxWidths(qreal sigma)
{
    const qreal variance = 12.0 * sigma * sigma;
    int lower = int(std::floor(std::sqrt(variance / kBoxPasses + 1.0)));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal ideal =
        (variance - kBoxPasses * lower * lower - 4.0 * kBoxPasses * lower - 3.0 * kBoxPasses) / (-4.0 * lower - 4.0);
    const int lowerCount = int(std::lround(ideal));
    std::array<int, kBoxPasses> widths{};
    for (int i = 0; i < kBoxPasses; ++i)
        widths[i] = i < lowerCount ? lower : upper;
    return widths;
}

// One box pass over a line of n pixels, a stride apart, in place; edges repeat.
void boxLine(QRgb *line, qsizetype stride, int n, int radius, QVarLengthArray<QRgb, 1024> &copy)
{
    copy.resize(n);
    for (int i = 0; i < n; ++i)
        copy[i] = line[i * stride];
    const auto at = [&](int i) { return copy[std::clamp(i, 0, n - 1)]; };
    const quint32 width = quint32(2 * radius + 1);
    quint32 sum[4] = {};
    for (int i = -radius; i <= radius; ++i) {
        const QRgb p = at(i);
        sum[0] += qAlpha(p), sum[1] += qRed(p), sum[2] += qGreen(p), sum[3] += qBlue(p);
    }
    for (int i = 0; i < n; ++i) {
        line[i * stride] = qRgba((sum[1] + width / 2) / width, (sum[2] + width / 2) / width,
                                 (sum[3] + width / 2) / width, (sum[0] + width / 2) / width);
        const QRgb in = at(i + radius + 1);
        const QRgb out = at(i - radius);
        sum[0] += qAlpha(in) - qAlpha(out);
        sum[1] += qRed(in) - qRed(out);
        sum[2] += qGreen(in) - qGreen(out);
        sum[3] += qBlue(in) - qBlue(out);
    }
}

void boxBlur(QImage &image, int radius)
{
    if (radius <= 0)
        return;
    QVarLengthArray<QRgb, 1024> copy;
    const int w = image.width();
    const int h = image.height();
    for (int y = 0; y < h; ++y)
        boxLine(reinterpret_cast<QRgb *>(image.scanLine(y)), 1, w, radius, copy);
    const qsizetype stride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    for (int x = 0; x < w; ++x)
        boxLine(bits + x, stride, h, radius, copy);
}

} // namespace

QImage gaussianBlur(const QImage &image, qreal sigma)
{
    QImage work = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (sigma <= 0 || work.isNull())
        return work;

    const int reduction = std::clamp(int(sigma / kReducedSigma), 1, kMaxReduction);
    const QSize fullSize = work.size();
    if (reduction > 1) {
        const QSize reduced((fullSize.width() + reduction - 1) / reduction,
                            (fullSize.height() + reduction - 1) / reduction);
        work = work.scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    for (const int width : boxWidths(sigma / reduction))
        boxBlur(work, (width - 1) / 2);
    if (reduction > 1) {
        work = work.scaled(fullSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    }
    work.setDevicePixelRatio(image.devicePixelRatio());
    return work;
}

} // namespace quorvel::engine
