#include "app/orders/thumbnail/thumbnail_decode_queue.h"
#include "tests/support/gated_decoder.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"

#include <QTest>
#include <QThreadPool>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using Outcome = ThumbnailImage::Outcome;
using namespace std::chrono_literals;

namespace {

ThumbnailRequest requestOf(const QString &path)
{
    return ThumbnailRequest{path, QSize(64, 64), true};
}

} // namespace

// The queue of thumbnail decodes: at most two at a time, one decode per picture however many ask, the queued
// decodes of a dropped batch never run, and a decode that does not end in time gives up its place.
class TestThumbnailDecodeQueue : public QObject {
    Q_OBJECT
    std::shared_ptr<tests::GatedDecoder> m_gate;
    tests::ManualTimerSource m_timers;
    std::unique_ptr<QThreadPool> m_pool;
    std::unique_ptr<ThumbnailDecodeQueue> m_queue;

private slots:
    void init()
    {
        m_gate = tests::GatedDecoder::make();
        m_pool = std::make_unique<QThreadPool>();
        m_pool->setMaxThreadCount(8);
        m_queue = std::make_unique<ThumbnailDecodeQueue>(m_gate->decoder(), m_pool.get(), &m_timers);
    }
    void cleanup()
    {
        m_gate->open();
        m_pool->waitForDone();
        m_queue.reset();
        m_pool.reset();
        m_gate.reset();
    }

    // Five pictures asked by one batch and again by a second: two decodes run while the rest wait, each picture is
    // decoded once, and both batches get its result.
    void sharesEachDecodeAndRunsTwoAtATime()
    {
        ThumbnailDecodeQueue::Batch first = m_queue->newBatch();
        ThumbnailDecodeQueue::Batch second = m_queue->newBatch();
        const QStringList paths{"a.png", "b.png", "c.png", "d.png", "e.png"};
        QList<QFuture<ThumbnailImage>> futures;
        for (const QString &path : paths)
            futures << first.decode(requestOf(path));
        for (const QString &path : paths)
            futures << second.decode(requestOf(path));
        QTRY_COMPARE(m_gate->started(), ThumbnailDecodeQueue::kMaxRunning);
        QTest::qWait(50);
        QCOMPARE(m_gate->started(), ThumbnailDecodeQueue::kMaxRunning);
        QCOMPARE(m_queue->runningCount(), 2);
        QCOMPARE(m_queue->queuedCount(), 3);

        m_gate->open(int(paths.size()));
        for (const QFuture<ThumbnailImage> &future : std::as_const(futures))
            QTRY_VERIFY(future.isFinished());
        QCOMPARE(m_gate->decoded(), paths);
        for (const QFuture<ThumbnailImage> &future : std::as_const(futures))
            QCOMPARE(future.result().outcome, Outcome::picture);
        QCOMPARE(m_queue->runningCount(), 0);
    }

    // A batch replaced by another (a folder listed again) or dropped (a panel closed): its queued decodes end as
    // dropped without running, unless another batch still asks for them; the running ones end, and a later request
    // for their picture shares them rather than decoding it again.
    void droppedBatchDropsItsQueuedDecodes()
    {
        ThumbnailDecodeQueue::Batch listing = m_queue->newBatch();
        ThumbnailDecodeQueue::Batch other = m_queue->newBatch();
        QList<QFuture<ThumbnailImage>> old;
        for (const char *path : {"a.png", "b.png", "c.png", "d.png", "e.png"})
            old << listing.decode(requestOf(path));
        const QFuture<ThumbnailImage> stillWanted = other.decode(requestOf("e.png"));
        QTRY_COMPARE(m_gate->started(), 2);

        listing = m_queue->newBatch();       // listed again
        QCOMPARE(m_queue->queuedCount(), 1); // e.png, which the other batch wants
        for (int index : {2, 3})
            QVERIFY(old.at(index).isFinished() && old.at(index).result().outcome == Outcome::dropped);
        QVERIFY(!old.at(0).isFinished() && !old.at(1).isFinished());

        const QFuture<ThumbnailImage> again = listing.decode(requestOf("a.png"));
        QCOMPARE(m_queue->queuedCount(), 1);
        other.drop(); // its panel closed
        QCOMPARE(m_queue->queuedCount(), 0);
        QVERIFY(stillWanted.isFinished() && stillWanted.result().outcome == Outcome::dropped);

        m_gate->open(10);
        QTRY_VERIFY(again.isFinished() && old.at(1).isFinished());
        QCOMPARE(again.result().outcome, Outcome::picture);
        QTest::qWait(50);
        QCOMPARE(m_gate->decoded(), (QStringList{"a.png", "b.png"}));
    }

    // A file written anew while its decode runs is decoded again for a later request.
    void forgottenPathIsDecodedAgain()
    {
        ThumbnailDecodeQueue::Batch batch = m_queue->newBatch();
        const QFuture<ThumbnailImage> before = batch.decode(requestOf("prev.png"));
        QTRY_COMPARE(m_gate->started(), 1);
        m_queue->forget(QStringLiteral("prev.png"));
        const QFuture<ThumbnailImage> after = batch.decode(requestOf("prev.png"));
        QTRY_COMPARE(m_gate->started(), 2);
        m_gate->open(2);
        QTRY_VERIFY(before.isFinished() && after.isFinished());
        QCOMPARE(m_gate->decoded(), (QStringList{"prev.png", "prev.png"}));
    }

    // A decode that has not ended kDecodeLimit after it started ends as unreadable and gives its place to the next
    // one, so two pictures whose reading never ends cannot stop the others. What such a decode gives when it ends
    // at last is dropped, and a later request for its picture decodes it anew.
    void decodeOverItsLimitGivesUpItsPlace()
    {
        ThumbnailDecodeQueue::Batch batch = m_queue->newBatch();
        const QFuture<ThumbnailImage> first = batch.decode(requestOf("hung1.png"));
        const QFuture<ThumbnailImage> second = batch.decode(requestOf("hung2.png"));
        const QFuture<ThumbnailImage> waiting = batch.decode(requestOf("next.png"));
        QTRY_COMPARE(m_gate->started(), 2);
        m_timers.advance(ThumbnailDecodeQueue::kDecodeLimit - 1ms);
        QVERIFY(!first.isFinished() && !second.isFinished());
        QCOMPARE(m_queue->queuedCount(), 1);

        m_timers.advance(1ms);
        QVERIFY(first.isFinished() && second.isFinished());
        QCOMPARE(first.result().outcome, Outcome::unreadable);
        QCOMPARE(second.result().outcome, Outcome::unreadable);
        QCOMPARE(m_queue->runningCount(), 1);
        QCOMPARE(m_queue->queuedCount(), 0);
        QTRY_COMPARE(m_gate->started(), 3);

        const QFuture<ThumbnailImage> again = batch.decode(requestOf("hung1.png"));
        QTRY_COMPARE(m_gate->started(), 4);
        m_gate->open(4);
        QTRY_VERIFY(waiting.isFinished() && again.isFinished());
        QCOMPARE(waiting.result().outcome, Outcome::picture);
        QCOMPARE(again.result().outcome, Outcome::picture);
        QTRY_COMPARE(m_gate->decoded().size(), 4);
        QTest::qWait(20);
        QCOMPARE(first.result().outcome, Outcome::unreadable);
        QCOMPARE(m_queue->runningCount(), 0);
    }
};

QUORVEL_TEST_MAIN(TestThumbnailDecodeQueue)
#include "tst_thumbnail_decode_queue.moc"
