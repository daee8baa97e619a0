#include "app/stats/archive/monthly_statistics_selector_state.h"

#include "app/core/amount_text.h"
#include "app/core/detached_task.h"
#include "app/data/stores/statistics_keys.h"
#include "app/l10n/month_names.h"
#include "app/l10n/s.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QPointer>

#include <cmath>
#include <exception>

namespace quorvel::app {

namespace {

QString errorText(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

QString clientText(const QVariant &value)
{
    return value.isNull() ? statistics_keys::kNotAvailable : value.toString();
}

} // namespace

MonthlyStatisticsSelectorState::MonthlyStatisticsSelectorState(StatisticsArchiveExport::Sources sources,
                                                               QObject *parent)
    : QObject(parent), m_sources(std::move(sources)), m_selectedDate(engine::Clock::instance().now())
{
}

void MonthlyStatisticsSelectorState::start()
{
    loadStatistics();
    runDetached(loadFirstOrderDate());
}

void MonthlyStatisticsSelectorState::setExporting(bool exporting)
{
    if (m_exporting == exporting)
        return;
    m_exporting = exporting;
    emit changed();
}

QList<int> MonthlyStatisticsSelectorState::years() const
{
    if (!m_firstDate)
        return {};
    return yearsBetween(m_firstDate->date(), engine::Clock::instance().now().date());
}

QList<int> MonthlyStatisticsSelectorState::months() const
{
    if (!m_firstDate)
        return {};
    return monthsOf(m_selectedDate.date().year(), m_firstDate->date(), engine::Clock::instance().now().date());
}

void MonthlyStatisticsSelectorState::selectYear(int year)
{
    int month = m_selectedDate.date().month();
    if (m_firstDate) {
        const QList<int> offered = monthsOf(year, m_firstDate->date(), engine::Clock::instance().now().date());
        if (!offered.isEmpty())
            month = qBound(offered.first(), month, offered.last());
    }
    updateSelectedMonth(year, month);
}

void MonthlyStatisticsSelectorState::selectMonth(int month)
{
    updateSelectedMonth(m_selectedDate.date().year(), month);
}

void MonthlyStatisticsSelectorState::updateSelectedMonth(int year, int month)
{
    m_selectedDate = QDateTime(QDate(year, month, 1), QTime(0, 0));
    loadStatistics();
}

QList<int> MonthlyStatisticsSelectorState::yearsBetween(const QDate &first, const QDate &today)
{
    QList<int> years;
    for (int year = today.year(); year >= qMin(first.year(), today.year()); --year)
        years.append(year);
    return years;
}

QList<int> MonthlyStatisticsSelectorState::monthsOf(int year, const QDate &first, const QDate &today)
{
    const QDate start = qMin(QDate(first.year(), first.month(), 1), QDate(today.year(), today.month(), 1));
    if (year < start.year() || year > today.year())
        return {};
    const int from = year == start.year() ? start.month() : 1;
    const int to = year == today.year() ? today.month() : 12;
    QList<int> months;
    for (int month = from; month <= to; ++month)
        months.append(month);
    return months;
}

QString MonthlyStatisticsSelectorState::translatedMonth(int month)
{
    return calendarMonthName(S::current(), month);
}

QList<MonthlyStatisticsSelectorState::Figure> MonthlyStatisticsSelectorState::figuresOf(const QVariantMap &stats)
{
    using namespace statistics_keys;
    const S s = S::current();
    QList<Figure> figures;
    figures.append(Figure{s.monthly_statisticsnew_orders(), wholeNumber(stats.value(kNewOrders))});
    figures.append(Figure{s.monthly_statisticsnew_clients(), wholeNumber(stats.value(kNewClients))});
    figures.append(Figure{s.monthly_statisticsaverage_order_value(), wholeNumber(stats.value(kAverageOrderValue))});
    figures.append(Figure{s.monthly_statisticsrevenue_amount(), wholeNumber(stats.value(kRevenueAmount))});
    figures.append(Figure{s.monthly_statisticsrevenue_percent(), percentText(stats.value(kRevenuePercent))});
    figures.append(Figure{s.monthly_statisticsmost_frequent_client(), clientText(stats.value(kMostFrequentClient))});
    figures.append(
        Figure{s.monthly_statisticsmost_profitable_client(), clientText(stats.value(kMostProfitableClient))});
    return figures;
}

QString MonthlyStatisticsSelectorState::wholeNumber(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("0");
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return kNoNumber;
    return amount_text::whole(number);
}

QString MonthlyStatisticsSelectorState::percentText(const QVariant &value)
{
    const QString number = wholeNumber(value);
    return (number == kNoNumber ? QStringLiteral("0") : number) + QLatin1Char('%');
}

QCoro::Task<> MonthlyStatisticsSelectorState::loadFirstOrderDate()
{
    QPointer<MonthlyStatisticsSelectorState> self(this);
    std::optional<QDateTime> first;
    QString failure;
    bool failed = false;
    try {
        first = co_await m_sources.firstDate();
    } catch (const std::exception &error) {
        failed = true;
        failure = errorText(error);
    }
    if (!self)
        co_return;
    if (failed) {
        qWarning().noquote() << "[MonthlyStatisticsSelector] The earliest date could not be read:" << failure;
        m_start = Start::Failed;
        m_startError = failure;
        emit changed();
        co_return;
    }
    if (!first) {
        m_start = Start::None;
        emit changed();
        co_return;
    }
    m_start = Start::Known;
    m_firstDate = first;
    // A recorded date after today (a clock set back since) opens on the current month, the last one offered.
    m_selectedDate = qMin(*first, engine::Clock::instance().now());
    loadStatistics();
}

void MonthlyStatisticsSelectorState::loadStatistics()
{
    ++m_request;
    m_figures = Figures::Pending;
    m_monthStats.clear();
    m_figuresError.clear();
    emit changed();
    runDetached(readStatistics(m_selectedDate, m_request));
}

QCoro::Task<> MonthlyStatisticsSelectorState::readStatistics(QDateTime month, int request)
{
    QPointer<MonthlyStatisticsSelectorState> self(this);
    QVariantMap stats;
    QString failure;
    bool failed = false;
    try {
        stats = co_await m_sources.month(month);
    } catch (const std::exception &error) {
        failed = true;
        failure = errorText(error);
    }
    if (!self || request != m_request)
        co_return;
    m_figures = failed ? Figures::Failed : Figures::Finished;
    m_monthStats = stats;
    m_figuresError = failure;
    emit changed();
}

} // namespace quorvel::app
