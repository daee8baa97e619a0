#pragma once

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QTimer>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>

namespace quorvel::engine {

// Waits for the next emission of a signal, or until the time is up, or until the object goes: true when the signal
// came. Unlike QCoro's own signal wait with a time limit, a signal that comes again, or comes after the time is up,
// finds nothing left to resume: that wait queues a call into its awaiter, which is gone by the time the call runs.
template <typename Object, typename Signal>
QCoro::Task<bool> nextEmission(Object *object, Signal signal, std::chrono::milliseconds timeout)
{
    if (!object)
        co_return false;
    auto promise = std::make_shared<QPromise<bool>>();
    promise->start();
    auto settle = [promise](bool emitted) {
        if (promise->future().isFinished())
            return;
        promise->addResult(emitted);
        promise->finish();
    };
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(object, signal, object, [settle, connection] {
        QObject::disconnect(*connection);
        settle(true);
    });
    QObject::connect(object, &QObject::destroyed, object, [settle] { settle(false); });
    auto *timer = new QTimer(object);
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, timer, [settle, timer] {
        settle(false);
        timer->deleteLater();
    });
    timer->start(timeout);
    QFuture<bool> future = promise->future();
    const bool emitted = co_await future;
    QObject::disconnect(*connection);
    co_return emitted;
}

} // namespace quorvel::engine
