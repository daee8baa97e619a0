#pragma once

#include "engine/channels/binary_messenger.h"

#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>

class QTimer;

namespace quorvel::app {

// Keeps the tray icon's alert dot on while an open order of a shown client is past its deadline: checks
// once at start, every minute after, and whenever a change may alter the answer, and tells the host each time.
class DeadlineAlertService : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds kCheckInterval = std::chrono::seconds(60);

    explicit DeadlineAlertService(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance(),
                                  QObject *parent = nullptr);

    // The process's service, on the shared messenger.
    static DeadlineAlertService &instance();
    // Starts the process's checks; called once at start.
    static void start();
    // One check of the process's service, done when the host has been told. After a client was hidden or
    // shown, or a deadline picked or completed.
    static QCoro::Task<> refresh();

    // Runs one check at once (not awaited) and then one every interval. Only the first call does anything.
    // A check that fails here goes to the error log.
    void startChecks(std::chrono::milliseconds interval = kCheckInterval);

    // Tells the host whether any deadline is overdue at the clock's time. A failing query reaches the caller;
    // a failure to reach the host is ignored.
    QCoro::Task<> check();

private:
    engine::BinaryMessenger &m_messenger;
    QTimer *m_timer = nullptr;
};

} // namespace quorvel::app
