#include "app/clients/client_list_rules.h"
#include "tests/support/test_environment.h"

using namespace quorvel;
using namespace quorvel::app;

namespace {
// Rows "name:is_hidden:kolejnosc" with "-" for an absent value and "null" for a null one.
engine::Rows rowsOf(const QStringList &lines)
{
    engine::Rows rows;
    for (const QString &line : lines) {
        const QStringList parts = line.split(u':');
        engine::Row row{{"nazwa", parts.at(0)}};
        const auto put = [&row](const QString &column, const QString &value) {
            if (value == QStringLiteral("null"))
                row.insert(column, QVariant());
            else if (value != QStringLiteral("-"))
                row.insert(column, value.toInt());
        };
        put(QStringLiteral("is_hidden"), parts.value(1, QStringLiteral("-")));
        put(QStringLiteral("kolejnosc"), parts.value(2, QStringLiteral("-")));
        rows.append(row);
    }
    return rows;
}

QStringList namesOf(const engine::Rows &rows)
{
    QStringList names;
    for (const engine::Row &row : rows)
        names.append(row.value("nazwa").toString());
    return names;
}
} // namespace

class TestClientListRules : public QObject {
    Q_OBJECT
private slots:
    void split_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QStringList>("active");
        QTest::addColumn<QStringList>("hidden");
        QTest::newRow("newest first") << QStringList{"A:0", "B:0", "C:1", "D:1"} << QStringList{"B", "A"}
                                      << QStringList{"D", "C"};
        QTest::newRow("missing or null is_hidden is active")
            << QStringList{"A:-", "B:null", "C:2"} << QStringList{"C", "B", "A"} << QStringList{};
        QTest::newRow("order key, then reversed")
            << QStringList{"A:0:5", "B:0:-", "C:0:1", "D:0:null"} << QStringList{"D", "B", "A", "C"} << QStringList{};
        QTest::newRow("no clients") << QStringList{} << QStringList{} << QStringList{};
    }
    void split()
    {
        QFETCH(QStringList, rows);
        QFETCH(QStringList, active);
        QFETCH(QStringList, hidden);
        const ClientListRules::Split split = ClientListRules::split(rowsOf(rows));
        QCOMPARE(namesOf(split.active), active);
        QCOMPARE(namesOf(split.hidden), hidden);
    }

    void switchOn_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<bool>("on");
        QTest::newRow("visible") << "A:0" << true;
        QTest::newRow("hidden") << "A:1" << false;
        QTest::newRow("missing: listed active, switch off") << "A:-" << false;
        QTest::newRow("null") << "A:null" << false;
    }
    void switchOn()
    {
        QFETCH(QString, row);
        QFETCH(bool, on);
        QCOMPARE(ClientListRules::switchOn(rowsOf({row}).first()), on);
    }

    void fades_data()
    {
        QTest::addColumn<double>("minimum");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("bottom");
        QTest::newRow("not scrollable") << 0.0 << 0.0 << 0.0 << false << false;
        QTest::newRow("at the start") << 0.0 << 300.0 << 0.5 << false << true;
        QTest::newRow("just past the start") << 0.0 << 300.0 << 0.6 << true << true;
        QTest::newRow("almost at the end") << 0.0 << 300.0 << 299.5 << true << false;
        QTest::newRow("at the end") << 0.0 << 300.0 << 300.0 << true << false;
    }
    void fades()
    {
        QFETCH(double, minimum);
        QFETCH(double, maximum);
        QFETCH(double, offset);
        QFETCH(bool, top);
        QFETCH(bool, bottom);
        QCOMPARE(ClientListRules::fades(minimum, maximum, offset), (ClientListRules::Fades{top, bottom}));
    }

    void isPolish_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("polish");
        QTest::newRow("pl") << "pl" << true;
        QTest::newRow("pl_PL") << "pl_PL" << true;
        QTest::newRow("en_US") << "en_US" << false;
        QTest::newRow("C") << "C" << false;
        QTest::newRow("unknown code") << "xx_YY" << false;
    }
    void isPolish()
    {
        QFETCH(QString, locale);
        QFETCH(bool, polish);
        QCOMPARE(ClientListRules::isPolish(locale), polish);
    }

    void keysAndPlaces()
    {
        QCOMPARE(ClientListRules::contractKey(42), QStringLiteral("umowa_42"));
        QCOMPARE(ClientListRules::staggerPosition(false, 2, 3), 2);
        // After the three active tiles comes the inactive section, then the hidden tiles.
        QCOMPARE(ClientListRules::staggerPosition(true, 0, 3), 4);
        QCOMPARE(ClientListRules::textOf(engine::Row{{"notes", QVariant()}}, "notes"), QString());
        QCOMPARE(ClientListRules::textOf(engine::Row{}, "notes"), QString());
    }
};

QUORVEL_TEST_MAIN(TestClientListRules)
#include "tst_client_list_rules.moc"
