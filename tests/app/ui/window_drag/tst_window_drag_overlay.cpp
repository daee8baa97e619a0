#include "app/ui/window_drag/window_drag_overlay.h"
#include "app/ui/window_drag/window_drag_blocker.h"
#include "app/ui/window_drag/window_drag_exclusion_registry.h"
#include "tests/support/test_environment.h"

#include <QMouseEvent>
#include <QWindow>

using quorvel::app::WindowDragBlocker;
using quorvel::app::WindowDragExclusionRegistry;
using quorvel::app::WindowDragOverlay;

namespace {

// A widget under the strip that counts the pointer events it is given.
class Beneath : public QWidget {
public:
    using QWidget::QWidget;
    int presses = 0;
    int moves = 0;
    int releases = 0;

protected:
    void mousePressEvent(QMouseEvent *) override { ++presses; }
    void mouseMoveEvent(QMouseEvent *) override { ++moves; }
    void mouseReleaseEvent(QMouseEvent *) override { ++releases; }
};

// A 428 x 700 window: a page filling it, the 72 px strip over its top, a counter of drag requests.
struct Window {
    QWidget root;
    Beneath *page;
    WindowDragOverlay *overlay;
    int drags = 0;

    Window()
    {
        root.resize(428, 700);
        page = new Beneath(&root);
        page->setGeometry(root.rect());
        overlay = new WindowDragOverlay([this] { ++drags; }, &root);
        overlay->setGeometry(0, 0, 428, 72);
        root.show();
        if (!QTest::qWaitForWindowExposed(&root))
            qWarning("the window was not exposed");
    }
    QWindow *handle() { return root.windowHandle(); }
};

} // namespace

class TestWindowDragOverlay : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { WindowDragExclusionRegistry::instance().clearForTests(); }

    void shouldBlock_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<bool>("blocked");
        // The stored rectangle is 100, 10, 120 x 40: right edge 220, bottom edge 50.
        QTest::newRow("top-left corner") << QPointF(100, 10) << true;
        QTest::newRow("just inside the right edge") << QPointF(219.9, 30) << true;
        QTest::newRow("on the right edge") << QPointF(220, 30) << false;
        QTest::newRow("on the bottom edge") << QPointF(150, 50) << false;
        QTest::newRow("left of it") << QPointF(99.9, 30) << false;
    }

    void shouldBlock()
    {
        QFETCH(QPointF, point);
        QFETCH(bool, blocked);
        WindowDragExclusionRegistry &registry = WindowDragExclusionRegistry::instance();
        QObject owner;
        QVERIFY(!registry.shouldBlock(point));
        registry.updateRegion(&owner, QRectF(100, 10, 120, 40));
        QCOMPARE(registry.shouldBlock(point), blocked);
        registry.removeRegion(&owner);
        QVERIFY(!registry.shouldBlock(point));
    }

    void move_data()
    {
        QTest::addColumn<QList<QPoint>>("moves"); // offsets from the press, in order
        QTest::addColumn<int>("drags");
        QTest::newRow("5 px") << QList<QPoint>{{5, 0}} << 0;
        QTest::newRow("3, 4 diagonal (5 px)") << QList<QPoint>{{3, 4}} << 0;
        QTest::newRow("6 px") << QList<QPoint>{{6, 0}} << 1;
        QTest::newRow("6 px up and far on") << QList<QPoint>{{2, 0}, {0, -6}, {40, 30}, {200, 300}} << 1;
        QTest::newRow("back and forth") << QList<QPoint>{{5, 0}, {0, 0}, {-5, 0}, {0, 0}} << 0;
    }

    void move()
    {
        QFETCH(QList<QPoint>, moves);
        QFETCH(int, drags);
        Window window;
        const QPoint press(200, 30);
        QTest::mousePress(window.handle(), Qt::LeftButton, {}, press);
        QVERIFY(window.overlay->isDragPending());
        for (const QPoint &offset : moves)
            QTest::mouseMove(window.handle(), press + offset);
        QCOMPARE(window.drags, drags);
        QTest::mouseRelease(window.handle(), Qt::LeftButton, {}, press + moves.last());
        QCOMPARE(window.drags, drags);
        QVERIFY(!window.overlay->isDragPending());
        // The page beneath got every event.
        QCOMPARE(window.page->presses, 1);
        QCOMPARE(window.page->moves, moves.size());
        QCOMPARE(window.page->releases, 1);
    }

    void eachPress_dragsOnceAtMost()
    {
        Window window;
        for (int round = 1; round <= 2; ++round) {
            QTest::mousePress(window.handle(), Qt::LeftButton, {}, QPoint(50, 10));
            QTest::mouseMove(window.handle(), QPoint(80, 10));
            QTest::mouseMove(window.handle(), QPoint(120, 10));
            QTest::mouseRelease(window.handle(), Qt::LeftButton, {}, QPoint(120, 10));
            QCOMPARE(window.drags, round);
        }
        // A move after the release does nothing.
        QTest::mouseMove(window.handle(), QPoint(300, 10));
        QCOMPARE(window.drags, 2);
    }

    void press_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("drags");
        QTest::newRow("primary in the strip") << Qt::LeftButton << QPoint(10, 71) << 1;
        QTest::newRow("primary below the strip") << Qt::LeftButton << QPoint(10, 72) << 0;
        QTest::newRow("secondary") << Qt::RightButton << QPoint(10, 10) << 0;
        QTest::newRow("middle") << Qt::MiddleButton << QPoint(10, 10) << 0;
    }

    void press()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, press);
        QFETCH(int, drags);
        Window window;
        QTest::mousePress(window.handle(), button, {}, press);
        QTest::mouseMove(window.handle(), press + QPoint(30, 0));
        QTest::mouseMove(window.handle(), press + QPoint(90, 0));
        QCOMPARE(window.drags, drags);
        QTest::mouseRelease(window.handle(), button, {}, press + QPoint(90, 0));
    }

    void blocker_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<int>("drags");
        // The blocker covers 100, 10, 120 x 40 of the window.
        QTest::newRow("on the blocker") << QPoint(150, 30) << 0;
        QTest::newRow("its last column") << QPoint(219, 30) << 0;
        QTest::newRow("its last row") << QPoint(150, 49) << 0;
        QTest::newRow("1 px right of it") << QPoint(220, 30) << 1;
        QTest::newRow("1 px below it") << QPoint(150, 50) << 1;
    }

    void blocker()
    {
        QFETCH(QPoint, press);
        QFETCH(int, drags);
        Window window;
        auto *header = new QWidget(&window.root);
        header->setGeometry(60, 0, 300, 60);
        auto *blocker = new WindowDragBlocker(new QWidget, header);
        blocker->setGeometry(40, 10, 120, 40);
        header->show();
        window.overlay->raise();
        QTRY_COMPARE(WindowDragExclusionRegistry::instance().regionOf(blocker), QRectF(100, 10, 120, 40));
        QTest::mousePress(window.handle(), Qt::LeftButton, {}, press);
        QTest::mouseMove(window.handle(), press + QPoint(0, 20));
        QCOMPARE(window.drags, drags);
        QTest::mouseRelease(window.handle(), Qt::LeftButton, {}, press + QPoint(0, 20));

        blocker->hide();
        QVERIFY(!WindowDragExclusionRegistry::instance().hasRegion(blocker));
        blocker->show();
        QTRY_VERIFY(WindowDragExclusionRegistry::instance().hasRegion(blocker));
        delete blocker;
        QVERIFY(!WindowDragExclusionRegistry::instance().hasRegion(blocker));
    }

    void blocker_showsItsChild()
    {
        auto *child = new QWidget;
        WindowDragBlocker blocker(child);
        blocker.resize(80, 20);
        blocker.show();
        QCOMPARE(blocker.child(), child);
        QCOMPARE(child->parentWidget(), &blocker);
        QTRY_COMPARE(child->geometry(), QRect(0, 0, 80, 20));
    }

    void disabledOverlay_neverDrags()
    {
        Window window;
        window.overlay->setEnabled(false);
        QTest::mousePress(window.handle(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(window.handle(), QPoint(80, 20));
        QCOMPARE(window.drags, 0);
        QTest::mouseRelease(window.handle(), Qt::LeftButton, {}, QPoint(80, 20));
    }
};

QUORVEL_TEST_MAIN(TestWindowDragOverlay)
#include "tst_window_drag_overlay.moc"
