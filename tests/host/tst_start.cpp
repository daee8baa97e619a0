#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QProcess>

using quorvel::tests::SqliteFile;
using quorvel::tests::TestEnvironment;

class TestHostStart : public QObject {
    Q_OBJECT

private slots:
    void start_createsTheDatabaseInTheApplicationSupportFolder()
    {
        const QString database =
            TestEnvironment::current()->home() + QStringLiteral("/.local/share/Quorvel/Quorvel_DB.db");
        QVERIFY(!QFile::exists(database));

        QProcess program;
        program.setProgram(QStringLiteral(QUORVEL_BINARY));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(database) &&
                                     SqliteFile(database).scalar(QStringLiteral("PRAGMA user_version")) == "6",
                                 20000);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
        QCOMPARE(SqliteFile(database).scalar(QStringLiteral("SELECT count(*) FROM settings")), QStringLiteral("5"));
    }
};

QUORVEL_TEST_MAIN(TestHostStart)
#include "tst_start.moc"
