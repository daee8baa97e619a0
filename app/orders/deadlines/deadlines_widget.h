#pragma once

#include "app/orders/deadlines/deadline_item.h"
#include "engine/db/row.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace quorvel::engine {
class Clock;
class PeriodicTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class AppContext;
class DeadlineListItem;
class DeadlineQueries;
class EmptyMessagesWidget;

// The open deadlines of all visible clients, nearest day first, one row each (DeadlineListItem); a click on a row
// opens that one order on the orders page. With no deadline, the rotating messages of EmptyMessagesWidget. The
// deadlines are read once, when the list is made; every minute the rows are sorted and drawn again, so the days
// left follow midnight and the rows of today count down and pulse.
class DeadlinesWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kRedrawEvery{60000};
    static constexpr int kRowGap = 8;

    // Reads the time from `clock` and waits on `timers`; with none, the application's.
    DeadlinesWidget(AppContext &context, DeadlineQueries &queries, engine::Clock *clock = nullptr,
                    engine::TimerSource *timers = nullptr, QWidget *parent = nullptr);
    ~DeadlinesWidget() override;

    // What the list holds, in its order.
    const QList<DeadlineItem> &items() const { return m_items; }
    QList<DeadlineListItem *> rows() const { return m_rows; }
    // The empty state while the list is empty, else null.
    EmptyMessagesWidget *emptyMessages() const { return m_empty; }

private:
    QCoro::Task<> loadDeadlines();
    void showRows(const engine::Rows &rows);
    void redraw();
    void rebuildRows();
    void openOrder(const DeadlineItem &item);

    AppContext &m_context;
    DeadlineQueries &m_queries;
    engine::Clock &m_clock;
    engine::TimerSource &m_timers;
    QList<DeadlineItem> m_items;
    QList<DeadlineListItem *> m_rows;
    QStackedLayout *m_stack = nullptr;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    EmptyMessagesWidget *m_empty = nullptr;
    std::unique_ptr<engine::PeriodicTimer> m_redrawTimer;
};

} // namespace quorvel::app
