// Damaged backup containers are refused with a clear error, never half read: every flipped byte, every truncation,
// and damaged containers met through an import, which leaves the database as it was.

#include "app/data/backup/backup_error.h"
#include "app/data/backup/database_file_validator.h"
#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/test_environment.h"

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::BackupTestWorld;
using quorvel::tests::SqliteFile;

class TestBackupTampering : public QObject {
    Q_OBJECT

    // Decrypts every container at once on the thread pool; the text of each failure, or "" for a success.
    static QStringList decryptAll(const QList<QByteArray> &containers)
    {
        std::vector<QCoro::Task<QByteArray>> tasks;
        for (const QByteArray &container : containers)
            tasks.push_back(BackupEncryptionService::decryptBytes(container, BackupTestWorld::kPassword));
        QStringList failures;
        for (auto &task : tasks) {
            try {
                await(std::move(task));
                failures.append(QString());
            } catch (const BackupError &error) {
                failures.append(error.message());
            }
        }
        return failures;
    }

    // A real backup of one 512-byte page: the smallest database there is.
    static QByteArray smallContainer()
    {
        const QString path = QDir::tempPath() + QStringLiteral("/small.db");
        QFile::remove(path);
        SqliteFile(path).exec(QStringLiteral("PRAGMA page_size = 512; PRAGMA user_version = 7;"));
        const QByteArray plain = BackupTestWorld::readFile(path);
        if (plain.size() != 512 || !DatabaseFileValidator::validateNow(path))
            qFatal("the small database is not what the test needs");
        return await(BackupEncryptionService::encryptBytes(BackupTestWorld::kPassword, plain));
    }

private slots:
    void everyFlippedByte_refused()
    {
        const QByteArray container = smallContainer();
        QList<QByteArray> flipped;
        for (qsizetype i = 0; i < container.size(); ++i) {
            QByteArray copy = container;
            copy[i] = char(copy.at(i) ^ (1 << (i % 8)));
            flipped.append(copy);
        }
        const QStringList failures = decryptAll(flipped);
        for (qsizetype i = 0; i < failures.size(); ++i)
            QVERIFY2(!failures.at(i).isEmpty(), qPrintable(QStringLiteral("byte %1 flipped, decrypted").arg(i)));
        qInfo("%lld flipped containers refused", qlonglong(failures.size()));
    }

    void everyTruncation_refused()
    {
        const QByteArray container = smallContainer();
        QList<QByteArray> truncated;
        for (qsizetype length = 0; length < container.size(); ++length)
            truncated.append(container.left(length));
        const QStringList failures = decryptAll(truncated);
        for (qsizetype length = 0; length < failures.size(); ++length)
            QVERIFY2(!failures.at(length).isEmpty(),
                     qPrintable(QStringLiteral("cut to %1 bytes, decrypted").arg(length)));
        QCOMPARE(failures.at(3), QStringLiteral("Not an encrypted Quorvel backup"));
        QCOMPARE(failures.at(20), QStringLiteral("Damaged backup: the salt runs past the end of the file"));
        QCOMPARE(failures.at(60), QStringLiteral("Wrong password or damaged backup"));
        qInfo("%lld truncated containers refused", qlonglong(failures.size()));
    }

    // Damaged containers as the user would meet them: imported, they fail and the database stays.
    void damagedContainer_importRefused_data()
    {
        QTest::addColumn<int>("at");
        for (int at : {0, 4, 5, 6, 21, 22, 23, 35, 36, 51, 52, 300, 563})
            QTest::addRow("byte %d", at) << at;
    }

    void damagedContainer_importRefused()
    {
        QFETCH(int, at);
        BackupTestWorld world(QStringLiteral("damaged"));
        BackupTestWorld::makeDatabase(world.databasePath(), QStringLiteral("old"));
        QByteArray container = smallContainer();
        container[at] = char(container.at(at) ^ 0x01);
        const QString file = world.root() + QStringLiteral("/Quorvel_DB_backup_20250314.db.enc");
        BackupTestWorld::writeFile(file, container);
        try {
            await(world.helper().importer().importDatabaseFromFile(file, BackupTestWorld::kPassword));
            QFAIL("imported");
        } catch (const BackupError &error) {
            QVERIFY(!error.message().isEmpty());
        }
        QCOMPARE(BackupTestWorld::markerOf(world.databasePath()), QStringLiteral("old"));
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());
    }
};

QUORVEL_TEST_MAIN(TestBackupTampering)
#include "tst_backup_tampering.moc"
