#include "app/orders/deadlines/deadlines_widget.h"

#include "app/core/detached_task.h"
#include "app/data/stores/deadline_queries.h"
#include "app/l10n/s.h"
#include "app/orders/deadlines/deadline_list_item.h"
#include "app/orders/deadlines/deadline_list_rules.h"
#include "app/orders/deadlines/empty_messages_widget.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "engine/time/clock.h"
#include "engine/time/timer_source.h"

#include <QDebug>
#include <QPointer>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <stdexcept>

namespace quorvel::app {

namespace rules = deadline_list_rules;

namespace {
void logLoadFailure(const std::exception &error)
{
    qDebug().noquote() << "[DeadlinesWidget] deadlines not loaded:" << error.what();
}
} // namespace

DeadlinesWidget::DeadlinesWidget(AppContext &context, DeadlineQueries &queries, engine::Clock *clock,
                                 engine::TimerSource *timers, QWidget *parent)
    : QWidget(parent), m_context(context), m_queries(queries), m_clock(clock ? *clock : engine::Clock::instance()),
      m_timers(timers ? *timers : engine::TimerSource::instance())
{
    setObjectName(QStringLiteral("deadlinesList"));
    m_stack = new QStackedLayout(this);
    m_stack->setContentsMargins(0, 0, 0, 0);

    m_list = new QScrollArea(this);
    m_list->setObjectName(QStringLiteral("deadlineRows"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(
        QStringLiteral(
            "QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"
            "QScrollBar:vertical { width: 8px; background: transparent; margin: 0; }"
            "QScrollBar::handle:vertical { background: %1; margin-left: 4px; border-radius: 2px; min-height: 24px; }"
            "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
            "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }")
            .arg(AppColors::css(AppColors::deadlineScrollHandle())));
    auto *content = new QWidget;
    m_rowsLayout = new QVBoxLayout(content);
    m_rowsLayout->setContentsMargins(0, 0, 0, 0);
    m_rowsLayout->setSpacing(kRowGap);
    m_rowsLayout->addStretch(1);
    m_list->setWidget(content);
    m_stack->addWidget(m_list);

    rebuildRows();
    m_redrawTimer = m_timers.startPeriodic(kRedrawEvery, [this] { redraw(); });
    runDetached(loadDeadlines());
}

DeadlinesWidget::~DeadlinesWidget() = default;

QCoro::Task<> DeadlinesWidget::loadDeadlines()
{
    QPointer<DeadlinesWidget> self(this);
    engine::Rows rows;
    try {
        rows = co_await m_queries.getDeadlinesWithPaths();
    } catch (const std::exception &error) {
        logLoadFailure(error);
        co_return;
    }
    if (self)
        self->showRows(rows);
}

void DeadlinesWidget::showRows(const engine::Rows &rows)
{
    try {
        const QList<DeadlineItem> items = rules::itemsFromRows(rows, S::current().command_center_unknown_client());
        m_items = rules::sortedByDaysRemaining(items, m_clock.now());
    } catch (const std::exception &error) {
        logLoadFailure(error);
        return;
    }
    rebuildRows();
}

void DeadlinesWidget::rebuildRows()
{
    for (DeadlineListItem *row : std::as_const(m_rows))
        delete row;
    m_rows.clear();
    for (const DeadlineItem &item : std::as_const(m_items)) {
        auto *row =
            new DeadlineListItem(item, m_clock, m_timers, [this](const DeadlineItem &tapped) { openOrder(tapped); });
        m_rowsLayout->insertWidget(m_rowsLayout->count() - 1, row);
        m_rows.append(row);
    }
    if (m_items.isEmpty() && !m_empty) {
        m_empty = new EmptyMessagesWidget(&m_timers, this);
        m_stack->addWidget(m_empty);
        m_stack->setCurrentWidget(m_empty);
    } else if (!m_items.isEmpty()) {
        delete m_empty;
        m_empty = nullptr;
        m_stack->setCurrentWidget(m_list);
    }
}

void DeadlinesWidget::redraw()
{
    const QList<DeadlineItem> sorted = rules::sortedByDaysRemaining(m_items, m_clock.now());
    m_items = sorted;
    for (int i = 0; i < m_rows.size() && i < m_items.size(); ++i) {
        if (!(m_rows.at(i)->item() == m_items.at(i)))
            m_rows.at(i)->setItem(m_items.at(i));
        m_rows.at(i)->refresh();
    }
}

void DeadlinesWidget::openOrder(const DeadlineItem &item)
{
    OrderNavigationRequest request;
    request.clientId = item.clientId;
    request.orderNumber = item.orderNumber;
    request.showInList = false;
    request.onlyNotInStatement = false;
    m_context.orderNavigation().setRequest(request);
    m_context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kOrders);
}

} // namespace quorvel::app
