#include "app/time/chip_list.h"

#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/session_pricing.h"
#include "app/shell/app_context.h"
#include "app/time/timer_service.h"

#include <QDebug>

#include <algorithm>
#include <limits>

namespace quorvel::app {

namespace {

const QString kMinutes = QStringLiteral("czas_trwania");
const QString kSeconds = QStringLiteral("czas_trwania_sekundy");
const QString kRate = QStringLiteral("stawka");
const QString kPrice = QStringLiteral("cena_sesji");
const QString kPricingType = QStringLiteral("typ_wyceny");
const QString kPlannedMinutes = QStringLiteral("planowany_czas_minuty");
const QString kCounted = QStringLiteral("counted");

std::optional<ChipList::ActiveSessionBinding> g_binding;
QList<ChipList::UnsavedTime> g_unsaved;

// Everything below runs outside coroutine bodies: GCC 12 may destroy brace lists and lambdas that sit next to a
// co_await twice.

struct DurationChange {
    qint64 sessionId = 0;
    qint64 deltaSeconds = 0;
    bool work = true;
    qint64 orderId = 0;
    bool halfHour = true;
};

double realOf(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

int clampedMinutes(qint64 minutes)
{
    return static_cast<int>(std::clamp<qint64>(minutes, 0, std::numeric_limits<int>::max()));
}

// Reads the row, adds the seconds, re-prices and writes it, and moves the order's total, in one transaction: a
// persist and a completion of the same session are applied one after the other, never over each other's reads.
// False when the row does not exist.
bool applyDuration(engine::SqlExecutor &sql, const DurationChange &change)
{
    const QString table = change.work ? tables::kWorkSessions : tables::kCorrectionSessions;
    const QString planned = change.work ? QStringLiteral(", planowany_czas_minuty") : QString();
    const engine::Rows rows =
        sql.rawQuery(QStringLiteral("SELECT czas_trwania, czas_trwania_sekundy, stawka, cena_sesji, typ_wyceny, "
                                    "counted") +
                         planned + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE id = ? LIMIT 1"),
                     QVariantList() << change.sessionId);
    if (rows.isEmpty())
        return false;
    const engine::Row &row = rows.first();
    const qint64 total = std::max<qint64>(0, row.value(kMinutes).toLongLong() * 60 + row.value(kSeconds).toLongLong() +
                                                 change.deltaSeconds);
    const qint64 minutes = total / 60;
    const double oldPrice = realOf(row.value(kPrice));
    const PricingType type = pricingTypeFromText(row.value(kPricingType).toString());
    const int budget = change.work ? row.value(kPlannedMinutes).toInt() : 0;
    const double newPrice = type == PricingType::Fixed
                                ? oldPrice
                                : sessionPrice(clampedMinutes(minutes), PricingType::Hourly, realOf(row.value(kRate)),
                                               std::nullopt, change.halfHour, std::max(0, budget));
    engine::Row values;
    values.insert(kMinutes, minutes);
    values.insert(kSeconds, total % 60);
    values.insert(kPrice, newPrice);
    sql.update(table, values, QStringLiteral("id = ?"), QVariantList() << change.sessionId);
    // Only a counted session's price is part of the order's total; an uncounted one is added whole, at its price
    // of then, when the order's sessions are counted.
    if (row.value(kCounted).toInt() == 1)
        sql.rawUpdate(QStringLiteral("UPDATE zlecenie SET total_cost = COALESCE(total_cost, 0) + ? WHERE id = ?"),
                      QVariantList() << newPrice - oldPrice << change.orderId);
    return true;
}

QCoro::Task<bool> postDuration(engine::Database &db, DurationChange change)
{
    return db.transaction([change](engine::SqlExecutor &sql) { return applyDuration(sql, change); });
}

// Adds the seconds to the row; false when the row is gone. Failures of the database reach the caller.
QCoro::Task<bool> writeSessionTime(qint64 sessionId, int deltaSeconds, QString sessionType, qint64 orderId)
{
    auto db = co_await DatabaseHelper::instance().database();
    DurationChange change;
    change.sessionId = sessionId;
    change.deltaSeconds = deltaSeconds;
    change.work = sessionType != ChipList::kCorrectionType;
    change.orderId = orderId;
    change.halfHour = DatabaseHelper::instance().halfHourPricing();
    co_return co_await postDuration(*db, change);
}

TimerService *rootTimer()
{
    AppContext *context = AppContext::current();
    return context ? &context->timer() : nullptr;
}

QList<ChipList::UnsavedTime> takeUnsaved()
{
    return std::exchange(g_unsaved, {});
}

// Adds seconds to the entry of their session, or a new entry.
void addTime(QList<ChipList::UnsavedTime> &entries, const ChipList::UnsavedTime &time)
{
    for (ChipList::UnsavedTime &entry : entries) {
        if (entry.sessionId == time.sessionId && entry.type == time.type) {
            entry.seconds += time.seconds;
            entry.orderId = time.orderId;
            return;
        }
    }
    entries.append(time);
}

ChipList::UnsavedTime unsaved(qint64 sessionId, const QString &type, qint64 orderId, int seconds)
{
    ChipList::UnsavedTime time;
    time.sessionId = sessionId;
    time.type = type;
    time.orderId = orderId;
    time.seconds = seconds;
    return time;
}

bool isCompleted(const std::optional<ChipList::ActiveSessionBinding> &completed, const ChipList::UnsavedTime &entry)
{
    return completed && completed->sessionId == entry.sessionId && completed->type == entry.type;
}

} // namespace

double ChipList::calculateHourlyPrice(int minutes, double rate)
{
    return sessionPrice(minutes, PricingType::Hourly, rate, std::nullopt, DatabaseHelper::instance().halfHourPricing());
}

double ChipList::calculateDynamicPrice(const engine::Row &session, int minutes)
{
    const double stored = realOf(session.value(kPrice));
    if (session.value(kPricingType).toString() == pricing_types::kFixedPrice)
        return stored;
    const double rate = realOf(session.value(kRate));
    if (rate <= 0)
        return stored;
    return sessionPrice(minutes, PricingType::Hourly, rate, std::nullopt, DatabaseHelper::instance().halfHourPricing(),
                        std::max(0, session.value(kPlannedMinutes).toInt()));
}

QCoro::Task<> ChipList::updateSessionDuration(qint64 sessionId, int deltaSeconds, QString sessionType, qint64 orderId,
                                              UpdatedCallback onUpdated, ChangedCallback onChanged, bool notifyChanged)
{
    if (deltaSeconds == 0)
        co_return;
    const bool written = co_await writeSessionTime(sessionId, deltaSeconds, sessionType, orderId);
    if (!written)
        co_return;
    if (onUpdated)
        onUpdated(orderId);
    if (notifyChanged && onChanged)
        co_await onChanged(orderId);
}

QCoro::Task<> ChipList::persistActiveSession()
{
    co_await persist(rootTimer());
}

QCoro::Task<> ChipList::persist(TimerService *timer)
{
    QList<UnsavedTime> entries = takeUnsaved();
    if (timer && timer->activeSessionId() && !timer->activeSessionType().value_or(QString()).isEmpty() &&
        timer->activeSessionOrderId()) {
        const int delta = timer->consumeActiveSessionDeltaSeconds();
        if (delta > 0)
            addTime(entries, unsaved(*timer->activeSessionId(), *timer->activeSessionType(),
                                     *timer->activeSessionOrderId(), delta));
    }
    if (entries.isEmpty())
        co_return;
    co_await writeAll(std::move(entries), std::nullopt, true);
}

QCoro::Task<> ChipList::stopActiveSession()
{
    co_await completeActiveSession();
}

QCoro::Task<> ChipList::completeActiveSession(TimerService *timerService)
{
    TimerService *timer = timerService ? timerService : rootTimer();
    if (!timer || !timer->activeSessionId()) {
        g_binding.reset();
        co_return;
    }
    const qint64 sessionId = *timer->activeSessionId();
    const std::optional<QString> type = timer->activeSessionType();
    const std::optional<qint64> orderId = timer->activeSessionOrderId();
    const bool matches = g_binding && type && orderId && g_binding->sessionId == sessionId &&
                         g_binding->type == *type && g_binding->orderId == *orderId;
    ActiveSessionBinding completed;
    if (matches)
        completed = *g_binding;
    completed.sessionId = sessionId;
    completed.type = type.value_or(QString());

    // Taken and unbound before any waiting, so a second completion cannot take the same seconds.
    const int delta = timer->consumeActiveSessionDeltaSeconds();
    timer->stopChipSession();
    g_binding.reset();

    QList<UnsavedTime> entries = takeUnsaved();
    if (delta > 0 && type && !type->isEmpty() && orderId)
        addTime(entries, unsaved(sessionId, *type, *orderId, delta));
    if (entries.isEmpty())
        co_return;
    co_await writeAll(std::move(entries), completed, false);
}

QCoro::Task<> ChipList::writeAll(QList<UnsavedTime> entries, std::optional<ActiveSessionBinding> completed,
                                 bool rethrow)
{
    std::exception_ptr failure;
    for (const UnsavedTime &entry : std::as_const(entries)) {
        bool written = false;
        try {
            written = co_await writeSessionTime(entry.sessionId, entry.seconds, entry.type, entry.orderId);
        } catch (...) {
            // Kept, not lost: the next persist writes these seconds again.
            addTime(g_unsaved, entry);
            if (!failure)
                failure = std::current_exception();
            continue;
        }
        if (!written || !isCompleted(completed, entry))
            continue;
        try {
            if (completed->onUpdated)
                completed->onUpdated(entry.orderId);
            if (completed->onChanged)
                co_await completed->onChanged(entry.orderId);
        } catch (const std::exception &error) {
            qWarning() << "[ChipList] refreshing order" << entry.orderId << "after its session failed:" << error.what();
        } catch (...) {
            qWarning() << "[ChipList] refreshing order" << entry.orderId << "after its session failed";
        }
    }
    if (!failure)
        co_return;
    if (rethrow)
        std::rethrow_exception(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        qWarning() << "[ChipList] writing the completed session's time failed; kept for the next write:"
                   << error.what();
    } catch (...) {
        qWarning() << "[ChipList] writing the completed session's time failed; kept for the next write";
    }
}

void ChipList::setActiveSessionBinding(ActiveSessionBinding binding)
{
    g_binding = std::move(binding);
}

void ChipList::clearActiveSessionBinding()
{
    g_binding.reset();
}

const std::optional<ChipList::ActiveSessionBinding> &ChipList::activeSessionBinding()
{
    return g_binding;
}

QList<ChipList::UnsavedTime> ChipList::unsavedTime()
{
    return g_unsaved;
}

void ChipList::resetForTests()
{
    g_binding.reset();
    g_unsaved.clear();
}

} // namespace quorvel::app
