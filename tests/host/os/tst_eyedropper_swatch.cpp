#include "host/os/eyedropper_swatch.h"
#include "tests/support/test_environment.h"

#include <QTest>

using quorvel::host::EyedropperSwatch;
using Screen = EyedropperSwatch::Screen;

// The live eyedropper's swatch: which screen a physical pixel of the desktop is on, and where the swatch stands for
// it; the swatch itself is seen on a real X server (tests/host/x11/tst_eyedropper.cpp).
class TestEyedropperSwatch : public QObject {
    Q_OBJECT
    // A screen of 1920 x 1080 at 1.0 on the left, and one of 3840 x 2160 physical pixels at 2.0 right of it.
    const QList<Screen> m_screens{Screen{QRect(0, 0, 1920, 1080), 1.0}, Screen{QRect(1920, 0, 1920, 1080), 2.0}};

private slots:
    void screenAt_data()
    {
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<int>("screen"); // -1: none
        QTest::newRow("on the first") << QPoint(100, 100) << 0;
        QTest::newRow("its last column") << QPoint(1919, 500) << 0;
        QTest::newRow("the second's first column") << QPoint(1920, 500) << 1;
        QTest::newRow("far on the second, past its logical width") << QPoint(5000, 2000) << 1;
        QTest::newRow("below the first: the nearest") << QPoint(300, 1500) << 0;
        QTest::newRow("right of everything: the nearest") << QPoint(9000, 10) << 1;
    }
    void screenAt()
    {
        QFETCH(QPoint, pixel);
        QFETCH(int, screen);
        QCOMPARE(EyedropperSwatch::screenAt(m_screens, pixel), std::optional<Screen>(m_screens.at(screen)));
        QCOMPARE(EyedropperSwatch::screenAt({}, pixel), std::nullopt);
    }

    // 20 physical pixels right of and below the pointer, 80 to its left and above near the far edges, sized 60
    // physical pixels, on whichever screen holds the pointer.
    void placeFor_data()
    {
        QTest::addColumn<int>("screen");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<QRectF>("place");
        QTest::newRow("first screen") << 0 << QPoint(500, 400) << QRectF(520, 420, 60, 60);
        QTest::newRow("first screen, right edge") << 0 << QPoint(1900, 400) << QRectF(1820, 420, 60, 60);
        QTest::newRow("second screen") << 1 << QPoint(1920 + 1000, 800) << QRectF(1920 + 510, 410, 30, 30);
        QTest::newRow("second screen, bottom right corner")
            << 1 << QPoint(1920 + 3830, 2150) << QRectF(1920 + 1875, 1035, 30, 30);
    }
    void placeFor()
    {
        QFETCH(int, screen);
        QFETCH(QPoint, pixel);
        QFETCH(QRectF, place);
        QCOMPARE(EyedropperSwatch::placeFor(m_screens.at(screen), pixel), place);
    }
};

QUORVEL_TEST_MAIN(TestEyedropperSwatch)
#include "tst_eyedropper_swatch.moc"
