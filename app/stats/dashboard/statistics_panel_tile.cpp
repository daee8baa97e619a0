#include "app/stats/dashboard/statistics_panel_tile.h"

#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/stores/statistics_keys.h"
#include "app/l10n/s.h"
#include "app/orders/deadlines/calendar_widget.h"
#include "app/orders/deadlines/deadlines_widget.h"
#include "app/stats/dashboard/animated_value.h"
#include "app/stats/dashboard/dots_indicator.h"
#include "app/stats/dashboard/fitted_value.h"
#include "app/stats/dashboard/statistic_card.h"
#include "app/stats/dashboard/statistics_widget_state.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QMouseEvent>
#include <QVBoxLayout>

namespace quorvel::app {

namespace rules = statistics_panel_rules;
namespace keys = statistics_keys;

namespace {

constexpr int kLargestCount = 42;
constexpr int kSmallestCount = 12;

} // namespace

StatisticsPanelTile::StatisticsPanelTile(StatisticsWidgetState &state, AppContext &context, DatabaseHelper &database,
                                         QWidget *parent)
    : CommandCenterPane(parent), m_state(state), m_context(context), m_database(database)
{
    setObjectName(QStringLiteral("panelTile"));
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(8, 6, 8, 8);
    m_column->setSpacing(4);
    m_label = StatisticCard::styleCaption(new PlainLabel(this), QStringLiteral("panelTileLabel"));
    m_label->setCursor(Qt::PointingHandCursor);
    m_label->installEventFilter(this);
    m_column->addWidget(m_label, 0, Qt::AlignLeft);
    m_dots = new DotsIndicator(4, 0, this);
    connect(m_dots, &DotsIndicator::tapped, &m_state, &StatisticsWidgetState::cycleCalendarMode);
    refresh();
}

void StatisticsPanelTile::refresh()
{
    const int mode = m_state.panelMode();
    m_label->setText(rules::panelModeLabel(S::current(), mode));
    m_dots->setActive(mode);
    // The calendar and the list keep their own timers and reloads: each visit makes its view once.
    if (mode != m_shownMode) {
        delete m_view;
        m_view = buildView(mode);
        m_column->addWidget(m_view, 1);
        m_shownMode = mode;
    }
    if (mode == rules::kLateOrdersMode || mode == rules::kUnsettledMode)
        showCount(mode == rules::kLateOrdersMode);
    m_dots->raise();
}

void StatisticsPanelTile::showCount(bool late)
{
    const QVariant figure = m_state.figures().value(late ? keys::kLateOrdersCount : rules::kNotIncludedOrdersCount);
    const QString count = rules::countText(figure);
    auto *holder = new QWidget;
    auto *lines = new QVBoxLayout(holder);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(6);
    lines->addStretch(1);
    lines->addWidget(new FittedValue(count, kLargestCount, kSmallestCount));
    if (late && count == QLatin1String("0")) {
        auto *motivation = new PlainLabel(S::current().stats_late_orders_motivation());
        motivation->setObjectName(QStringLiteral("lateOrdersMotivation"));
        motivation->setFont(AppFonts::dmSans(13, QFont::Bold));
        motivation->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
        motivation->setAlignment(Qt::AlignCenter);
        lines->addWidget(motivation);
    }
    lines->addStretch(1);
    m_view->findChild<AnimatedValue *>()->setView(
        (late ? rules::kLateOrders : rules::kNotIncludedOrders) + QLatin1Char('-') + count, holder);
    if (late)
        m_footer->setText(rules::translateInterval(S::current(), m_state.period(rules::kLateOrders)));
}

QWidget *StatisticsPanelTile::buildView(int mode)
{
    m_footer = nullptr;
    switch (mode) {
    case rules::kDeadlinesMode:
        return new DeadlinesWidget(m_context, m_database.deadlineQueries(), nullptr, nullptr, this);
    case rules::kLateOrdersMode:
    case rules::kUnsettledMode: {
        auto *view = new QWidget(this);
        view->setObjectName(mode == rules::kLateOrdersMode ? QStringLiteral("lateOrdersView")
                                                           : QStringLiteral("unsettledOrdersView"));
        auto *column = new QVBoxLayout(view);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(new AnimatedValue(view), 1);
        m_footer = StatisticCard::styleCaption(new PlainLabel(view), QStringLiteral("panelTileFooter"));
        m_footer->setWordWrap(true);
        m_footer->setCursor(Qt::PointingHandCursor);
        m_footer->installEventFilter(this);
        if (mode == rules::kUnsettledMode)
            m_footer->setText(S::current().stats_not_included_in_statements_desc());
        column->addWidget(m_footer);
        return view;
    }
    default:
        return new CalendarWidget(m_context, m_database.deadlineQueries(), nullptr, nullptr, this);
    }
}

bool StatisticsPanelTile::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == m_label) {
            m_state.cycleCalendarMode();
            return true;
        }
        if (watched == m_footer && m_footer) {
            if (m_shownMode == rules::kLateOrdersMode)
                m_state.onIntervalChanged(rules::kLateOrders);
            else
                runDetached(m_state.openNotIncludedOrders());
            return true;
        }
    }
    return CommandCenterPane::eventFilter(watched, event);
}

void StatisticsPanelTile::resizeEvent(QResizeEvent *event)
{
    CommandCenterPane::resizeEvent(event);
    const QSize size = m_dots->sizeHint();
    m_dots->setGeometry(width() - size.width() - 6, 6, size.width(), size.height());
}

} // namespace quorvel::app
