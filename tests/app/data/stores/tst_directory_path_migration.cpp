#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/data/stores/directory_path_migration.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

namespace {
// Paths as the program stores them; SQL quotes doubled.
QString quoted(const QString &text)
{
    if (text.isNull())
        return QStringLiteral("NULL");
    QString escaped = text;
    return QLatin1Char('\'') + escaped.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}
} // namespace

class TestDirectoryPathMigration : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_db;

    static DirectoryPathMigration &migration() { return DatabaseHelper::instance().directoryPaths(); }

    void addClient(int id, const QString &path)
    {
        m_db.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, directory_path) VALUES (%1, 'Acme', %2)")
                             .arg(id)
                             .arg(quoted(path)));
    }
    void addOrder(int id, const QString &path)
    {
        m_db.file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, sciezka_katalogu) VALUES (%1, 1, %2)")
                             .arg(id)
                             .arg(quoted(path)));
    }
    QString orderPath(int id) const
    {
        return m_db.file().scalar(QStringLiteral("SELECT sciezka_katalogu FROM zlecenie WHERE id = %1").arg(id));
    }
    QString clientPath(int id) const
    {
        return m_db.file().scalar(QStringLiteral("SELECT directory_path FROM klient WHERE id = %1").arg(id));
    }
    QStringList settingRows() const
    {
        return m_db.file().rows(QStringLiteral(
            "SELECT key, value FROM settings WHERE key IN ('directory_path', 'catalog_name') ORDER BY key, id"));
    }

private slots:
    void init() { m_db.open(QStringLiteral("migration")); }

    // One stored path, in an order row and in a client row, before and after the catalog moves.
    void migrate_data()
    {
        QTest::addColumn<QString>("oldPath");
        QTest::addColumn<QString>("newPath");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");

        const QString oldPath = QStringLiteral("D:\\Work\\Orders");
        const QString newPath = QStringLiteral("E:\\Archive\\Zlecenia");
        QTest::newRow("work folder") << oldPath << newPath << "D:\\Work\\Orders\\Acme\\Acme.7\\Buyer_14.05-03-12-2026"
                                     << "E:\\Archive\\Zlecenia\\Acme\\Acme.7\\Buyer_14.05-03-12-2026";
        QTest::newRow("other letter case") << oldPath << newPath << "d:\\work\\orders\\Acme"
                                           << "E:\\Archive\\Zlecenia\\Acme";
        QTest::newRow("stored with slashes") << oldPath << newPath << "D:/Work/Orders/Acme"
                                             << "E:/Archive/Zlecenia/Acme";
        QTest::newRow("the catalog itself") << oldPath << newPath << "D:\\Work\\Orders"
                                            << "E:\\Archive\\Zlecenia";
        QTest::newRow("trailing separators on old") << "D:\\Work\\Orders\\" << newPath << "D:\\Work\\Orders\\Acme"
                                                    << "E:\\Archive\\Zlecenia\\Acme";
        QTest::newRow("trailing separators on new") << oldPath << "E:\\Archive\\Zlecenia//"
                                                    << "D:\\Work\\Orders\\Acme"
                                                    << "E:\\Archive\\Zlecenia\\Acme";
        QTest::newRow("sibling folder stays") << oldPath << newPath << "D:\\Work\\Orders2\\Acme"
                                              << "D:\\Work\\Orders2\\Acme";
        QTest::newRow("sibling with slashes stays") << oldPath << newPath << "D:/Work/Orders2/Acme"
                                                    << "D:/Work/Orders2/Acme";
        QTest::newRow("elsewhere stays") << oldPath << newPath << "C:\\Other\\Orders\\Acme"
                                         << "C:\\Other\\Orders\\Acme";
        QTest::newRow("doubled separator joined once") << oldPath << newPath << "D:\\Work\\Orders\\\\Acme"
                                                       << "E:\\Archive\\Zlecenia\\Acme";
        // Rewritten by the first form it matches and no other: never "D:\Orders\Moved\Moved/A".
        QTest::newRow("rewritten once") << "D:/Orders"
                                        << "D:\\Orders\\Moved"
                                        << "D:/Orders/A"
                                        << "D:\\Orders\\Moved/A";
        // One separator between the new folder and the rest: never "F:\OrdersAcme" or "F:\\Acme".
        QTest::newRow("from a drive root") << "E:\\"
                                           << "F:\\Orders"
                                           << "E:\\Acme"
                                           << "F:\\Orders\\Acme";
        QTest::newRow("to a drive root") << "E:\\Orders"
                                         << "F:\\"
                                         << "E:\\Orders\\Acme"
                                         << "F:\\Acme";
        QTest::newRow("network share") << "\\\\server\\share//Orders"
                                       << "\\\\nas\\Zlecenia"
                                       << "//server/share/Orders/Acme"
                                       << "//nas/Zlecenia/Acme";
    }

    void migrate()
    {
        QFETCH(QString, oldPath);
        QFETCH(QString, newPath);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        addClient(1, stored);
        addOrder(1, stored);

        const DirectoryMigrationResult result = await(migration().migrateDirectoryPaths(
            newPath, QStringLiteral("Zlecenia"), QStringLiteral("E:\\Archive"), oldPath));

        QCOMPARE(orderPath(1), expected);
        QCOMPARE(clientPath(1), expected);
        const int moved = expected == stored ? 0 : 1;
        QCOMPARE(result, (DirectoryMigrationResult{moved, moved}));
    }

    // Several rows at once: NULL and empty paths are neither touched nor counted; the new root and catalog name are
    // stored (the catalog name's row, which a new database holds, updated; the root's added) and cached at once.
    void migrate_countsRowsAndStoresTheSettings()
    {
        addClient(1, QStringLiteral("D:\\Work\\Orders\\Acme"));
        addClient(2, QString());
        addClient(3, QStringLiteral(""));
        addOrder(1, QStringLiteral("D:\\Work\\Orders\\Acme\\A.1"));
        addOrder(2, QStringLiteral("D:\\Work\\Orders\\Acme\\A.2"));
        addOrder(3, QString());
        addOrder(4, QStringLiteral(""));
        addOrder(5, QStringLiteral("D:\\Work\\Orders2\\B"));

        const DirectoryMigrationResult result =
            await(migration().migrateDirectoryPaths(QStringLiteral("E:\\Archive\\Zlecenia"), QStringLiteral("Zlecenia"),
                                                    QStringLiteral("E:\\Archive"), QStringLiteral("D:\\Work\\Orders")));

        QCOMPARE(result, (DirectoryMigrationResult{2, 1}));
        QCOMPARE(m_db.file().rows(QStringLiteral("SELECT id, sciezka_katalogu FROM zlecenie ORDER BY id")),
                 QStringList() << "1|E:\\Archive\\Zlecenia\\Acme\\A.1"
                               << "2|E:\\Archive\\Zlecenia\\Acme\\A.2"
                               << "3|NULL"
                               << "4|"
                               << "5|D:\\Work\\Orders2\\B");
        QCOMPARE(m_db.file().rows(QStringLiteral("SELECT id, directory_path FROM klient ORDER BY id")),
                 QStringList() << "1|E:\\Archive\\Zlecenia\\Acme"
                               << "2|NULL"
                               << "3|");
        QCOMPARE(settingRows(), QStringList() << "catalog_name|Zlecenia"
                                              << "directory_path|E:\\Archive");
        // The cache answers without the table: change the table behind its back.
        m_db.file().exec(QStringLiteral("UPDATE settings SET value = 'stale'"));
        SettingsStore &settings = DatabaseHelper::instance().settings();
        QCOMPARE(await(settings.getSetting(settings_keys::kDirectoryPath)), QStringLiteral("E:\\Archive"));
        QCOMPARE(await(settings.getSetting(settings_keys::kCatalogName)), QStringLiteral("Zlecenia"));
    }

    // The same folder as text: nothing is written, not even the settings.
    void migrate_samePathChangesNothing()
    {
        addOrder(1, QStringLiteral("D:\\Work\\Orders\\A"));
        const QStringList settingsBefore = settingRows();
        const DirectoryMigrationResult result =
            await(migration().migrateDirectoryPaths(QStringLiteral("D:\\Work\\Orders"), QStringLiteral("Zlecenia"),
                                                    QStringLiteral("E:\\Archive"), QStringLiteral("D:\\Work\\Orders")));
        QCOMPARE(result, DirectoryMigrationResult());
        QCOMPARE(orderPath(1), QStringLiteral("D:\\Work\\Orders\\A"));
        QCOMPARE(settingRows(), settingsBefore);
        QCOMPARE(await(DatabaseHelper::instance().settings().getSettingSafe(settings_keys::kDirectoryPath)),
                 std::nullopt);
    }

    // Before a move, what it would rewrite that the new place must hold: the client folders and the work folders of
    // orders neither deleted nor archived under the old folder, each with its new path. Nothing is written.
    void foldersToMove_listsWhatTheMoveRewrites()
    {
        addClient(1, QStringLiteral("/home/me/Work/Orders/Acme"));
        addClient(2, QString());
        addClient(3, QStringLiteral("/home/me/Other/Acme"));
        addOrder(1, QStringLiteral("/home/me/Work/Orders/Acme/A.1/Buyer"));
        addOrder(2, QStringLiteral("/home/me/Work/Orders/Acme/A.2/Buyer"));
        addOrder(3, QStringLiteral("/home/me/Work/Orders/Acme/A.3/Buyer"));
        addOrder(4, QStringLiteral("/home/me/Work/Orders2/B"));
        addOrder(5, QString());
        m_db.file().exec(QStringLiteral("UPDATE zlecenie SET is_deleted = 1 WHERE id = 2"));
        m_db.file().exec(QStringLiteral("UPDATE zlecenie SET is_finish = 1 WHERE id = 3"));
        const QStringList before = m_db.file().rows(QStringLiteral("SELECT id, sciezka_katalogu FROM zlecenie"));
        const QStringList settingsBefore = settingRows();

        const FoldersToMove folders = await(
            migration().foldersToMove(QStringLiteral("/media/me/USB/Orders/"), QStringLiteral("/home/me/Work/Orders")));

        QCOMPARE(folders.clients, (QList<MovedFolder>{{QStringLiteral("/home/me/Work/Orders/Acme"),
                                                       QStringLiteral("/media/me/USB/Orders/Acme")}}));
        QCOMPARE(folders.orders, (QList<MovedFolder>{{QStringLiteral("/home/me/Work/Orders/Acme/A.1/Buyer"),
                                                      QStringLiteral("/media/me/USB/Orders/Acme/A.1/Buyer")}}));
        QCOMPARE(m_db.file().rows(QStringLiteral("SELECT id, sciezka_katalogu FROM zlecenie")), before);
        QCOMPARE(settingRows(), settingsBefore);
    }

    // A failure half-way (the client rows refuse the update) leaves every order path and the settings as they were,
    // and reaches the caller.
    void migrate_failureRollsEverythingBack()
    {
        addOrder(1, QStringLiteral("D:\\Work\\Orders\\A"));
        addClient(1, QStringLiteral("D:\\Work\\Orders\\Acme"));
        const QStringList settingsBefore = settingRows();
        m_db.file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON klient "
                                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY_THROWS_EXCEPTION(engine::DatabaseError,
                                 await(migration().migrateDirectoryPaths(
                                     QStringLiteral("E:\\Archive\\Zlecenia"), QStringLiteral("Zlecenia"),
                                     QStringLiteral("E:\\Archive"), QStringLiteral("D:\\Work\\Orders"))));
        QCOMPARE(orderPath(1), QStringLiteral("D:\\Work\\Orders\\A"));
        QCOMPARE(clientPath(1), QStringLiteral("D:\\Work\\Orders\\Acme"));
        QCOMPARE(settingRows(), settingsBefore);
        QCOMPARE(await(DatabaseHelper::instance().settings().getSettingSafe(settings_keys::kDirectoryPath)),
                 std::nullopt);
    }

    void separators_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("withBackslashes");
        QTest::addColumn<QString>("withSlashes");
        QTest::newRow("trailing backslash") << " D:\\Work\\Orders\\ "
                                            << "D:\\Work\\Orders"
                                            << "D:\\Work\\Orders"
                                            << "D:/Work/Orders";
        QTest::newRow("trailing slashes") << "D:\\Work\\Orders//"
                                          << "D:\\Work\\Orders"
                                          << "D:\\Work\\Orders"
                                          << "D:/Work/Orders";
        QTest::newRow("drive root") << "D:\\"
                                    << "D:\\"
                                    << "D:\\"
                                    << "D:/";
        QTest::newRow("network path") << "\\\\server\\share//Orders"
                                      << "\\\\server\\share//Orders"
                                      << "\\\\server\\share\\Orders"
                                      << "//server/share/Orders";
        QTest::newRow("blank") << "  "
                               << ""
                               << ""
                               << "";
    }

    void separators()
    {
        QFETCH(QString, path);
        QFETCH(QString, trimmed);
        QFETCH(QString, withBackslashes);
        QFETCH(QString, withSlashes);
        QCOMPARE(DirectoryPathMigration::trimTrailingSeparators(path), trimmed);
        QCOMPARE(DirectoryPathMigration::normalizeSeparators(path, u'\\'), withBackslashes);
        QCOMPARE(DirectoryPathMigration::normalizeSeparators(path, u'/'), withSlashes);
    }

    // A path with mixed separators gets all three forms; a plain one only those that differ.
    void candidates()
    {
        using C = PathMigrationCandidate;
        QCOMPARE(DirectoryPathMigration::buildPathMigrationCandidates(QStringLiteral("E:\\New"),
                                                                      QStringLiteral("D:\\Work/Orders")),
                 (QList<C>{C{"D:\\Work/Orders", "E:\\New"}, C{"D:\\Work\\Orders", "E:\\New"},
                           C{"D:/Work/Orders", "E:/New"}}));
        QCOMPARE(DirectoryPathMigration::buildPathMigrationCandidates(QStringLiteral("E:\\New\\"),
                                                                      QStringLiteral("D:\\Orders")),
                 (QList<C>{C{"D:\\Orders", "E:\\New"}, C{"D:/Orders", "E:/New"}}));
    }
};

QUORVEL_TEST_MAIN(TestDirectoryPathMigration)
#include "tst_directory_path_migration.moc"
