#include "app/games/blocks/blocks_painter.h"

#include "app/games/blocks/blocks_game.h"
#include "app/games/blocks/blocks_layout.h"
#include "app/games/common/game_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace quorvel::app {

namespace {

constexpr int kCell = BlocksLayout::kCell;
constexpr int kWellShadowMargin = 24;

QColor white(double alpha = 1.0)
{
    return GameColors::withAlpha(Qt::white, alpha);
}

QColor cellOutline()
{
    return GameColors::withAlpha(Qt::black, 0.26);
}

// One box blur pass along rows (or columns) of a premultiplied image.
void boxBlurPass(QImage &image, int radius, bool horizontal)
{
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<QRgb> source(length);
    for (int line = 0; line < lines; ++line) {
        auto pixel = [&](int i) -> QRgb & {
            return reinterpret_cast<QRgb *>(image.scanLine(horizontal ? line : i))[horizontal ? i : line];
        };
        for (int i = 0; i < length; ++i)
            source[i] = pixel(i);
        const int window = 2 * radius + 1;
        int sums[4] = {0, 0, 0, 0};
        auto add = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb value = source[i];
            sums[0] += sign * qAlpha(value);
            sums[1] += sign * qRed(value);
            sums[2] += sign * qGreen(value);
            sums[3] += sign * qBlue(value);
        };
        for (int i = -radius; i <= radius; ++i)
            add(i, 1);
        for (int i = 0; i < length; ++i) {
            pixel(i) = qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
            add(i - radius, -1);
            add(i + radius + 1, 1);
        }
    }
}

// Blurs a premultiplied image about as a Gaussian of the given blur radius would (three box passes each way).
void blur(QImage &image, double blurRadius)
{
    const double sigma = blurRadius * 0.57735 + 0.5;
    const int radius = std::max(1, int(std::lround(sigma * 0.9)));
    for (int pass = 0; pass < 3; ++pass) {
        boxBlurPass(image, radius, true);
        boxBlurPass(image, radius, false);
    }
}

// A soft shadow of a rounded rectangle, as an image of `size` device pixels.
QImage softShadow(QSize size, const QRectF &shape, double radius, const QColor &color, double blurRadius, qreal ratio)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(ratio, ratio);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(shape, radius, radius);
    }
    blur(image, blurRadius * ratio);
    image.setDevicePixelRatio(ratio);
    return image;
}

void drawText(QPainter &painter, const QRectF &rect, int size, const QColor &color, const QString &text,
              int flags = Qt::AlignCenter)
{
    painter.setFont(AppFonts::pixelifySans(size, QFont::Bold));
    painter.setPen(color);
    painter.drawText(rect, flags, text);
}

void paintBox(QPainter &painter, const QRectF &box)
{
    painter.setPen(QPen(BlocksPainter::wellBorder(), 1));
    painter.setBrush(white(0.05));
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}

} // namespace

QColor BlocksPainter::wellFill()
{
    return QColor::fromRgba(0xFF121314);
}

QColor BlocksPainter::wellBorder()
{
    return QColor::fromRgba(0xFF3B3939);
}

QColor BlocksPainter::gridLine()
{
    return QColor::fromRgba(0xFF282828);
}

QColor BlocksPainter::pauseColor()
{
    return QColor::fromRgba(0xFFFF9800);
}

QColor BlocksPainter::resumeColor()
{
    return QColor::fromRgba(0xFF4CAF50);
}

QString BlocksPainter::buttonLabel(const BlocksGame &game)
{
    if (!game.isRunning())
        return QStringLiteral("Start Game");
    return game.isPaused() ? QStringLiteral("Resume") : QStringLiteral("Pause");
}

void BlocksPainter::paint(QPainter &painter, const BlocksGame &game, const BlocksMotion &motion,
                          const BlocksLayout &layout)
{
    painter.setRenderHint(QPainter::Antialiasing);
    paintWell(painter, game, motion, layout);
    paintStats(painter, game, layout.stats);
    paintNext(painter, game, layout.next);
    paintButton(painter, game, layout.button);
}

const QPixmap &BlocksPainter::emptyWell(qreal ratio)
{
    if (!m_emptyWell.isNull() && m_emptyWell.devicePixelRatio() == ratio)
        return m_emptyWell;
    const QRectF well(kWellShadowMargin, kWellShadowMargin, BlocksLayout::kWellWidth, BlocksLayout::kWellHeight);
    const QSize size(int(std::ceil((well.width() + 2 * kWellShadowMargin) * ratio)),
                     int(std::ceil((well.height() + 2 * kWellShadowMargin) * ratio)));
    // The well's shadow: black at 54 %, spread 2, blur 10.
    QImage image = softShadow(size, well.adjusted(-2, -2, 2, 2), 10, GameColors::withAlpha(Qt::black, 0.54), 10, ratio);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath outline;
        outline.addRoundedRect(well, 8, 8);
        painter.setPen(Qt::NoPen);
        painter.setBrush(wellFill());
        painter.drawPath(outline);
        painter.setClipPath(outline);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(gridLine(), 0.5));
        for (int row = 0; row < BlocksGame::kRows; ++row)
            for (int column = 0; column < BlocksGame::kColumns; ++column)
                painter.drawRect(QRectF(well.left() + column * kCell, well.top() + row * kCell, kCell, kCell)
                                     .adjusted(0.25, 0.25, -0.25, -0.25));
        painter.setClipping(false);
        painter.setPen(QPen(wellBorder(), 2));
        painter.drawRoundedRect(well.adjusted(1, 1, -1, -1), 7, 7);
    }
    m_emptyWell = QPixmap::fromImage(image);
    m_emptyWell.setDevicePixelRatio(ratio);
    return m_emptyWell;
}

const QPixmap &BlocksPainter::cellSprite(const QColor &color, const QColor &glow, Glow shape, qreal ratio)
{
    const QString key = QStringLiteral("%1/%2/%3/%4/%5")
                            .arg(color.rgba())
                            .arg(glow.rgba())
                            .arg(shape.spread)
                            .arg(shape.blur)
                            .arg(ratio);
    auto found = m_sprites.constFind(key);
    if (found != m_sprites.constEnd())
        return *found;
    const int margin = shape.spread + 2 * shape.blur;
    const QRectF cell(margin, margin, kCell, kCell);
    const int side = int(std::ceil((kCell + 2 * margin) * ratio));
    QImage image =
        softShadow(QSize(side, side), cell.adjusted(-shape.spread, -shape.spread, shape.spread, shape.spread),
                   2 + shape.spread, glow, shape.blur, ratio);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient gradient(cell.topLeft(), cell.bottomRight());
        gradient.setColorAt(0, color);
        gradient.setColorAt(1, GameColors::withAlpha(color, 0.7));
        painter.setBrush(gradient);
        painter.setPen(QPen(cellOutline(), 1));
        painter.drawRoundedRect(cell.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    }
    QPixmap sprite = QPixmap::fromImage(image);
    sprite.setDevicePixelRatio(ratio);
    return *m_sprites.insert(key, sprite);
}

void BlocksPainter::paintCell(QPainter &painter, const QRectF &cell, const QColor &color, const QColor &glow,
                              Glow shape, double scale, double angle)
{
    const QPixmap &sprite = cellSprite(color, glow, shape, painter.device()->devicePixelRatioF());
    const double half = kCell / 2.0 + shape.spread + 2 * shape.blur;
    if (scale == 1.0 && angle == 0.0) {
        painter.drawPixmap(QPointF(cell.center().x() - half, cell.center().y() - half), sprite);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(cell.center());
    painter.rotate(angle * 180.0 / M_PI);
    painter.scale(scale, scale);
    painter.drawPixmap(QPointF(-half, -half), sprite);
    painter.restore();
}

void BlocksPainter::paintWell(QPainter &painter, const BlocksGame &game, const BlocksMotion &motion,
                              const BlocksLayout &layout)
{
    const QRectF &well = layout.well;
    painter.drawPixmap(well.topLeft() - QPointF(kWellShadowMargin, kWellShadowMargin),
                       emptyWell(painter.device()->devicePixelRatioF()));

    const Glow cellGlow{1, 4};
    const auto &board = game.board();
    const auto &shadows = game.shadowBoard();
    const QList<int> &clearing = game.clearingRows();
    for (int row = 0; row < BlocksGame::kRows; ++row) {
        const bool fading = clearing.contains(row);
        if (fading) {
            painter.save();
            painter.setOpacity(std::clamp(motion.clear, 0.0, 1.0));
        }
        for (int column = 0; column < BlocksGame::kColumns; ++column) {
            const auto &cell = board.at(row).at(column);
            if (!cell)
                continue;
            const QColor glow = shadows.at(row).at(column).value_or(GameColors::withAlpha(*cell, 0.3));
            paintCell(painter, layout.cell(row, column), *cell, glow, cellGlow, fading ? motion.clear : 1.0, 0.0);
        }
        if (fading)
            painter.restore();
    }

    const auto &piece = game.currentPiece();
    if (piece && game.isRunning() && !game.isClearing()) {
        const ShapeMatrix matrix = piece->matrix();
        const double scale = 1.0 + 0.1 * motion.drop;
        const double angle = 0.1 * motion.rotate;
        for (int i = 0; i < matrix.size(); ++i) {
            for (int j = 0; j < matrix.at(i).size(); ++j) {
                const int row = piece->row + i;
                const int column = piece->column + j;
                if (!matrix.at(i).at(j) || row < 0 || row >= BlocksGame::kRows || column < 0 ||
                    column >= BlocksGame::kColumns)
                    continue;
                paintCell(painter, layout.cell(row, column), piece->color, piece->shadowColor, Glow{2, 6}, scale,
                          angle);
            }
        }
    }

    if (game.isPaused()) {
        painter.fillRect(well, GameColors::withAlpha(Qt::black, 0.54));
        drawText(painter, well, 24, Qt::white, QStringLiteral("PAUSED\nPress P to continue"),
                 Qt::AlignCenter | Qt::TextWordWrap);
    }
}

void BlocksPainter::paintStats(QPainter &painter, const BlocksGame &game, const QRectF &box)
{
    paintBox(painter, box);
    const QRectF inner = box.adjusted(10, 10, -10, -10);
    drawText(painter, QRectF(inner.left(), inner.top(), inner.width(), 22), 18, Qt::white,
             QString::number(game.score()));
    drawText(painter, QRectF(inner.left(), inner.top() + 22, inner.width(), 13), 10, white(0.6),
             QStringLiteral("Score"));
    const double rowTop = inner.top() + 22 + 13 + 8;
    const double halfWidth = inner.width() / 2;
    const QRectF left(inner.left(), rowTop, halfWidth, 18);
    const QRectF right(inner.left() + halfWidth, rowTop, halfWidth, 18);
    drawText(painter, left, 14, Qt::white, QString::number(game.lines()), Qt::AlignLeft | Qt::AlignVCenter);
    drawText(painter, left.translated(0, 18).adjusted(0, 0, 0, -6), 9, Qt::white, QStringLiteral("Lines"),
             Qt::AlignLeft | Qt::AlignVCenter);
    drawText(painter, right, 14, Qt::white, QString::number(game.level()), Qt::AlignRight | Qt::AlignVCenter);
    drawText(painter, right.translated(0, 18).adjusted(0, 0, 0, -6), 9, Qt::white, QStringLiteral("Level"),
             Qt::AlignRight | Qt::AlignVCenter);
}

void BlocksPainter::paintNext(QPainter &painter, const BlocksGame &game, const QRectF &box)
{
    paintBox(painter, box);
    const QRectF inner = box.adjusted(10, 10, -10, -10);
    drawText(painter, QRectF(inner.left(), inner.top(), inner.width(), 15), 12, Qt::white, QStringLiteral("Next"));
    const auto &next = game.nextPiece();
    if (!next)
        return;
    const QPointF area(inner.center().x() - 35, inner.top() + 15 + 8);
    const ShapeMatrix matrix = Tetromino::shapeMatrix(next->type, 0);
    QLinearGradient gradient(0, 0, 12, 10);
    gradient.setColorAt(0, next->color);
    gradient.setColorAt(1, GameColors::withAlpha(next->color, 179 / 255.0));
    painter.setPen(QPen(cellOutline(), 0.5));
    for (int i = 0; i < matrix.size(); ++i) {
        for (int j = 0; j < matrix.at(i).size(); ++j) {
            if (!matrix.at(i).at(j))
                continue;
            const QRectF cell(area.x() + 10 + 12 * j, area.y() + 10 + 10 * i, 12, 10);
            gradient.setStart(cell.topLeft());
            gradient.setFinalStop(cell.bottomRight());
            painter.setBrush(gradient);
            painter.drawRoundedRect(cell.adjusted(0.25, 0.25, -0.25, -0.25), 1, 1);
        }
    }
}

void BlocksPainter::paintButton(QPainter &painter, const BlocksGame &game, const QRectF &button)
{
    const QColor fill = game.isRunning() && !game.isPaused() ? pauseColor() : resumeColor();
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(button, button.height() / 2, button.height() / 2);
    drawText(painter, button, 14, Qt::white, buttonLabel(game));
}

} // namespace quorvel::app
