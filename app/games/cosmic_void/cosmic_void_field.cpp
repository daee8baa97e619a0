#include "app/games/cosmic_void/cosmic_void_field.h"

#include "app/games/cosmic_void/armada_painter.h"
#include "app/games/cosmic_void/cosmic_void_colors.h"
#include "app/games/cosmic_void/cosmic_void_game.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace quorvel::app {

namespace colors = cosmic_void_colors;

namespace {

constexpr double kBadgeTop = 8;
constexpr double kSecondBadgeTop = 40;
constexpr double kBadgePaddingX = 12;
constexpr double kBadgePaddingY = 5;

QFont badgeFont()
{
    QFont font = AppFonts::pixelifySans(12, QFont::Bold);
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1);
    return font;
}

// A pill with a border and text in its colour, its top centre at `topCentre`.
void drawStatusBadge(QPainter &painter, const QString &text, QRgb rgb, QPointF topCentre)
{
    const QFont font = badgeFont();
    const QFontMetricsF metrics(font);
    const QSizeF size(metrics.horizontalAdvance(text) + 2 * kBadgePaddingX, metrics.height() + 2 * kBadgePaddingY);
    const QRectF pill(topCentre.x() - size.width() / 2, topCentre.y(), size.width(), size.height());
    const QColor colour = QColor::fromRgba(rgb);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(colour, 1));
    painter.drawRoundedRect(pill.adjusted(0.5, 0.5, -0.5, -0.5), size.height() / 2, size.height() / 2);
    painter.setFont(font);
    painter.drawText(pill, Qt::AlignCenter, text);
}

QString secondsText(const QString &label, double seconds)
{
    return label + QLatin1Char(' ') + QString::number(seconds, 'f', 1) + QLatin1Char('s');
}

} // namespace

CosmicVoidField::CosmicVoidField(const CosmicVoidGame &game, QWidget *parent) : QWidget(parent), m_game(game)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(40, 50);
}

QRectF CosmicVoidField::boxRect() const
{
    const double width = std::min<double>(CosmicVoidGame::kFieldWidth, this->width());
    const double height = std::min<double>(CosmicVoidGame::kFieldHeight, this->height());
    return QRectF(std::floor((this->width() - width) / 2), std::floor((this->height() - height) / 2), width, height);
}

QStringList CosmicVoidField::badgeTexts() const
{
    QStringList texts;
    if (m_game.hasShield())
        texts.append(secondsText(QStringLiteral("SHIELD"), m_game.shieldTime()));
    if (m_game.hasWings())
        texts.append(secondsText(QStringLiteral("WINGS"), m_game.wingsTime()));
    return texts;
}

void CosmicVoidField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF box = boxRect();
    painter.fillRect(box, Qt::black);
    // The field fills the whole box and the border is drawn over its outermost pixels: at full size the field is then
    // drawn unscaled, where text comes from the glyph cache instead of being filled as outlines.
    const QRectF field = box;
    ArmadaPainter(m_game).paint(painter, field);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipRect(field);
    const double centreX = box.center().x();
    if (m_game.hasShield())
        drawStatusBadge(painter, secondsText(QStringLiteral("SHIELD"), m_game.shieldTime()), colors::kCyanAccent,
                        {centreX, box.top() + kBadgeTop});
    if (m_game.hasWings())
        drawStatusBadge(painter, secondsText(QStringLiteral("WINGS"), m_game.wingsTime()), colors::kDeepOrangeAccent,
                        {centreX, box.top() + (m_game.hasShield() ? kSecondBadgeTop : kBadgeTop)});
}

} // namespace quorvel::app
