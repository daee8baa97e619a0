#include "app/orders/orders_screen/state/orders_search.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::ManualTimerSource;

class TestOrdersSearch : public QObject {
    Q_OBJECT

private slots:
    // A text taken twice counts once; clearing an empty field does nothing.
    void text()
    {
        ManualTimerSource timers;
        OrdersSearch search(timers);
        QVERIFY(!search.clearText());
        QVERIFY(search.takeText(QStringLiteral("pla")));
        QVERIFY(!search.takeText(QStringLiteral("pla")));
        QCOMPARE(search.text(), QStringLiteral("pla"));
        search.setQuery(QStringLiteral("pla"));
        QVERIFY(search.clearText());
        QCOMPARE(search.text(), QString());
        QCOMPARE(search.query(), QStringLiteral("pla")); // the query is the list's, cleared on its own
        search.clearQuery();
        QCOMPARE(search.query(), QString());
    }

    // The search runs once the pause has passed after the last text, for that text.
    void pause_data()
    {
        QTest::addColumn<QString>("script"); // a text typed, "+N" N ms passing, "stop" the pause stopped
        QTest::addColumn<QStringList>("searched");
        QTest::newRow("typed within the pause") << "p +200 pl +200 pla +499" << QStringList();
        QTest::newRow("the pause passed") << "p +200 pl +200 pla +500" << QStringList{"pla"};
        QTest::newRow("two pauses") << "p +500 pl +500" << QStringList{"p", "pl"};
        QTest::newRow("stopped") << "p +200 stop +800" << QStringList();
        QTest::newRow("typed after a stop") << "p stop pl +500" << QStringList{"pl"};
    }
    void pause()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, searched);
        ManualTimerSource timers;
        OrdersSearch search(timers);
        QStringList ran;
        for (const QString &step : script.split(QLatin1Char(' '))) {
            if (step.startsWith(QLatin1Char('+'))) {
                timers.advance(std::chrono::milliseconds(step.mid(1).toInt()));
            } else if (step == QLatin1String("stop")) {
                search.stopPause();
            } else {
                search.takeText(step);
                search.startPause([&ran, step] { ran << step; });
            }
        }
        QCOMPARE(ran, searched);
    }
};

QUORVEL_TEST_MAIN(TestOrdersSearch)
#include "tst_orders_search.moc"
