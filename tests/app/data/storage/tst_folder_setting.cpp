// Folder settings that are not absolute paths count as not set: nothing is made, written or looked for under the
// folder the process happens to run in.

#include "app/data/db/preference_keys.h"
#include "app/data/db/settings_keys.h"
#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/folder_tree.h"
#include "tests/support/test_environment.h"

#include <QStandardPaths>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::BackupTestWorld;
using quorvel::tests::treeBelow;

class TestFolderSetting : public QObject {
    Q_OBJECT
    std::unique_ptr<BackupTestWorld> m_world;
    QString m_previousWorkingFolder;

    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    QString workingFolder() const { return m_world->root() + QStringLiteral("/working"); }

private slots:
    void init()
    {
        m_world = std::make_unique<BackupTestWorld>(QStringLiteral("folders"));
        m_previousWorkingFolder = QDir::currentPath();
        QVERIFY(QDir().mkpath(workingFolder()));
        QVERIFY(QDir::setCurrent(workingFolder()));
    }
    void cleanup()
    {
        QDir::setCurrent(m_previousWorkingFolder);
        m_world.reset();
    }

    void relativeFolder_countsAsNotSet_data()
    {
        QTest::addColumn<QString>("action"); // "order", "backup" or "restore"
        QTest::addColumn<QString>("value");  // the stored folder; "@" stands for the test's root
        QTest::addColumn<QString>("where");  // "documents", "database", "value" or "nowhere"

        QTest::newRow("orders root relative") << "order"
                                              << "relative/dir"
                                              << "documents";
        QTest::newRow("orders root ./") << "order"
                                        << "./orders"
                                        << "documents";
        QTest::newRow("orders root ~") << "order"
                                       << "~/orders"
                                       << "documents";
        QTest::newRow("orders root a resource path") << "order"
                                                     << ":/orders"
                                                     << "documents";
        QTest::newRow("orders root absolute: used") << "order"
                                                    << "@/orders"
                                                    << "value";
        QTest::newRow("backup folder relative") << "backup"
                                                << "backups"
                                                << "database";
        QTest::newRow("backup folder ../") << "backup"
                                           << "../backups"
                                           << "database";
        QTest::newRow("backup folder absolute: used") << "backup"
                                                      << "@/backups"
                                                      << "value";
        QTest::newRow("restore from a relative backup folder: not searched") << "restore"
                                                                             << "backups"
                                                                             << "nowhere";
        QTest::newRow("restore from an absolute backup folder") << "restore"
                                                                << "@/backups"
                                                                << "value";
    }

    void relativeFolder_countsAsNotSet()
    {
        QFETCH(QString, action);
        QFETCH(QString, value);
        QFETCH(QString, where);
        value.replace(QLatin1Char('@'), m_world->root());
        // The folder as the working folder would resolve it, and where the result should lie.
        const QString resolved = QDir(workingFolder()).absoluteFilePath(value);
        const QString expected =
            where == QLatin1String("documents")
                ? QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                : (where == QLatin1String("database") ? m_world->dataFolder() : QDir::cleanPath(resolved));

        QString made;
        if (action == QLatin1String("order")) {
            await(helper().settings().insertOrUpdateSetting(settings_keys::kDirectoryPath, value));
            const QStringList before = treeBelow(workingFolder());
            made = await(helper().files().createOrderDirectory(QStringLiteral("Acme"), QStringLiteral("7"),
                                                               QStringLiteral("Buyer"),
                                                               QStringLiteral("2026-12-03T14:05"), QString()));
            QCOMPARE(made, expected + QStringLiteral("/Orders/Acme/Acme.7/Buyer_14.05-03-12-2026"));
            QCOMPARE(treeBelow(workingFolder()), before);
        } else if (action == QLatin1String("backup")) {
            m_world->preferences().setString(preference_keys::kAutoBackupDirectory, value);
            // A folder the user picked is there; a chosen folder that is not is never made.
            if (where == QLatin1String("value"))
                QVERIFY(QDir().mkpath(expected));
            const QStringList before = treeBelow(workingFolder());
            const std::optional<QString> written = await(helper().backups().autoBackupDatabase(true));
            QVERIFY(written);
            QCOMPARE(QFileInfo(*written).absolutePath(), expected);
            QCOMPARE(helper().backups().getLastBackupInfo().value(QStringLiteral("path")).toString(), *written);
            QCOMPARE(treeBelow(workingFolder()), before);
        } else {
            m_world->preferences().setString(preference_keys::kAutoBackupDirectory, value);
            BackupTestWorld::makeDatabase(resolved + QStringLiteral("/Quorvel_DB_backup_20250313.db"),
                                          QStringLiteral("b13"));
            const QStringList before = treeBelow(workingFolder());
            const std::optional<DatabaseRecoveryInfo> info = await(helper().restorer().ensureDatabaseIntegrity());
            QVERIFY(info);
            QCOMPARE(info->restored, where != QLatin1String("nowhere"));
            QCOMPARE(treeBelow(workingFolder()), before);
        }
    }
};

QUORVEL_TEST_MAIN(TestFolderSetting)
#include "tst_folder_setting.moc"
