#include "app/shell/floating_buttons/button_check_row.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

namespace {
constexpr int kRowHeight = 48;
constexpr int kTileRadius = AppMetrics::kMediumRadius;
constexpr int kHorizontalPadding = 16;
constexpr int kBoxSize = 18;
constexpr int kLabelFontSize = AppFonts::kBodyPixels;
constexpr qreal kDisabledOpacity = 0.38;
} // namespace

ButtonCheckRow::ButtonCheckRow(int id, const QString &label, QWidget *parent) : QAbstractButton(parent), m_id(id)
{
    setObjectName(QStringLiteral("buttonRow%1").arg(id));
    setText(label);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFont(AppFonts::dmSans(kLabelFontSize));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ButtonCheckRow::sizeHint() const
{
    const int textWidth = fontMetrics().horizontalAdvance(text());
    return {kHorizontalPadding * 3 + textWidth + kBoxSize, kRowHeight};
}

QSize ButtonCheckRow::minimumSizeHint() const
{
    return {kHorizontalPadding * 3 + kBoxSize, kRowHeight};
}

void ButtonCheckRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath tile;
    tile.addRoundedRect(QRectF(rect()), kTileRadius, kTileRadius);
    painter.fillPath(tile, AppColors::tileBackground());
    if (!isEnabled())
        painter.setOpacity(kDisabledOpacity);

    const QRectF box(width() - kHorizontalPadding - kBoxSize, (height() - kBoxSize) / 2.0, kBoxSize, kBoxSize);
    const QRectF label(kHorizontalPadding, 0, box.left() - 2 * kHorizontalPadding, height());
    painter.setPen(AppColors::textOnDark());
    painter.setFont(font());
    painter.drawText(label, Qt::AlignVCenter | Qt::AlignLeft,
                     fontMetrics().elidedText(text(), Qt::ElideRight, int(label.width())));

    // The ticked box stands out from the tile; its tick reads on it.
    const QColor primary = AppColors::primaryMarkOn(AppColors::tileBackground());
    if (isChecked()) {
        QPainterPath fill;
        fill.addRoundedRect(box, 2, 2);
        painter.fillPath(fill, primary);
        QPainterPath tick;
        tick.moveTo(box.left() + box.width() * 0.22, box.top() + box.height() * 0.52);
        tick.lineTo(box.left() + box.width() * 0.42, box.top() + box.height() * 0.72);
        tick.lineTo(box.left() + box.width() * 0.80, box.top() + box.height() * 0.30);
        painter.setPen(QPen(AppColors::textOn(primary), 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(tick);
    } else {
        painter.setPen(QPen(AppColors::checkBoxBorder(), 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), 2, 2);
    }
}

} // namespace quorvel::app
