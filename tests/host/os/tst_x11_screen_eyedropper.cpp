#include "engine/platform/user_temp_folder.h"
#include "host/host_log.h"
#include "host/os/x11_screen_eyedropper.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QTest>

using quorvel::host::X11ScreenEyedropper;

// The live eyedropper's pace, and its end where it has no X server; the pick itself is seen on a real X server
// (tests/host/x11/tst_eyedropper.cpp).
class TestX11ScreenEyedropper : public QObject {
    Q_OBJECT

private slots:
    // A look at the pointer each frame of the screen.
    void frameOf_data()
    {
        QTest::addColumn<qreal>("refreshRate");
        QTest::addColumn<int>("frame");
        QTest::newRow("60 Hz") << 60.0 << 17;
        QTest::newRow("144 Hz") << 144.0 << 7;
        QTest::newRow("30 Hz") << 30.0 << 33;
        QTest::newRow("a screen that does not say") << 0.0 << 16;
    }
    void frameOf()
    {
        QFETCH(qreal, refreshRate);
        QFETCH(int, frame);
        QCOMPARE(X11ScreenEyedropper::frameOf(refreshRate), frame);
    }

    // Without an X server to take the input from, the pick ends as cancelled after the start, and the log says why.
    void noServer_endsCancelled()
    {
        X11ScreenEyedropper eyedropper{QByteArray()};
        QList<std::optional<QColor>> answers;
        QVERIFY(eyedropper.start([&answers](std::optional<QColor> color) { answers.append(color); }));
        QVERIFY(answers.isEmpty());
        QVERIFY(eyedropper.isActive());
        QTRY_COMPARE(answers.size(), 1);
        QCOMPARE(answers.first(), std::nullopt);
        QVERIFY(!eyedropper.isActive());
        QFile log(quorvel::engine::UserTempFolder::filePath(quorvel::host::HostLog::kFileName));
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("[Eyedropper] Start\n[Eyedropper] Hook install failed\n"));
    }
};

QUORVEL_TEST_MAIN(TestX11ScreenEyedropper)
#include "tst_x11_screen_eyedropper.moc"
