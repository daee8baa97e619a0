// Two starts of the real program on one home: one runs on, the other asks it for its panel and ends with 0. On a new
// home both starts begin together, where they once both made the database; on a home in use the later one comes while
// the first is running.

#include "app/shell/application_main.h"
#include "tests/support/fresh_home.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

using quorvel::tests::FreshHome;
using quorvel::tests::integrityOf;

namespace {

constexpr int kRounds = 10;
constexpr int kStartMs = 20000;
const QByteArray kAskedLine = "[Quorvel][Instance] a later start asked for the panel\n";

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestTwoStarts : public QObject {
    Q_OBJECT

    // Of two started programs, the one that ends must end by itself with 0 and the other one must run on, its
    // application ready and told of the later start once. Then the one left is ended and the home checked.
    static void checkOneStays(const FreshHome &home, QProcess &first, QProcess &second, int round)
    {
        const auto said = [&home, round] {
            return QStringLiteral("round %1; the programs said:\n%2")
                .arg(round)
                .arg(FreshHome::lastLines(home.childErrors()))
                .toLocal8Bit();
        };
        const auto oneEnded = [&first, &second] {
            return first.state() == QProcess::NotRunning || second.state() == QProcess::NotRunning;
        };
        QTRY_VERIFY2_WITH_TIMEOUT(oneEnded(), said().constData(), kStartMs);
        QProcess &ended = first.state() == QProcess::NotRunning ? first : second;
        QProcess &stayed = &ended == &first ? second : first;
        QVERIFY2(ended.exitStatus() == QProcess::NormalExit && ended.exitCode() == 0, said().constData());
        QTRY_VERIFY2_WITH_TIMEOUT(home.readyStarts() == 1, said().constData(), kStartMs);
        QTRY_VERIFY2_WITH_TIMEOUT(contentOf(home.hostLog()).count(kAskedLine) == 1, said().constData(), kStartMs);
        QVERIFY2(stayed.state() == QProcess::Running, said().constData());

        QVERIFY(FreshHome::stop(stayed));
        QVERIFY2(stayed.exitStatus() == QProcess::NormalExit && stayed.exitCode() == 0, said().constData());
        QCOMPARE(home.readyStarts(), 1);
        const QStringList setAside =
            QDir(home.databaseFolder()).entryList({QStringLiteral("*.corrupt_*")}, QDir::Files | QDir::Hidden);
        QVERIFY2(setAside.isEmpty(), qPrintable(setAside.join(QLatin1Char(' '))));
        QCOMPARE(integrityOf(home.database()), QStringLiteral("ok"));
        QCOMPARE(quorvel::tests::sqliteAnswer(home.database(), "PRAGMA user_version"), QStringLiteral("9"));
    }

private slots:
    void startedTogetherOnANewHome_oneStays()
    {
        for (int round = 0; round < kRounds; ++round) {
            FreshHome home;
            QVERIFY(home.isValid());
            QProcess first;
            QProcess second;
            home.start(first);
            home.start(second);
            QVERIFY(first.waitForStarted(10000));
            QVERIFY(second.waitForStarted(10000));
            checkOneStays(home, first, second, round);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // Two copies with runtime folders of their own, so that their one-instance locks never meet, on a home where the
    // data folder's lock cannot be taken (a folder stands at its name): neither opens the register without it. Each
    // says why and waits for Retry, and the register is left as it was, with nothing set aside or beside it.
    void twoCopiesWithoutTheDataFolderLock_neitherOpensTheRegister()
    {
        FreshHome home;
        QVERIFY(home.isValid());
        {
            QProcess once;
            home.start(once);
            QVERIFY(once.waitForStarted(10000));
            QTRY_VERIFY_WITH_TIMEOUT(home.readyStarts() == 1, kStartMs);
            QVERIFY(FreshHome::stop(once));
        }
        const QString lock = home.database() + QStringLiteral(".lock");
        QVERIFY(QFile::remove(lock));
        QVERIFY(QDir().mkdir(lock));
        const QByteArray before = contentOf(home.database());
        QVERIFY(!before.isEmpty());

        const QString otherRuntime = QFileInfo(home.runtime()).absolutePath() + QStringLiteral("/runtime-other");
        QVERIFY(QDir().mkpath(otherRuntime));
        QVERIFY(QFile::setPermissions(otherRuntime,
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QProcess first;
        QProcess second;
        home.start(first);
        QProcessEnvironment environment = home.environment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), otherRuntime);
        second.setProgram(QStringLiteral(QUORVEL_BINARY));
        second.setProcessEnvironment(environment);
        second.setStandardOutputFile(QProcess::nullDevice());
        second.setStandardErrorFile(home.childErrors(), QIODevice::Append);
        second.start();
        QVERIFY(first.waitForStarted(10000));
        QVERIFY(second.waitForStarted(10000));
        const auto said = [&home] { return FreshHome::lastLines(home.childErrors()).toLocal8Bit(); };
        const QByteArray refused = "The data folder's lock cannot be taken";
        QTRY_VERIFY2_WITH_TIMEOUT(contentOf(home.childErrors()).count(refused) == 2, said().constData(), kStartMs);

        // Both wait on their Retry; neither reached the register.
        QVERIFY2(first.state() == QProcess::Running && second.state() == QProcess::Running, said().constData());
        QCOMPARE(home.readyStarts(), 1);
        QVERIFY(!contentOf(otherRuntime + QLatin1Char('/') + quorvel::app::ApplicationMain::kBootstrapLogName)
                     .contains("[App] main branch normal"));
        QCOMPARE(contentOf(home.database()), before);
        QVERIFY(QFileInfo(lock).isDir());
        const QStringList beside =
            QDir(home.databaseFolder()).entryList({QStringLiteral("Quorvel_DB.db*")}, QDir::AllEntries | QDir::System);
        QCOMPARE(beside, (QStringList{QStringLiteral("Quorvel_DB.db"), QStringLiteral("Quorvel_DB.db.lock")}));
        QVERIFY(FreshHome::stop(first));
        QVERIFY(FreshHome::stop(second));
    }

    void laterStartOnAHomeInUse_showsTheRunningPanel()
    {
        FreshHome home;
        QVERIFY(home.isValid());
        QProcess running;
        home.start(running);
        QVERIFY(running.waitForStarted(10000));
        QTRY_VERIFY_WITH_TIMEOUT(home.readyStarts() == 1, kStartMs);
        QProcess later;
        home.start(later);
        QVERIFY(later.waitForStarted(10000));
        QVERIFY(later.waitForFinished(kStartMs));
        checkOneStays(home, running, later, 0);
        QVERIFY(FreshHome::lastLines(home.childErrors()).contains(QStringLiteral("its panel was asked to show")));
    }
};

QUORVEL_TEST_MAIN(TestTwoStarts)
#include "tst_two_starts.moc"
