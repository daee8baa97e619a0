#pragma once

#include "engine/time/one_shot_timer.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QSet>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

class QLabel;
class QToolButton;

namespace quorvel::engine {
class Clock;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class AppContext;
class CalendarDayGrid;
class DeadlineQueries;

// A small month calendar of the deadlines: the days on which open orders of visible clients are due are red discs,
// today has a ring in the primary colour, and hovering over a red day lists its orders by client. The arrows move a
// month back or on; a click on a day does nothing. The deadlines are read when the calendar is made, again one second
// after every local midnight, when the calendar also goes back to the current month, and when the month changes: it
// keeps every marked day but the orders of the weeks shown alone.
class CalendarWidget : public QWidget {
    Q_OBJECT
public:
    // The descriptions of the orders due on one day, by client.
    using DeadlinesByClient = QMap<QString, QStringList>;

    // Reads the time from `clock` and waits on `timers`; with none, the application's.
    CalendarWidget(AppContext &context, DeadlineQueries &queries, engine::Clock *clock = nullptr,
                   engine::TimerSource *timers = nullptr, QWidget *parent = nullptr);
    ~CalendarWidget() override;

    // A day of the month shown.
    QDate displayedDate() const { return m_displayed; }
    QString titleText() const;
    // The weeks shown, Monday first.
    QList<QList<QDate>> weeks() const;
    bool isMarked(const QDate &day) const { return m_days.contains(day); }
    // The day with the ring: the clock's date now.
    QDate today() const;
    // The colour of today's ring: the theme's primary colour as it is now.
    QColor ringColor() const;
    // What hovering over the day shows; empty for a day without deadlines.
    QString toolTipFor(const QDate &day) const;

    void previousMonth();
    void nextMonth();

private:
    QCoro::Task<> loadDeadlines();
    void showDeadlines(const QSet<QDate> &days, const QMap<QDateTime, DeadlinesByClient> &deadlines);
    void scheduleMidnightRefresh();
    void refreshAtMidnight();
    void rebuild();

    AppContext &m_context;
    DeadlineQueries &m_queries;
    engine::Clock &m_clock;
    QDate m_displayed;
    // Every day with deadlines, and what is due on the days of the weeks shown (read again with each month).
    QSet<QDate> m_days;
    QMap<QDate, DeadlinesByClient> m_deadlines;
    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_forward = nullptr;
    CalendarDayGrid *m_grid = nullptr;
    engine::OneShotTimer m_refresh;
};

} // namespace quorvel::app
