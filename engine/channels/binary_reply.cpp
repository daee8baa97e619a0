#include "engine/channels/binary_reply.h"

#include <QDebug>
#include <QPromise>

#include <atomic>

namespace quorvel::engine {

struct BinaryReply::State {
    explicit State(QString channel) : channel(std::move(channel)) { promise.start(); }
    ~State()
    {
        if (!answered.exchange(true))
            finish(unanswered);
    }
    void finish(std::optional<QByteArray> reply)
    {
        promise.addResult(std::move(reply));
        promise.finish();
    }

    const QString channel;
    QPromise<std::optional<QByteArray>> promise;
    std::atomic<bool> answered = false;
    std::optional<QByteArray> unanswered;
};

BinaryReply::BinaryReply(std::shared_ptr<State> state) : m_state(std::move(state)) {}

BinaryReply BinaryReply::create(const QString &channel)
{
    return BinaryReply(std::make_shared<State>(channel));
}

void BinaryReply::operator()(const QByteArray &reply) const
{
    if (m_state->answered.exchange(true)) {
        qWarning().noquote() << "[BinaryReply] a second reply on channel" << m_state->channel << "was ignored";
        return;
    }
    m_state->finish(reply);
}

bool BinaryReply::isAnswered() const
{
    return m_state->answered.load();
}

QFuture<std::optional<QByteArray>> BinaryReply::future() const
{
    return m_state->promise.future();
}

void BinaryReply::markDelivered() const
{
    m_state->unanswered = QByteArray();
}

} // namespace quorvel::engine
