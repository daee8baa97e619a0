// The real program killed (SIGKILL) at random points of its first second (every other one while it is still starting),
// over and over on one home: the start after each kill gets ready without waiting on the killed one's claims (the
// one-copy lock and the data folder's: a start that waits for one says so), and the database file passes SQLite's
// full integrity check every time. How long each start took is reported, not asserted: a busy machine slows them all.

#include "tests/support/fresh_home.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <algorithm>

using namespace quorvel;
using quorvel::tests::FreshHome;
using quorvel::tests::integrityOf;

namespace {

constexpr int kRounds = 30;
// The kill points lie in the first second after the program was started.
constexpr int kKillWindowMs = 1000;
// Only a start that hangs takes this long, however busy the machine.
constexpr qint64 kHangMs = 60000;
// What a start that waits for another copy's claim says.
const QStringList kClaimWaits = {QStringLiteral("[SingleInstance] another start holds"),
                                 QStringLiteral("[DatabaseHelper] Another copy holds the data folder")};

} // namespace

class TestStartKilled : public QObject {
    Q_OBJECT

    // What the programs wrote to `path` past its first `from` bytes.
    static QString saidSince(const QString &path, qint64 from)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || !file.seek(from))
            return QString();
        return QString::fromUtf8(file.readAll());
    }

    // Starts the program; `clock` runs from the moment it was asked to start.
    static void start(QProcess &program, const FreshHome &home, QElapsedTimer &clock)
    {
        clock.start();
        home.start(program);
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
            FreshHome::kill(victim);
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
            const qint64 errorsBefore = QFileInfo(home.childErrors()).size();
            while (home.readyStarts() == readyBeforeNext && untilReady.elapsed() < kHangMs &&
                   next.state() == QProcess::Running)
                QThread::msleep(5);
            const qint64 took = untilReady.elapsed();
            const bool ready = home.readyStarts() > readyBeforeNext;
            FreshHome::kill(next);
            const QString said = saidSince(home.childErrors(), errorsBefore);
            const bool waited = std::any_of(kClaimWaits.begin(), kClaimWaits.end(),
                                            [&said](const QString &wait) { return said.contains(wait); });
            QVERIFY2(ready && !waited,
                     qPrintable(QStringLiteral("round %1, after a kill at %2 ms: %3 after %4 ms; the program said:\n%5")
                                    .arg(round)
                                    .arg(killedAt)
                                    .arg(ready ? (waited ? QStringLiteral("ready, having waited for a claim")
                                                         : QStringLiteral("ready"))
                                               : QStringLiteral("not ready"))
                                    .arg(took)
                                    .arg(FreshHome::lastLines(home.childErrors()))));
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
            QVERIFY2(integrityOf(path) != QLatin1String("ok") ||
                         tests::sqliteAnswer(path, "PRAGMA user_version") == QLatin1String("0"),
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
