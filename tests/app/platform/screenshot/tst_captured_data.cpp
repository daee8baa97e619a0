#include "app/platform/screenshot/capture_request.h"
#include "app/platform/screenshot/captured_data.h"
#include "app/platform/screenshot/screenshot_exception.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

// The records of a capture: the request, the answer and the plug-in's error, with their equality, hashes and texts.
class TestCapturedData : public QObject {
    Q_OBJECT

private slots:
    // Equal width, height and bytes make equal captures with equal hashes; one differing byte or size does not.
    void equality_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("equal");
        QTest::newRow("the same") << 2 << 3 << QByteArray("\x89PNG\x01", 5) << true;
        QTest::newRow("one byte differs") << 2 << 3 << QByteArray("\x89PNG\x02", 5) << false;
        QTest::newRow("one byte more") << 2 << 3 << QByteArray("\x89PNG\x01\x00", 6) << false;
        QTest::newRow("another width") << 3 << 3 << QByteArray("\x89PNG\x01", 5) << false;
    }
    void equality()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, equal);
        const CapturedData first(2, 3, QByteArray("\x89PNG\x01", 5));
        const CapturedData second(width, height, bytes);
        QCOMPARE(first == second, equal);
        QCOMPARE(first.hashCode() == second.hashCode(), equal);
        QCOMPARE(qHash(first) == qHash(second), equal);
    }

    // 17, then 37 × hash + value for the width, the height and each byte (unsigned), wrapping at 64 bits.
    void hashCode()
    {
        const quint64 expected = ((17 * 37 + 2) * 37 + 3) * 37 + 0xFF;
        QCOMPARE(CapturedData(2, 3, QByteArray(1, char(0xFF))).hashCode(), expected);
        QByteArray many(40, char(0xFF)); // far beyond 64 bits without the wrap
        quint64 wrapped = (17 * 37 + 2) * 37 + 3;
        for (int i = 0; i < many.size(); ++i)
            wrapped = wrapped * 37 + 0xFF;
        QCOMPARE(CapturedData(2, 3, many).hashCode(), wrapped);
    }

    void texts()
    {
        QCOMPARE(CapturedData(200, 120, QByteArray(1534, 'x')).toString(),
                 QStringLiteral("CapturedData(width: 200, height: 120, bytes: 1534 bytes)"));
        const CaptureRequest request(ScreenshotMode::region, false);
        QCOMPARE(request.toString(),
                 QStringLiteral("CaptureRequest(mode: ScreenshotMode.region, includeCursor: false, displayId: null)"));
        QCOMPARE(CaptureRequest(ScreenshotMode::region, true, 2).toString(),
                 QStringLiteral("CaptureRequest(mode: ScreenshotMode.region, includeCursor: true, displayId: 2)"));
        QVariantMap map;
        map.insert(QStringLiteral("mode"), QStringLiteral("region"));
        map.insert(QStringLiteral("includeCursor"), false);
        QCOMPARE(request.toMap(), map);
        QVERIFY(request == CaptureRequest(ScreenshotMode::region, false, std::nullopt));
        QCOMPARE(qHash(request), qHash(CaptureRequest(ScreenshotMode::region, false, std::nullopt)));
        QVERIFY(!(request == CaptureRequest(ScreenshotMode::region, false, 0)));
    }

    // An error without a message reads "Unknown error"; details are shown only when there are some.
    void exception_data()
    {
        QTest::addColumn<QString>("message"); // "<none>": not sent
        QTest::addColumn<QVariant>("details");
        QTest::addColumn<QString>("text");
        QTest::newRow("no message, no details")
            << "<none>" << QVariant() << "ScreenshotException(capture_failed: Unknown error)";
        QTest::newRow("empty message") << "" << QVariant() << "ScreenshotException(capture_failed: )";
        QTest::newRow("message and details") << "No screen" << QVariant(QVariantList() << 1 << QStringLiteral("x"))
                                             << "ScreenshotException(capture_failed: No screen, details: [1, x])";
    }
    void exception()
    {
        QFETCH(QString, message);
        QFETCH(QVariant, details);
        QFETCH(QString, text);
        const QString sent = message == QLatin1String("<none>") ? QString()
                             : message.isEmpty()                ? QStringLiteral("")
                                                                : message;
        const ScreenshotException error =
            ScreenshotException::fromPlatformException(QStringLiteral("capture_failed"), sent, details);
        QCOMPARE(error.toString(), text);
        QCOMPARE(QString::fromUtf8(error.what()), text);
        QCOMPARE(error.details(), details);
        QVERIFY(error == ScreenshotException::fromPlatformException(QStringLiteral("capture_failed"), sent, details));
        QVERIFY(!(error == ScreenshotException(QStringLiteral("other"), error.message(), details)));
    }
};

QUORVEL_TEST_MAIN(TestCapturedData)
#include "tst_captured_data.moc"
