#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <chrono>

namespace quorvel::app {
class S;
}

namespace quorvel::app::calendar_rules {

// The weeks of the month of `displayed`, Monday first: from the Monday on or before its 1st to the Sunday on or
// after its last day, seven consecutive calendar days a row, so four to six rows.
QList<QList<QDate>> monthRows(const QDate &displayed);

// The 1st of the month before and after the month of `day`; January goes back to December of the year before.
QDate previousMonth(const QDate &day);
QDate nextMonth(const QDate &day);

// "March 2026": the month's name in the messages, a blank and the year.
QString monthTitle(const QDate &day, const S &s);
// The weekday row, Monday first: "Mo" ... "Su".
QStringList weekdayNames(const S &s);

// What a day with deadlines tells on hover: each client with ":" on its line, its orders' descriptions one a line,
// and a blank line before the next client; no white space at either end. Each name and description is shown on one
// line as a name on a screen: isolated, cut with "…" to kTooltipNameWidth pixels of the tip's font.
inline constexpr int kTooltipNameWidth = 360;
QString tooltipText(const QMap<QString, QStringList> &descriptionsByClient);

// How long from `now` until one second past the next local midnight. Measured on the calendar each time, so a day
// of 23 or 25 hours (a clock change) still ends at its midnight.
std::chrono::milliseconds untilNextRefresh(const QDateTime &now);

} // namespace quorvel::app::calendar_rules
