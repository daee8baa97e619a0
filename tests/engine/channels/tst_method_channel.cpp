#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "tests/support/test_environment.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDebug>
#include <QPoint>
#include <QRegularExpression>

#include <memory>
#include <stdexcept>

using namespace std::chrono_literals;
using quorvel::engine::BinaryMessenger;
using quorvel::engine::MethodCall;
using quorvel::engine::MethodChannel;
using quorvel::engine::MethodNotImplementedException;
using quorvel::engine::MissingPluginException;
using quorvel::engine::PlatformException;

namespace {

const QString kChannel = QStringLiteral("quorvel/orders");

QString debugText(const QVariant &value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

// What a call came to, as one comparable line; the most derived exception type wins.
QCoro::Task<QString> outcomeOf(QCoro::Task<QVariant> call)
{
    QString outcome;
    try {
        const QVariant value = co_await call;
        outcome = QStringLiteral("value ") + debugText(value);
    } catch (const MethodNotImplementedException &error) {
        outcome = QStringLiteral("MethodNotImplementedException: ") + error.message();
    } catch (const MissingPluginException &error) {
        outcome = QStringLiteral("MissingPluginException: ") + error.message();
    } catch (const PlatformException &error) {
        outcome = QStringLiteral("PlatformException %1 | %2 | %3")
                      .arg(error.code(), error.message(), debugText(error.details()));
    } catch (const std::invalid_argument &) {
        outcome = QStringLiteral("invalid_argument");
    }
    co_return outcome;
}

QCoro::Task<QVariant> echo(MethodCall call)
{
    co_return QVariantMap{{QStringLiteral("method"), call.method}, {QStringLiteral("arguments"), call.arguments}};
}

QCoro::Task<QVariant> echoLater(MethodCall call)
{
    co_await QCoro::sleepFor(20ms);
    co_return co_await echo(std::move(call));
}

QCoro::Task<QVariant> notImplemented(MethodCall call)
{
    co_await QCoro::sleepFor(1ms);
    throw MethodNotImplementedException(call.method);
}

QCoro::Task<QVariant> platformError(MethodCall)
{
    co_await QCoro::sleepFor(1ms);
    throw PlatformException(QStringLiteral("ORDER_LOCKED"), QStringLiteral("Zlecenie jest zablokowane"),
                            QVariantMap{{QStringLiteral("id"), 7}});
}

QCoro::Task<QVariant> otherFailure(MethodCall)
{
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error("brak papieru");
}

QCoro::Task<QVariant> unencodableResult(MethodCall)
{
    co_return QPoint(1, 2);
}

MethodChannel::MethodCallHandler handlerFor(const QString &name)
{
    if (name == QLatin1String("echo"))
        return echo;
    if (name == QLatin1String("echo later"))
        return echoLater;
    if (name == QLatin1String("not implemented"))
        return notImplemented;
    if (name == QLatin1String("platform error"))
        return platformError;
    if (name == QLatin1String("other failure"))
        return otherFailure;
    if (name == QLatin1String("unencodable result"))
        return unencodableResult;
    return nullptr;
}

} // namespace

class TestMethodChannel : public QObject {
    Q_OBJECT

private slots:
    void init();
    void outcome_data();
    void outcome();
    void twoWayChannel_eachEndServesWhatTheOtherCalls();
};

void TestMethodChannel::init()
{
    // A second reply, or any other surprise, shows up as a warning.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".")));
}

void TestMethodChannel::outcome_data()
{
    QTest::addColumn<QString>("handler");
    QTest::addColumn<QVariant>("arguments");
    QTest::addColumn<QString>("expected");

    const QVariant arguments = QVariantMap{{QStringLiteral("id"), 7}, {QStringLiteral("kwota"), 12.5}};
    const QString echoed =
        QStringLiteral("value ") + debugText(QVariantMap{{QStringLiteral("method"), QStringLiteral("saveOrder")},
                                                         {QStringLiteral("arguments"), arguments}});

    QTest::newRow("answered") << QStringLiteral("echo") << arguments << echoed;
    QTest::newRow("answered after a timer") << QStringLiteral("echo later") << arguments << echoed;
    QTest::newRow("no handler") << QStringLiteral("none") << arguments
                                << QStringLiteral(
                                       "MissingPluginException: No implementation found for method saveOrder "
                                       "on channel quorvel/orders: no handler is registered");
    QTest::newRow("unknown method") << QStringLiteral("not implemented") << arguments
                                    << QStringLiteral("MethodNotImplementedException: No implementation found for "
                                                      "method saveOrder on channel quorvel/orders: the handler does "
                                                      "not know it");
    QTest::newRow("platform error") << QStringLiteral("platform error") << arguments
                                    << QStringLiteral("PlatformException ORDER_LOCKED | Zlecenie jest zablokowane | ") +
                                           debugText(QVariantMap{{QStringLiteral("id"), 7}});
    QTest::newRow("other failure") << QStringLiteral("other failure") << arguments
                                   << QStringLiteral("PlatformException error | brak papieru | ") +
                                          debugText(QVariant());
    QTest::newRow("unencodable result") << QStringLiteral("unencodable result") << arguments
                                        << QStringLiteral("PlatformException error | StandardMessageCodec: cannot "
                                                          "encode a value of type QPoint | ") +
                                               debugText(QVariant());
    QTest::newRow("unencodable arguments")
        << QStringLiteral("echo") << QVariant(QDateTime::currentDateTime()) << QStringLiteral("invalid_argument");
}

void TestMethodChannel::outcome()
{
    QFETCH(QString, handler);
    QFETCH(QVariant, arguments);
    QFETCH(QString, expected);
    BinaryMessenger messenger;
    auto host = std::make_unique<MethodChannel>(kChannel, messenger);
    host->setMethodCallHandler(handlerFor(handler));
    auto app = std::make_unique<MethodChannel>(kChannel, messenger);

    auto pending = outcomeOf(app->invokeMethod(QStringLiteral("saveOrder"), arguments));
    // Once a call is on its way, it needs neither channel object.
    app.reset();
    host.reset();

    QCOMPARE(QCoro::waitFor(pending), expected);
}

void TestMethodChannel::twoWayChannel_eachEndServesWhatTheOtherCalls()
{
    BinaryMessenger messenger;
    MethodChannel host(kChannel, messenger, MethodChannel::End::host);
    MethodChannel application(kChannel, messenger, MethodChannel::End::application);
    QStringList served;
    host.setMethodCallHandler([&served](MethodCall call) {
        served << QStringLiteral("host: ") + call.method;
        return echo(call);
    });
    application.setMethodCallHandler([&served](MethodCall call) {
        served << QStringLiteral("application: ") + call.method;
        return echo(call);
    });

    QVERIFY(QCoro::waitFor(outcomeOf(application.invokeMethod(QStringLiteral("previewFile")))).startsWith(u"value"));
    QVERIFY(QCoro::waitFor(outcomeOf(host.invokeMethod(QStringLiteral("previewClosed")))).startsWith(u"value"));
    // A one-way caller of the channel reaches the host's end.
    MethodChannel oneWay(kChannel, messenger);
    QVERIFY(QCoro::waitFor(outcomeOf(oneWay.invokeMethod(QStringLiteral("closePreview")))).startsWith(u"value"));
    QCOMPARE(served, (QStringList{QStringLiteral("host: previewFile"), QStringLiteral("application: previewClosed"),
                                  QStringLiteral("host: closePreview")}));

    application.setMethodCallHandler(nullptr);
    QCOMPARE(QCoro::waitFor(outcomeOf(host.invokeMethod(QStringLiteral("previewClosed")))),
             QStringLiteral("MissingPluginException: No implementation found for method previewClosed on channel "
                            "quorvel/orders: no handler is registered"));
}

QUORVEL_TEST_MAIN(TestMethodChannel)
#include "tst_method_channel.moc"
