#include "engine/db/database_error.h"
#include "engine/db/sql_executor.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QSqlDatabase>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace quorvel::engine;

// A statement that fails on the files under the database carries the system's error number, so that the program can
// tell the user why (a drive that turned read-only or full, a folder they may not write in) where SQLite only says it
// could not open a file.
class TestSqlExecutor : public QObject {
    Q_OBJECT

private slots:
    void failedWrite_carriesTheSystemsErrorNumber()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("register.db"));
        {
            QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("executor"));
            connection.setDatabaseName(path);
            QVERIFY(connection.open());
            SqlExecutor executor(connection);
            executor.execute(QStringLiteral("CREATE TABLE notes (text TEXT)"));

            // The journal beside the file cannot be made where a folder takes its name.
            QVERIFY(QDir().mkdir(path + QStringLiteral("-journal")));
            try {
                executor.execute(QStringLiteral("INSERT INTO notes VALUES ('Call Ewa')"));
                QFAIL("a write without its journal should fail");
            } catch (const DatabaseError &error) {
                // SQLITE_IOERR or SQLITE_CANTOPEN: a file could not be opened, SQLite does not say why.
                QVERIFY2(error.primaryCode() == 10 || error.primaryCode() == 14, qPrintable(error.message()));
                QCOMPARE(error.systemError(), EISDIR);
            }
            connection.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("executor"));
    }
};

QUORVEL_TEST_MAIN(TestSqlExecutor)
#include "tst_sql_executor.moc"
