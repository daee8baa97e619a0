#pragma once

#include "app/orders/thumbnail/thumbnail_image.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

class QThreadPool;

namespace quorvel::engine {
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

// The decodes of thumbnail pictures, on the pool for disk work: at most kMaxRunning at a time, so that pictures never
// take every thread that listings and other disk work need, started in the order they were asked for. A request for
// a picture that is queued or being decoded already shares that decode. Requests come in batches (one listing of a
// folder, one reading of a card's picture): dropping a batch drops its queued decodes that no other batch asks for
// before they start; a decode that is running ends, and whoever dropped it ignores its result.
//
// A decode that has not ended kDecodeLimit after it started (a drive that stopped answering) ends as unreadable for
// whoever asked, and gives its place to the next one: a picture that never ends cannot stop the decodes of the
// program. Its thread goes on until the drive answers, and what it decodes then is dropped.
//
// The queue lives on the thread that made it (the UI thread) and is used from there only.
class ThumbnailDecodeQueue : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaxRunning = 2;
    // As long as a statement waits for a preview picture: far more than a picture of kMaxPixels takes on a slow
    // drive.
    static constexpr std::chrono::seconds kDecodeLimit{30};

    using Decoder = std::function<ThumbnailImage(const ThumbnailRequest &request)>;

    // The requests of one listing or one reading, dropped together: when the batch is destroyed, reassigned or
    // dropped. An empty batch (default-made) asks nothing.
    class Batch {
    public:
        Batch() = default;
        Batch(Batch &&other) noexcept;
        Batch &operator=(Batch &&other) noexcept;
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        ~Batch();

        // The picture as asked; a future of Outcome::dropped when the batch is empty or is dropped first.
        QFuture<ThumbnailImage> decode(const ThumbnailRequest &request);
        void drop();

    private:
        friend class ThumbnailDecodeQueue;
        Batch(ThumbnailDecodeQueue *queue, quint64 id) : m_queue(queue), m_id(id) {}

        QPointer<ThumbnailDecodeQueue> m_queue;
        quint64 m_id = 0;
    };

    // The program's queue, decoding with ThumbnailImage::decode on the pool for disk work.
    static ThumbnailDecodeQueue &shared();

    // Runs `decoder` on `pool` (none: the pool for disk work) and times the decodes on `timers` (none: the
    // program's source).
    explicit ThumbnailDecodeQueue(Decoder decoder, QThreadPool *pool = nullptr, engine::TimerSource *timers = nullptr,
                                  QObject *parent = nullptr);
    // Requests still queued or running end as dropped.
    ~ThumbnailDecodeQueue() override;

    Batch newBatch();

    // The file at the path was written anew: a decode of it that is running already is not shared with later
    // requests.
    void forget(const QString &path);

    int queuedCount() const { return int(m_queued.size()); }
    int runningCount() const { return int(m_running.size()); }

    // A seam for tests: what the queue decodes with from now on; an empty function restores ThumbnailImage::decode.
    void setDecoderForTests(Decoder decoder);

private:
    struct Task;

    QFuture<ThumbnailImage> request(quint64 batch, const ThumbnailRequest &request);
    void dropBatch(quint64 batch);
    void startNext();
    void finish(const std::shared_ptr<Task> &task, const ThumbnailImage &image);
    // The running decode took too long: its place goes to the next one.
    void giveUp(const std::shared_ptr<Task> &task);

    Decoder m_decoder;
    QThreadPool *m_pool;
    engine::TimerSource *m_timers;
    quint64 m_lastBatch = 0;
    // Queued and running decodes that later requests may share.
    QHash<ThumbnailRequest, std::shared_ptr<Task>> m_shared;
    QList<std::shared_ptr<Task>> m_queued;
    QList<std::shared_ptr<Task>> m_running;
};

} // namespace quorvel::app
