#pragma once

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <memory>
#include <optional>

namespace quorvel::engine {

// The way back to whoever sent a message: a small handle that a message handler may copy, keep and call later,
// from any thread. The first call answers; a later one is dropped with a warning. When the last copy goes away
// unanswered, the sender receives an empty reply, so every message is answered exactly once.
class BinaryReply {
public:
    void operator()(const QByteArray &reply) const;
    bool isAnswered() const;

private:
    friend class BinaryMessenger;
    struct State;

    explicit BinaryReply(std::shared_ptr<State> state);

    // A reply for a message not yet delivered: dropped now, it tells the sender that no handler took the message.
    static BinaryReply create(const QString &channel);
    QFuture<std::optional<QByteArray>> future() const;
    // From here on, dropping the reply answers with an empty reply instead.
    void markDelivered() const;

    std::shared_ptr<State> m_state;
};

} // namespace quorvel::engine
