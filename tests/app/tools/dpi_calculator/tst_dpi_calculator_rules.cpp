#include "app/l10n/s.h"
#include "app/tools/dpi_calculator/dpi_calculator_rules.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

class TestDpiCalculatorRules : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { S::load(QStringLiteral("en")); }

    // Each bound belongs to the band below it.
    void sizeBand_data()
    {
        QTest::addColumn<double>("centimetres");
        QTest::addColumn<int>("band");
        QTest::newRow("tiny") << 0.1 << 0;
        QTest::newRow("50 is band 0") << 50.0 << 0;
        QTest::newRow("just over 50") << 50.01 << 1;
        QTest::newRow("100") << 100.0 << 1;
        QTest::newRow("200") << 200.0 << 2;
        QTest::newRow("200.5") << 200.5 << 3;
        QTest::newRow("500") << 500.0 << 5;
        QTest::newRow("800") << 800.0 << 8;
        QTest::newRow("800.001") << 800.001 << 9;
        QTest::newRow("huge") << 1e9 << 9;
    }
    void sizeBand()
    {
        QFETCH(double, centimetres);
        QFETCH(int, band);
        QCOMPARE(dpi_calculator_rules::sizeBand(centimetres), band);
    }

    // The two fields' texts as the user typed them, and what the page shows.
    void resultText_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("shown");
        const QString provide = QStringLiteral("Provide your print dimensions");
        const auto warning = [](const char *w, const char *h, const char *dpi) {
            return QStringLiteral(
                       "Warning! In most cases, prints over 500 cm are printed at a 1:10 scale, so your file "
                       "should have dimensions %1x%2 cm and a resolution of %3 dpi")
                .arg(QLatin1String(w), QLatin1String(h), QLatin1String(dpi));
        };
        QTest::newRow("50 x 50") << "50"
                                 << "50"
                                 << "Recommended DPI: 150";
        QTest::newRow("50.5 x 50: next column, same value") << "50.5"
                                                            << "50"
                                                            << "Recommended DPI: 150";
        QTest::newRow("250 x 150") << "250"
                                   << "150"
                                   << "Recommended DPI: 100";
        QTest::newRow("500 x 500 is no warning") << "500"
                                                 << "500"
                                                 << "Recommended DPI: 50";
        QTest::newRow("spaces around") << " 250 "
                                       << "\t150"
                                       << "Recommended DPI: 100";
        QTest::newRow("600 x 300 warns") << "600"
                                         << "300" << warning("60.00", "30.00", "500");
        QTest::newRow("300 x 600: the table is not symmetric") << "300"
                                                               << "600" << warning("30.00", "60.00", "800");
        QTest::newRow("900 x 900") << "900"
                                   << "900" << warning("90.00", "90.00", "400");
        QTest::newRow("500.04 x 12.345: two decimals") << "500.04"
                                                       << "12.345" << warning("50.00", "1.23", "1000");
        QTest::newRow("decimal comma, as typed in Polish") << "120,5"
                                                           << "50,25" << "Recommended DPI: 150";
        QTest::newRow("decimal comma over the scale") << "600,5"
                                                      << "300" << warning("60.05", "30.00", "500");
        QTest::newRow("a comma beside a point") << "1,250.5"
                                                << "50" << provide;
        QTest::newRow("two commas") << "1,2,5"
                                    << "50" << provide;
        QTest::newRow("empty width") << ""
                                     << "50" << provide;
        QTest::newRow("empty height") << "50"
                                      << "" << provide;
        QTest::newRow("zero") << "0"
                              << "50" << provide;
        QTest::newRow("negative") << "-1"
                                  << "50" << provide;
        QTest::newRow("negative height") << "50"
                                         << "-1" << provide;
        QTest::newRow("a word") << "wide"
                                << "50" << provide;
        const QString tooLarge = QStringLiteral("No print is this large: each side can be at most 10000 cm.");
        QTest::newRow("10000 x 10000, the largest") << "10000"
                                                    << "10000" << warning("1000.00", "1000.00", "400");
        QTest::newRow("just over 10000 wide") << "10000.01"
                                              << "50" << tooLarge;
        QTest::newRow("just over 10000 high") << "50"
                                              << "10000,01" << tooLarge;
        QTest::newRow("100,000,000,000 cm") << "100000000000"
                                            << "300" << tooLarge;
        QTest::newRow("forty digits") << "1234567890123456789012345678901234567890"
                                      << "300" << tooLarge;
        QTest::newRow("the largest number") << "1e308"
                                            << "1e308" << tooLarge;
        QTest::newRow("infinity") << "inf"
                                  << "50" << provide;
        QTest::newRow("not a number") << "nan"
                                      << "50" << provide;
    }
    void resultText()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, shown);
        QCOMPARE(dpi_calculator_rules::resultText(width, height), shown);
    }

    // The whole table, read back from a corner of each band, against the recommended values.
    void tableCorners_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("dpi");
        QTest::newRow("row 2, column 8") << 750.0 << 150.0 << 80;
        QTest::newRow("row 3, column 4") << 350.0 << 250.0 << 80;
        QTest::newRow("row 3, column 6") << 550.0 << 250.0 << 50;
        QTest::newRow("row 7, column 7") << 650.0 << 650.0 << 40;
        QTest::newRow("row 8, column 6") << 550.0 << 750.0 << 40;
        QTest::newRow("row 9, column 0") << 10.0 << 900.0 << 100;
        QTest::newRow("row 9, column 1") << 60.0 << 900.0 << 80;
        QTest::newRow("row 0, column 9") << 900.0 << 10.0 << 100;
    }
    void tableCorners()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(int, dpi);
        QCOMPARE(dpi_calculator_rules::recommendedDpi(width, height), dpi);
    }
};

QUORVEL_TEST_MAIN(TestDpiCalculatorRules)
#include "tst_dpi_calculator_rules.moc"
