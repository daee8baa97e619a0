#include "app/orders/deadlines/calendar_rules.h"

#include "app/l10n/month_names.h"
#include "app/l10n/s.h"
#include "app/ui/widgets/elided_text_tips.h"

#include <QToolTip>

namespace quorvel::app::calendar_rules {

QList<QList<QDate>> monthRows(const QDate &displayed)
{
    const QDate first(displayed.year(), displayed.month(), 1);
    const QDate last(displayed.year(), displayed.month(), displayed.daysInMonth());
    const QDate end = last.addDays(Qt::Sunday - last.dayOfWeek());
    QList<QList<QDate>> rows;
    for (QDate day = first.addDays(Qt::Monday - first.dayOfWeek()); day < end;) {
        QList<QDate> row;
        for (int cell = 0; cell < 7; ++cell) {
            row.append(day);
            day = day.addDays(1);
        }
        rows.append(row);
    }
    return rows;
}

QDate previousMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1).addMonths(-1);
}

QDate nextMonth(const QDate &day)
{
    return QDate(day.year(), day.month(), 1).addMonths(1);
}

QString monthTitle(const QDate &day, const S &s)
{
    return calendarMonthName(s, day.month()) + QLatin1Char(' ') + QString::number(day.year());
}

QStringList weekdayNames(const S &s)
{
    return QStringList() << s.calendar_day_mon() << s.calendar_day_tue() << s.calendar_day_wed() << s.calendar_day_thu()
                         << s.calendar_day_fri() << s.calendar_day_sat() << s.calendar_day_sun();
}

QString tooltipText(const QMap<QString, QStringList> &descriptionsByClient)
{
    // Each name on one line of the tip, isolated and cut with "…" after its isolate: an override in it cannot take
    // the ":" or the next line, a line break in it cannot split its heading.
    const QFont font = QToolTip::font();
    const auto shown = [&font](const QString &name) {
        return ElidedTextTips::fitLines(name, font, kTooltipNameWidth, 1).lines.value(0);
    };
    QString text;
    for (auto client = descriptionsByClient.cbegin(); client != descriptionsByClient.cend(); ++client) {
        text += shown(client.key()) + QStringLiteral(":\n");
        for (const QString &description : client.value())
            text += shown(description) + QLatin1Char('\n');
        text += QLatin1Char('\n');
    }
    return text.trimmed();
}

std::chrono::milliseconds untilNextRefresh(const QDateTime &now)
{
    const QDateTime next = now.date().addDays(1).startOfDay().addSecs(1);
    return std::chrono::milliseconds(now.msecsTo(next));
}

} // namespace quorvel::app::calendar_rules
