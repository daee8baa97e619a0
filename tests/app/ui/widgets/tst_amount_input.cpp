#include "app/ui/widgets/amount_input.h"

#include "tests/support/amount_rows.h"
#include "tests/support/test_environment.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

using quorvel::app::AmountInput;

Q_DECLARE_METATYPE(std::optional<double>)

namespace {

QVariant asVariant(std::optional<double> amount)
{
    return amount ? QVariant(*amount) : QVariant();
}

} // namespace

// The money field of every screen: what typing and pasting leave in it, how it starts and what it stands for.
class TestAmountInput : public QObject {
    Q_OBJECT
private slots:
    void typing_data() { quorvel::tests::addTypedAmountRows(); }
    void typing()
    {
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QFETCH(QVariant, amount);
        QLineEdit field;
        AmountInput::attach(&field);
        QTest::keyClicks(&field, keys);
        QCOMPARE(field.text(), shown);
        QCOMPARE(asVariant(AmountInput::valueOf(&field)), amount);
    }

    // A paste is taken whole or not at all: blanks and a currency go, an amount it cannot read leaves the field as it
    // was, so no part of one is ever kept.
    void paste_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("blanks and currency") << "1 250,50 zł"
                                             << "121250.50";
        QTest::newRow("thousands separator and decimals") << "1,234.56"
                                                          << "12";
        QTest::newRow("three decimals") << "0.125"
                                        << "12";
    }
    void paste()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QLineEdit field;
        AmountInput::attach(&field);
        QTest::keyClicks(&field, QStringLiteral("12"));
        field.insert(pasted);
        QCOMPARE(field.text(), shown);
    }

    // The stored amount shown unrounded; saved unchanged it is the stored amount to the last digit, edited it is
    // what the field shows.
    void prefill_data()
    {
        QTest::addColumn<std::optional<double>>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("107.75") << std::optional<double>(107.75) << "107.75";
        QTest::newRow("95.5") << std::optional<double>(95.5) << "95.5";
        QTest::newRow("whole") << std::optional<double>(300) << "300";
        QTest::newRow("more decimals than a field takes") << std::optional<double>(107.3333333) << "107.33";
        QTest::newRow("none") << std::optional<double>() << "";
    }
    void prefill()
    {
        QFETCH(std::optional<double>, stored);
        QFETCH(QString, shown);
        QLineEdit field;
        AmountInput::attach(&field, stored);
        QCOMPARE(field.text(), shown);
        QCOMPARE(AmountInput::valueOf(&field), stored);
        // Edited back to what it showed, it stands for the stored amount again.
        field.end(false);
        QTest::keyClick(&field, Qt::Key_Backspace);
        if (stored)
            QCOMPARE_NE(AmountInput::valueOf(&field), stored);
        QTest::keyClicks(&field, shown.right(1));
        QCOMPARE(field.text(), shown);
        QCOMPARE(AmountInput::valueOf(&field), stored);
    }

    // The stored 95.5 takes the keys a user types after it (the old digits-only rule refused them all).
    void prefilledFieldTakesKeys()
    {
        QLineEdit field;
        AmountInput::attach(&field, 95.5);
        field.end(false);
        QTest::keyClicks(&field, QStringLiteral("0"));
        QCOMPARE(field.text(), QStringLiteral("95.50"));
        QTest::keyClicks(&field, QStringLiteral("1"));
        QCOMPARE(field.text(), QStringLiteral("95.50"));
        field.home(false);
        QTest::keyClicks(&field, QStringLiteral("1"));
        QCOMPARE(field.text(), QStringLiteral("195.50"));
        QCOMPARE(AmountInput::valueOf(&field), std::optional<double>(195.5));
    }

    // An amount above the largest a field takes is refused with a tip that says up to what it takes; a stored amount
    // from before that bound is still shown as it is, and saved unchanged.
    void aboveTheLargestAmount_isRefusedAndSaid_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::newRow("20 digits pasted") << "99999999999999999999";
        QTest::newRow("a tenth digit typed") << "0";
        QTest::newRow("digits with blanks pasted") << "1 000 000 000";
    }
    void aboveTheLargestAmount_isRefusedAndSaid()
    {
        QFETCH(QString, edit);
        QLineEdit field;
        AmountInput *input = AmountInput::attach(&field);
        QTest::keyClicks(&field, QStringLiteral("100000000"));
        QSignalSpy refused(input, &AmountInput::refusedTooLarge);
        field.show();
        QVERIFY(QTest::qWaitForWindowExposed(&field));
        if (edit.size() == 1)
            QTest::keyClicks(&field, edit);
        else
            field.insert(edit);
        QCOMPARE(refused.count(), 1);
        QCOMPARE(field.text(), QStringLiteral("100000000"));
        QTRY_VERIFY(QToolTip::isVisible());
        QVERIFY(QToolTip::text().contains(QStringLiteral("999999999.99")));
        QVERIFY(AmountInput::tooLargeNotice().contains(QStringLiteral("999999999.99")));
    }
    void storedAmountAboveTheBound_isShownAndKept()
    {
        QLineEdit field;
        AmountInput *input = AmountInput::attach(&field, 1e20);
        QSignalSpy refused(input, &AmountInput::refusedTooLarge);
        QCOMPARE(field.text(), QStringLiteral("100000000000000000000"));
        QVERIFY(field.hasAcceptableInput());
        QCOMPARE(refused.count(), 0);
        QCOMPARE(AmountInput::valueOf(&field), std::optional<double>(1e20));
    }

    // Enter still submits: every text the field holds is acceptable, the empty one too.
    void enterSubmits()
    {
        QLineEdit field;
        AmountInput::attach(&field);
        QSignalSpy submitted(&field, &QLineEdit::returnPressed);
        QTest::keyClick(&field, Qt::Key_Return);
        QTest::keyClicks(&field, QStringLiteral("12,"));
        QTest::keyClick(&field, Qt::Key_Return);
        QCOMPARE(submitted.count(), 2);
    }
};

QUORVEL_TEST_MAIN(TestAmountInput)
#include "tst_amount_input.moc"
