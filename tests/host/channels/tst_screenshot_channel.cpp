#include "app/platform/screenshot/method_channel_screenshot.h"
#include "app/platform/screenshot/screenshot_exception.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/screenshot_channel.h"
#include "host/os/memory_region_capture.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QImage>
#include <QTest>

using namespace quorvel;
using quorvel::tests::await;
namespace names = engine::channel_names;

namespace {

QImage pixels(QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

QVariantMap request(const QVariant &mode)
{
    QVariantMap map;
    map.insert(names::kModeArgument, mode);
    map.insert(names::kIncludeCursorArgument, false);
    return map;
}

} // namespace

// The host's capture plug-in on its channel, over a pick of the test's own, asked by the application's client.
class TestScreenshotChannel : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<host::MemoryRegionCapture> m_capture;
    std::unique_ptr<host::ScreenshotChannel> m_channel;
    app::MethodChannelScreenshot m_client{m_messenger};

    QCoro::Task<std::optional<app::CapturedData>> startCapture()
    {
        return m_client.capture(app::ScreenshotMode::region, false, std::nullopt);
    }

    // The error code of a call, "not implemented", or "answered".
    QString outcomeOf(const QString &method, const QVariant &arguments)
    {
        try {
            await(engine::MethodChannel(names::kScreenshot, m_messenger).invokeMethod(method, arguments));
            return QStringLiteral("answered");
        } catch (const engine::MethodNotImplementedException &) {
            return QStringLiteral("not implemented");
        } catch (const engine::PlatformException &error) {
            return error.code();
        }
    }

private slots:
    void init()
    {
        m_capture = std::make_unique<host::MemoryRegionCapture>();
        m_channel = std::make_unique<host::ScreenshotChannel>(m_messenger, *m_capture);
    }
    void cleanup()
    {
        m_channel.reset();
        QVERIFY(!m_capture->isActive());
        m_capture.reset();
    }

    // The picked pixels come back as a PNG of their size; a cancelled pick as no capture.
    void capture_data()
    {
        QTest::addColumn<QSize>("size"); // empty: cancelled
        QTest::newRow("200 x 120") << QSize(200, 120);
        QTest::newRow("one pixel") << QSize(1, 1);
        QTest::newRow("cancelled") << QSize();
    }
    void capture()
    {
        QFETCH(QSize, size);
        auto call = startCapture();
        QTRY_VERIFY(m_capture->isActive());
        m_capture->finish(size.isEmpty() ? std::nullopt : std::optional<QImage>(pixels(size, Qt::red)));
        const std::optional<app::CapturedData> captured = await(std::move(call));
        QCOMPARE(captured.has_value(), !size.isEmpty());
        if (!captured)
            return;
        QCOMPARE(QSize(captured->width(), captured->height()), size);
        QImage decoded;
        QVERIFY(decoded.loadFromData(captured->bytes(), "PNG"));
        QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), pixels(size, Qt::red));
    }

    // One pick at a time: a second call while one runs is refused, and the first still gets its answer.
    void secondCapture_isRefused()
    {
        auto first = startCapture();
        QTRY_VERIFY(m_capture->isActive());
        QString refused;
        try {
            await(startCapture());
        } catch (const app::ScreenshotException &error) {
            refused = error.code();
        }
        QCOMPARE(refused, QStringLiteral("already_active"));
        QCOMPARE(m_capture->startCount(), 1);
        m_capture->finish(pixels(QSize(4, 4), Qt::blue));
        QVERIFY(await(std::move(first)).has_value());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("outcome");
        QTest::newRow("another method") << "captureWindow" << QVariant(request(names::kRegionMode)) << true
                                        << "not implemented";
        QTest::newRow("another mode") << "capture" << QVariant(request(QStringLiteral("screen"))) << true
                                      << "INVALID_ARGUMENTS";
        QTest::newRow("mode as a number") << "capture" << QVariant(request(1)) << true << "INVALID_ARGUMENTS";
        QTest::newRow("no arguments") << "capture" << QVariant() << true << "INVALID_ARGUMENTS";
        QTest::newRow("no screen to capture")
            << "capture" << QVariant(request(names::kRegionMode)) << false << "capture_failed";
    }
    void refusals()
    {
        QFETCH(QString, method);
        QFETCH(QVariant, arguments);
        QFETCH(bool, available);
        QFETCH(QString, outcome);
        m_capture->setAvailable(available);
        QCOMPARE(outcomeOf(method, arguments), outcome);
        QCOMPARE(m_capture->startCount(), 0);
    }

    // The host letting go of the channel ends a pick that still runs; its call is answered with no capture.
    void channelGone_cancelsThePick()
    {
        auto call = startCapture();
        QTRY_VERIFY(m_capture->isActive());
        m_channel.reset();
        QVERIFY(!m_capture->isActive());
        QCOMPARE(await(std::move(call)).has_value(), false);
    }
};

QUORVEL_TEST_MAIN(TestScreenshotChannel)
#include "tst_screenshot_channel.moc"
