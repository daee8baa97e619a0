#include "app/tools/text_cleaner/rewriting.h"

#include <array>
#include <mutex>
#include <utility>

namespace quorvel::app::typography_rules {

QString &rewriteBuffer()
{
    thread_local QString buffer;
    return buffer;
}

namespace {

// The buffers that cleanings leave to the next one, on whichever thread it runs: two at most in the whole program,
// each of at most kLargestSpareBuffer characters.
constexpr qsizetype kLargestSpareBuffer = qsizetype(8) << 20;

struct SpareBuffers {
    std::mutex mutex;
    std::array<QString, 2> buffers;
};

SpareBuffers &spareBuffers()
{
    static SpareBuffers spares;
    return spares;
}

// The larger spare buffer, taken out of the spares (a null text when none is left).
QString takeSpareBuffer()
{
    SpareBuffers &spares = spareBuffers();
    const std::lock_guard lock(spares.mutex);
    QString &larger =
        spares.buffers[0].capacity() >= spares.buffers[1].capacity() ? spares.buffers[0] : spares.buffers[1];
    return std::exchange(larger, QString());
}

} // namespace

QString &rewriteBufferFor(qsizetype length)
{
    QString &buffer = rewriteBuffer();
    // Not the buffer's own: the text as given to the cleaning, which the first rewrite gave back here.
    if (!buffer.isDetached())
        buffer = takeSpareBuffer();
    buffer.resize(0);
    if (buffer.capacity() < length + length / 4 + 16) {
        // A new buffer, not a grown one (that would copy what the old one held), with room for twice the text: the
        // system gives only the pages a step writes, and a text that grows in a cleaning then keeps its two buffers.
        buffer = QString();
        buffer.reserve(2 * length + 16);
    }
    return buffer;
}

void leaveBuffersForTheNextCleaning(QString &text)
{
    QString &rewrite = rewriteBuffer();
    SpareBuffers &spares = spareBuffers();
    const std::lock_guard lock(spares.mutex);
    for (QString *buffer : {&rewrite, &text}) {
        if (buffer->isDetached() && buffer->capacity() <= kLargestSpareBuffer) {
            QString &smaller =
                spares.buffers[0].capacity() <= spares.buffers[1].capacity() ? spares.buffers[0] : spares.buffers[1];
            if (smaller.capacity() < buffer->capacity())
                smaller.swap(*buffer);
        }
        *buffer = QString();
    }
}

} // namespace quorvel::app::typography_rules
