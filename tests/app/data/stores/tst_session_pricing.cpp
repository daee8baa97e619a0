#include "app/data/stores/session_pricing.h"
#include "tests/support/test_environment.h"

#include <QTest>

#include <climits>

using namespace quorvel::app;

class TestSessionPricing : public QObject {
    Q_OBJECT

private slots:
    void price_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("type");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QVariant>("fixedPrice"); // null: none given
        QTest::addColumn<int>("budget");
        QTest::addColumn<double>("halfHourPrice");
        QTest::addColumn<double>("wholeHourPrice");

        const QString hourly = pricing_types::kSpecialHourly;
        const QString fixed = pricing_types::kFixedPrice;
        const QVariant none;
        // Boundaries of both billing modes at rate 100.
        const QList<std::tuple<int, double, double>> boundaries = {
            {-5, 50, 100},  {0, 50, 100},   {1, 50, 100},   {30, 50, 100},  {31, 100, 100},  {59, 100, 100},
            {60, 100, 100}, {61, 150, 200}, {90, 150, 200}, {91, 200, 200}, {120, 200, 200}, {121, 250, 300}};
        for (const auto &[minutes, half, whole] : boundaries)
            QTest::addRow("%d min", minutes) << minutes << hourly << 100.0 << none << 0 << half << whole;

        QTest::newRow("rate 0") << 90 << hourly << 0.0 << none << 0 << 0.0 << 0.0;
        QTest::newRow("negative rate") << 90 << hourly << -80.0 << none << 0 << 0.0 << 0.0;
        QTest::newRow("fixed price at rate 0") << 500 << fixed << 0.0 << QVariant(250.0) << 0 << 250.0 << 250.0;
        QTest::newRow("fixed price 0") << 500 << fixed << 100.0 << QVariant(0.0) << 0 << 0.0 << 0.0;
        QTest::newRow("fixed price negative") << 5 << fixed << 100.0 << QVariant(-20.0) << 0 << -20.0 << -20.0;
        QTest::newRow("fixed type without amount is hourly") << 61 << fixed << 100.0 << none << 0 << 150.0 << 200.0;
        QTest::newRow("amount ignored when hourly") << 61 << hourly << 100.0 << QVariant(7.0) << 0 << 150.0 << 200.0;
        QTest::newRow("budget floors the price") << 0 << hourly << 100.0 << none << 90 << 150.0 << 200.0;
        QTest::newRow("time above budget") << 121 << hourly << 100.0 << none << 90 << 250.0 << 300.0;
        QTest::newRow("budget at rate 0") << 0 << hourly << 0.0 << none << 90 << 0.0 << 0.0;
        QTest::newRow("budget ignored when fixed") << 0 << fixed << 100.0 << QVariant(30.0) << 90 << 30.0 << 30.0;
        QTest::newRow("budget ignored for fixed type without amount")
            << 0 << fixed << 100.0 << none << 90 << 50.0 << 100.0;
        QTest::newRow("whole hours capped at 2^20")
            << INT_MAX << hourly << 100.0 << none << 0 << (INT_MAX / 60) * 100.0 + 50.0 << 1048576 * 100.0;
        QTest::newRow("last uncapped whole hour")
            << 1048576 * 60 << hourly << 1.0 << none << 0 << 1048576.0 << 1048576.0;
    }

    void price()
    {
        QFETCH(int, minutes);
        QFETCH(QString, type);
        QFETCH(double, rate);
        QFETCH(QVariant, fixedPrice);
        QFETCH(int, budget);
        QFETCH(double, halfHourPrice);
        QFETCH(double, wholeHourPrice);
        const std::optional<double> amount = fixedPrice.isNull() ? std::nullopt : std::optional(fixedPrice.toDouble());
        const PricingType pricing = pricingTypeFromText(type);
        QCOMPARE(sessionPrice(minutes, pricing, rate, amount, true, budget), halfHourPrice);
        QCOMPARE(sessionPrice(minutes, pricing, rate, amount, false, budget), wholeHourPrice);
    }
};

QUORVEL_TEST_MAIN(TestSessionPricing)
#include "tst_session_pricing.moc"
