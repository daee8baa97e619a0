#include "app/time/chips/session_chip.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/widgets/elided_text_tips.h"
#include "app/ui/widgets/text_label.h"

#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleHints>

#include <algorithm>

namespace quorvel::app {

namespace {

constexpr int kPadding = 12;
constexpr int kGap = 16;
constexpr int kIconSize = 16;
constexpr int kDotSize = 8;
constexpr int kBarHeight = 3;
// The primary colour over a running chip and a paused one.
constexpr double kRunningTint = 0.32;
constexpr double kPausedTint = 0.14;

QFont descriptionFont()
{
    return AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold);
}
QFont timeFont()
{
    return AppFonts::azeretMono(12, QFont::Medium);
}
QFont smallFont()
{
    return AppFonts::dmSans(11);
}
QFont priceFont()
{
    return AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold);
}

} // namespace

SessionChip::SessionChip(QWidget *parent) : QWidget(parent), m_tips(new ElidedTextTips(this))
{
    setAttribute(Qt::WA_Hover);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(QGuiApplication::styleHints()->mousePressAndHoldInterval());
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        m_held = true;
        emit longPressed();
    });
}

void SessionChip::setDisplay(ChipDisplay display)
{
    m_display = std::move(display);
    setToolTip(plainToolTip(m_display.description));
    updateGeometry();
    update();
}

int SessionChip::leftWidth() const
{
    const QFontMetrics description(descriptionFont());
    int width = std::min(kMaxDescriptionWidth, description.horizontalAdvance(m_display.description)) + kDotSize + 6;
    if (m_display.showsTime) {
        int line = kIconSize + 4 + QFontMetrics(timeFont()).horizontalAdvance(m_display.timeText);
        if (!m_display.startText.isEmpty())
            line += 8 + QFontMetrics(smallFont()).horizontalAdvance(m_display.startText);
        width = std::max(width, line);
    }
    return width;
}

int SessionChip::rightWidth() const
{
    int width = kIconSize + 2 + QFontMetrics(priceFont()).horizontalAdvance(m_display.priceText);
    if (!m_display.budgetText.isEmpty())
        width = std::max(width, QFontMetrics(smallFont()).horizontalAdvance(m_display.budgetText));
    return width;
}

QSize SessionChip::sizeHint() const
{
    return QSize(kPadding + leftWidth() + kGap + rightWidth() + kPadding,
                 m_display.fixedRevision ? kFixedRevisionHeight : kHeight);
}

QColor SessionChip::dotColor() const
{
    switch (m_display.dot) {
    case ChipDisplay::Dot::overBudget:
        return AppColors::chipOverBudget();
    case ChipDisplay::Dot::paused:
        return AppColors::chipPaused();
    case ChipDisplay::Dot::active:
    case ChipDisplay::Dot::none:
        break;
    }
    // On the running chip's ground: the idle fill under the primary colour's tint.
    QColor tint = AppColors::primary();
    tint.setAlphaF(kRunningTint);
    return AppColors::primaryMarkOn(AppColors::over(tint, AppColors::chipIdle()));
}

void SessionChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ChipDisplay &chip = m_display;
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath shape;
    shape.addRoundedRect(frame, AppMetrics::kLargeRadius, AppMetrics::kLargeRadius);

    painter.fillPath(shape, AppColors::chipIdle());
    if (chip.active) {
        QColor tint = AppColors::primary();
        tint.setAlphaF(chip.paused ? kPausedTint : kRunningTint);
        painter.fillPath(shape, tint);
    }
    if (chip.budgeted) {
        painter.save();
        painter.setClipPath(shape);
        const QRectF track(frame.left(), frame.bottom() - kBarHeight, frame.width(), kBarHeight);
        painter.fillRect(track, AppColors::progressTrack());
        painter.fillRect(QRectF(track.left(), track.top(), track.width() * chip.progress, kBarHeight),
                         chip.overBudget ? AppColors::chipOverBudget() : AppColors::primary());
        painter.restore();
    }
    QColor border = chip.active ? AppColors::primary() : AppColors::faintWhite(0.08);
    if (chip.active && chip.paused)
        border.setAlphaF(0.6);
    painter.setPen(QPen(border, chip.active ? 2.0 : 1.0));
    painter.drawPath(shape);

    const bool showsDot = chip.dot != ChipDisplay::Dot::none;
    const int right = width() - kPadding;
    const int rightLeft = right - rightWidth();
    const int top = chip.fixedRevision ? 8 : 10;
    int x = kPadding;

    // First line: the status dot and the description.
    if (showsDot) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(dotColor());
        painter.drawEllipse(QRectF(x, top + 5, kDotSize, kDotSize));
    }
    const int textLeft = x + (showsDot ? kDotSize + 6 : 0);
    painter.setFont(descriptionFont());
    painter.setPen(AppColors::textOnDark());
    // The description is the user's: on one line, cut with "…" and isolated as every name (ElidedTextTips).
    const QRect descriptionArea(textLeft, top, std::max(0, rightLeft - kGap - textLeft), 18);
    m_tips->clear();
    painter.drawText(descriptionArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     m_tips->fitLine(chip.description, descriptionFont(), descriptionArea));

    // Second line: play or pause, the time and the start.
    if (chip.showsTime) {
        const int lineTop = top + 24;
        const bool running = chip.active && !chip.paused;
        const QColor iconColor = chip.active ? dotColor() : AppColors::secondaryTextOnDark();
        AppIcons::paint(painter, QRectF(x - 2, lineTop, kIconSize + 2, kIconSize + 2),
                        running ? AppIcon::Pause : AppIcon::PlayArrow, iconColor);
        x += kIconSize + 4;
        painter.setFont(timeFont());
        painter.setPen(chip.overBudget ? AppColors::chipOverBudget().lighter(160) : AppColors::textOnDark());
        const int timeWidth = QFontMetrics(timeFont()).horizontalAdvance(chip.timeText);
        painter.drawText(QRect(x, lineTop, timeWidth + 2, 18), Qt::AlignLeft | Qt::AlignVCenter, chip.timeText);
        x += timeWidth + 8;
        if (!chip.startText.isEmpty()) {
            painter.setFont(smallFont());
            painter.setPen(AppColors::mutedTextOnDark());
            painter.drawText(QRect(x, lineTop, std::max(0, rightLeft - x), 18), Qt::AlignLeft | Qt::AlignVCenter,
                             chip.startText);
        }
    }

    // Right: the price and, below it, the budget.
    const int priceWidth = QFontMetrics(priceFont()).horizontalAdvance(chip.priceText);
    AppIcons::paint(painter, QRectF(right - priceWidth - kIconSize - 2, top + 1, kIconSize, kIconSize),
                    AppIcon::AttachMoney, AppColors::secondaryTextOnDark());
    painter.setFont(priceFont());
    painter.setPen(AppColors::textOnDark());
    painter.drawText(QRect(right - priceWidth, top, priceWidth, 18), Qt::AlignRight | Qt::AlignVCenter, chip.priceText);
    if (!chip.budgetText.isEmpty()) {
        painter.setFont(smallFont());
        painter.setPen(AppColors::mutedTextOnDark());
        painter.drawText(QRect(rightLeft, top + 24, right - rightLeft, 18), Qt::AlignRight | Qt::AlignVCenter,
                         chip.budgetText);
    }
}

void SessionChip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        m_held = false;
        m_holdTimer.start();
    }
    event->accept();
}

void SessionChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const bool wasHeld = m_held || !m_holdTimer.isActive();
    m_holdTimer.stop();
    if (!wasHeld && rect().contains(event->position().toPoint()))
        emit tapped();
    m_held = false;
}

void SessionChip::contextMenuEvent(QContextMenuEvent *event)
{
    m_holdTimer.stop();
    event->accept();
    emit longPressed();
}

} // namespace quorvel::app
