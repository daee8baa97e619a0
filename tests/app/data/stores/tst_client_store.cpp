#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/client_store.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

class TestClientStore : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;
    ClientStore m_store{[] { return DatabaseHelper::instance().database(); }};

    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }
    // Orders written beside the store: (client id, orderer, rating, deleted).
    void addOrder(int clientId, const QString &orderer, const QString &rating, int deleted)
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (klient_id, nazwisko_osoby_zamawiajacej, ocena_zlecenia, "
                                   "is_deleted) VALUES (%1, '%2', %3, %4)")
                        .arg(clientId)
                        .arg(orderer, rating)
                        .arg(deleted));
    }

private slots:
    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/clients%1").arg(++m_counter);
        DatabaseHelper::instance().resetForTests();
        DatabaseHelper::instance().setDatabasePath(m_folder);
        await(DatabaseHelper::instance().database());
    }

    void insertClient_refusesAnExistingNameOnly()
    {
        QVERIFY(await(m_store.insertClient(QStringLiteral("Łąka"), QStringLiteral("/l.png"), QStringLiteral("/c"))));
        QVERIFY(!await(m_store.insertClient(QStringLiteral("Łąka"), QString(), QString())));
        QVERIFY(await(m_store.insertClient(QStringLiteral("łąka"), QString(), QString())));
        QCOMPARE(file().rows(QStringLiteral("SELECT nazwa, logo_path, directory_path, full_name, address, nip, notes, "
                                            "is_hidden, created_at IS NOT NULL FROM klient ORDER BY id")),
                 (QStringList{QStringLiteral("Łąka|/l.png|/c|||||0|1"), QStringLiteral("łąka|||||||0|1")}));
    }

    void hiddenClients_leaveTheListAndComeBack()
    {
        await(m_store.insertClient(QStringLiteral("A"), QString(), QString()));
        await(m_store.insertClient(QStringLiteral("B"), QString(), QString()));
        await(m_store.updateClientVisibility(1, true));
        engine::Rows clients = await(m_store.getClients());
        QCOMPARE(clients.size(), 1);
        QCOMPARE(clients.first().value(QStringLiteral("nazwa")).toString(), QStringLiteral("B"));

        await(m_store.updateClientVisibility(1, false));
        QCOMPARE(await(m_store.getClients()).size(), 2);
        QCOMPARE(await(m_store.getClientName(1)), QStringLiteral("A"));
        QCOMPARE(await(m_store.getClientName(99)), QStringLiteral("Unknown Client"));
        QCOMPARE(await(m_store.getOrdererName(99)), QStringLiteral("Unknown Client"));
    }

    void allClients_andTheNewestIdOfAName()
    {
        await(m_store.insertClient(QStringLiteral("A"), QString(), QString()));
        await(m_store.insertClient(QStringLiteral("B"), QString(), QString()));
        await(m_store.updateClientVisibility(1, true));
        const engine::Rows all = await(m_store.getAllClients());
        QCOMPARE(all.size(), 2);
        QCOMPARE(all.first().value(QStringLiteral("is_hidden")).toInt(), 1);
        QVERIFY(all.first().contains(QStringLiteral("created_at")));
        // Two rows of one name can only come from outside the store; the newest is meant.
        file().exec(QStringLiteral("INSERT INTO klient (nazwa) VALUES ('B')"));
        QCOMPARE(await(m_store.getClientIdByName(QStringLiteral("B"))), std::optional<qint64>(3));
        QCOMPARE(await(m_store.getClientIdByName(QStringLiteral("b"))), std::nullopt);
    }

    // Only the company data is written back from a tile's row; its other keys, known columns or not, are left.
    void updateClient_writesOnlyTheEditableColumns_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<int>("changed");
        QTest::addColumn<QString>("stored"); // nazwa|directory_path|full_name|address|nip|notes|is_hidden
        QTest::newRow("company data") << QVariantMap{{"id", 1},
                                                     {"full_name", "Acme Sp. z o.o."},
                                                     {"address", "Długa 1"},
                                                     {"nip", "123"},
                                                     {"notes", "a\nb"}}
                                      << 1 << "A|/c|Acme Sp. z o.o.|Długa 1|123|a\nb|0";
        QTest::newRow("other columns left") << QVariantMap{{"id", 1},
                                                           {"nazwa", "Other"},
                                                           {"directory_path", "/elsewhere"},
                                                           {"is_hidden", 1},
                                                           {"notes", "n"}}
                                            << 1 << "A|/c||||n|0";
        QTest::newRow("unknown keys") << QVariantMap{{"id", 1}, {"nazwa = 'x', notes", "y"}, {"kolejnosc", 3}} << 0
                                      << "A|/c|||||0";
        QTest::newRow("another id") << QVariantMap{{"id", 2}, {"notes", "n"}} << 0 << "A|/c|||||0";
        QTest::newRow("no id") << QVariantMap{{"notes", "n"}} << 0 << "A|/c|||||0";
    }
    void updateClient_writesOnlyTheEditableColumns()
    {
        QFETCH(QVariantMap, row);
        QFETCH(int, changed);
        QFETCH(QString, stored);
        await(m_store.insertClient(QStringLiteral("A"), QString(), QStringLiteral("/c")));
        QCOMPARE(await(m_store.updateClient(row)), changed);
        QCOMPARE(file().rows(QStringLiteral("SELECT nazwa, directory_path, full_name, address, nip, notes, is_hidden "
                                            "FROM klient")),
                 QStringList{stored});
    }

    void orderFigures_countDeletedOrders_data()
    {
        QTest::addColumn<QStringList>("ratings"); // "NULL" for an order without a rating
        QTest::addColumn<bool>("firstDeleted");
        QTest::addColumn<bool>("hasOrders");
        QTest::addColumn<double>("average");
        QTest::newRow("none") << QStringList() << false << false << 0.0;
        QTest::newRow("5, 4, 3") << QStringList{"5", "4", "3"} << false << true << 4.0;
        QTest::newRow("only order deleted") << QStringList{"2"} << true << true << 2.0;
        QTest::newRow("unrated left out") << QStringList{"4", "NULL"} << false << true << 4.0;
    }

    void orderFigures_countDeletedOrders()
    {
        QFETCH(QStringList, ratings);
        QFETCH(bool, firstDeleted);
        QFETCH(bool, hasOrders);
        QFETCH(double, average);
        for (int i = 0; i < ratings.size(); ++i)
            addOrder(7, QStringLiteral("Ewa"), ratings.at(i), i == 0 && firstDeleted ? 1 : 0);
        addOrder(8, QStringLiteral("Ewa"), QStringLiteral("1"), 0); // another client's order
        QCOMPARE(await(m_store.hasOrders(7)), hasOrders);
        QCOMPARE(await(m_store.getClientAverageRating(7)), average);
    }

    // The average that the dashboard's client card shows as it starts comes off the index of the rated orders, which
    // holds the ratings: no order is looked up in the table.
    void averageRating_readsTheRatingsIndexAlone()
    {
        const QString plan = file()
                                 .rows(QStringLiteral("EXPLAIN QUERY PLAN ") + ClientStore::averageRatingSql())
                                 .join(QLatin1Char('\n'));
        QVERIFY2(plan.contains(QStringLiteral("USING COVERING INDEX ") + tables::kOrderRatingsIndex), qPrintable(plan));
    }

    void upsertOrderer_matchesAsciiCaseAndSpacesAndKeepsItsId()
    {
        const qint64 anna = await(m_store.upsertOrderer(QStringLiteral("Anna Nowak"), 1));
        const qint64 same = await(m_store.upsertOrderer(QStringLiteral("  aNNA nowak "), 1));
        QCOMPARE(same, anna);
        QCOMPARE(await(m_store.getOrdererName(anna)), QStringLiteral("aNNA nowak"));

        // Another client, and a Polish letter in other case, are other orderers.
        QVERIFY(await(m_store.upsertOrderer(QStringLiteral("Anna Nowak"), 2)) != anna);
        await(m_store.upsertOrderer(QStringLiteral("Łucja"), 1));
        await(m_store.upsertOrderer(QStringLiteral("łucja"), 1));
        QCOMPARE(await(m_store.queryRows(1)).size(), 3);
        QCOMPARE(await(m_store.queryRows(1)).first().keys(),
                 (QStringList{QStringLiteral("id"), QStringLiteral("klient_id"), QStringLiteral("nazwisko")}));
    }

    void deleteOrdererIfUnused_keepsANameThatADeletedOrderUses()
    {
        await(m_store.upsertOrderer(QStringLiteral("Ewa"), 1));
        await(m_store.upsertOrderer(QStringLiteral("Jan"), 1));
        addOrder(1, QStringLiteral("Ewa"), QStringLiteral("5"), 1);
        addOrder(1, QStringLiteral("jan"), QStringLiteral("5"), 0); // differs in case: does not keep "Jan"

        await(m_store.deleteOrdererIfUnused(QStringLiteral(" Ewa "), 1));
        await(m_store.deleteOrdererIfUnused(QStringLiteral("Jan"), 1));
        QCOMPARE(file().rows(QStringLiteral("SELECT nazwisko FROM osoba_zamawiajaca")),
                 QStringList{QStringLiteral("Ewa")});
        QCOMPARE(await(m_store.deleteOrderer(1)), 1);
        QCOMPARE(await(m_store.deleteOrderer(1)), 0);
    }
};

QUORVEL_TEST_MAIN(TestClientStore)
#include "tst_client_store.moc"
