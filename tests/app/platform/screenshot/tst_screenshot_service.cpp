#include "app/platform/screenshot/method_channel_screenshot.h"
#include "app/platform/screenshot/screenshot_exception.h"
#include "app/platform/screenshot/screenshot_service.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
namespace names = engine::channel_names;

namespace {

// What the fake plug-in answers: a capture, null, a malformed map, an error; "" is no plug-in at all.
struct PluginScript {
    QString answer;
    QList<QVariant> arguments;
};

QByteArray redPng()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

QVariantMap capture(const QVariant &width, const QVariant &height, const std::optional<QByteArray> &bytes)
{
    QVariantMap map;
    map.insert(names::kWidthAnswer, width);
    map.insert(names::kHeightAnswer, height);
    if (bytes)
        map.insert(names::kBytesAnswer, *bytes);
    return map;
}

QVariantMap textBytes()
{
    QVariantMap map = capture(3, 2, std::nullopt);
    map.insert(names::kBytesAnswer, QStringLiteral("png"));
    return map;
}

QCoro::Task<QVariant> respond(std::shared_ptr<PluginScript> script, engine::MethodCall call)
{
    script->arguments.append(call.arguments);
    const QString &answer = script->answer;
    if (answer == QLatin1String("error"))
        throw engine::PlatformException(QStringLiteral("capture_failed"), QString(), QStringLiteral("no screen"));
    if (answer == QLatin1String("error with message"))
        throw engine::PlatformException(QStringLiteral("already_active"), QStringLiteral("A capture is running."));
    if (answer == QLatin1String("capture"))
        co_return capture(3, 2, redPng());
    if (answer == QLatin1String("64-bit sizes"))
        co_return capture(qint64(3), qint64(2), redPng());
    if (answer == QLatin1String("no bytes"))
        co_return capture(3, 2, std::nullopt);
    if (answer == QLatin1String("width as text"))
        co_return capture(QStringLiteral("3"), 2, redPng());
    if (answer == QLatin1String("bytes as text"))
        co_return textBytes();
    if (answer == QLatin1String("a list"))
        co_return QVariantList() << 3 << 2;
    co_return QVariant(); // "null"
}

} // namespace

// The region capture as the application asks for it: the request it sends, the answers it takes, and the file it
// writes, over a fake plug-in on the channel.
class TestScreenshotService : public QObject {
    Q_OBJECT
    std::shared_ptr<PluginScript> m_script;

    void installPlugin(engine::BinaryMessenger &messenger, const QString &answer)
    {
        if (answer.isEmpty()) {
            messenger.setMessageHandler(names::kScreenshot, nullptr);
            return;
        }
        m_script = std::make_shared<PluginScript>(PluginScript{answer, {}});
        engine::MethodChannel(names::kScreenshot, messenger)
            .setMethodCallHandler([script = m_script](engine::MethodCall call) { return respond(script, call); });
    }

    static QString folder() { return quorvel::tests::TestEnvironment::current()->home(); }

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<none>");
    }

private slots:
    void cleanup() { engine::BinaryMessenger::instance().setMessageHandler(names::kScreenshot, nullptr); }

    // True only for a capture, whose PNG replaces the file; every other answer leaves the file as it was.
    void takeRegionScreenshot_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<bool>("existing"); // a file is at the path before
        QTest::addColumn<bool>("expected");
        QTest::newRow("capture") << "capture" << false << true;
        QTest::newRow("capture over a file") << "capture" << true << true;
        QTest::newRow("sizes as 64-bit integers") << "64-bit sizes" << false << true;
        QTest::newRow("null answer") << "null" << true << false;
        QTest::newRow("no bytes") << "no bytes" << true << false;
        QTest::newRow("width as text") << "width as text" << true << false;
        QTest::newRow("bytes as text") << "bytes as text" << false << false;
        QTest::newRow("a list instead of a map") << "a list" << false << false;
        QTest::newRow("plug-in error") << "error" << true << false;
        QTest::newRow("no plug-in") << "" << true << false;
    }
    void takeRegionScreenshot()
    {
        QFETCH(QString, answer);
        QFETCH(bool, existing);
        QFETCH(bool, expected);
        const QString path = folder() + QStringLiteral("/prev.png");
        QFile::remove(path);
        const QByteArray before("the old picture");
        if (existing) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        installPlugin(engine::BinaryMessenger::instance(), answer);

        QCOMPARE(await(ScreenshotService::takeRegionScreenshot(path)), expected);
        QCOMPARE(contentOf(path), expected ? redPng() : existing ? before : QByteArray("<none>"));
        if (m_script) {
            // One request: a region, without the cursor, no display named.
            QVariantMap request;
            request.insert(QStringLiteral("mode"), QStringLiteral("region"));
            request.insert(QStringLiteral("includeCursor"), false);
            QCOMPARE(m_script->arguments, QList<QVariant>{request});
        }
        m_script.reset();
    }

    // A capture that cannot be written (its folder is missing) is no picture; nothing is left behind.
    void takeRegionScreenshot_unwritable()
    {
        installPlugin(engine::BinaryMessenger::instance(), QStringLiteral("capture"));
        const QString path = folder() + QStringLiteral("/missing/prev.png");
        QCOMPARE(await(ScreenshotService::takeRegionScreenshot(path)), false);
        QVERIFY(!QFile::exists(path));
        QVERIFY(!QDir(folder() + QStringLiteral("/missing")).exists());
    }

    // The client itself: the plug-in's errors become ScreenshotException (with "Unknown error" for a missing
    // message); a missing plug-in and a malformed answer pass as they are.
    void channelFailures_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("raised");
        QTest::newRow("error without a message")
            << "error"
            << "ScreenshotException(capture_failed: Unknown error, details: no screen)";
        QTest::newRow("error with a message") << "error with message"
                                              << "ScreenshotException(already_active: A capture is running.)";
        QTest::newRow("no plug-in") << ""
                                    << "missing plug-in";
        QTest::newRow("width as text") << "width as text"
                                       << "malformed";
        QTest::newRow("null") << "null"
                              << "none";
    }
    void channelFailures()
    {
        QFETCH(QString, answer);
        QFETCH(QString, raised);
        engine::BinaryMessenger messenger;
        installPlugin(messenger, answer);
        MethodChannelScreenshot client(messenger);
        QString outcome;
        try {
            const std::optional<CapturedData> captured =
                await(client.capture(ScreenshotMode::region, false, std::nullopt));
            outcome = captured ? captured->toString() : QStringLiteral("none");
        } catch (const ScreenshotException &error) {
            outcome = error.toString();
        } catch (const engine::MissingPluginException &) {
            outcome = QStringLiteral("missing plug-in");
        } catch (const MalformedCaptureError &) {
            outcome = QStringLiteral("malformed");
        }
        QCOMPARE(outcome, raised);
    }
};

QUORVEL_TEST_MAIN(TestScreenshotService)
#include "tst_screenshot_service.moc"
