#include "app/data/backup/backup_files.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

using quorvel::app::BackupFiles;

namespace {

QFileInfoList infos(const QStringList &names)
{
    QFileInfoList list;
    for (const QString &name : names)
        list.append(QFileInfo(QDir::tempPath() + QLatin1Char('/') + name));
    return list;
}

QStringList names(const QFileInfoList &files)
{
    QStringList list;
    for (const QFileInfo &file : files)
        list.append(file.fileName());
    return list;
}

} // namespace

class TestBackupFiles : public QObject {
    Q_OBJECT

private slots:
    void backupFileName_data()
    {
        QTest::addColumn<bool>("onDemand");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("expected");
        QTest::newRow("daily plain") << false << false << QStringLiteral("Quorvel_DB_backup_20250314.db");
        QTest::newRow("daily encrypted") << false << true << QStringLiteral("Quorvel_DB_backup_20250314.db.enc");
        QTest::newRow("on demand") << true << false << QStringLiteral("Quorvel_DB_backup_20250314_091502.db");
        QTest::newRow("on demand encrypted")
            << true << true << QStringLiteral("Quorvel_DB_backup_20250314_091502.db.enc");
    }

    void backupFileName()
    {
        QFETCH(bool, onDemand);
        QFETCH(bool, encrypted);
        QFETCH(QString, expected);
        const QDateTime now(QDate(2025, 3, 14), QTime(9, 15, 2, 640));
        QCOMPARE(BackupFiles::backupFileName(now, onDemand, encrypted), expected);
    }

    void parseDate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QDateTime>("expected");
        const QDateTime none;
        QTest::newRow("daily") << "Quorvel_DB_backup_20250314.db" << QDateTime(QDate(2025, 3, 14), QTime(0, 0));
        QTest::newRow("on demand") << "Quorvel_DB_backup_20250314_091502.db"
                                   << QDateTime(QDate(2025, 3, 14), QTime(9, 15, 2));
        QTest::newRow("encrypted") << "Quorvel_DB_backup_20250314.db.enc" << QDateTime(QDate(2025, 3, 14), QTime(0, 0));
        QTest::newRow("legacy iso") << "app_database_backup_2024-12-31.db"
                                    << QDateTime(QDate(2024, 12, 31), QTime(0, 0));
        QTest::newRow("legacy day first")
            << "app_database_backup_31-12-2024.db.enc" << QDateTime(QDate(2024, 12, 31), QTime(0, 0));
        QTest::newRow("no date") << "Quorvel_DB_backup_latest.db" << none;
        QTest::newRow("empty stamp") << "Quorvel_DB_backup_.db" << none;
        QTest::newRow("no such day") << "Quorvel_DB_backup_20250230.db" << none;
        QTest::newRow("no such hour") << "Quorvel_DB_backup_20250314_250000.db" << none;
        QTest::newRow("short stamp") << "Quorvel_DB_backup_2025031.db" << none;
        QTest::newRow("trailing text") << "Quorvel_DB_backup_20250314x.db" << none;
        QTest::newRow("other prefix") << "Quorvel_DB_20250314.db" << none;
        QTest::newRow("prefix only") << "Quorvel_DB_backup_" << none;
    }

    void parseDate()
    {
        QFETCH(QString, name);
        QFETCH(QDateTime, expected);
        const std::optional<QDateTime> parsed = BackupFiles::parseBackupDateFromFile(QStringLiteral("/x/") + name);
        QCOMPARE(parsed.has_value(), expected.isValid());
        if (parsed)
            QCOMPARE(*parsed, expected);
    }

    void isBackupName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("backup");
        QTest::addColumn<bool>("encryptedPath");
        QTest::newRow("plain") << "Quorvel_DB_backup_20250314.db" << true << false;
        QTest::newRow("encrypted") << "Quorvel_DB_backup_20250314.db.enc" << true << true;
        QTest::newRow("legacy") << "app_database_backup_2024-12-31.db" << true << false;
        QTest::newRow("upper-case extension") << "Quorvel_DB_backup_20250314.DB.ENC" << false << true;
        QTest::newRow("lower-case prefix") << "quorvel_db_backup_20250314.db" << false << false;
        QTest::newRow("partial") << "Quorvel_DB_backup_20250314.db.part" << false << false;
        QTest::newRow("database") << "Quorvel_DB.db" << false << false;
    }

    void isBackupName()
    {
        QFETCH(QString, name);
        QFETCH(bool, backup);
        QFETCH(bool, encryptedPath);
        QCOMPARE(BackupFiles::isBackupName(name), backup);
        QCOMPARE(BackupFiles::isEncryptedBackupPath(QStringLiteral("/some/") + name), encryptedPath);
    }

    void sortNewestFirst()
    {
        QFileInfoList files = infos({"app_database_backup_2026-01-01.db", "Quorvel_DB_backup_latest.db",
                                     "Quorvel_DB_backup_20250312.db", "Quorvel_DB_backup_20250314.db",
                                     "Quorvel_DB_backup_20250314_091502.db", "app_database_backup_2024-12-31.db",
                                     "Quorvel_DB_backup_20250314.db.enc", "Quorvel_DB_backup_20241231.db"});
        BackupFiles::sortNewestFirst(files);
        // Dated current names by date (an on-demand backup after the day's midnight one), the undated one, then the
        // older prefix's names, whatever their dates say.
        QCOMPARE(names(files), (QStringList{"Quorvel_DB_backup_20250314_091502.db", "Quorvel_DB_backup_20250314.db.enc",
                                            "Quorvel_DB_backup_20250314.db", "Quorvel_DB_backup_20250312.db",
                                            "Quorvel_DB_backup_20241231.db", "Quorvel_DB_backup_latest.db",
                                            "app_database_backup_2026-01-01.db", "app_database_backup_2024-12-31.db"}));
    }

    void retention_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QStringList>("deleted");
        const QStringList five{"Quorvel_DB_backup_20250310.db", "Quorvel_DB_backup_20250311.db",
                               "Quorvel_DB_backup_20250312.db", "Quorvel_DB_backup_20250313.db",
                               "Quorvel_DB_backup_20250314.db"};
        QTest::newRow("five: nothing") << five << "Quorvel_DB_backup_20250314.db" << QStringList();
        QTest::newRow("sixth deletes the oldest")
            << (five + QStringList{"Quorvel_DB_backup_20250315_120000.db"}) << "Quorvel_DB_backup_20250315_120000.db"
            << QStringList{"Quorvel_DB_backup_20250310.db"};
        QTest::newRow("legacy names go first")
            << (QStringList{"app_database_backup_2024-12-31.db", "app_database_backup_2024-12-30.db"} + five)
            << "Quorvel_DB_backup_20250314.db"
            << QStringList{"app_database_backup_2024-12-31.db", "app_database_backup_2024-12-30.db"};
        QTest::newRow("the file just written stays even when it sorts lowest")
            << (five + QStringList{"Quorvel_DB_backup_20200101.db"}) << "Quorvel_DB_backup_20200101.db"
            << QStringList{"Quorvel_DB_backup_20250310.db"};
    }

    void retention()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, written);
        QFETCH(QStringList, deleted);
        const QFileInfoList victims =
            BackupFiles::retentionVictims(infos(present), QDir::tempPath() + QLatin1Char('/') + written);
        QCOMPARE(names(victims), deleted);
    }

    void listFolder_keepsOnlyBackupFiles()
    {
        const QString folder = QDir::tempPath() + QStringLiteral("/list");
        QDir().mkpath(folder + QStringLiteral("/Quorvel_DB_backup_20250101.db"));
        for (const char *name :
             {"Quorvel_DB_backup_20250314.db", "Quorvel_DB_backup_20250314.db.enc", "app_database_backup_2024-12-31.db",
              "Quorvel_DB.db", "notes.txt", "Quorvel_DB_backup_20250315.db.part"}) {
            QFile file(folder + QLatin1Char('/') + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QFile::link(folder + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                    folder + QStringLiteral("/Quorvel_DB_backup_20250316.db"));
        QStringList found = names(BackupFiles::listFolder(folder));
        found.sort();
        QCOMPARE(found, (QStringList{"Quorvel_DB_backup_20250314.db", "Quorvel_DB_backup_20250314.db.enc",
                                     "Quorvel_DB_backup_20250316.db", "app_database_backup_2024-12-31.db"}));
        QVERIFY(BackupFiles::listFolder(folder + QStringLiteral("/missing")).isEmpty());
    }
};

QUORVEL_TEST_MAIN(TestBackupFiles)
#include "tst_backup_files.moc"
