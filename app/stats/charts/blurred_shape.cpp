#include "app/stats/charts/blurred_shape.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QRadialGradient>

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

// The part of a straight edge's colour left at a signed distance inside it, blurred by sigma.
qreal edgeCoverage(qreal inside, qreal sigma)
{
    return 0.5 * (1.0 + std::erf(inside / (sigma * std::sqrt(2.0))));
}

} // namespace

void BlurredShape::fillCircle(QPainter &painter, QPointF centre, qreal radius, const QColor &color, qreal sigma)
{
    if (radius <= 0.0 || sigma <= 0.0)
        return;
    const qreal outer = radius + kReach * sigma;
    // The peak of a disc smaller than its blur sinks below the colour's full strength.
    const qreal peak = 1.0 - std::exp(-radius * radius / (2.0 * sigma * sigma));
    QRadialGradient gradient(centre, outer);
    constexpr int kStops = 12;
    for (int stop = 0; stop <= kStops; ++stop) {
        const qreal at = qreal(stop) / kStops;
        QColor shade = color;
        shade.setAlphaF(float(color.alphaF() * std::min(peak, edgeCoverage(radius - at * outer, sigma))));
        gradient.setColorAt(at, shade);
    }
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(gradient);
    painter.drawEllipse(centre, outer, outer);
    painter.restore();
}

void BlurredShape::fillPath(QPainter &painter, const QPainterPath &path, const QColor &color, qreal sigma)
{
    if (path.isEmpty())
        return;
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const qreal reach = kReach * sigma;
    const QRectF area = path.boundingRect().adjusted(-reach, -reach, reach, reach);
    const QSize pixels(int(std::ceil(area.width() * scale)), int(std::ceil(area.height() * scale)));
    if (pixels.isEmpty())
        return;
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
    painter.drawImage(area, image);
}

} // namespace quorvel::app
