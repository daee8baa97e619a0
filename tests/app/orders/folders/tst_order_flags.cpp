#include "app/orders/folders/order_flags.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

Q_DECLARE_METATYPE(std::optional<bool>)

// The flag rule behind an order's archived state, for the values rows of the different queries carry.
class TestOrderFlags : public QObject {
    Q_OBJECT
private slots:
    void readBoolFlag_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<std::optional<bool>>("flag");
        QTest::newRow("missing") << QVariant() << std::optional<bool>();
        QTest::newRow("null") << QVariant::fromValue(nullptr) << std::optional<bool>();
        QTest::newRow("SQL NULL") << QVariant(QMetaType::fromType<qlonglong>()) << std::optional<bool>();
        QTest::newRow("true") << QVariant(true) << std::optional<bool>(true);
        QTest::newRow("1") << QVariant(1) << std::optional<bool>(true);
        QTest::newRow("0 (64-bit)") << QVariant(qlonglong(0)) << std::optional<bool>(false);
        QTest::newRow("2.5") << QVariant(2.5) << std::optional<bool>(true);
        QTest::newRow("\"TRUE\"") << QVariant(QStringLiteral("TRUE")) << std::optional<bool>(true);
        QTest::newRow("\"false\"") << QVariant(QStringLiteral("false")) << std::optional<bool>(false);
        QTest::newRow("\"0\"") << QVariant(QStringLiteral("0")) << std::optional<bool>(false);
        QTest::newRow("\"yes\"") << QVariant(QStringLiteral("yes")) << std::optional<bool>();
        QTest::newRow("a list") << QVariant(QStringList{QStringLiteral("1")}) << std::optional<bool>();
    }
    void readBoolFlag()
    {
        QFETCH(QVariant, value);
        QFETCH(std::optional<bool>, flag);
        QCOMPARE(order_flags::readBoolFlag(value), flag);
    }

    void isOrderArchived_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<bool>("archived");
        QTest::newRow("no flags") << QVariantMap() << false;
        QTest::newRow("is_finish 1") << QVariantMap{{"is_finish", 1}} << true;
        QTest::newRow("is_finish 0") << QVariantMap{{"is_finish", 0}} << false;
        QTest::newRow("is_archive decides") << QVariantMap{{"is_archive", false}, {"is_finish", 1}} << false;
        QTest::newRow("an unreadable is_archive leaves it to is_finish")
            << QVariantMap{{"is_archive", "n/a"}, {"is_finish", "1"}} << true;
    }
    void isOrderArchived()
    {
        QFETCH(QVariantMap, row);
        QFETCH(bool, archived);
        QCOMPARE(order_flags::isOrderArchived(row), archived);
    }
};

QUORVEL_TEST_MAIN(TestOrderFlags)
#include "tst_order_flags.moc"
