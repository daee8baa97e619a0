#include "engine/platform/application_files.h"
#include "engine/prefs/preferences.h"
#include "host/previous_run.h"
#include "tests/support/await.h"
#include "tests/support/special_files.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <unistd.h>

using namespace quorvel;
using host::PreviousRun;
using quorvel::tests::SqliteFile;

namespace {

// What the database file holds before the look.
enum class Database { Missing, EmptyFile, NotADatabase, NoUserTable, EmptyUserTable, UserRow };

QByteArray digestOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArrayLiteral("<missing>");
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

void makeDatabase(const QString &path, Database kind)
{
    const SqliteFile file(path);
    switch (kind) {
    case Database::Missing:
        return;
    case Database::EmptyFile:
        writeBytes(path, {});
        return;
    case Database::NotADatabase:
        writeBytes(path, QByteArray(4096, 'x'));
        return;
    case Database::NoUserTable:
        file.exec(QStringLiteral("CREATE TABLE klient (id INTEGER PRIMARY KEY, nazwa TEXT NOT NULL);"
                                 "INSERT INTO klient (nazwa) VALUES ('Ala');"));
        return;
    case Database::EmptyUserTable:
    case Database::UserRow:
        file.exec(QStringLiteral("CREATE TABLE user (id INTEGER PRIMARY KEY, company_name TEXT NOT NULL, address TEXT, "
                                 "nip TEXT, logo_path TEXT, monthly_revenue_goal REAL);"));
        if (kind == Database::UserRow)
            file.exec(QStringLiteral("INSERT INTO user (company_name) VALUES ('Pracownia Żółw');"));
        return;
    }
}

} // namespace

Q_DECLARE_METATYPE(Database)

// The look the host takes, before its first window, for signs that the application has run in this home before.
class TestPreviousRun : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_home;

    PreviousRun::Files files() const
    {
        return {m_home->filePath(QStringLiteral("config/preferences.ini")),
                m_home->filePath(QStringLiteral("data/Quorvel_DB.db"))};
    }

    static void storePreference(const QString &path, std::optional<bool> hasRunBefore)
    {
        if (!hasRunBefore)
            return;
        engine::Preferences preferences(path);
        preferences.setBool(engine::ApplicationFiles::kHasRunBeforeKey, *hasRunBefore);
        QVERIFY(quorvel::tests::await(preferences.flush()));
    }

private slots:
    void init()
    {
        m_home = std::make_unique<QTemporaryDir>();
        QVERIFY(m_home->isValid());
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("config")));
        QVERIFY(QDir(m_home->path()).mkpath(QStringLiteral("data")));
    }

    void found_data()
    {
        QTest::addColumn<std::optional<bool>>("hasRunBefore");
        QTest::addColumn<Database>("database");
        QTest::addColumn<bool>("found");
        const std::optional<bool> none;
        QTest::newRow("fresh home") << none << Database::Missing << false;
        QTest::newRow("the preference without a database") << std::optional(true) << Database::Missing << false;
        QTest::newRow("the preference beside a database") << std::optional(true) << Database::EmptyUserTable << true;
        // The preference alone answers: the database is not opened, so not even a file of another kind counts.
        QTest::newRow("the preference beside another file") << std::optional(true) << Database::NotADatabase << true;
        QTest::newRow("a user row, no preference file") << none << Database::UserRow << true;
        QTest::newRow("a user row, the preference false") << std::optional(false) << Database::UserRow << true;
        QTest::newRow("an empty user table") << none << Database::EmptyUserTable << false;
        QTest::newRow("a database without a user table") << none << Database::NoUserTable << false;
        QTest::newRow("an empty file") << none << Database::EmptyFile << false;
        QTest::newRow("not a database") << std::optional(false) << Database::NotADatabase << false;
    }

    // The look answers from the files and leaves them as they were: nothing created, changed or left beside them.
    void found()
    {
        QFETCH(std::optional<bool>, hasRunBefore);
        QFETCH(Database, database);
        QFETCH(bool, found);
        storePreference(files().preferences, hasRunBefore);
        makeDatabase(files().database, database);
        const QByteArray before = digestOf(files().database);
        const QStringList dataBefore = QDir(m_home->filePath(QStringLiteral("data"))).entryList(QDir::Files);
        const QStringList configBefore = QDir(m_home->filePath(QStringLiteral("config"))).entryList(QDir::Files);

        QCOMPARE(PreviousRun::found(files()), found);

        QCOMPARE(digestOf(files().database), before);
        QCOMPARE(QDir(m_home->filePath(QStringLiteral("data"))).entryList(QDir::Files), dataBefore);
        QCOMPARE(QDir(m_home->filePath(QStringLiteral("config"))).entryList(QDir::Files), configBefore);
    }

    // A preference file that is no regular file is never opened (a named pipe would hold the start until someone
    // wrote into it): it is set aside as a damaged file is, and the look answers from the database alone.
    void found_setsAsideAPreferenceFileThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Database>("database");
        QTest::addColumn<bool>("found");
        QTest::newRow("named pipe, a user row") << "pipe" << Database::UserRow << true;
        QTest::newRow("named pipe, an empty user table") << "pipe" << Database::EmptyUserTable << false;
        QTest::newRow("folder, a user row") << "folder" << Database::UserRow << true;
    }
    void found_setsAsideAPreferenceFileThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(Database, database);
        QFETCH(bool, found);
        makeDatabase(files().database, database);
        const QString preferences = files().preferences;
        if (kind == QLatin1String("pipe"))
            QVERIFY(!tests::makeNamedPipe(preferences).isEmpty());
        else
            QVERIFY(QDir().mkdir(preferences));

        // On a thread of its own, so that a look that waits on the pipe fails the test instead of hanging it.
        QThreadPool pool;
        const PreviousRun::Files looked = files();
        QFuture<bool> look = QtConcurrent::run(&pool, [looked] { return PreviousRun::found(looked); });
        const auto release = qScopeGuard([&preferences, &look] {
            if (look.isFinished())
                return;
            // A writer that comes and goes lets a waiting open and read end.
            const int writer = ::open(QFile::encodeName(preferences).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            look.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(look.isFinished(), 5000);

        QCOMPARE(look.result(), found);
        QVERIFY(!QFileInfo::exists(preferences));
        const QStringList aside =
            QDir(m_home->filePath(QStringLiteral("config")))
                .entryList({QStringLiteral("preferences.ini.damaged-*")}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
    }

    // Another program holding the database locked neither holds up the look nor is disturbed by it.
    void found_takesNoLock()
    {
        makeDatabase(files().database, Database::UserRow);
        {
            QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("holder"));
            holder.setDatabaseName(files().database);
            QVERIFY(holder.open());
            QSqlQuery lock(holder);
            QVERIFY(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QVERIFY(lock.exec(QStringLiteral("UPDATE user SET address = 'Łódź'")));

            QVERIFY(PreviousRun::found(files()));

            QVERIFY(lock.exec(QStringLiteral("COMMIT")));
            holder.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("holder"));
        QCOMPARE(SqliteFile(files().database).scalar(QStringLiteral("SELECT address FROM user")),
                 QStringLiteral("Łódź"));
    }

    void applicationFiles_areWhereTheApplicationKeepsThem()
    {
        const PreviousRun::Files application = PreviousRun::applicationFiles();
        QCOMPARE(application.preferences, engine::Preferences::instance().filePath());
        QCOMPARE(QFileInfo(application.database).fileName(), QStringLiteral("Quorvel_DB.db"));
        QVERIFY(application.database.startsWith(tests::TestEnvironment::current()->home()));
    }
};

QUORVEL_TEST_MAIN(TestPreviousRun)
#include "tst_previous_run.moc"
