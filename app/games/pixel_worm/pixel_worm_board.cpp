#include "app/games/pixel_worm/pixel_worm_board.h"

#include "app/games/pixel_worm/pixel_worm_game.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/gaussian_blur.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace quorvel::app {

namespace {

constexpr int kScorePixels = 16;
constexpr int kPausePixels = 24;
constexpr int kGrid = PixelWormGame::kGridSize;

// The glow of the head and the food: a shadow of their own colour at half opacity, spread by one pixel and blurred
// by a radius of four (a Gaussian of sigma 4 * 0.57735 + 0.5).
constexpr qreal kGlowOpacity = 0.5;
constexpr qreal kGlowSpread = 1;
constexpr qreal kGlowSigma = 4 * 0.57735 + 0.5;
const int kGlowPad = int(std::ceil(3 * kGlowSigma));

const QColor kPauseShade(0, 0, 0, 138); // black at 54 %

QFont scoreFont()
{
    return AppFonts::pixelifySans(kScorePixels, QFont::Bold);
}

} // namespace

PixelWormBoard::PixelWormBoard(const PixelWormGame &game, QWidget *parent) : QWidget(parent), m_game(game)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setFocusPolicy(Qt::StrongFocus);
}

QStringList PixelWormBoard::scoreTexts() const
{
    return {QStringLiteral("Score: %1").arg(m_game.score()), QStringLiteral("Length: %1").arg(m_game.body().size()),
            QStringLiteral("Speed: %1").arg(m_game.speed())};
}

int PixelWormBoard::scoreRowHeight() const
{
    return QFontMetrics(scoreFont()).height();
}

QRectF PixelWormBoard::boardRect() const
{
    const qreal top = scoreRowHeight() + kScoreGap;
    const qreal available = std::max<qreal>(0, height() - top - kBottomGap);
    const qreal side = std::min<qreal>(width(), available);
    return {(width() - side) / 2, top + (available - side) / 2, side, side};
}

void PixelWormBoard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintScoreRow(painter);
    const QRectF board = boardRect();
    if (board.width() <= 2 * kBorderWidth)
        return;
    paintBoard(painter, board);
    if (m_game.isPaused())
        paintPauseNotice(painter, board);
}

void PixelWormBoard::paintScoreRow(QPainter &painter) const
{
    // Three texts spread evenly: equal free space before, between and after them.
    const QFont font = scoreFont();
    const QFontMetrics metrics(font);
    const QStringList texts = scoreTexts();
    std::vector<int> widths;
    int total = 0;
    for (const QString &text : texts) {
        widths.push_back(metrics.horizontalAdvance(text));
        total += widths.back();
    }
    const qreal gap = std::max(0.0, (width() - total) / qreal(texts.size() + 1));
    painter.setFont(font);
    painter.setPen(Qt::white);
    qreal x = gap;
    for (int i = 0; i < texts.size(); ++i) {
        painter.drawText(QPointF(x, metrics.ascent()), texts.at(i));
        x += widths[size_t(i)] + gap;
    }
}

void PixelWormBoard::paintBoard(QPainter &painter, const QRectF &board)
{
    // The black square and its white border, drawn inside the square.
    const qreal halfBorder = kBorderWidth / 2;
    painter.setPen(QPen(Qt::white, kBorderWidth));
    painter.setBrush(Qt::black);
    painter.drawRoundedRect(board.adjusted(halfBorder, halfBorder, -halfBorder, -halfBorder), kBoardRadius - halfBorder,
                            kBoardRadius - halfBorder);
    painter.setPen(Qt::NoPen);

    const QRectF inner = board.adjusted(kBorderWidth, kBorderWidth, -kBorderWidth, -kBorderWidth);
    const qreal cell = inner.width() / kGrid;
    const qreal side = cell - 2 * kCellMargin;
    if (side <= 0)
        return;

    enum Kind : unsigned char { Empty, Body, Head, Food };
    std::vector<Kind> kinds(size_t(kGrid * kGrid), Empty);
    auto indexOf = [](QPoint p) { return p.y() * kGrid + p.x(); };
    auto onGrid = [](QPoint p) { return p.x() >= 0 && p.x() < kGrid && p.y() >= 0 && p.y() < kGrid; };
    if (onGrid(m_game.food()))
        kinds[size_t(indexOf(m_game.food()))] = Food;
    for (const QPoint &p : m_game.body()) {
        if (onGrid(p))
            kinds[size_t(indexOf(p))] = Body;
    }
    if (!m_game.body().isEmpty() && onGrid(m_game.head()))
        kinds[size_t(indexOf(m_game.head()))] = Head;

    // Cells are laid in reading order, each over the glow of the ones before it. An empty cell is black on the black
    // board, so it is drawn only where it covers a glow laid before it.
    const qreal pixelRatio = painter.device()->devicePixelRatioF();
    // Under a plain scale and shift, the cells are stamped from small images made once: far cheaper than drawing
    // hundreds of rounded squares each frame.
    const QTransform &device = painter.deviceTransform();
    const bool stamps = device.type() <= QTransform::TxScale && qFuzzyCompare(device.m11(), device.m22());
    if (m_stampSide != side || m_stampScale != device.m11()) {
        m_stamps.clear();
        m_stampSide = side;
        m_stampScale = device.m11();
    }
    std::vector<QRectF> glows;
    for (int index = 0; index < kGrid * kGrid; ++index) {
        const Kind kind = kinds[size_t(index)];
        const QRectF rect(inner.left() + (index % kGrid) * cell + kCellMargin,
                          inner.top() + (index / kGrid) * cell + kCellMargin, side, side);
        QColor color = Qt::black;
        if (kind == Empty) {
            const bool covers = std::any_of(glows.begin(), glows.end(),
                                            [&](const QRectF &glowRect) { return glowRect.intersects(rect); });
            if (!covers)
                continue;
        } else {
            color = kind == Head ? kHeadColor : kind == Body ? kBodyColor : kFoodColor;
            if (kind != Body) {
                const qreal reach = kGlowSpread + kGlowPad;
                const QRectF glowRect = rect.adjusted(-reach, -reach, reach, reach);
                painter.drawImage(glowRect.topLeft(), glow(color, side, pixelRatio));
                glows.push_back(glowRect);
            }
        }
        if (stamps) {
            drawStamp(painter, color, rect);
        } else {
            painter.setBrush(color);
            painter.drawRoundedRect(rect, kCellRadius, kCellRadius);
        }
    }
}

void PixelWormBoard::drawStamp(QPainter &painter, const QColor &color, const QRectF &rect)
{
    // The cell's corner in device pixels: a whole part where the stamp goes, and a fraction (in quarters) drawn into
    // the stamp, so the cells keep their places as exactly as drawn one by one.
    const QTransform &device = painter.deviceTransform();
    const QPointF corner = device.map(rect.topLeft());
    const QPointF whole(std::floor(corner.x()), std::floor(corner.y()));
    const int fractionX = int(std::lround((corner.x() - whole.x()) * 4));
    const int fractionY = int(std::lround((corner.y() - whole.y()) * 4));
    const qreal scale = device.m11();
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(color.rgba())
                            .arg(rect.width() * scale)
                            .arg(fractionX)
                            .arg(fractionY)
                            .arg(scale);
    auto found = m_stamps.constFind(key);
    if (found == m_stamps.constEnd()) {
        const qreal side = rect.width() * scale;
        const int pixels = int(std::ceil(side)) + 2;
        QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter stamp(&image);
        stamp.setRenderHint(QPainter::Antialiasing);
        stamp.setPen(Qt::NoPen);
        stamp.setBrush(color);
        stamp.drawRoundedRect(QRectF(fractionX / 4.0, fractionY / 4.0, side, side), kCellRadius * scale,
                              kCellRadius * scale);
        stamp.end();
        image.setDevicePixelRatio(scale);
        found = m_stamps.insert(key, image);
    }
    painter.drawImage(device.inverted().map(whole), *found);
}

void PixelWormBoard::paintPauseNotice(QPainter &painter, const QRectF &board) const
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(kPauseShade);
    painter.drawRoundedRect(board, kBoardRadius, kBoardRadius);
    painter.setFont(AppFonts::pixelifySans(kPausePixels, QFont::Bold));
    painter.setPen(Qt::white);
    painter.drawText(board, Qt::AlignCenter, QStringLiteral("PAUSED\nPress SPACE to continue"));
}

const QImage &PixelWormBoard::glow(const QColor &color, qreal size, qreal pixelRatio)
{
    const QString key = QStringLiteral("%1/%2/%3").arg(color.rgba()).arg(size).arg(pixelRatio);
    auto found = m_glows.constFind(key);
    if (found != m_glows.constEnd())
        return *found;
    const qreal reach = kGlowSpread + kGlowPad;
    const qreal logical = size + 2 * reach;
    const int pixels = int(std::ceil(logical * pixelRatio));
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(Qt::transparent);
    {
        QPainter shape(&image);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.setPen(Qt::NoPen);
        QColor shadow = color;
        shadow.setAlphaF(kGlowOpacity);
        shape.setBrush(shadow);
        const qreal radius = kCellRadius + kGlowSpread;
        shape.drawRoundedRect(QRectF(kGlowPad, kGlowPad, size + 2 * kGlowSpread, size + 2 * kGlowSpread), radius,
                              radius);
    }
    return *m_glows.insert(key, engine::gaussianBlur(image, kGlowSigma * pixelRatio));
}

} // namespace quorvel::app
