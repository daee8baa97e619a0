// The real program killed (SIGKILL) at random points of its first second (every other one while it is still starting),
// over and over on one home: the start after each kill is ready within two seconds, and the database file passes
// SQLite's full integrity check every time.

#include "app/shell/application_main.h"
#include "host/os/file_registry_store.h"
#include "host/registry_names.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <csignal>

using namespace quorvel;

namespace {

constexpr int kRounds = 30;
// The kill points lie in the first second after the program was started.
constexpr int kKillWindowMs = 1000;
constexpr qint64 kReadyWithinMs = 2000;

// The answer's lines, or SQLite's error when the file does not open as a database or the statement fails. The file is
// opened for writing, as the next start opens it, so a journal left by the killed process is rolled back first; a
// missing file is never created.
QString ask(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    QString result;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        result = QString::fromUtf8(sqlite3_errmsg(db));
    } else {
        sqlite3_busy_timeout(db, 5000);
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) != SQLITE_OK) {
            result = QString::fromUtf8(sqlite3_errmsg(db));
        } else {
            QStringList lines;
            while (sqlite3_step(statement) == SQLITE_ROW)
                lines.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0))));
            result = lines.join(QLatin1Char('\n'));
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

// "ok", or what SQLite found wrong with the file.
QString integrityOf(const QString &path)
{
    return ask(path, "PRAGMA integrity_check");
}

// A home of its own, as on a machine where the set-up was completed and the program has never run yet.
class FreshHome {
public:
    FreshHome()
    {
        const QString root = m_dir.path();
        m_environment = QProcessEnvironment::systemEnvironment();
        const auto set = [this, &root](const QString &name, const QString &sub) {
            QDir().mkpath(root + QLatin1Char('/') + sub);
            m_environment.insert(name, root + QLatin1Char('/') + sub);
        };
        set(QStringLiteral("HOME"), QStringLiteral("home"));
        set(QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral("home/.config"));
        set(QStringLiteral("XDG_DATA_HOME"), QStringLiteral("home/.local/share"));
        set(QStringLiteral("XDG_CACHE_HOME"), QStringLiteral("home/.cache"));
        set(QStringLiteral("XDG_STATE_HOME"), QStringLiteral("home/.local/state"));
        set(QStringLiteral("XDG_DOCUMENTS_DIR"), QStringLiteral("home/Documents"));
        set(QStringLiteral("XDG_RUNTIME_DIR"), QStringLiteral("runtime"));
        set(QStringLiteral("TMPDIR"), QStringLiteral("tmp"));
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        host::FileRegistryStore registry(root + QStringLiteral("/home/.config/Quorvel/registry.json"));
        m_valid = registry.write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                                 host::RegistryStore::Value::dword(1));
    }

    bool isValid() const { return m_dir.isValid() && m_valid; }
    QProcessEnvironment environment() const { return m_environment; }
    QString runtime() const { return m_dir.path() + QStringLiteral("/runtime"); }
    QString database() const { return m_dir.path() + QStringLiteral("/home/.local/share/Quorvel/Quorvel_DB.db"); }
    QString childErrors() const { return m_dir.path() + QStringLiteral("/child-stderr.log"); }
    QString databaseFolder() const { return QFileInfo(database()).absolutePath(); }

    // How many starts have reached the normal application: the start-up log's line for it, written once the
    // database is open and the application's state is built.
    int readyStarts() const
    {
        QFile log(runtime() + QLatin1Char('/') + app::ApplicationMain::kBootstrapLogName);
        if (!log.open(QIODevice::ReadOnly))
            return 0;
        return int(log.readAll().count("[App] main branch normal\n"));
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    bool m_valid = false;
};

} // namespace

class TestStartKilled : public QObject {
    Q_OBJECT

    // Starts the program; `clock` runs from the moment it was asked to start.
    static void start(QProcess &program, const FreshHome &home, QElapsedTimer &clock)
    {
        program.setProgram(QStringLiteral(QUORVEL_BINARY));
        program.setProcessEnvironment(home.environment());
        program.setStandardOutputFile(QProcess::nullDevice());
        program.setStandardErrorFile(home.childErrors());
        clock.start();
        program.start();
    }

    static void killNow(QProcess &program)
    {
        ::kill(static_cast<pid_t>(program.processId()), SIGKILL);
        program.waitForFinished(10000);
    }

    static QString lastLines(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')).mid(-30).join(QLatin1Char('\n'));
    }

private slots:
    void killedAtRandomPoints_nextStartReadyAndDatabaseWhole()
    {
        FreshHome home;
        QVERIFY(home.isValid());
        const quint32 seed = QRandomGenerator::global()->generate();
        QRandomGenerator random(seed);
        QStringList killPoints;
        qint64 slowestStart = 0;
        int slowestRound = -1;
        int killedBeforeReady = 0;

        // How long the last start took to be ready: every other kill lands inside that stretch, so the start's own
        // writes are struck often rather than only when the draw happens to be early.
        qint64 lastStart = kKillWindowMs / 4;
        for (int round = 0; round < kRounds; ++round) {
            // A start killed at a random point of its first second.
            const int window =
                round % 2 ? int(qBound(qint64(10), lastStart + 10, qint64(kKillWindowMs))) : kKillWindowMs;
            const int killAt = int(random.bounded(window));
            const int readyBefore = home.readyStarts();
            QProcess victim;
            QElapsedTimer sinceStart;
            start(victim, home, sinceStart);
            QVERIFY2(victim.waitForStarted(10000), qPrintable(victim.errorString()));
            const qint64 left = killAt - sinceStart.elapsed();
            if (left > 0)
                QThread::msleep(static_cast<unsigned long>(left));
            const qint64 killedAt = sinceStart.elapsed();
            killNow(victim);
            const bool wasReady = home.readyStarts() > readyBefore;
            killedBeforeReady += wasReady ? 0 : 1;
            killPoints.append(QStringLiteral("%1%2").arg(killedAt).arg(wasReady ? QStringLiteral("r") : QString()));
            if (QFile::exists(home.database()))
                QVERIFY2(integrityOf(home.database()) == QLatin1String("ok"),
                         qPrintable(QStringLiteral("after the kill at %1 ms in round %2: %3")
                                        .arg(killedAt)
                                        .arg(round)
                                        .arg(integrityOf(home.database()))));

            // The next start: ready within the bound, with a whole database; then killed too, once ready.
            const int readyBeforeNext = home.readyStarts();
            QProcess next;
            QElapsedTimer untilReady;
            start(next, home, untilReady);
            QVERIFY2(next.waitForStarted(10000), qPrintable(next.errorString()));
            while (home.readyStarts() == readyBeforeNext && untilReady.elapsed() < 4 * kReadyWithinMs &&
                   next.state() == QProcess::Running)
                QThread::msleep(5);
            const qint64 took = untilReady.elapsed();
            const bool ready = home.readyStarts() > readyBeforeNext;
            killNow(next);
            QVERIFY2(ready && took <= kReadyWithinMs,
                     qPrintable(QStringLiteral("round %1, after a kill at %2 ms: %3 after %4 ms; the program said:\n%5")
                                    .arg(round)
                                    .arg(killedAt)
                                    .arg(ready ? QStringLiteral("ready") : QStringLiteral("not ready"))
                                    .arg(took)
                                    .arg(lastLines(home.childErrors()))));
            lastStart = took;
            if (took > slowestStart) {
                slowestStart = took;
                slowestRound = round;
            }
            QCOMPARE(integrityOf(home.database()), QStringLiteral("ok"));
        }

        // What a start set aside as damaged was never a database with our tables (the user's data).
        const QStringList setAside =
            QDir(home.databaseFolder()).entryList({QStringLiteral("Quorvel_DB.db.corrupt_*[0-9]")}, QDir::Files);
        for (const QString &name : setAside) {
            const QString path = home.databaseFolder() + QLatin1Char('/') + name;
            QVERIFY2(integrityOf(path) != QLatin1String("ok") || ask(path, "PRAGMA user_version") == QLatin1String("0"),
                     qPrintable(name + QStringLiteral(" was a good database")));
        }
        qInfo("seed %u; kill points in ms after the start (r: the start was ready): %s", seed,
              qPrintable(killPoints.join(QLatin1Char(' '))));
        qInfo("%d of %d kills came before the start was ready; slowest next start %lld ms (round %d); files set "
              "aside: %lld",
              killedBeforeReady, kRounds, slowestStart, slowestRound, static_cast<long long>(setAside.size()));
    }
};

QUORVEL_TEST_MAIN(TestStartKilled)
#include "tst_start_killed.moc"
