#include "app/core/amount_text.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

Q_DECLARE_METATYPE(std::optional<QString>)
Q_DECLARE_METATYPE(std::optional<double>)

// The one rule of money amounts: what a field keeps of an edit, how it shows a stored amount, what it stands for.
class TestAmountText : public QObject {
    Q_OBJECT
private slots:
    void kept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<QString>>("kept");
        QTest::newRow("empty") << "" << std::optional<QString>(QStringLiteral(""));
        QTest::newRow("point stays") << "12.50" << std::optional<QString>(QStringLiteral("12.50"));
        QTest::newRow("comma becomes a point") << "1200,5" << std::optional<QString>(QStringLiteral("1200.5"));
        QTest::newRow("separator first") << ",5" << std::optional<QString>(QStringLiteral(".5"));
        QTest::newRow("blanks and currency dropped") << "1 250 zł" << std::optional<QString>(QStringLiteral("1250"));
        QTest::newRow("a sign is no digit") << "-5" << std::optional<QString>(QStringLiteral("5"));
        QTest::newRow("other digits than ASCII dropped") << "1\u0663" << std::optional<QString>(QStringLiteral("1"));
        QTest::newRow("second separator refused") << "1.2.3" << std::optional<QString>();
        QTest::newRow("thousands and decimals refused") << "1,234.56" << std::optional<QString>();
        QTest::newRow("third decimal refused") << "9.999" << std::optional<QString>();
        QTest::newRow("the largest amount") << "999999999.99" << std::optional<QString>(QStringLiteral("999999999.99"));
        QTest::newRow("leading zeros are no digits of the amount")
            << "000999999999" << std::optional<QString>(QStringLiteral("000999999999"));
        QTest::newRow("a tenth whole digit refused") << "1000000000" << std::optional<QString>();
        QTest::newRow("twenty digits refused") << "99999999999999999999" << std::optional<QString>();
        QTest::newRow("digits after a blank count too") << "999 999 999 9" << std::optional<QString>();
    }
    void kept()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<QString>, kept);
        QCOMPARE(amount_text::kept(text), kept);
    }

    void typed_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("1200,50") << "1200,50"
                                 << "1200.50";
        QTest::newRow("120.5") << "120.5"
                               << "120.5";
        QTest::newRow("95") << "95"
                            << "95";
        QTest::newRow("1,2,3: the second comma refused") << "1,2,3"
                                                         << "1.23";
        QTest::newRow("12.345: the third decimal refused") << "12.345"
                                                           << "12.34";
        QTest::newRow("letters refused") << "abc"
                                         << "";
        QTest::newRow("letters between digits") << "12a5"
                                                << "125";
    }
    void typed()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QCOMPARE(amount_text::typed(keys), shown);
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("amount");
        QTest::newRow("empty") << "" << std::optional<double>();
        QTest::newRow("blank") << "  " << std::optional<double>();
        QTest::newRow("point") << "120.5" << std::optional<double>(120.5);
        QTest::newRow("comma, blanks around") << " 1200,50 " << std::optional<double>(1200.5);
        QTest::newRow("whole") << "95" << std::optional<double>(95);
        QTest::newRow("trailing separator") << "12." << std::optional<double>(12);
        QTest::newRow("below zero is read") << "-5" << std::optional<double>(-5);
        QTest::newRow("two separators") << "1,2,3" << std::optional<double>();
        QTest::newRow("comma and point") << "1,234.5" << std::optional<double>();
        QTest::newRow("letters") << "12a" << std::optional<double>();
        QTest::newRow("not finite") << "inf" << std::optional<double>();
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, amount);
        QCOMPARE(amount_text::parse(text), amount);
    }

    void shown_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two decimals") << 107.75 << "107.75";
        QTest::newRow("one decimal") << 95.5 << "95.5";
        QTest::newRow("whole") << 120.0 << "120";
        QTest::newRow("zero") << 0.0 << "0";
        QTest::newRow("sum with a binary tail") << 0.1 + 0.2 << "0.3";
        QTest::newRow("more decimals: to the cent") << 107.3333333 << "107.33";
        QTest::newRow("next to a whole") << 107.999 << "108";
        QTest::newRow("large") << 12500000.0 << "12500000";
        QTest::newRow("not finite") << qInf() << "";
    }
    void shown()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QCOMPARE(amount_text::shown(amount), shown);
        // What a field shows it keeps as it is, and reads back within a cent.
        if (!shown.isEmpty()) {
            QCOMPARE(amount_text::kept(shown), std::optional<QString>(shown));
            QVERIFY(qAbs(*amount_text::parse(shown) - amount) < 0.005);
        }
    }

    // A sum drawn as a whole number: halves away from zero, and exact at any size, where a conversion to a 64-bit
    // integer overflowed into a negative total.
    void whole_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("half up") << 2.5 << "3";
        QTest::newRow("half away from zero below it") << -2.5 << "-3";
        QTest::newRow("small negative: no -0") << -0.2 << "0";
        QTest::newRow("largest amount") << amount_text::kMaximum << "1000000000";
        QTest::newRow("a million orders at the largest amount")
            << amount_text::kMaximum * 1e6 << "999999999990000";
        QTest::newRow("1e20 stored before the bound") << 1e20 << "100000000000000000000";
        QTest::newRow("beyond any integer type") << 1e300 << QString::number(1e300, 'f', 0);
        QTest::newRow("not finite") << qQNaN() << "";
    }
    void whole()
    {
        QFETCH(double, amount);
        QFETCH(QString, shown);
        QCOMPARE(amount_text::whole(amount), shown);
    }

    // Many orders near the largest amount add up to a whole number of units exactly.
    void sumsOfManyOrders_stayExact()
    {
        double sum = 0;
        for (int i = 0; i < 1'000'000; ++i)
            sum += 999'999'999.0;
        QCOMPARE(amount_text::whole(sum), QStringLiteral("999999999000000"));
    }

    // An unchanged field stands for the stored amount to the last digit; any edit for what it shows.
    void value_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<std::optional<double>>("stored");
        QTest::addColumn<std::optional<double>>("amount");
        QTest::newRow("unchanged 107.75") << "107.75" << std::optional<double>(107.75) << std::optional<double>(107.75);
        QTest::newRow("unchanged 95.5") << "95.5" << std::optional<double>(95.5) << std::optional<double>(95.5);
        QTest::newRow("unchanged, more decimals stored")
            << "107.33" << std::optional<double>(107.3333333) << std::optional<double>(107.3333333);
        QTest::newRow("edited") << "107.3" << std::optional<double>(107.3333333) << std::optional<double>(107.3);
        QTest::newRow("emptied") << "" << std::optional<double>(95.5) << std::optional<double>();
        QTest::newRow("nothing stored") << "95,5" << std::optional<double>() << std::optional<double>(95.5);
    }
    void value()
    {
        QFETCH(QString, text);
        QFETCH(std::optional<double>, stored);
        QFETCH(std::optional<double>, amount);
        QCOMPARE(amount_text::value(text, stored), amount);
    }
};

QUORVEL_TEST_MAIN(TestAmountText)
#include "tst_amount_text.moc"
