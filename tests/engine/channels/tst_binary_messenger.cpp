#include "engine/channels/binary_messenger.h"
#include "tests/support/test_environment.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTimer>

#include <stdexcept>

using quorvel::engine::BinaryMessenger;
using quorvel::engine::BinaryReply;

namespace {

const QString kChannel = QStringLiteral("quorvel/test");

BinaryMessenger::Handler ponger(bool *called)
{
    return [called](const QByteArray &message, BinaryReply reply) {
        *called = true;
        reply(message == "ping" ? QByteArray("pong") : QByteArray("?"));
    };
}

constexpr char kQueuedAtExitFlag[] = "--exit-with-a-message-queued";

// The child: a message is sent and awaited, and the application ends before the event loop ever delivers it.
int exitWithAMessageQueued(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    static BinaryMessenger messenger; // outlives the application, as the program's does
    [](BinaryMessenger &to) -> QCoro::Task<> { co_await to.send(kChannel, "ping"); }(messenger);
    return 0;
}

} // namespace

class TestBinaryMessenger : public QObject {
    Q_OBJECT

private slots:
    void handlerIsLookedUpAtDelivery_data();
    void handlerIsLookedUpAtDelivery();
    void everyMessageIsAnsweredOnce_data();
    void everyMessageIsAnsweredOnce();
    void aMessageStillQueuedAtTheEnd_letsTheApplicationEnd();
};

void TestBinaryMessenger::handlerIsLookedUpAtDelivery_data()
{
    QTest::addColumn<bool>("handlerAtSend");
    QTest::addColumn<bool>("handlerAtDelivery");

    QTest::newRow("never registered") << false << false;
    QTest::newRow("registered after send") << false << true;
    QTest::newRow("removed after send") << true << false;
    QTest::newRow("registered throughout") << true << true;
}

void TestBinaryMessenger::handlerIsLookedUpAtDelivery()
{
    QFETCH(bool, handlerAtSend);
    QFETCH(bool, handlerAtDelivery);
    BinaryMessenger messenger;
    bool called = false;

    if (handlerAtSend)
        messenger.setMessageHandler(kChannel, ponger(&called));
    auto pending = messenger.send(kChannel, "ping");
    QVERIFY2(!called, "the handler ran inside send()");
    messenger.setMessageHandler(kChannel, handlerAtDelivery ? ponger(&called) : nullptr);
    const std::optional<QByteArray> reply = QCoro::waitFor(pending);

    QCOMPARE(called, handlerAtDelivery);
    QCOMPARE(reply, handlerAtDelivery ? std::optional(QByteArray("pong")) : std::nullopt);
}

void TestBinaryMessenger::everyMessageIsAnsweredOnce_data()
{
    QTest::addColumn<QString>("behaviour");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<QString>("warning");

    QTest::newRow("answers later from a timer") << QStringLiteral("late") << QByteArray("late") << QString();
    QTest::newRow("answers twice") << QStringLiteral("twice") << QByteArray("first")
                                   << QStringLiteral("second reply on channel quorvel/test was ignored");
    QTest::newRow("drops its reply") << QStringLiteral("drop") << QByteArray() << QString();
    QTest::newRow("throws") << QStringLiteral("throw") << QByteArray()
                            << QStringLiteral("handler of channel quorvel/test failed: out of paper");
}

void TestBinaryMessenger::everyMessageIsAnsweredOnce()
{
    QFETCH(QString, behaviour);
    QFETCH(QByteArray, expected);
    QFETCH(QString, warning);
    BinaryMessenger messenger;
    messenger.setMessageHandler(kChannel, [behaviour](const QByteArray &, BinaryReply reply) {
        if (behaviour == QLatin1String("late")) {
            QTimer::singleShot(20, [reply] { reply("late"); });
        } else if (behaviour == QLatin1String("twice")) {
            reply("first");
            reply("second");
        } else if (behaviour == QLatin1String("throw")) {
            throw std::runtime_error("out of paper");
        }
    });
    if (!warning.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::escape(warning)));

    const std::optional<QByteArray> reply = QCoro::waitFor(messenger.send(kChannel, "ping"));

    QVERIFY(reply.has_value());
    QCOMPARE(*reply, expected);
}

// A message still in the queue when the application object goes is answered (empty) before Qt deletes the queue:
// answered from there, it would wait for the queue's lock for ever and the program would never end.
void TestBinaryMessenger::aMessageStillQueuedAtTheEnd_letsTheApplicationEnd()
{
    for (int run = 0; run < 3; ++run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(kQueuedAtExitFlag)});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(10000);
        if (!ended)
            child.kill();
        QVERIFY2(ended, "the application did not end");
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
}

QUORVEL_TEST_MAIN_WITH_CHILD(TestBinaryMessenger, argc > 1 && qstrcmp(argv[1], kQueuedAtExitFlag) == 0,
                             exitWithAMessageQueued)
#include "tst_binary_messenger.moc"
