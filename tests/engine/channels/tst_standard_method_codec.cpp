#include "engine/channels/platform_exception.h"
#include "engine/channels/standard_method_codec.h"
#include "tests/support/test_environment.h"

#include <stdexcept>

using quorvel::engine::MethodCall;
using quorvel::engine::PlatformException;
using quorvel::engine::StandardMethodCodec;

class TestStandardMethodCodec : public QObject {
    Q_OBJECT

private slots:
    void methodCallRoundTrip_data();
    void methodCallRoundTrip();
    void errorEnvelopeCarriesItsFields_data();
    void errorEnvelopeCarriesItsFields();
    void malformedEnvelopeThrows_data();
    void malformedEnvelopeThrows();
};

void TestStandardMethodCodec::methodCallRoundTrip_data()
{
    QTest::addColumn<QString>("method");
    QTest::addColumn<QVariant>("arguments");

    // The arguments' padding counts from the start of the call, after the name.
    QTest::newRow("double after an odd-length name") << QStringLiteral("ą") << QVariant(2.75);
    QTest::newRow("map") << QStringLiteral("saveOrder")
                         << QVariant(QVariantMap{{QStringLiteral("id"), 7}, {QStringLiteral("kwota"), 99.9}});
    QTest::newRow("no arguments") << QStringLiteral("ping") << QVariant();
}

void TestStandardMethodCodec::methodCallRoundTrip()
{
    QFETCH(QString, method);
    QFETCH(QVariant, arguments);

    const MethodCall call =
        StandardMethodCodec::decodeMethodCall(StandardMethodCodec::encodeMethodCall(MethodCall{method, arguments}));

    QCOMPARE(call.method, method);
    QCOMPARE(call.arguments, arguments);
}

void TestStandardMethodCodec::errorEnvelopeCarriesItsFields_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QVariant>("details");

    QTest::newRow("all fields") << QStringLiteral("DISK_FULL") << QStringLiteral("Brak miejsca na dysku")
                                << QVariant(QVariantMap{{QStringLiteral("free"), qlonglong(0)}});
    QTest::newRow("absent message") << QStringLiteral("CANCELLED") << QString() << QVariant();
}

void TestStandardMethodCodec::errorEnvelopeCarriesItsFields()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    QFETCH(QVariant, details);

    try {
        StandardMethodCodec::decodeEnvelope(StandardMethodCodec::encodeErrorEnvelope(code, message, details));
        QFAIL("an error envelope decoded as a result");
    } catch (const PlatformException &error) {
        QCOMPARE(error.code(), code);
        QCOMPARE(error.message(), message);
        QCOMPARE(error.message().isNull(), message.isNull());
        QCOMPARE(error.details(), details);
    }
}

void TestStandardMethodCodec::malformedEnvelopeThrows_data()
{
    QTest::addColumn<QByteArray>("envelope");

    QTest::newRow("nothing") << QByteArray();
    QTest::newRow("unknown kind") << QByteArray::fromHex("0200");
    QTest::newRow("bytes left over") << QByteArray::fromHex("000000");
    QTest::newRow("error without code") << QByteArray::fromHex("01030100000000");
    QTest::newRow("truncated error") << QByteArray::fromHex("010701");
}

void TestStandardMethodCodec::malformedEnvelopeThrows()
{
    QFETCH(QByteArray, envelope);

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, StandardMethodCodec::decodeEnvelope(envelope));
}

QUORVEL_TEST_MAIN(TestStandardMethodCodec)
#include "tst_standard_method_codec.moc"
