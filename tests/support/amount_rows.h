#pragma once

#include <QList>
#include <QString>
#include <QTest>
#include <QVariant>

namespace quorvel::tests {

// The keys every money field of the program is tested with, what the field then shows and the amount it stands for
// (an invalid QVariant: the field is empty, and its screen's rule for "no amount" applies). A decimal comma is shown
// as a point; a key that would make a second separator or a third decimal, or an amount above 999,999,999.99, and
// every letter, is refused.
struct TypedAmount {
    const char *name;
    QString keys;
    QString shown;
    QVariant amount;
};

inline QList<TypedAmount> typedAmounts()
{
    return {
        {"decimal comma", QStringLiteral("1200,50"), QStringLiteral("1200.50"), 1200.5},
        {"decimal point", QStringLiteral("120.5"), QStringLiteral("120.5"), 120.5},
        {"whole", QStringLiteral("95"), QStringLiteral("95"), 95.0},
        {"second separator refused", QStringLiteral("1,2,3"), QStringLiteral("1.23"), 1.23},
        {"third decimal refused", QStringLiteral("12.345"), QStringLiteral("12.34"), 12.34},
        {"letters refused", QStringLiteral("abc"), QString(), QVariant()},
        {"the largest amount", QStringLiteral("999999999.99"), QStringLiteral("999999999.99"), 999999999.99},
        {"a tenth whole digit refused", QStringLiteral("12345678901"), QStringLiteral("123456789"), 123456789.0},
    };
}

// The columns keys, shown and amount with a row for each typed amount.
inline void addTypedAmountRows()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QVariant>("amount");
    for (const TypedAmount &typed : typedAmounts())
        QTest::newRow(typed.name) << typed.keys << typed.shown << typed.amount;
}

// A stored amount as the SQLite reader gives it ("NULL" or empty for none) compared with the amount expected.
inline bool sameAmount(const QString &stored, const QVariant &expected)
{
    if (!expected.isValid())
        return stored.isEmpty() || stored == QLatin1String("NULL");
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok && qAbs(value - expected.toDouble()) < 1e-9;
}

} // namespace quorvel::tests
