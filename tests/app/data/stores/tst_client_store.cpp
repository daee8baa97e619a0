#include "app/data/db/database_helper.h"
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
