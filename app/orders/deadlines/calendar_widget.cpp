#include "app/orders/deadlines/calendar_widget.h"

#include "app/core/detached_task.h"
#include "app/data/stores/deadline_queries.h"
#include "app/l10n/s.h"
#include "app/orders/deadlines/calendar_day_grid.h"
#include "app/orders/deadlines/calendar_rules.h"
#include "app/shell/app_context.h"
#include "app/ui/state/change_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/theme_notifier.h"
#include "app/ui/widgets/text_label.h"
#include "engine/time/clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kArrowSize = 26;
constexpr int kArrowIcon = 20;

QToolButton *arrow(AppIcon icon, const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFixedSize(kArrowSize, kArrowSize);
    button->setIconSize(QSize(kArrowIcon, kArrowIcon));
    button->setIcon(AppIcons::pixmap(icon, AppColors::textOnDark(), kArrowIcon, parent->devicePixelRatioF()));
    button->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
    return button;
}
} // namespace

CalendarWidget::CalendarWidget(AppContext &context, DeadlineQueries &queries, engine::Clock *clock,
                               engine::TimerSource *timers, QWidget *parent)
    : QWidget(parent), m_context(context), m_queries(queries), m_clock(clock ? *clock : engine::Clock::instance()),
      m_displayed(m_clock.now().date()), m_refresh(timers)
{
    setObjectName(QStringLiteral("deadlineCalendar"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    m_back = arrow(AppIcon::ChevronLeft, QStringLiteral("previousMonth"), this);
    m_forward = arrow(AppIcon::ChevronRight, QStringLiteral("nextMonth"), this);
    m_title = textLabel(QString(), this, AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Bold), AppColors::textOnDark());
    m_title->setObjectName(QStringLiteral("calendarTitle"));
    m_title->setAlignment(Qt::AlignCenter);
    header->addWidget(m_back);
    header->addWidget(m_title, 1);
    header->addWidget(m_forward);
    column->addLayout(header);

    m_grid = new CalendarDayGrid(*this, this);
    column->addWidget(m_grid, 1);

    connect(m_back, &QToolButton::clicked, this, &CalendarWidget::previousMonth);
    connect(m_forward, &QToolButton::clicked, this, &CalendarWidget::nextMonth);
    connect(&m_context.deadlines(), &DeadlineNotifier::changed, this, &CalendarWidget::rebuild);
    connect(&m_context.theme(), &ThemeNotifier::changed, m_grid, qOverload<>(&QWidget::update));
    rebuild();

    runDetached(loadDeadlines());
    scheduleMidnightRefresh();
}

CalendarWidget::~CalendarWidget() = default;

QString CalendarWidget::titleText() const
{
    return calendar_rules::monthTitle(m_displayed, S::current());
}

QList<QList<QDate>> CalendarWidget::weeks() const
{
    return calendar_rules::monthRows(m_displayed);
}

QDate CalendarWidget::today() const
{
    return m_clock.now().date();
}

QColor CalendarWidget::ringColor() const
{
    return AppColors::readableVariant(m_context.theme().primaryColor(), AppColors::paneGround(),
                                      AppColors::kMarkContrast);
}

QString CalendarWidget::toolTipFor(const QDate &day) const
{
    const auto found = m_deadlines.constFind(day);
    return found == m_deadlines.cend() ? QString() : calendar_rules::tooltipText(found.value());
}

void CalendarWidget::previousMonth()
{
    m_displayed = calendar_rules::previousMonth(m_displayed);
    rebuild();
    runDetached(loadDeadlines());
}

void CalendarWidget::nextMonth()
{
    m_displayed = calendar_rules::nextMonth(m_displayed);
    rebuild();
    runDetached(loadDeadlines());
}

// A failing read is left to the error log of uncaught errors; the days marked stay as they were.
QCoro::Task<> CalendarWidget::loadDeadlines()
{
    QPointer<CalendarWidget> self(this);
    const QList<QList<QDate>> shown = weeks();
    const QDate first = shown.first().first();
    const QDate last = shown.last().last();
    const DeadlineQueries::DeadlineCalendar calendar = co_await m_queries.getDeadlineCalendar(first, last);
    // A read for weeks no longer shown (the month changed while it ran) is left for the read of the new ones.
    if (self && self->weeks() == shown)
        self->showDeadlines(calendar.days, calendar.descriptions);
}

void CalendarWidget::showDeadlines(const QSet<QDate> &days, const QMap<QDateTime, DeadlinesByClient> &deadlines)
{
    m_days = days;
    m_deadlines.clear();
    for (auto day = deadlines.cbegin(); day != deadlines.cend(); ++day)
        m_deadlines.insert(day.key().date(), day.value());
    rebuild();
}

// Measured from the clock each time: a timer of a fixed 24 hours would drift by an hour over every clock change.
void CalendarWidget::scheduleMidnightRefresh()
{
    m_refresh.start(calendar_rules::untilNextRefresh(m_clock.now()), [this] { refreshAtMidnight(); });
}

void CalendarWidget::refreshAtMidnight()
{
    m_displayed = m_clock.now().date();
    rebuild();
    runDetached(loadDeadlines());
    scheduleMidnightRefresh();
}

void CalendarWidget::rebuild()
{
    m_title->setText(titleText());
    m_grid->update();
}

} // namespace quorvel::app
