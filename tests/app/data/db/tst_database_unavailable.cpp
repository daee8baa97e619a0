#include "app/data/db/database_unavailable.h"
#include "engine/db/database_error.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QStorageInfo>
#include <QTest>

#include <cerrno>

using namespace quorvel::app;
using quorvel::engine::DatabaseError;

Q_DECLARE_METATYPE(DatabaseFault)

// What a failed read or write of the register is told as: SQLite's code first, and where SQLite only says that it
// could not open or write a file, the system's error number behind it.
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
};

QUORVEL_TEST_MAIN(TestDatabaseUnavailable)
#include "tst_database_unavailable.moc"
