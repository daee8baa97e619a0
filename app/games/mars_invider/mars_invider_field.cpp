#include "app/games/mars_invider/mars_invider_field.h"

#include "app/games/mars_invider/lunar_patrol_painter.h"
#include "app/games/mars_invider/mars_invider_game.h"
#include "app/ui/theme/app_fonts.h"

#include <QDateTime>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace quorvel::app {

using namespace mars_invider;
using namespace mars_invider_colors;

namespace {

// A second tap within this time makes a double tap; holding this long makes a long press.
constexpr int kDoubleTapMs = 300;
constexpr int kLongPressMs = 500;

QFont pixelFont(int size, double letterSpacing = 0)
{
    QFont font = AppFonts::pixelifySans(size);
    if (letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
    return font;
}

// A text centred on `centre` in a rounded box with a coloured border; radius < 0 makes a pill.
void paintBoxedText(QPainter &painter, const QString &text, const QFont &font, const QColor &color,
                    const QPointF &centre, QSizeF padding, double radius)
{
    painter.setFont(font);
    const QRectF textRect = painter.fontMetrics().boundingRect(text);
    QRectF box(0, 0, textRect.width() + 2 * padding.width(), textRect.height() + 2 * padding.height());
    box.moveCenter(centre);
    const double r = radius < 0 ? box.height() / 2 : radius;
    painter.setPen(QPen(color, 1.5));
    painter.setBrush(withOpacity(Qt::black, 0.6));
    painter.drawRoundedRect(box, r, r);
    painter.setPen(color);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

MarsInviderField::MarsInviderField(MarsInviderGame &game, QWidget *parent)
    : QWidget(parent), m_game(game), m_clock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setMinimumSize(160, 90);
    m_tapTimer.setSingleShot(true);
    m_tapTimer.setInterval(kDoubleTapMs);
    m_longPressTimer.setSingleShot(true);
    m_longPressTimer.setInterval(kLongPressMs);
    connect(&m_tapTimer, &QTimer::timeout, this, [this] { jump(); });
    connect(&m_longPressTimer, &QTimer::timeout, this, [this] {
        m_longPressed = true;
        m_tapTimer.stop();
        m_secondTap = false;
        shoot();
    });
}

QRectF MarsInviderField::fieldRect() const
{
    const double scale = std::min(width() / kFieldWidth, height() / kFieldHeight);
    QRectF rect(0, 0, kFieldWidth * scale, kFieldHeight * scale);
    rect.moveCenter(QRectF(this->rect()).center());
    return rect;
}

void MarsInviderField::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRectF field = fieldRect();
    painter.translate(field.topLeft());
    painter.scale(field.width() / kFieldWidth, field.height() / kFieldHeight);
    paintField(painter);
}

void MarsInviderField::paintField(QPainter &painter) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, kFieldWidth, kFieldHeight);
    // A rectangular clip, then the corners outside the rounding painted over in the ground of the page: a rounded
    // clip path would make every fill of the frame go through a mask.
    painter.setClipRect(box);
    LunarPatrolPainter(m_game.state(), m_clock()).paint(painter);
    paintPills(painter);
    paintBanners(painter);
    paintPaused(painter);
    QPainterPath corners;
    corners.addRect(box);
    QPainterPath rounded;
    rounded.addRoundedRect(box, 8, 8);
    painter.fillPath(corners.subtracted(rounded), m_cornerColor);
    painter.setClipping(false);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 7, 7);
    painter.restore();
}

void MarsInviderField::paintPills(QPainter &painter) const
{
    const State &s = m_game.state();
    const QFont font = pixelFont(13);
    const QSizeF padding(12, 4);
    auto pill = [&](const QString &label, double time, const QColor &color, double top) {
        painter.setFont(font);
        const double height = painter.fontMetrics().height() + 2 * padding.height();
        paintBoxedText(painter, label + QString::number(time, 'f', 1) + QStringLiteral("s"), font, color,
                       QPointF(kFieldWidth / 2, top + height / 2), padding, -1);
    };
    if (s.verticalFireTime > 0)
        pill(QStringLiteral("AMMO BOOST "), s.verticalFireTime, kAmber, 10);
    if (s.shieldTime > 0)
        pill(QStringLiteral("SHIELD "), s.shieldTime, kLightBlue, 48);
}

void MarsInviderField::paintBanners(QPainter &painter) const
{
    const State &s = m_game.state();
    const QPointF centre(kFieldWidth / 2, kFieldHeight / 2);
    if (s.extraLifeBanner.number) {
        const double t = s.extraLifeBanner.time;
        painter.setOpacity(t > 0.9 ? 1 : t / 0.9);
        const double shift = 0.5 * (1 - t / 1.8) - 0.8;
        paintBoxedText(painter, QStringLiteral("EXTRA LIFE!  •  %1 TOTAL").arg(*s.extraLifeBanner.number),
                       pixelFont(20, 1.2), kGreenAccent, centre + QPointF(0, shift * kFieldHeight), QSizeF(16, 8), 12);
    }
    if (s.levelBanner.number) {
        const double t = s.levelBanner.time;
        painter.setOpacity(t > 1.2 ? 1 : t / 1.2);
        const double shift = -1.2 * (1 - t / 2.4);
        painter.setFont(pixelFont(36, 2));
        painter.setPen(withOpacity(Qt::white, 0.75));
        QRectF rect(0, 0, kFieldWidth, 60);
        rect.moveCenter(centre + QPointF(0, shift * kFieldHeight));
        painter.drawText(rect, Qt::AlignCenter, QStringLiteral("LEVEL %1").arg(*s.levelBanner.number));
    }
    if (s.crashBanner.number) {
        const double t = s.crashBanner.time;
        painter.setOpacity(t > 0.9 ? 0.95 : t / 0.9);
        const double shift = 0.4 * (1 - t / 1.8) - 0.3;
        paintBoxedText(painter, QStringLiteral("LIFE LOST  •  %1 LEFT").arg(*s.crashBanner.number), pixelFont(22, 1.5),
                       kRed, centre + QPointF(0, shift * kFieldHeight), QSizeF(16, 8), 12);
    }
    painter.setOpacity(1);
}

void MarsInviderField::paintPaused(QPainter &painter) const
{
    if (!m_game.state().paused)
        return;
    const QRectF box(0, 0, kFieldWidth, kFieldHeight);
    painter.fillRect(box, withOpacity(Qt::black, 0.54));
    painter.setFont(pixelFont(24));
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, QStringLiteral("PAUSED\nP to continue"));
}

void MarsInviderField::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!fieldRect().contains(event->position()))
        return;
    if (event->button() == Qt::RightButton) {
        m_rightDown = true;
    } else if (event->button() == Qt::LeftButton) {
        m_leftDown = true;
        m_longPressed = false;
        m_secondTap = m_tapTimer.isActive();
        m_longPressTimer.start();
    }
}

void MarsInviderField::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() == Qt::RightButton && m_rightDown) {
        m_rightDown = false;
        shoot();
    } else if (event->button() == Qt::LeftButton && m_leftDown) {
        m_leftDown = false;
        m_longPressTimer.stop();
        if (m_longPressed)
            return;
        if (m_secondTap) {
            m_secondTap = false;
            m_tapTimer.stop();
            shoot();
        } else {
            m_tapTimer.start();
        }
    }
}

void MarsInviderField::jump()
{
    m_game.jump();
    if (m_onAction)
        m_onAction();
}

void MarsInviderField::shoot()
{
    m_game.shoot();
    if (m_onAction)
        m_onAction();
}

} // namespace quorvel::app
