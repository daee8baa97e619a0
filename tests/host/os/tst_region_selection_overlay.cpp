#include "host/os/qt_region_capture.h"
#include "host/os/region_selection_overlay.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QLinearGradient>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using host::QtRegionCapture;
using host::RegionSelectionOverlay;

namespace {

// A made-up desktop: a gradient with a red and a blue window on it, drawn at `ratio` device pixels per pixel.
QImage desktop(QSize size, qreal ratio)
{
    QImage picture(size * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    QLinearGradient ground(0, 0, size.width(), size.height());
    ground.setColorAt(0, QColor(0x2B, 0x4A, 0x6F));
    ground.setColorAt(1, QColor(0x16, 0x1B, 0x26));
    painter.fillRect(QRect(QPoint(0, 0), size), ground);
    painter.fillRect(QRect(60, 50, 240, 160), Qt::red);
    painter.fillRect(QRect(360, 120, 200, 220), QColor(0x1E, 0x88, 0xE5));
    painter.fillRect(QRect(360, 120, 200, 24), QColor(0xEE, 0xEE, 0xEE));
    return picture;
}

void drag(QWidget *widget, QPoint from, QPoint to)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    QTest::mouseMove(widget, (from + to) / 2);
    QTest::mouseMove(widget, to);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

} // namespace

// The overlay of a region capture, driven by made-up input, and the capture of this desktop around it.
class TestRegionSelectionOverlay : public QObject {
    Q_OBJECT

private slots:
    // From the smaller to the larger corner, as wide and high as the pointer moved, whichever way it went.
    void selectionBetween_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QRect>("region");
        QTest::newRow("down and right") << QPoint(10, 20) << QPoint(210, 140) << QRect(10, 20, 200, 120);
        QTest::newRow("up and left") << QPoint(210, 140) << QPoint(10, 20) << QRect(10, 20, 200, 120);
        QTest::newRow("up and right") << QPoint(10, 140) << QPoint(210, 20) << QRect(10, 20, 200, 120);
        QTest::newRow("no movement") << QPoint(5, 5) << QPoint(5, 5) << QRect(5, 5, 0, 0);
    }
    void selectionBetween()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QRect, region);
        QCOMPARE(RegionSelectionOverlay::selectionBetween(from, to), region);
    }

    // A drag picks the region and its pixels at the picture's full resolution; Escape and the right button cancel; a
    // click that drags nothing waits for a drag.
    void input_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRect>("picked"); // empty: none
        QTest::addColumn<bool>("cancelled");
        QTest::newRow("drag") << "drag" << 1.0 << QRect(100, 80, 150, 100) << false;
        QTest::newRow("drag at ratio 2") << "drag" << 2.0 << QRect(100, 80, 150, 100) << false;
        QTest::newRow("escape") << "escape" << 1.0 << QRect() << true;
        QTest::newRow("right button") << "right" << 1.0 << QRect() << true;
        QTest::newRow("right button while dragging") << "right while dragging" << 1.0 << QRect() << true;
        QTest::newRow("click") << "click" << 1.0 << QRect() << false;
    }
    void input()
    {
        QFETCH(QString, gesture);
        QFETCH(qreal, ratio);
        QFETCH(QRect, picked);
        QFETCH(bool, cancelled);
        RegionSelectionOverlay overlay(desktop(QSize(640, 400), ratio), QRect(0, 0, 640, 400));
        overlay.cover();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        QSignalSpy pickedSpy(&overlay, &RegionSelectionOverlay::picked);
        QSignalSpy cancelledSpy(&overlay, &RegionSelectionOverlay::cancelled);
        if (gesture == QLatin1String("drag"))
            drag(&overlay, QPoint(250, 180), QPoint(100, 80));
        else if (gesture == QLatin1String("escape"))
            QTest::keyClick(&overlay, Qt::Key_Escape);
        else if (gesture == QLatin1String("right"))
            QTest::mouseClick(&overlay, Qt::RightButton, {}, QPoint(50, 50));
        else if (gesture == QLatin1String("right while dragging")) {
            QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(&overlay, QPoint(90, 90));
            QTest::mousePress(&overlay, Qt::RightButton, {}, QPoint(90, 90));
        } else
            QTest::mouseClick(&overlay, Qt::LeftButton, {}, QPoint(30, 30));

        QCOMPARE(cancelledSpy.count(), cancelled ? 1 : 0);
        QCOMPARE(pickedSpy.count(), picked.isEmpty() ? 0 : 1);
        if (!picked.isEmpty()) {
            QCOMPARE(pickedSpy.first().first().toRect(), picked);
            const QImage pixels = overlay.pixelsOf(picked);
            QCOMPARE(pixels.size(), picked.size() * ratio);
            // The region lies over the red window and the gradient beside it.
            QCOMPARE(pixels.pixelColor(QPoint(int(10 * ratio), int(10 * ratio))), QColor(Qt::red));
        }
    }

    // The capture of this desktop: its overlay covers every screen, a drag answers the dragged size, and only one
    // pick runs at a time.
    void qtRegionCapture()
    {
        QtRegionCapture capture;
        QList<std::optional<QImage>> answers;
        QVERIFY(capture.start([&answers](std::optional<QImage> pixels) { answers.append(pixels); }));
        QVERIFY(!capture.start([](std::optional<QImage>) {}));
        RegionSelectionOverlay *overlay = capture.overlay();
        QVERIFY(overlay);
        QVERIFY(QTest::qWaitForWindowExposed(overlay));
        QRect screens;
        for (const QScreen *screen : QGuiApplication::screens())
            screens = screens.united(screen->geometry());
        QCOMPARE(overlay->geometry(), screens);
        drag(overlay, QPoint(20, 30), QPoint(220, 150));
        QCOMPARE(answers.size(), 1);
        QVERIFY(answers.first());
        QCOMPARE(answers.first()->size(), QSize(200, 120) * overlay->devicePixelRatioF());
        QVERIFY(!capture.isActive());
        QTRY_VERIFY(!capture.overlay());

        QVERIFY(capture.start([&answers](std::optional<QImage> pixels) { answers.append(pixels); }));
        QVERIFY(QTest::qWaitForWindowExposed(capture.overlay()));
        QTest::keyClick(capture.overlay(), Qt::Key_Escape);
        QCOMPARE(answers.size(), 2);
        QVERIFY(!answers.last());
    }

    // The overlay as it looks while a region is dragged, for a person to look at.
    void shot()
    {
        RegionSelectionOverlay overlay(desktop(QSize(640, 400), 1.0), QRect(0, 0, 640, 400));
        overlay.cover();
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(80, 70));
        QTest::mouseMove(&overlay, QPoint(400, 260));
        QCOMPARE(overlay.selection(), QRect(80, 70, 320, 190));
        QVERIFY(overlay.grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/region_capture_overlay.png")));
        QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(400, 260));
    }
};

QUORVEL_TEST_MAIN(TestRegionSelectionOverlay)
#include "tst_region_selection_overlay.moc"
