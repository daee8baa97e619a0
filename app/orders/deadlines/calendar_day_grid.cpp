#include "app/orders/deadlines/calendar_day_grid.h"

#include "app/l10n/s.h"
#include "app/orders/deadlines/calendar_rules.h"
#include "app/orders/deadlines/calendar_widget.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/text_label.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace quorvel::app {

namespace {
constexpr int kRing = 2;
} // namespace

CalendarDayGrid::CalendarDayGrid(const CalendarWidget &calendar, QWidget *parent)
    : QWidget(parent), m_calendar(calendar)
{
    setObjectName(QStringLiteral("calendarDays"));
}

QRect CalendarDayGrid::cellRect(const QDate &day) const
{
    const QList<QList<QDate>> weeks = m_calendar.weeks();
    const int rowHeight = (height() - kWeekdayRowHeight) / qMax(1, int(weeks.size()));
    for (int row = 0; row < weeks.size(); ++row) {
        const int column = int(weeks.at(row).indexOf(day));
        if (column < 0)
            continue;
        const int left = width() * column / 7;
        const int right = width() * (column + 1) / 7;
        return QRect(left, kWeekdayRowHeight + row * rowHeight, right - left, rowHeight);
    }
    return QRect();
}

QDate CalendarDayGrid::dayAt(const QPoint &point) const
{
    for (const QList<QDate> &week : m_calendar.weeks())
        for (const QDate &day : week)
            if (cellRect(day).contains(point))
                return day;
    return QDate();
}

bool CalendarDayGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QDate day = dayAt(help->pos());
        const QString text = day.isValid() ? m_calendar.toolTipFor(day) : QString();
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), plainToolTip(text), this, cellRect(day));
        }
        return true;
    }
    return QWidget::event(event);
}

void CalendarDayGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    const QStringList names = calendar_rules::weekdayNames(S::current());
    painter.setFont(AppFonts::dmSans(11));
    painter.setPen(AppColors::calendarHeaderText());
    for (int column = 0; column < 7; ++column) {
        const int left = width() * column / 7;
        const int right = width() * (column + 1) / 7;
        painter.drawText(QRect(left, 0, right - left, kWeekdayRowHeight), Qt::AlignCenter, names.at(column));
    }

    const QDate today = m_calendar.today();
    const int month = m_calendar.displayedDate().month();
    painter.setFont(AppFonts::dmSans(12));
    for (const QList<QDate> &week : m_calendar.weeks()) {
        for (const QDate &day : week) {
            const QRect cell = cellRect(day);
            const int disc = qMin(kMaxDisc, qMin(cell.width(), cell.height()) - 4);
            const QRectF circle(cell.center().x() - disc / 2.0 + 0.5, cell.center().y() - disc / 2.0 + 0.5, disc, disc);
            if (m_calendar.isMarked(day)) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(AppColors::calendarDeadlineDay());
                painter.drawEllipse(circle);
            }
            if (day == today) {
                painter.setPen(QPen(m_calendar.ringColor(), kRing));
                painter.setBrush(Qt::NoBrush);
                painter.drawEllipse(circle.adjusted(kRing / 2.0, kRing / 2.0, -kRing / 2.0, -kRing / 2.0));
            }
            painter.setPen(day.month() == month ? AppColors::textOnDark() : AppColors::calendarOtherMonthDay());
            painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
        }
    }
}

} // namespace quorvel::app
