#pragma once

#include "app/orders/deadline_picker/deadline_picker_state.h"
#include "app/ui/theme/app_metrics.h"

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
    DeadlineCalendar(const DeadlinePickerState &state, QWidget *parent = nullptr);

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    const DeadlinePickerState &m_state;
};

// What the orders screen's picker answers: a new deadline, or its removal.
struct DeadlineChoice {
    enum class Action { setDeadline, removeDeadline };
    Action action = Action::setDeadline;
    QDateTime date;              // for setDeadline
    bool addToReminders = false; // the picker has no control for it
};

// The deadline picker's box (260 by 420): its own month header with arrows over the day grid, the hour and minute
// row and the button row. The new-order form's row has "Cancel" and "OK"; the orders screen's has "Remove deadline"
// and "Set deadline". It reports the answer; the dialog around it closes.
class DeadlinePicker : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{260, 420};
    static constexpr int kCornerRadius = AppMetrics::kLargeRadius;
    enum class Buttons { cancelOk, removeSet };

    DeadlinePicker(const QDateTime &now, const std::optional<QDateTime> &initial, Buttons buttons = Buttons::cancelOk,
                   QWidget *parent = nullptr);

    const DeadlinePickerState &state() const { return m_state; }
    // "March 2025": the month's name with an upper-case first letter and the year.
    static QString monthTitle(const QDate &day);

signals:
    void accepted(const QDateTime &deadline);
    void cancelled();
    void removeRequested();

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

// The orders screen's variant: starts from the order's deadline (none for now); answers "Set deadline" or "Remove
// deadline", or none when dismissed by a click beside it.
QCoro::Task<std::optional<DeadlineChoice>> pickOrderDeadline(QWidget *context, std::optional<QDateTime> initial);

} // namespace quorvel::app
