#include "engine/channels/standard_message_codec.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <QDebug>
#include <QPoint>

#include <limits>
#include <stdexcept>

using quorvel::engine::StandardMessageCodec;

namespace {

// QDebug names the type of every nested value, so equal texts mean equal types as well as equal values.
QString debugText(const QVariant &value)
{
    QString text;
    QDebug(&text) << value;
    return text;
}

QVariantMap order()
{
    return QVariantMap{
        {QStringLiteral("klient"), QStringLiteral("Pracownia Łódź")},
        {QStringLiteral("kwota"), 1250.5},
        {QStringLiteral("pozycje"),
         QVariantList{QVariantMap{{QStringLiteral("nazwa"), QStringLiteral("logo")}, {QStringLiteral("sztuk"), 3}},
                      QVariantList{}, QVariant()}},
        {QStringLiteral("pusta"), QVariantMap{}},
    };
}

// Each aligned value comes after an odd number of bytes.
QVariantList oddlyPlaced()
{
    return QVariantList{QStringLiteral("abc"),
                        2.5,
                        true,
                        QVariant::fromValue(QList<int>{1, -2}),
                        QStringLiteral("x"),
                        QVariant::fromValue(QList<double>{0.1, -7.25}),
                        false,
                        QVariant::fromValue(QList<qint64>{std::numeric_limits<qint64>::min()})};
}

} // namespace

class TestStandardMessageCodec : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void documentedBytes_data();
    void documentedBytes();
    void truncatedInputThrows_data();
    void truncatedInputThrows();
    void malformedInputThrows_data();
    void malformedInputThrows();
    void unsupportedValueThrows_data();
    void unsupportedValueThrows();
};

void TestStandardMessageCodec::roundTrip_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QVariant>("expected");

    constexpr int int32Min = std::numeric_limits<qint32>::min();
    constexpr int int32Max = std::numeric_limits<qint32>::max();
    constexpr qlonglong int64Min = std::numeric_limits<qint64>::min();
    constexpr qlonglong int64Max = std::numeric_limits<qint64>::max();
    const QString polish = QStringLiteral("Zażółć gęślą jaźń — ZAŻÓŁĆ GĘŚLĄ JAŹŃ");

    QTest::newRow("invalid") << QVariant() << QVariant();
    QTest::newRow("nullptr") << QVariant::fromValue(nullptr) << QVariant();
    QTest::newRow("true") << QVariant(true) << QVariant(true);
    QTest::newRow("false") << QVariant(false) << QVariant(false);
    QTest::newRow("int32 min") << QVariant(int32Min) << QVariant(int32Min);
    QTest::newRow("int32 max") << QVariant(int32Max) << QVariant(int32Max);
    QTest::newRow("uint within int32") << QVariant(uint(int32Max)) << QVariant(int32Max);
    QTest::newRow("uint beyond int32") << QVariant(uint(int32Max) + 1) << QVariant(qlonglong(int32Max) + 1);
    QTest::newRow("small qlonglong stays int64") << QVariant(qlonglong(5)) << QVariant(qlonglong(5));
    QTest::newRow("int64 min") << QVariant(int64Min) << QVariant(int64Min);
    QTest::newRow("int64 max") << QVariant(int64Max) << QVariant(int64Max);
    QTest::newRow("qulonglong within int64") << QVariant(qulonglong(int64Max)) << QVariant(int64Max);
    QTest::newRow("double") << QVariant(-1234.0625) << QVariant(-1234.0625);
    QTest::newRow("double max") << QVariant(std::numeric_limits<double>::max())
                                << QVariant(std::numeric_limits<double>::max());
    QTest::newRow("float") << QVariant(0.25f) << QVariant(0.25);
    QTest::newRow("empty string") << QVariant(QString()) << QVariant(QString());
    QTest::newRow("Polish string") << QVariant(polish) << QVariant(polish);
    QTest::newRow("string with 16-bit size") << QVariant(polish.repeated(20)) << QVariant(polish.repeated(20));
    QTest::newRow("bytes") << QVariant(QByteArray("\0\1\xff", 3)) << QVariant(QByteArray("\0\1\xff", 3));
    QTest::newRow("bytes with 32-bit size")
        << QVariant(QByteArray(70000, '\x5a')) << QVariant(QByteArray(70000, '\x5a'));
    const auto int32s = QVariant::fromValue(QList<int>{int32Min, 0, int32Max});
    QTest::newRow("int32 list") << int32s << int32s;
    const auto int64s = QVariant::fromValue(QList<qint64>{int64Min, 0, int64Max});
    QTest::newRow("int64 list") << int64s << int64s;
    const auto doubles = QVariant::fromValue(QList<double>{-0.5, 1e-300, 6.02e23});
    QTest::newRow("float64 list") << doubles << doubles;
    QTest::newRow("empty float64 list") << QVariant::fromValue(QList<double>{}) << QVariant::fromValue(QList<double>{});
    QTest::newRow("aligned values after odd offsets") << QVariant(oddlyPlaced()) << QVariant(oddlyPlaced());
    QTest::newRow("string list") << QVariant(QStringList{QStringLiteral("a"), polish})
                                 << QVariant(QVariantList{QStringLiteral("a"), polish});
    QTest::newRow("nested map") << QVariant(order()) << QVariant(order());
    QTest::newRow("hash") << QVariant(QVariantHash{{QStringLiteral("ą"), 1}})
                          << QVariant(QVariantMap{{QStringLiteral("ą"), 1}});
}

void TestStandardMessageCodec::roundTrip()
{
    QFETCH(QVariant, value);
    QFETCH(QVariant, expected);

    const QVariant decoded = StandardMessageCodec::decodeMessage(StandardMessageCodec::encodeMessage(value));

    QCOMPARE(debugText(decoded), debugText(expected));
    QCOMPARE(decoded, expected);
}

void TestStandardMessageCodec::documentedBytes_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QByteArray>("bytes");

    QTest::newRow("null") << QVariant() << QByteArray::fromHex("00");
    QTest::newRow("true") << QVariant(true) << QByteArray::fromHex("01");
    QTest::newRow("int32") << QVariant(-2) << QByteArray::fromHex("03feffffff");
    QTest::newRow("int64") << QVariant(qlonglong(0x0102030405060708)) << QByteArray::fromHex("040807060504030201");
    QTest::newRow("float64 padded") << QVariant(1.5) << QByteArray::fromHex("0600000000000000000000000000f83f");
    QTest::newRow("float64 after odd offset")
        << QVariant(QVariantList{QStringLiteral("a"), 1.5}) << QByteArray::fromHex("0c02070161060000000000000000f83f");
    QTest::newRow("UTF-8 string") << QVariant(QStringLiteral("ą")) << QByteArray::fromHex("0702c485");
    QTest::newRow("int32 list padded") << QVariant(QVariantList{true, QVariant::fromValue(QList<int>{1})})
                                       << QByteArray::fromHex("0c0201090100000001000000");
    QTest::newRow("map") << QVariant(QVariantMap{{QStringLiteral("k"), QVariant()}})
                         << QByteArray::fromHex("0d0107016b00");
    QTest::newRow("size 253 in one byte")
        << QVariant(QByteArray(253, 'z')) << QByteArray::fromHex("08fd") + QByteArray(253, 'z');
    QTest::newRow("size 254 as uint16") << QVariant(QByteArray(254, 'z'))
                                        << QByteArray::fromHex("08fefe00") + QByteArray(254, 'z');
    QTest::newRow("size 65536 as uint32")
        << QVariant(QByteArray(65536, 'z')) << QByteArray::fromHex("08ff00000100") + QByteArray(65536, 'z');
}

void TestStandardMessageCodec::documentedBytes()
{
    QFETCH(QVariant, value);
    QFETCH(QByteArray, bytes);

    QCOMPARE(StandardMessageCodec::encodeMessage(value).toHex(' '), bytes.toHex(' '));
}

void TestStandardMessageCodec::truncatedInputThrows_data()
{
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("nested map") << StandardMessageCodec::encodeMessage(order());
    QTest::newRow("aligned values") << StandardMessageCodec::encodeMessage(oddlyPlaced());
    QTest::newRow("string with 16-bit size") << StandardMessageCodec::encodeMessage(QString(300, QLatin1Char('x')));
}

void TestStandardMessageCodec::truncatedInputThrows()
{
    QFETCH(QByteArray, message);

    for (qsizetype length = 1; length < message.size(); ++length)
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, StandardMessageCodec::decodeMessage(message.left(length)));
}

void TestStandardMessageCodec::malformedInputThrows_data()
{
    QTest::addColumn<QByteArray>("message");

    QTest::newRow("unused type byte") << QByteArray::fromHex("05");
    QTest::newRow("unknown type byte") << QByteArray::fromHex("ff");
    QTest::newRow("bytes left over") << QByteArray::fromHex("0000");
    QTest::newRow("list claims 4G values") << QByteArray::fromHex("0cffffffffff00");
    QTest::newRow("int64 list claims 4G numbers") << QByteArray::fromHex("0affffffffff000000000000");
    QTest::newRow("map key is a list") << QByteArray::fromHex("0d010c0000");
    QTest::newRow("endless nesting") << QByteArray(100000, '\x0c');
}

void TestStandardMessageCodec::malformedInputThrows()
{
    QFETCH(QByteArray, message);

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, StandardMessageCodec::decodeMessage(message));
}

void TestStandardMessageCodec::unsupportedValueThrows_data()
{
    QTest::addColumn<QVariant>("value");

    QTest::newRow("date") << QVariant(QDateTime::currentDateTime());
    QTest::newRow("point inside a list") << QVariant(QVariantList{1, QPoint(1, 2)});
    QTest::newRow("point inside a map") << QVariant(QVariantMap{{QStringLiteral("p"), QPoint(1, 2)}});
    QTest::newRow("unsigned beyond int64") << QVariant(std::numeric_limits<qulonglong>::max());
}

void TestStandardMessageCodec::unsupportedValueThrows()
{
    QFETCH(QVariant, value);

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, StandardMessageCodec::encodeMessage(value));
}

QUORVEL_TEST_MAIN(TestStandardMessageCodec)
#include "tst_standard_message_codec.moc"
