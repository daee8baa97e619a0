#pragma once

#include "engine/channels/binary_reply.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace quorvel::engine {

// Carries encoded messages between host and app, which share one messenger in one process. A message goes to the
// handler registered for its channel through the event loop, never inside send(), and is answered exactly once.
// Handlers are set and messages delivered on the messenger's thread; a sender on another thread needs an event
// loop of its own to receive the answer.
class BinaryMessenger : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<void(const QByteArray &message, BinaryReply reply)>;

    explicit BinaryMessenger(QObject *parent = nullptr);

    // The messenger host and app share.
    static BinaryMessenger &instance();

    // Replaces the channel's handler; a null handler removes it.
    void setMessageHandler(const QString &channel, Handler handler);

    // The handler's reply: std::nullopt when no handler was registered for the channel at delivery time, an
    // empty array when the handler dropped its reply or answered with nothing.
    QCoro::Task<std::optional<QByteArray>> send(const QString &channel, const QByteArray &message);

private:
    void deliver(const QString &channel, const QByteArray &message, const BinaryReply &reply) const;

    QHash<QString, Handler> m_handlers;
};

} // namespace quorvel::engine
