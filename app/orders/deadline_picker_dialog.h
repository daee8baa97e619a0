#pragma once

#include "app/orders/deadline_picker_state.h"

#include <QCalendarWidget>
#include <QDateTime>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QToolButton;

namespace quorvel::app {

// The day grid of the deadline picker: days outside the pickable range grey, today ringed in the primary colour,
// the picked day on red while the highlight is on.
class DeadlineCalendar : public QCalendarWidget {
    Q_OBJECT
public:
    static constexpr QRgb kPickedDay = 0xFFD71B0E;

    DeadlineCalendar(const DeadlinePickerState &state, QWidget *parent = nullptr);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    const DeadlinePickerState &m_state;
};

// The deadline picker's box (260 by 420): its own month header with arrows over the day grid, the hour and minute
// row and the "Cancel" / "OK" buttons. It reports the chosen date-time or a cancel; the dialog around it closes.
class DeadlinePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{260, 420};
    static constexpr QRgb kBackground = 0xFF2E3138;

    DeadlinePicker(const QDateTime &now, const std::optional<QDateTime> &initial, QWidget *parent = nullptr);

    const DeadlinePickerState &state() const { return m_state; }
    // "March 2025": the month's name with an upper-case first letter and the year.
    static QString monthTitle(const QDate &day);

signals:
    void accepted(const QDateTime &deadline);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();

    DeadlinePickerState m_state;
    DeadlineCalendar *m_calendar;
    QToolButton *m_previous;
    QToolButton *m_next;
    QLabel *m_title;
    QComboBox *m_hours;
    QComboBox *m_minutes;
};

// Shows the picker as a modal dialog over `context`'s window; the chosen date-time, or none when cancelled or
// dismissed by a click beside it.
QCoro::Task<std::optional<QDateTime>> pickDeadline(QWidget *context, std::optional<QDateTime> initial);

} // namespace quorvel::app
