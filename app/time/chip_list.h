#pragma once

#include "engine/db/row.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {

class SessionStore;
class SettingsStore;
class TimerService;

// The session chips of an order and the running session bound to the stopwatch: pricing a session's time and
// moving the stopwatch's whole seconds into its row. Time is written every 15 seconds by the main screen and when
// the session is completed; nowhere else. The root keeps one, over the root timer.
class ChipList {
public:
    static inline const QString kWorkType = QStringLiteral("work");
    static inline const QString kCorrectionType = QStringLiteral("correction");

    // Reloads the order's sessions (order id); not awaited.
    using UpdatedCallback = std::function<void(qint64 orderId)>;
    // Recomputes the order's stored total (order id); awaited.
    using ChangedCallback = std::function<QCoro::Task<>(qint64 orderId)>;

    // Which chip the stopwatch serves and whom to tell when its time is written.
    struct ActiveSessionBinding {
        qint64 sessionId = 0;
        QString type;
        qint64 orderId = 0;
        UpdatedCallback onUpdated;
        ChangedCallback onChanged;
    };

    ChipList(SessionStore &sessions, SettingsStore &settings, TimerService &timer);

    // The hourly price of whole minutes at a rate, with the current billing unit (half or whole hours).
    double calculateHourlyPrice(int minutes, double rate) const;
    // The price a session row would have at the given whole minutes: a fixed price or a row without rate keeps
    // its stored price; a time budget is the minimum.
    double calculateDynamicPrice(const engine::Row &session, int minutes) const;

    // Adds seconds to a session row, re-prices it and moves the order's total by the change of price; then tells
    // `onUpdated` and, with `notifyChanged`, awaits `onChanged`. A missing row writes nothing and tells no one.
    // The read and the writes run as one transaction, so updates of one session never overlap.
    QCoro::Task<> updateSessionDuration(qint64 sessionId, int deltaSeconds, QString sessionType, qint64 orderId,
                                        UpdatedCallback onUpdated, ChangedCallback onChanged, bool notifyChanged);

    // Writes the timer's unsaved whole seconds of the bound session, which stays bound. Seconds of an earlier
    // write that failed go with them; a failure keeps them for the next call and then reaches the caller.
    QCoro::Task<> persistActiveSession();
    // Completes the timer's bound session.
    QCoro::Task<> stopActiveSession();
    // Takes the bound session's unsaved seconds, unbinds it (before any waiting) and writes them, telling the
    // bound chip's callbacks. A failed write is not reported; its seconds wait for the next persist.
    QCoro::Task<> completeActiveSession();

    // The session rows this list writes to, for the chips' own edits.
    SessionStore &sessions() const { return m_sessions; }

    void setActiveSessionBinding(ActiveSessionBinding binding) { m_binding = std::move(binding); }
    void clearActiveSessionBinding() { m_binding.reset(); }
    const std::optional<ActiveSessionBinding> &activeSessionBinding() const { return m_binding; }

    // Seconds whose write failed, waiting for the next persist: one entry per session.
    struct UnsavedTime {
        qint64 sessionId = 0;
        QString type;
        qint64 orderId = 0;
        int seconds = 0;
    };
    QList<UnsavedTime> unsavedTime() const { return m_unsaved; }
    // Whether a persist has anything to do: a bound session runs, seconds wait for a retry, or a write is under way
    // (whose failure would leave seconds waiting).
    bool hasTimeToSave() const;

private:
    // Writes each entry; the entry of `completed` (when given) with its callbacks and the flag set. Entries whose
    // write fails are kept as unsaved time; with `rethrow` the first failure then reaches the caller.
    QCoro::Task<> writeAll(QList<UnsavedTime> entries, std::optional<ActiveSessionBinding> completed, bool rethrow);
    // Adds the seconds to the session's row; false when the row is gone. Failures of the database reach the caller.
    QCoro::Task<bool> writeSessionTime(qint64 sessionId, int deltaSeconds, QString sessionType);

    SessionStore &m_sessions;
    SettingsStore &m_settings;
    TimerService &m_timer;
    std::optional<ActiveSessionBinding> m_binding;
    QList<UnsavedTime> m_unsaved;
    int m_writesUnderWay = 0;
};

} // namespace quorvel::app
