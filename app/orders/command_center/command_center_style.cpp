#include "app/orders/command_center/command_center_style.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

void CommandCenterStyle::paintPane(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The rim's centre line lies half its width inside the rect, so the whole line shows.
    const qreal inset = kBorderWidth / 2.0;
    QPainterPath shape;
    shape.addRoundedRect(rect.adjusted(inset, inset, -inset, -inset), kRadius - inset, kRadius - inset);
    painter.fillPath(shape, AppColors::commandCenterPane());
    painter.setPen(QPen(AppColors::commandCenterPaneBorder(), kBorderWidth));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
    painter.restore();
}

void CommandCenterPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CommandCenterStyle::paintPane(painter, rect());
}

QString CommandCenterStyle::paneStyleSheet(const QString &selector)
{
    return QStringLiteral("%1 { background-color: %2; border: %3px solid %4; border-radius: %5px; }")
        .arg(selector, AppColors::css(AppColors::commandCenterPane()))
        .arg(kBorderWidth)
        .arg(AppColors::css(AppColors::commandCenterPaneBorder()))
        .arg(kRadius);
}

QString CommandCenterStyle::scrollBarStyleSheet(const QString &scrollArea)
{
    return QStringLiteral("%1 QScrollBar:vertical { width: 10px; padding-left: 4px; background: transparent;"
                          " margin: 0; border: none; }"
                          "%1 QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 24px; }"
                          "%1 QScrollBar::add-line, %1 QScrollBar::sub-line { height: 0; }"
                          "%1 QScrollBar::add-page, %1 QScrollBar::sub-page { background: transparent; }")
        .arg(scrollArea, AppColors::css(AppColors::commandCenterPaneBorder()));
}

QLabel *CommandCenterStyle::createHeader(const QString &text, QWidget *parent)
{
    auto *header = new PlainLabel(text, parent);
    header->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::Medium));
    header->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
    return header;
}

} // namespace quorvel::app
