#include "app/data/db/database_helper.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/storage_health_service.h"
#include "app/orders/order_lifecycle.h"
#include "app/platform/reminder_channel.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <cerrno>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {
} // namespace

// The soft delete and the clearing of a deadline, on a data layer of the test's own.
class TestOrderLifecycle : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;
    quorvel::tests::ManualClock m_clock{QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123))};
    std::unique_ptr<DatabaseHelper> m_helper;
    // A messenger of the test's own: no reminders handler unless a test sets one.
    std::unique_ptr<engine::BinaryMessenger> m_messenger;
    std::unique_ptr<ReminderChannel> m_reminders;
    std::unique_ptr<OrderLifecycle> m_lifecycle;

    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }
    QString column(qint64 id, const QString &name) const
    {
        return file().scalar(QStringLiteral("SELECT %1 FROM zlecenie WHERE id = %2").arg(name).arg(id));
    }
    qint64 addOrder(qint64 clientId = 1, const QString &folder = QString())
    {
        OrderStore &orders = m_helper->orders();
        const int number = await(orders.getNextOrderNumber(clientId));
        return await(orders.insertOrder(clientId, QStringLiteral("Ewa"), QStringLiteral("Ulotka"),
                                        QStringLiteral("2024-03-01T10:00:00.000"), number, 250.0, folder,
                                        std::nullopt));
    }

    // The orders tree of the test lives beside its database: root = the test's folder, catalog "Orders".
    void useCatalogIn(const QString &root)
    {
        await(m_helper->settings().insertOrUpdateSetting(QStringLiteral("directory_path"), root));
    }

private slots:
    void initTestCase() { engine::Clock::setInstance(&m_clock); }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }

    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/lifecycle%1").arg(++m_counter);
        m_lifecycle.reset();
        m_helper = std::make_unique<DatabaseHelper>();
        m_helper->setDatabasePath(m_folder);
        await(m_helper->database());
        m_messenger = std::make_unique<engine::BinaryMessenger>();
        m_reminders = std::make_unique<ReminderChannel>(*m_messenger);
        m_lifecycle = std::make_unique<OrderLifecycle>(m_helper->orders(), m_helper->files(), *m_reminders);
    }

    void cleanup() { await(m_helper->closeConnection()); }

    void clearDeadline_removesTheReminderAndToleratesAMissingHandler()
    {
        const qint64 id = addOrder();
        await(m_lifecycle->clearDeadline(99)); // no handler, unknown order: still succeeds

        QVariant received;
        engine::MethodChannel host(QStringLiteral("com.quorvel/reminders"), *m_messenger);
        host.setMethodCallHandler([&received](engine::MethodCall call) -> QCoro::Task<QVariant> {
            if (call.method == QStringLiteral("removeReminder"))
                received = call.arguments;
            co_return QVariant();
        });
        await(m_lifecycle->clearDeadline(id));
        QCOMPARE(received.toMap().value(QStringLiteral("orderId")).toLongLong(), id);
    }

    // The screen owning the lifecycle and its reminder channel may close while their work waits for the database.
    void workGoesOnAfterItsOwnerIsGone()
    {
        const qint64 id = addOrder();
        QVariant received;
        engine::MethodChannel host(QStringLiteral("com.quorvel/reminders"), *m_messenger);
        host.setMethodCallHandler([&received](engine::MethodCall call) -> QCoro::Task<QVariant> {
            received = call.arguments;
            co_return QVariant();
        });
        QCoro::Task<> cleared = m_lifecycle->clearDeadline(id);
        QCoro::Task<int> deleted = m_lifecycle->deleteOrder(id);
        m_lifecycle.reset();
        m_reminders.reset();
        await(std::move(cleared));
        QCOMPARE(await(std::move(deleted)), 1);
        QCOMPARE(received.toMap().value(QStringLiteral("orderId")).toLongLong(), id);
    }

    void deleteOrder_renamesTheOrderFolderWhenItIsThere()
    {
        useCatalogIn(m_folder);
        const QString work = m_folder + QStringLiteral("/Orders/Acme/1 Ulotka/Ewa_2024");
        QVERIFY(QDir().mkpath(work));
        const qint64 id = addOrder(1, work);
        QCOMPARE(await(m_lifecycle->deleteOrder(id)), 1);
        QVERIFY(QFileInfo(m_folder + QStringLiteral("/Orders/Acme/1 Ulotka_DELETED/Ewa_2024")).isDir());
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/Orders/Acme/1 Ulotka")));

        // A folder that is gone does not stop the delete.
        const qint64 gone = addOrder(1, m_folder + QStringLiteral("/Orders/Acme/2 Gone/Ewa_2024"));
        QCOMPARE(await(m_lifecycle->deleteOrder(gone)), 1);
        QCOMPARE(column(gone, QStringLiteral("is_deleted")), QStringLiteral("1"));
    }

    // A taken "_DELETED" name gives the next free "_DELETED_n", as other clashes of names do.
    void deleteOrder_takenMarkGetsTheNextSuffix()
    {
        useCatalogIn(m_folder);
        const QString work = m_folder + QStringLiteral("/Orders/Acme/1 Ulotka/Ewa_2024");
        QVERIFY(QDir().mkpath(work));
        QVERIFY(QDir().mkpath(m_folder + QStringLiteral("/Orders/Acme/1 Ulotka_DELETED/kept")));
        const qint64 id = addOrder(1, work);
        QCOMPARE(await(m_lifecycle->deleteOrder(id)), 1);
        QCOMPARE(column(id, QStringLiteral("is_deleted")), QStringLiteral("1"));
        QVERIFY(QFileInfo(m_folder + QStringLiteral("/Orders/Acme/1 Ulotka_DELETED/kept")).isDir());
        QVERIFY(QFileInfo(m_folder + QStringLiteral("/Orders/Acme/1 Ulotka_DELETED_1/Ewa_2024")).isDir());
    }

    // A folder the system will not rename (a parent folder that may not be written) ends the delete with the
    // system's error, the order left as it was.
    void deleteOrder_failingRenameLeavesTheOrder()
    {
        useCatalogIn(m_folder);
        const QString work = m_folder + QStringLiteral("/Orders/Acme/1 Ulotka/Ewa_2024");
        QVERIFY(QDir().mkpath(work));
        auto disk = std::make_shared<tests::ScriptedDisk>();
        disk->refuseRenamesFrom(m_folder + QStringLiteral("/Orders/Acme/1 Ulotka"));
        m_helper->storageHealth().setFileSystem(disk);
        const qint64 id = addOrder(1, work);
        try {
            await(m_lifecycle->deleteOrder(id));
            QFAIL("the delete went through");
        } catch (const FileSystemError &error) {
            QCOMPARE(error.osErrorCode(), EACCES);
            QCOMPARE(error.path(), m_folder + QStringLiteral("/Orders/Acme/1 Ulotka"));
        }
        QCOMPARE(column(id, QStringLiteral("is_deleted")), QStringLiteral("0"));
        QVERIFY(QFileInfo(work).isDir());
        QCOMPARE(QDir(m_folder + QStringLiteral("/Orders/Acme")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList{"1 Ulotka"});
    }

    void deleteOrder_makesAMissingFolderAgainAndMarksIt()
    {
        useCatalogIn(m_folder);
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Acme')"));
        const qint64 id = addOrder(1, m_folder + QStringLiteral("/Orders/Acme/removed by hand/Ewa_x"));
        QCOMPARE(await(m_lifecycle->deleteOrder(id)), 1);
        QVERIFY(QFileInfo(m_folder + QStringLiteral("/Orders/Acme/Acme.1_DELETED/Ewa_10.00-01-03-2024")).isDir());
        QCOMPARE(column(id, QStringLiteral("sciezka_katalogu")),
                 m_folder + QStringLiteral("/Orders/Acme/Acme.1/Ewa_10.00-01-03-2024"));
        QCOMPARE(column(id, QStringLiteral("is_deleted")), QStringLiteral("1"));
    }

    void deleteOrder_withoutAClientNameOnlyMarksTheRow()
    {
        useCatalogIn(m_folder);
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, '')"));
        const qint64 id = addOrder(1, m_folder + QStringLiteral("/Orders/gone/Ewa_x"));
        QCOMPARE(await(m_lifecycle->deleteOrder(id)), 1);
        QCOMPARE(column(id, QStringLiteral("is_deleted")), QStringLiteral("1"));
        QVERIFY(!QFileInfo::exists(m_folder + QStringLiteral("/Orders")));
    }

    void deleteOrder_leavesAFolderOutsideTheCatalogAlone_data()
    {
        QTest::addColumn<QString>("work");
        QTest::newRow("another folder") << QStringLiteral("/elsewhere/Acme/1 Ulotka/Ewa_2024");
        QTest::newRow("climbing out") << QStringLiteral("/Orders/Acme/../../elsewhere/1 Ulotka/Ewa_2024");
        QTest::newRow("a client folder") << QStringLiteral("/Orders/Acme/Ewa_2024");
    }

    void deleteOrder_leavesAFolderOutsideTheCatalogAlone()
    {
        QFETCH(QString, work);
        useCatalogIn(m_folder);
        const QString stored = m_folder + work;
        QVERIFY(QDir().mkpath(stored));
        const qint64 id = addOrder(1, stored);
        QCOMPARE(await(m_lifecycle->deleteOrder(id)), 1);
        QVERIFY(QFileInfo(stored).isDir());
        QCOMPARE(QDir(QFileInfo(QFileInfo(stored).absolutePath()).absolutePath())
                     .entryList(QStringList() << QStringLiteral("*_DELETED"), QDir::Dirs),
                 QStringList());
        QCOMPARE(column(id, QStringLiteral("is_deleted")), QStringLiteral("1"));
    }
};

QUORVEL_TEST_MAIN(TestOrderLifecycle)
#include "tst_order_lifecycle.moc"
