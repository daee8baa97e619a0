#include "app/data/db/database_unavailable.h"
#include "app/data/db/write_failure_text.h"
#include "app/l10n/s.h"
#include "engine/db/database_error.h"
#include "engine/db/sql_executor.h"
#include "tests/support/small_drive.h"
#include "tests/support/test_environment.h"
#include "tests/support/user_file_permissions.h"

#include <QDir>
#include <QStorageInfo>
#include <QSqlDatabase>
#include <QTest>

#include <cerrno>
#include <optional>

using namespace quorvel::app;
using quorvel::engine::DatabaseError;

Q_DECLARE_METATYPE(DatabaseFault)

// What a failed read or write of the register is told as: SQLite's code first, and where SQLite only says that it
// could not open or write a file, the system's error number behind it, or what the file's place showed as it failed.
class TestDatabaseUnavailable : public QObject {
    Q_OBJECT

private slots:
    void faultOf_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("systemError");
        QTest::addColumn<DatabaseFault>("fault");
        constexpr int cannotOpen = 14;
        constexpr int ioWrite = 10 | (3 << 8);
        QTest::newRow("journal not made, the drive turned read-only") << cannotOpen << EROFS << DatabaseFault::readOnly;
        QTest::newRow("write failed, the drive turned read-only") << ioWrite << EROFS << DatabaseFault::readOnly;
        QTest::newRow("write failed, the drive is full") << ioWrite << ENOSPC << DatabaseFault::full;
        QTest::newRow("journal not made, no right to write") << cannotOpen << EACCES << DatabaseFault::noAccess;
        QTest::newRow("journal not made, no number") << cannotOpen << 0 << DatabaseFault::noAccess;
        QTest::newRow("write failed, another number") << ioWrite << EIO << DatabaseFault::io;
        QTest::newRow("a read-only file") << 8 << 0 << DatabaseFault::readOnly;
        QTest::newRow("damaged, whatever the last number") << 11 << EROFS << DatabaseFault::damaged;
        QTest::newRow("busy, whatever the last number") << 5 << ENOSPC << DatabaseFault::busy;
    }
    void faultOf()
    {
        QFETCH(int, code);
        QFETCH(int, systemError);
        QFETCH(DatabaseFault, fault);
        DatabaseError error(QStringLiteral("unable to open database file"), code);
        error.setSystemError(systemError);
        QCOMPARE(DatabaseUnavailable::faultOf(error), fault);
    }

    // The room a full drive is told to free: never a figure that freeing all the drive holds beside the register
    // could not meet, and none at all where the need was not measured; a small need is at least a megabyte.
    void roomWanted_data()
    {
        QTest::addColumn<QString>("need"); // what the open wants to add, against the drive of the temporary folder
        QTest::addColumn<bool>("named");
        QTest::newRow("not measured") << "unknown" << false;
        QTest::newRow("more than the whole drive") << "drive" << false;
        QTest::newRow("a little, less than is free") << "little" << true;
    }
    void roomWanted()
    {
        QFETCH(QString, need);
        QFETCH(bool, named);
        const QString path = QDir::temp().filePath(QStringLiteral("Quorvel_DB.db"));
        const QStorageInfo drive(QDir::tempPath());
        QVERIFY(drive.isValid());
        const qint64 room = need == QLatin1String("unknown") ? -1
                            : need == QLatin1String("drive") ? drive.bytesTotal() + 1
                                                             : 1000;
        const qint64 toFree = DatabaseUnavailable::roomWanted(path, room);
        QCOMPARE(toFree == DatabaseUnavailable::kRoomNotKnown, !named);
        if (named)
            QCOMPARE(toFree, 1000 * 1000);
    }

    // A real write of SQLite, refused by a real drive or by the permissions as the user meets them, on a file opened
    // while it could be written: the fault and the sentence the user reads name the drive, the file or the folder.
    void realWriteFailure_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<DatabaseFault>("fault");
        QTest::addColumn<QString>("said");
        S::load(QStringLiteral("en"));
        const S s = S::current();
        QTest::newRow("drive remounted read-only")
            << "readOnlyDrive" << DatabaseFault::readOnly << s.save_failure_drive_read_only();
        QTest::newRow("drive full") << "fullDrive" << DatabaseFault::full << s.save_failure_full();
        QTest::newRow("file made read-only")
            << "readOnlyFile" << DatabaseFault::readOnly << s.save_failure_file_read_only();
        QTest::newRow("folder made unwritable")
            << "folderNotWritable" << DatabaseFault::noAccess << s.save_failure_folder_not_writable();
    }
    void realWriteFailure()
    {
        QFETCH(QString, place);
        QFETCH(DatabaseFault, fault);
        QFETCH(QString, said);
        const bool onADrive = place.endsWith(QLatin1String("Drive"));
        const QString folder = QDir::tempPath() + QStringLiteral("/drive-") + place;
        std::optional<quorvel::tests::SmallDrive> drive;
        if (onADrive) {
            drive.emplace(folder, 2 * 1024 * 1024);
            if (!drive->mounted())
                QSKIP("no right to mount a drive here");
        } else {
            QVERIFY(QDir().mkpath(folder));
        }
        const QString path = folder + QStringLiteral("/register.db");
        std::optional<quorvel::engine::DatabaseError> refused;
        {
            // SQLite's calls run on this thread, so the permissions bind them as they bind their owner.
            const quorvel::tests::UserFilePermissions asTheUser;
            QVERIFY(asTheUser.active());
            QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), place);
            connection.setDatabaseName(path);
            {
                if (place == QLatin1String("readOnlyFile")) {
                    QSqlDatabase maker = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), place + u'1');
                    maker.setDatabaseName(path);
                    QVERIFY(maker.open());
                    quorvel::engine::SqlExecutor(maker).execute(QStringLiteral("CREATE TABLE t(x)"));
                    maker.close();
                    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner));
                }
                QVERIFY(connection.open());
                quorvel::engine::SqlExecutor sql(connection);
                if (place != QLatin1String("readOnlyFile"))
                    sql.execute(QStringLiteral("CREATE TABLE t(x)"));
                if (place == QLatin1String("readOnlyDrive"))
                    QVERIFY(drive->setReadOnly(true));
                if (place == QLatin1String("fullDrive"))
                    QVERIFY(drive->fill());
                if (place == QLatin1String("folderNotWritable"))
                    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
                try {
                    sql.execute(QStringLiteral("INSERT INTO t VALUES (zeroblob(200000))"));
                } catch (const quorvel::engine::DatabaseError &error) {
                    refused = error;
                }
            }
            connection.close();
        }
        QSqlDatabase::removeDatabase(place);
        QSqlDatabase::removeDatabase(place + u'1');
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QVERIFY(refused);
        QCOMPARE(DatabaseUnavailable::faultOf(*refused), fault);
        QCOMPARE(WriteFailureText::causeOf(*refused), said);
    }
};

QUORVEL_TEST_MAIN(TestDatabaseUnavailable)
#include "tst_database_unavailable.moc"
