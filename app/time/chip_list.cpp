#include "app/time/chip_list.h"

#include "app/data/db/settings_store.h"
#include "app/data/stores/session_columns.h"
#include "app/data/stores/session_pricing.h"
#include "app/data/stores/session_store.h"
#include "app/time/timer_service.h"

#include <QDebug>
#include <QScopeGuard>

#include <algorithm>
#include <limits>

namespace quorvel::app {

namespace {

namespace sc = session_columns;

// Everything below runs outside coroutine bodies: GCC 12 may destroy brace lists and lambdas that sit next to a
// co_await twice.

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

ChipList::ChipList(SessionStore &sessions, SettingsStore &settings, TimerService &timer)
    : m_sessions(sessions), m_settings(settings), m_timer(timer)
{
}

double ChipList::calculateHourlyPrice(int minutes, double rate) const
{
    return sessionPrice(minutes, PricingType::Hourly, rate, std::nullopt, m_settings.halfHourPricing());
}

double ChipList::calculateDynamicPrice(const engine::Row &session, int minutes) const
{
    const double stored = amountOf(session.value(sc::kPrice));
    if (session.value(sc::kPricingType).toString() == pricing_types::kFixedPrice)
        return stored;
    const double rate = amountOf(session.value(sc::kRate));
    if (rate <= 0)
        return stored;
    return sessionPrice(minutes, PricingType::Hourly, rate, std::nullopt, m_settings.halfHourPricing(),
                        std::max(0, session.value(sc::kPlannedMinutes).toInt()));
}

QCoro::Task<> ChipList::updateSessionDuration(qint64 sessionId, int deltaSeconds, QString sessionType, qint64 orderId,
                                              UpdatedCallback onUpdated, ChangedCallback onChanged, bool notifyChanged)
{
    if (deltaSeconds == 0)
        co_return;
    const bool written = co_await writeSessionTime(sessionId, deltaSeconds, sessionType);
    if (!written)
        co_return;
    if (onUpdated)
        onUpdated(orderId);
    if (notifyChanged && onChanged)
        co_await onChanged(orderId);
}

QCoro::Task<bool> ChipList::writeSessionTime(qint64 sessionId, int deltaSeconds, QString sessionType)
{
    const SessionStore::SessionKind kind =
        sessionType == kCorrectionType ? SessionStore::SessionKind::correction : SessionStore::SessionKind::work;
    return m_sessions.addSessionSeconds(kind, sessionId, deltaSeconds);
}

QCoro::Task<> ChipList::persistActiveSession()
{
    TimerService *timer = &m_timer;
    QList<UnsavedTime> entries = std::exchange(m_unsaved, {});
    if (timer->activeSessionId() && !timer->activeSessionType().value_or(QString()).isEmpty() &&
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

QCoro::Task<> ChipList::completeActiveSession()
{
    TimerService *timer = &m_timer;
    if (!timer->activeSessionId()) {
        m_binding.reset();
        co_return;
    }
    const qint64 sessionId = *timer->activeSessionId();
    const std::optional<QString> type = timer->activeSessionType();
    const std::optional<qint64> orderId = timer->activeSessionOrderId();
    const bool matches = m_binding && type && orderId && m_binding->sessionId == sessionId &&
                         m_binding->type == *type && m_binding->orderId == *orderId;
    ActiveSessionBinding completed;
    if (matches)
        completed = *m_binding;
    completed.sessionId = sessionId;
    completed.type = type.value_or(QString());

    // Taken and unbound before any waiting, so a second completion cannot take the same seconds.
    const int delta = timer->consumeActiveSessionDeltaSeconds();
    timer->stopChipSession();
    m_binding.reset();

    QList<UnsavedTime> entries = std::exchange(m_unsaved, {});
    if (delta > 0 && type && !type->isEmpty() && orderId)
        addTime(entries, unsaved(sessionId, *type, *orderId, delta));
    if (entries.isEmpty())
        co_return;
    co_await writeAll(std::move(entries), completed, false);
}

bool ChipList::hasTimeToSave() const
{
    return (m_timer.activeSessionId() && m_timer.isRunning()) || !m_unsaved.isEmpty() || m_writesUnderWay > 0;
}

QCoro::Task<> ChipList::writeAll(QList<UnsavedTime> entries, std::optional<ActiveSessionBinding> completed,
                                 bool rethrow)
{
    ++m_writesUnderWay;
    const auto done = qScopeGuard([this] { --m_writesUnderWay; });
    std::exception_ptr failure;
    for (const UnsavedTime &entry : std::as_const(entries)) {
        bool written = false;
        try {
            written = co_await writeSessionTime(entry.sessionId, entry.seconds, entry.type);
        } catch (...) {
            // Kept, not lost: the next persist writes these seconds again.
            addTime(m_unsaved, entry);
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

} // namespace quorvel::app
