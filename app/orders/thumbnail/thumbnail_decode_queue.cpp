#include "app/orders/thumbnail/thumbnail_decode_queue.h"

#include "app/core/disk_work.h"
#include "engine/time/one_shot_timer.h"

#include <QPromise>
#include <QSet>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <atomic>

namespace quorvel::app {

struct ThumbnailDecodeQueue::Task {
    ThumbnailRequest request;
    QPromise<ThumbnailImage> promise;
    // The batches that still want the result.
    QSet<quint64> batches;
    // While it runs: the end of its time.
    std::unique_ptr<engine::OneShotTimer> limit;
    // Set when the queue gave up on it, so that a decode the pool had not begun yet never begins.
    std::shared_ptr<std::atomic<bool>> givenUp = std::make_shared<std::atomic<bool>>(false);
};

namespace {

ThumbnailImage droppedImage()
{
    return ThumbnailImage{ThumbnailImage::Outcome::dropped, QImage(), QSize()};
}

ThumbnailImage unreadableImage()
{
    return ThumbnailImage{ThumbnailImage::Outcome::unreadable, QImage(), QSize()};
}

QFuture<ThumbnailImage> droppedFuture()
{
    QPromise<ThumbnailImage> promise;
    promise.start();
    promise.addResult(droppedImage());
    promise.finish();
    return promise.future();
}

} // namespace

ThumbnailDecodeQueue::Batch::Batch(Batch &&other) noexcept : m_queue(std::move(other.m_queue)), m_id(other.m_id)
{
    other.m_queue = nullptr;
    other.m_id = 0;
}

ThumbnailDecodeQueue::Batch &ThumbnailDecodeQueue::Batch::operator=(Batch &&other) noexcept
{
    if (this != &other) {
        drop();
        m_queue = std::move(other.m_queue);
        m_id = other.m_id;
        other.m_queue = nullptr;
        other.m_id = 0;
    }
    return *this;
}

ThumbnailDecodeQueue::Batch::~Batch()
{
    drop();
}

QFuture<ThumbnailImage> ThumbnailDecodeQueue::Batch::decode(const ThumbnailRequest &request)
{
    if (!m_queue)
        return droppedFuture();
    return m_queue->request(m_id, request);
}

void ThumbnailDecodeQueue::Batch::drop()
{
    if (m_queue)
        m_queue->dropBatch(m_id);
    m_queue = nullptr;
    m_id = 0;
}

ThumbnailDecodeQueue &ThumbnailDecodeQueue::shared()
{
    // Never destroyed, like the pool it runs on: a decode that hangs on its drive cannot hold up quitting.
    static auto *queue = new ThumbnailDecodeQueue(&ThumbnailImage::decode, diskWorkPool());
    return *queue;
}

ThumbnailDecodeQueue::ThumbnailDecodeQueue(Decoder decoder, QThreadPool *pool, engine::TimerSource *timers,
                                           QObject *parent)
    : QObject(parent), m_decoder(std::move(decoder)), m_pool(pool ? pool : diskWorkPool()), m_timers(timers)
{
    if (!m_decoder)
        m_decoder = &ThumbnailImage::decode;
}

ThumbnailDecodeQueue::~ThumbnailDecodeQueue()
{
    // The results of running decodes no longer come here (their continuations go with this object).
    for (const auto &task : std::as_const(m_queued))
        finish(task, droppedImage());
    for (const auto &task : std::as_const(m_running)) {
        task->limit.reset();
        finish(task, droppedImage());
    }
}

ThumbnailDecodeQueue::Batch ThumbnailDecodeQueue::newBatch()
{
    return Batch(this, ++m_lastBatch);
}

void ThumbnailDecodeQueue::setDecoderForTests(Decoder decoder)
{
    m_decoder = decoder ? std::move(decoder) : Decoder(&ThumbnailImage::decode);
}

void ThumbnailDecodeQueue::forget(const QString &path)
{
    for (const auto &task : std::as_const(m_running))
        if (task->request.path == path && m_shared.value(task->request) == task)
            m_shared.remove(task->request);
}

QFuture<ThumbnailImage> ThumbnailDecodeQueue::request(quint64 batch, const ThumbnailRequest &request)
{
    if (const auto found = m_shared.constFind(request); found != m_shared.constEnd()) {
        (*found)->batches.insert(batch);
        return (*found)->promise.future();
    }
    auto task = std::make_shared<Task>();
    task->request = request;
    task->batches.insert(batch);
    task->promise.start();
    m_shared.insert(request, task);
    m_queued.append(task);
    startNext();
    return task->promise.future();
}

void ThumbnailDecodeQueue::dropBatch(quint64 batch)
{
    for (const auto &task : std::as_const(m_running))
        task->batches.remove(batch);
    const QList<std::shared_ptr<Task>> queued = m_queued;
    for (const auto &task : queued) {
        task->batches.remove(batch);
        if (!task->batches.isEmpty())
            continue;
        m_queued.removeOne(task);
        m_shared.remove(task->request);
        finish(task, droppedImage());
    }
}

void ThumbnailDecodeQueue::startNext()
{
    while (m_running.size() < kMaxRunning && !m_queued.isEmpty()) {
        const std::shared_ptr<Task> task = m_queued.takeFirst();
        m_running.append(task);
        const Decoder decoder = m_decoder;
        const ThumbnailRequest request = task->request;
        const std::shared_ptr<std::atomic<bool>> givenUp = task->givenUp;
        task->limit = std::make_unique<engine::OneShotTimer>(m_timers);
        task->limit->start(kDecodeLimit, [this, weak = std::weak_ptr<Task>(task)] {
            if (const std::shared_ptr<Task> late = weak.lock())
                giveUp(late);
        });
        QtConcurrent::run(m_pool, [decoder, request, givenUp] {
            if (*givenUp)
                return unreadableImage();
            try {
                return decoder(request);
            } catch (...) {
                return unreadableImage();
            }
        }).then(this, [this, task](const ThumbnailImage &image) {
            // A decode given up on gave its place away already; its result comes too late for anyone.
            if (!m_running.removeOne(task))
                return;
            task->limit.reset();
            if (m_shared.value(task->request) == task)
                m_shared.remove(task->request);
            finish(task, image);
            startNext();
        });
    }
}

void ThumbnailDecodeQueue::giveUp(const std::shared_ptr<Task> &task)
{
    if (!m_running.removeOne(task))
        return;
    *task->givenUp = true;
    if (m_shared.value(task->request) == task)
        m_shared.remove(task->request);
    finish(task, unreadableImage());
    startNext();
}

void ThumbnailDecodeQueue::finish(const std::shared_ptr<Task> &task, const ThumbnailImage &image)
{
    if (task->promise.future().isFinished())
        return;
    task->promise.addResult(image);
    task->promise.finish();
}

} // namespace quorvel::app
