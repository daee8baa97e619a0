#include "engine/platform/user_temp_folder.h"
#include "host/host_log.h"
#include "host/os/eyedropper_overlay.h"
#include "host/os/qt_screen_eyedropper.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using host::EyedropperOverlay;
using host::QtScreenEyedropper;

namespace {

const QColor kGround(0x2B, 0x4A, 0x6F);
const QColor kFrame(0x46, 0x46, 0x46);

// A made-up screen of `size` logical pixels at `ratio`: a plain ground with a red square at (100, 80), 40 x 40.
QImage screenPicture(QSize size, qreal ratio)
{
    QImage picture(size * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    painter.fillRect(QRect(QPoint(0, 0), size), kGround);
    painter.fillRect(QRect(100, 80, 40, 40), Qt::red);
    return picture;
}

} // namespace

// The overlay of an eyedropper pick: where its swatch stands, which pixel it reads, what input does, how it looks;
// and the pick of this desktop around it.
class TestEyedropperOverlay : public QObject {
    Q_OBJECT

private slots:
    // 20 physical pixels right of and below the pointer; 80 to the left near the right edge, 80 above near the bottom
    // edge (the swatch would not fit: the edge plus 60); never past the left or top edge. Sizes are physical pixels.
    void swatchRect_data()
    {
        QTest::addColumn<QPointF>("pointer");
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QRectF>("swatch");
        const QSizeF fullHd(1920, 1080);
        const QSizeF halfHd(960, 540); // 1920 x 1080 physical at ratio 2
        QTest::newRow("middle") << QPointF(500, 400) << fullHd << 1.0 << QRectF(520, 420, 60, 60);
        QTest::newRow("top left corner") << QPointF(0, 0) << fullHd << 1.0 << QRectF(20, 20, 60, 60);
        QTest::newRow("last column that fits") << QPointF(1840, 400) << fullHd << 1.0 << QRectF(1860, 420, 60, 60);
        QTest::newRow("one past it jumps left") << QPointF(1841, 400) << fullHd << 1.0 << QRectF(1761, 420, 60, 60);
        QTest::newRow("right edge") << QPointF(1919, 400) << fullHd << 1.0 << QRectF(1839, 420, 60, 60);
        QTest::newRow("bottom edge jumps up") << QPointF(500, 1070) << fullHd << 1.0 << QRectF(520, 990, 60, 60);
        QTest::newRow("bottom right corner") << QPointF(1900, 1075) << fullHd << 1.0 << QRectF(1820, 995, 60, 60);
        QTest::newRow("narrow screen: kept at the left edge")
            << QPointF(70, 10) << QSizeF(120, 600) << 1.0 << QRectF(0, 30, 60, 60);
        QTest::newRow("low screen: kept at the top edge")
            << QPointF(300, 50) << QSizeF(800, 100) << 1.0 << QRectF(320, 0, 60, 60);
        QTest::newRow("ratio 2, middle") << QPointF(250, 200) << halfHd << 2.0 << QRectF(260, 210, 30, 30);
        QTest::newRow("ratio 2, last column that fits")
            << QPointF(920, 200) << halfHd << 2.0 << QRectF(930, 210, 30, 30);
        QTest::newRow("ratio 2, half a pixel past it")
            << QPointF(920.5, 200) << halfHd << 2.0 << QRectF(880.5, 210, 30, 30);
        QTest::newRow("ratio 2, bottom right corner") << QPointF(950, 530) << halfHd << 2.0 << QRectF(910, 490, 30, 30);
        QTest::newRow("ratio 2, narrow screen") << QPointF(35, 5) << QSizeF(60, 300) << 2.0 << QRectF(0, 15, 30, 30);
    }
    void swatchRect()
    {
        QFETCH(QPointF, pointer);
        QFETCH(QSizeF, screen);
        QFETCH(qreal, ratio);
        QFETCH(QRectF, swatch);
        QCOMPARE(EyedropperOverlay::swatchRect(pointer, screen, ratio), swatch);
    }

    // The physical pixel under a logical point of a picture at ratio 2, each of its 4 x 4 pixels of its own colour;
    // a point outside takes the nearest pixel.
    void colorAt_data()
    {
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QPoint>("pixel");
        QTest::newRow("origin") << QPointF(0, 0) << QPoint(0, 0);
        QTest::newRow("half a pixel right") << QPointF(0.5, 0) << QPoint(1, 0);
        QTest::newRow("just short of the next") << QPointF(0.99, 0.49) << QPoint(1, 0);
        QTest::newRow("one pixel in") << QPointF(1, 1.5) << QPoint(2, 3);
        QTest::newRow("last pixel") << QPointF(1.75, 1.75) << QPoint(3, 3);
        QTest::newRow("left of the picture") << QPointF(-3, 1) << QPoint(0, 2);
        QTest::newRow("below the picture") << QPointF(1, 9) << QPoint(2, 3);
    }
    void colorAt()
    {
        QFETCH(QPointF, point);
        QFETCH(QPoint, pixel);
        QImage grab(4, 4, QImage::Format_RGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                grab.setPixel(x, y, qRgb(x * 60, y * 60, 200));
        grab.setDevicePixelRatio(2.0);
        QCOMPARE(EyedropperOverlay::colorAt(grab, point), QColor(pixel.x() * 60, pixel.y() * 60, 200));
    }

    // A left press reports where it went down; Escape and the right button cancel; every other key and button does
    // nothing.
    void input_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<int>("picks");
        QTest::addColumn<int>("cancels");
        QTest::newRow("left button") << "left" << 1 << 0;
        QTest::newRow("right button") << "right" << 0 << 1;
        QTest::newRow("escape") << "escape" << 0 << 1;
        QTest::newRow("middle button") << "middle" << 0 << 0;
        QTest::newRow("letters and enter") << "keys" << 0 << 0;
    }
    void input()
    {
        QFETCH(QString, gesture);
        QFETCH(int, picks);
        QFETCH(int, cancels);
        EyedropperOverlay overlay(nullptr, screenPicture(QSize(640, 400), 1.0));
        overlay.setGeometry(0, 0, 640, 400);
        overlay.cover(true);
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        QSignalSpy picked(&overlay, &EyedropperOverlay::leftPressed);
        QSignalSpy cancelled(&overlay, &EyedropperOverlay::cancelled);
        const QPoint at(110, 90);
        if (gesture == QLatin1String("left"))
            QTest::mouseClick(&overlay, Qt::LeftButton, {}, at);
        else if (gesture == QLatin1String("right"))
            QTest::mouseClick(&overlay, Qt::RightButton, {}, at);
        else if (gesture == QLatin1String("middle"))
            QTest::mouseClick(&overlay, Qt::MiddleButton, {}, at);
        else if (gesture == QLatin1String("escape"))
            QTest::keyClick(&overlay, Qt::Key_Escape);
        else
            QTest::keyClicks(&overlay, QStringLiteral("ab\r"));
        QCOMPARE(picked.count(), picks);
        QCOMPARE(cancelled.count(), cancels);
        if (picks)
            QCOMPARE(picked.first().first().toPointF(), QPointF(overlay.mapToGlobal(at)));
    }

    // The frozen screen with the swatch beside the pointer: a grey frame, a thin ring of the screen, and inside it
    // the colour under the pointer.
    void swatch_isDrawnBesideThePointer()
    {
        EyedropperOverlay overlay(nullptr, screenPicture(QSize(640, 400), 1.0));
        overlay.setGeometry(0, 0, 640, 400);
        overlay.cover(false);
        QVERIFY(QTest::qWaitForWindowExposed(&overlay));
        overlay.setPointer(QPointF(120, 100));
        const QImage shown = overlay.grab().toImage();
        QVERIFY(shown.save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                           QStringLiteral("/eyedropper_overlay.png")));
        const QPoint corner(140, 120);
        QCOMPARE(shown.pixelColor(corner), kFrame);
        QCOMPARE(shown.pixelColor(corner + QPoint(59, 59)), kFrame);
        QCOMPARE(shown.pixelColor(corner + QPoint(2, 30)), kFrame);
        QCOMPARE(shown.pixelColor(corner + QPoint(3, 30)), kGround);  // the ring shows the screen
        QCOMPARE(shown.pixelColor(corner + QPoint(55, 30)), kGround); // on each side
        QCOMPARE(shown.pixelColor(corner + QPoint(5, 5)), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(corner + QPoint(53, 53)), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(corner + QPoint(60, 60)), kGround);
        QCOMPARE(shown.pixelColor(QPoint(110, 90)), QColor(Qt::red)); // the screen itself, under the pointer

        overlay.setPointer(std::nullopt);
        QCOMPARE(overlay.grab().toImage().pixelColor(corner), kGround);
    }

    // The pick of this desktop: an overlay over each screen, one pick at a time, the colour of the frozen screen under
    // a left click; a click and Escape together answer once, and the overlays go with the answer.
    void qtScreenEyedropper()
    {
        QWidget red;
        red.setAutoFillBackground(true);
        red.setPalette(QPalette(QColor(Qt::red)));
        red.setGeometry(200, 150, 100, 80);
        red.show();
        QVERIFY(QTest::qWaitForWindowExposed(&red));

        QtScreenEyedropper eyedropper;
        QList<std::optional<QColor>> answers;
        const auto answer = [&answers](std::optional<QColor> color) { answers.append(color); };
        QVERIFY(eyedropper.start(answer));
        QVERIFY(!eyedropper.start(answer));
        const QList<EyedropperOverlay *> overlays = eyedropper.overlays();
        QCOMPARE(overlays.size(), QGuiApplication::screens().size());
        for (qsizetype i = 0; i < overlays.size(); ++i)
            QCOMPARE(overlays[i]->geometry(), QGuiApplication::screens()[i]->geometry());
        EyedropperOverlay *overlay = overlays.first();
        QVERIFY(QTest::qWaitForWindowExposed(overlay));
        const QPoint overRed = overlay->mapFromGlobal(red.mapToGlobal(QPoint(50, 40)));
        QMouseEvent move(QEvent::MouseMove, QPointF(overRed), QPointF(overlay->mapToGlobal(overRed)), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(overlay, &move);
        QCOMPARE(overlay->pointer(), std::optional<QPointF>(overRed));
        QTest::mouseClick(overlay, Qt::LeftButton, {}, overRed);
        QTest::keyClick(overlay, Qt::Key_Escape);
        QCOMPARE(answers, QList<std::optional<QColor>>({QColor(Qt::red)}));
        QVERIFY(!eyedropper.isActive());
        QVERIFY(eyedropper.overlays().isEmpty());

        QVERIFY(eyedropper.start(answer));
        QVERIFY(QTest::qWaitForWindowExposed(eyedropper.overlays().first()));
        QTest::keyClick(eyedropper.overlays().first(), Qt::Key_Escape);
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers.last(), std::nullopt);
        QVERIFY(!eyedropper.isActive());
    }

    // Where the window system will not give the overlay the keyboard and the mouse (this test's platform never
    // does), keys could reach other windows: the pick ends as cancelled, and the log says why.
    void inputRefused_cancelsThePick()
    {
        QtScreenEyedropper eyedropper;
        QList<std::optional<QColor>> answers;
        QVERIFY(eyedropper.start([&answers](std::optional<QColor> color) { answers.append(color); }));
        QTRY_COMPARE_WITH_TIMEOUT(answers.size(), 1, 10000);
        QCOMPARE(answers.first(), std::nullopt);
        QVERIFY(!eyedropper.isActive());
        QFile log(engine::UserTempFolder::filePath(host::HostLog::kFileName));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("[Eyedropper] Input grab failed\n"));
    }
};

QUORVEL_TEST_MAIN(TestEyedropperOverlay)
#include "tst_eyedropper_overlay.moc"
