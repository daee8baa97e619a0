#include "app/stats/charts/blurred_shape.h"

#include <QHash>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace quorvel::app {

namespace {

// How far a blur reaches, in sigmas; beyond it less than 0.2 % of the colour is left.
constexpr qreal kReach = 3.0;

// The box widths of three passes whose result comes close to a Gaussian of the given sigma (in pixels).
std::array<int, 3> boxWidths(qreal sigma)
{
    constexpr int kPasses = 3;
    const qreal ideal = std::sqrt(12.0 * sigma * sigma / kPasses + 1.0);
    int lower = int(std::floor(ideal));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const qreal lowerCount =
        (12.0 * sigma * sigma - kPasses * lower * lower - 4.0 * kPasses * lower - 3.0 * kPasses) / (-4.0 * lower - 4.0);
    const int lowerPasses = int(std::round(lowerCount));
    std::array<int, 3> widths{};
    for (int pass = 0; pass < kPasses; ++pass)
        widths[pass] = pass < lowerPasses ? lower : upper;
    return widths;
}

// One box pass over the four premultiplied channels of every line (or column) of the image.
void boxPass(QImage &image, int radius, bool horizontal)
{
    if (radius <= 0)
        return;
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    const qsizetype stride = image.bytesPerLine() / 4;
    QRgb *pixels = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype step = horizontal ? 1 : stride;
    const int span = 2 * radius + 1;
    std::vector<QRgb> source(length);
    for (int line = 0; line < lines; ++line) {
        QRgb *first = pixels + (horizontal ? line * stride : line);
        for (int i = 0; i < length; ++i)
            source[i] = first[i * step];
        std::array<int, 4> sum{};
        const auto add = [&](int index, int sign) {
            if (index < 0 || index >= length)
                return;
            const QRgb pixel = source[index];
            sum[0] += sign * qAlpha(pixel);
            sum[1] += sign * qRed(pixel);
            sum[2] += sign * qGreen(pixel);
            sum[3] += sign * qBlue(pixel);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            first[i * step] = qRgba(sum[1] / span, sum[2] / span, sum[3] / span, sum[0] / span);
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

// The path filled with the colour and blurred, in an image of `area` (logical pixels) at the pixel ratio.
QImage blurredImage(const QPainterPath &path, const QColor &color, qreal sigma, qreal scale, const QRectF &area)
{
    const QSize pixels(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)));
    if (pixels.isEmpty())
        return {};
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.scale(scale, scale);
        shape.translate(-area.topLeft());
        shape.setPen(Qt::NoPen);
        shape.setBrush(color);
        shape.drawPath(path);
    }
    if (sigma > 0.0) {
        for (const int width : boxWidths(sigma * scale)) {
            boxPass(image, (width - 1) / 2, true);
            boxPass(image, (width - 1) / 2, false);
        }
    }
    image.setDevicePixelRatio(scale);
    return image;
}

} // namespace

void BlurredShape::fillCircle(QPainter &painter, QPointF centre, qreal radius, const QColor &color, qreal sigma)
{
    if (radius <= 0.0 || sigma <= 0.0)
        return;
    // A disc looks the same wherever it is drawn: its image is made once per size (to a quarter pixel), colour,
    // blur and pixel ratio (painting happens on the UI thread alone), and drawn again from the cache.
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QString key = QStringLiteral("%1:%2:%3:%4")
                            .arg(qRound(radius * 4.0))
                            .arg(qRound(sigma * 4.0))
                            .arg(color.rgba(), 0, 16)
                            .arg(qRound(scale * 100.0));
    static QHash<QString, QImage> cache;
    constexpr int kMaxCached = 256;
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        if (cache.size() >= kMaxCached)
            cache.clear();
        const qreal size = qRound(radius * 4.0) / 4.0;
        const qreal reach = kReach * sigma;
        const QRectF area(-size - reach, -size - reach, 2 * (size + reach), 2 * (size + reach));
        QPainterPath disc;
        disc.addEllipse(QPointF(0.0, 0.0), size, size);
        found = cache.insert(key, blurredImage(disc, color, sigma, scale, area));
    }
    const QImage &image = *found;
    const QSizeF logical = QSizeF(image.size()) / scale;
    painter.drawImage(QRectF(centre - QPointF(logical.width(), logical.height()) / 2.0, logical), image);
}

void BlurredShape::fillPath(QPainter &painter, const QPainterPath &path, const QColor &color, qreal sigma)
{
    if (path.isEmpty())
        return;
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal reach = kReach * std::max(sigma, 0.0);
    const QRectF area = path.boundingRect().adjusted(-reach, -reach, reach, reach);
    const QImage image = blurredImage(path, color, sigma, scale, area);
    if (!image.isNull())
        painter.drawImage(area, image);
}

} // namespace quorvel::app
