#pragma once

#include "app/orders/thumbnail/thumbnail_decode_queue.h"

#include <QMutex>
#include <QSemaphore>
#include <QStringList>

#include <atomic>
#include <memory>

namespace quorvel::tests {

// Stands in for the thumbnail decoder: counts the decodes by path and holds each one until the test opens the gate.
// Made shared, so that a decode still held when a test ends finds it alive once the gate opens.
class GatedDecoder : public std::enable_shared_from_this<GatedDecoder> {
public:
    static std::shared_ptr<GatedDecoder> make() { return std::make_shared<GatedDecoder>(); }

    app::ThumbnailDecodeQueue::Decoder decoder()
    {
        return [self = shared_from_this()](const app::ThumbnailRequest &request) {
            ++self->m_started;
            self->m_gate.acquire();
            QMutexLocker lock(&self->m_mutex);
            self->m_decoded << request.path;
            QImage picture(4, 4, QImage::Format_RGB32);
            picture.fill(Qt::green);
            return app::ThumbnailImage{app::ThumbnailImage::Outcome::picture, picture, QSize(400, 400)};
        };
    }
    // Lets that many held or later decodes end.
    void open(int count = 1000) { m_gate.release(count); }
    int started() const { return m_started; }
    // The paths decoded so far, sorted.
    QStringList decoded()
    {
        QMutexLocker lock(&m_mutex);
        QStringList sorted = m_decoded;
        sorted.sort();
        return sorted;
    }

private:
    QSemaphore m_gate;
    QMutex m_mutex;
    QStringList m_decoded;
    std::atomic<int> m_started = 0;
};

} // namespace quorvel::tests
