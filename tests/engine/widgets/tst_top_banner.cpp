#include "engine/widgets/top_banner.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QPointer>
#include <QSignalSpy>

using namespace std::chrono_literals;
using quorvel::engine::TopBanner;

namespace {

constexpr int kTop = 66;
constexpr int kSide = 16;
constexpr int kHeight = 40;

// A linear leave, so a point of it has a place that is easy to tell.
TopBanner::Motion motion()
{
    return {1200ms, QEasingCurve(QEasingCurve::OutElastic), 2000ms, 550ms, QEasingCurve(QEasingCurve::Linear)};
}

TopBanner *banner(QWidget *window)
{
    auto *content = new QWidget();
    content->setFixedHeight(kHeight);
    return new TopBanner(content, window, kTop, kSide, motion());
}

void deleteLaterNow()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestTopBanner : public QObject {
    Q_OBJECT

private slots:
    void init() { m_window = quorvel::tests::programWindow(); }

    void cleanup() { m_window.reset(); }

    // Enter from one own height higher, rest at the top offset between the sides, leave, then gone.
    void runsItsCourseAndDeletesItself()
    {
        QPointer<TopBanner> notice = banner(m_window.get());
        QSignalSpy removed(notice.data(), &TopBanner::removed);
        notice->start();
        notice->timeline()->pause();

        notice->timeline()->setCurrentTime(0);
        QCOMPARE(notice->geometry(), QRect(kSide, kTop - kHeight, 400 - 2 * kSide, kHeight));
        notice->timeline()->setCurrentTime(1200);
        QCOMPARE(notice->y(), kTop);
        notice->timeline()->setCurrentTime(1200 + 2000);
        QCOMPARE(notice->y(), kTop);
        QVERIFY(!notice->isHidden());
        notice->timeline()->setCurrentTime(1200 + 2000 + 275);
        QCOMPARE(notice->y(), kTop - kHeight / 2);
        QVERIFY(notice->isLeaving());

        notice->timeline()->setCurrentTime(notice->timeline()->totalDuration());
        QCOMPARE(removed.count(), 1);
        QVERIFY(notice->isHidden());
        deleteLaterNow();
        QVERIFY(notice.isNull());
    }

    void pointerDismisses_data()
    {
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<bool>("dismissed");
        QTest::newRow("click") << QPoint(0, 0) << true;
        QTest::newRow("swipe up") << QPoint(4, -30) << true;
        QTest::newRow("swipe down") << QPoint(0, 30) << false;
        QTest::newRow("swipe sideways") << QPoint(60, -10) << false;
    }

    void pointerDismisses()
    {
        QFETCH(QPoint, moved);
        QFETCH(bool, dismissed);
        QPointer<TopBanner> notice = banner(m_window.get());
        notice->start();
        notice->timeline()->pause();
        notice->timeline()->setCurrentTime(1500);

        const QPoint at(100, kHeight / 2);
        QTest::mousePress(notice->content(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(notice->content(), Qt::LeftButton, {}, at + moved);

        QCOMPARE(notice->isLeaving(), dismissed);
        if (!dismissed)
            return;
        // The early leave starts where the notice is and ends with it gone.
        QCOMPARE(notice->timeline()->totalDuration(), 550);
        notice->timeline()->setCurrentTime(550);
        deleteLaterNow();
        QVERIFY(notice.isNull());
    }

    void removeIsImmediate()
    {
        QPointer<TopBanner> notice = banner(m_window.get());
        QSignalSpy removed(notice.data(), &TopBanner::removed);
        notice->start();
        notice->remove();
        QVERIFY(notice->isHidden());
        QCOMPARE(removed.count(), 1);
        deleteLaterNow();
        QVERIFY(notice.isNull());
    }

    void followsTheWindowsWidth()
    {
        TopBanner *notice = banner(m_window.get());
        notice->start();
        m_window->resize(500, 600);
        QCOMPARE(notice->width(), 500 - 2 * kSide);
    }

private:
    std::unique_ptr<QWidget> m_window;
};

QUORVEL_TEST_MAIN(TestTopBanner)
#include "tst_top_banner.moc"
