#pragma once

#include "engine/channels/binary_messenger.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>

class QTimer;

namespace quorvel::app {

class OrderQueries;

// Keeps the tray icon's alert dot on while an open order of a shown client is past its deadline: checks
// once at start, every minute after, and whenever a change may alter the answer, and tells the host each time.
class DeadlineAlertService : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kCheckInterval = std::chrono::seconds(60);

    explicit DeadlineAlertService(OrderQueries &queries,
                                  engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance(),
                                  QObject *parent = nullptr);

    // One check, done when the host has been told: after a client was hidden or shown, or a deadline picked or
    // completed.
    QCoro::Task<> refresh() { return check(); }

    // Runs one check at once (not awaited) and then one every interval. Only the first call does anything.
    // A check that fails here goes to the error log.
    void startChecks(std::chrono::milliseconds interval = kCheckInterval);

    // Tells the host whether any deadline is overdue at the clock's time. A failing query reaches the caller;
    // a failure to reach the host is ignored.
    QCoro::Task<> check();

private:
    OrderQueries &m_queries;
    engine::BinaryMessenger &m_messenger;
    QTimer *m_timer = nullptr;
};

} // namespace quorvel::app
