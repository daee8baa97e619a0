#include "engine/channels/binary_reply.h"

#include <QCoreApplication>
#include <QDebug>
#include <QMutex>
#include <QPromise>
#include <QSet>

#include <atomic>

namespace quorvel::engine {

struct BinaryReply::State {
    explicit State(QString channel);
    ~State();
    void finish(std::optional<QByteArray> reply)
    {
        promise.addResult(std::move(reply));
        promise.finish();
    }
    void finishUnanswered()
    {
        if (!answered.exchange(true))
            finish(unanswered);
    }

    // Every reply not yet given. A message still waiting in the event queue when the application ends is deleted by
    // Qt with the queue's lock held, and an answer given from there would post to that queue and wait for the lock
    // for ever: so the ones left are answered (empty) earlier, as the application object is being taken down.
    struct Open {
        QMutex mutex;
        QSet<State *> states;
    };
    static Open &open()
    {
        static auto *states = new Open; // never destroyed: a reply may go after the statics
        return *states;
    }
    static void answerOpenAtExit()
    {
        Open &all = open();
        const QMutexLocker lock(&all.mutex);
        for (State *state : std::as_const(all.states))
            state->finishUnanswered();
    }

    const QString channel;
    QPromise<std::optional<QByteArray>> promise;
    std::atomic<bool> answered = false;
    std::optional<QByteArray> unanswered;
};

BinaryReply::State::State(QString channel) : channel(std::move(channel))
{
    promise.start();
    static const bool atExit = [] {
        qAddPostRoutine(answerOpenAtExit);
        return true;
    }();
    Q_UNUSED(atExit);
    Open &all = open();
    const QMutexLocker lock(&all.mutex);
    all.states.insert(this);
}

BinaryReply::State::~State()
{
    {
        Open &all = open();
        const QMutexLocker lock(&all.mutex);
        all.states.remove(this);
    }
    finishUnanswered();
}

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
