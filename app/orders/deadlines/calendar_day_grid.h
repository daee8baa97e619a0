#pragma once

#include <QDate>
#include <QWidget>

namespace quorvel::app {

class CalendarWidget;

// The weekday names and the day cells of the deadline calendar, drawn from what the calendar holds; it shows the
// tooltip of the day under the pointer.
class CalendarDayGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWeekdayRowHeight = 20;
    static constexpr int kMaxDisc = 26;

    explicit CalendarDayGrid(const CalendarWidget &calendar, QWidget *parent = nullptr);

    // The cell of the day in this widget's coordinates; empty for a day not shown.
    QRect cellRect(const QDate &day) const;
    // The day whose cell holds the point; invalid outside the cells.
    QDate dayAt(const QPoint &point) const;

    QSize sizeHint() const override { return QSize(280, 180); }
    QSize minimumSizeHint() const override { return QSize(140, 100); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    const CalendarWidget &m_calendar;
};

} // namespace quorvel::app
