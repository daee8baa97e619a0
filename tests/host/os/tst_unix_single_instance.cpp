#include "host/os/unix_single_instance.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace quorvel::host;
using Claim = SingleInstance::Claim;

namespace {

const char *const kHolderArgument = "--single-instance-holder";

// The child: claims the data folder given, says so and waits to be killed.
int runHolder(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    UnixSingleInstance instance(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    std::printf("%s\n", instance.claim() == Claim::First ? "holding" : "refused");
    std::fflush(stdout);
    return application.exec();
}

// A connection to the socket that sends `bytes` and closes; false when nothing listens there.
bool send(const QString &socketPath, const QByteArray &bytes)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    const bool sent = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0 &&
                      ::send(fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL) == bytes.size();
    ::close(fd);
    return sent;
}

} // namespace

// The one-instance claim on real files and sockets in a private folder of the test.
class TestUnixSingleInstance : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_runtime;
    QString m_data;
    int m_round = 0;

    QString folder(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // A short name: the socket's path must fit in an address for the raw connections of these tests.
        m_runtime = folder(QStringLiteral("r%1").arg(++m_round));
        QVERIFY(QDir().mkpath(m_runtime));
        QVERIFY(
            QFile::setPermissions(m_runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        m_data = folder(QStringLiteral("data"));
        QVERIFY(QDir().mkpath(m_data));
    }

    void laterClaim_asksTheHolderForThePanel()
    {
        UnixSingleInstance first(m_data, m_runtime);
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QCOMPARE(first.claim(), Claim::First);
        QVERIFY(first.isListening());
        QVERIFY(QFileInfo(first.lockPath()).isFile());

        for (int start = 1; start <= 3; ++start) {
            UnixSingleInstance later(m_data, m_runtime);
            QCOMPARE(later.claim(), Claim::AskedOther);
            QVERIFY(!later.isListening());
            QTRY_COMPARE(shown.size(), start);
        }
        // Asking again changes nothing for the holder.
        QCOMPARE(first.claim(), Claim::First);
    }

    // The key follows the folder the data lives in, however its path is written.
    void key_followsTheCanonicalFolder_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<bool>("same");
        QTest::newRow("the same path") << QStringLiteral("data") << true;
        QTest::newRow("with dots and a trailing slash") << QStringLiteral("data/../data/./") << true;
        QTest::newRow("through a link to it") << QStringLiteral("link-to-data") << true;
        QTest::newRow("another folder") << QStringLiteral("data2") << false;
        QTest::newRow("a folder inside it") << QStringLiteral("data/data") << false;
    }
    void key_followsTheCanonicalFolder()
    {
        QFETCH(QString, other);
        QFETCH(bool, same);
        QFile::link(m_data, folder(QStringLiteral("link-to-data")));
        QCOMPARE(UnixSingleInstance::keyOf(folder(other)) == UnixSingleInstance::keyOf(m_data), same);
    }

    // On a new home the data folder is not there yet: its parent's canonical path stands in for it, and the key
    // stays the same once the folder is made.
    void key_ofAFolderNotMadeYet()
    {
        QVERIFY(QFile::link(m_dir.path(), folder(QStringLiteral("link-to-root"))));
        const QString planned = folder(QStringLiteral("home/.local/share/Quorvel"));
        const QString key = UnixSingleInstance::keyOf(planned);
        QCOMPARE(UnixSingleInstance::keyOf(folder(QStringLiteral("link-to-root/home/.local/share/Quorvel"))), key);
        QVERIFY(QDir().mkpath(planned));
        QCOMPARE(UnixSingleInstance::keyOf(planned), key);
    }

    void twoDataFolders_doNotBlockEachOther()
    {
        const QString otherData = folder(QStringLiteral("data2"));
        QVERIFY(QDir().mkpath(otherData));
        UnixSingleInstance first(m_data, m_runtime);
        UnixSingleInstance second(otherData, m_runtime);
        QCOMPARE(first.claim(), Claim::First);
        QCOMPARE(second.claim(), Claim::First);
        QVERIFY(first.lockPath() != second.lockPath());
        QVERIFY(first.socketPath() != second.socketPath());
    }

    // A holder that ended without cleaning up left its lock file and socket: neither holds the next start, and
    // the stale socket is replaced by one that answers.
    void leftoversOfAnEndedHolder_doNotBlock()
    {
        QString socketPath;
        {
            UnixSingleInstance ended(m_data, m_runtime);
            QCOMPARE(ended.claim(), Claim::First);
            socketPath = ended.socketPath();
        }
        QVERIFY(QFile::exists(UnixSingleInstance(m_data, m_runtime).lockPath()));
        // What a killed holder leaves: a socket file nobody listens on.
        const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath);
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QCOMPARE(::bind(stale, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(stale);
        QVERIFY(QFileInfo::exists(socketPath));

        UnixSingleInstance next(m_data, m_runtime);
        QSignalSpy shown(&next, &SingleInstance::showRequested);
        QCOMPARE(next.claim(), Claim::First);
        UnixSingleInstance later(m_data, m_runtime);
        QCOMPARE(later.claim(), Claim::AskedOther);
        QTRY_COMPARE(shown.size(), 1);
    }

    // The holder is killed: the system lets go of its lock, and the next claim is first at once.
    void killedHolder_doesNotBlockTheNextStart()
    {
        QProcess holder;
        holder.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        holder.start(QCoreApplication::applicationFilePath(),
                     {QString::fromLatin1(kHolderArgument), m_data, m_runtime});
        QVERIFY(holder.waitForStarted());
        QByteArray said;
        QTRY_VERIFY_WITH_TIMEOUT((said += holder.readAllStandardOutput()).contains('\n'), 20000);
        QCOMPARE(said.trimmed(), QByteArray("holding"));
        {
            UnixSingleInstance later(m_data, m_runtime);
            QCOMPARE(later.claim(), Claim::AskedOther);
        }
        holder.kill();
        QVERIFY(holder.waitForFinished());

        UnixSingleInstance next(m_data, m_runtime);
        next.setWaitForOther(0);
        QCOMPARE(next.claim(), Claim::First);
        QVERIFY(next.isListening());
    }

    // Only the one word asks for the panel; whatever else comes in is closed and the holder keeps listening.
    void otherRequests_areIgnored_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("another word") << QByteArray("exit\n");
        QTest::newRow("the word without its line end") << QByteArray("show");
        QTest::newRow("the word and more") << QByteArray("show\nshow\n");
        QTest::newRow("a longer word") << QByteArray("showshowshowshow\n");
        QTest::newRow("binary") << QByteArray("\0show\n", 6);
    }
    void otherRequests_areIgnored()
    {
        QFETCH(QByteArray, request);
        UnixSingleInstance first(m_data, m_runtime);
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QCOMPARE(first.claim(), Claim::First);
        QVERIFY(send(first.socketPath(), request));
        QTest::qWait(50);
        QCOMPARE(shown.size(), 0);
        QVERIFY(send(first.socketPath(), UnixSingleInstance::kShowRequest));
        QTRY_COMPARE(shown.size(), 1);
    }

    // Connections that say nothing and stay open cannot stop the request that follows them: the oldest waiting one
    // makes room for the newest.
    void silentConnections_doNotBlockRequests()
    {
        UnixSingleInstance first(m_data, m_runtime);
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QCOMPARE(first.claim(), Claim::First);
        QList<int> silent;
        for (int i = 0; i < 3 * UnixSingleInstance::kMaxPendingRequests; ++i) {
            const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            const QByteArray path = QFile::encodeName(first.socketPath());
            std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
            ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address);
            silent.append(fd);
            QCoreApplication::processEvents();
        }
        const auto closeAll = qScopeGuard([&silent] {
            for (int fd : silent)
                ::close(fd);
        });
        UnixSingleInstance later(m_data, m_runtime);
        QCOMPARE(later.claim(), Claim::AskedOther);
        QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, UnixSingleInstance::kRequestTimeoutMs / 2);
    }

    // An ending holder stops listening: a later start does not ask it but waits for its lock, and gives up when
    // the lock does not come in time.
    void endingHolder_isWaitedFor()
    {
        auto ending = std::make_unique<UnixSingleInstance>(m_data, m_runtime);
        QCOMPARE(ending->claim(), Claim::First);
        ending->stopListening();
        QVERIFY(!QFileInfo::exists(ending->socketPath()));

        UnixSingleInstance later(m_data, m_runtime);
        later.setWaitForOther(100);
        QCOMPARE(later.claim(), Claim::OtherSilent);
        ending.reset();
        QCOMPARE(later.claim(), Claim::First);
        QVERIFY(later.isListening());
    }

    // A private folder deep enough that the socket's path does not fit in an address is reached all the same.
    void longPrivateFolderPath_isReachedAllTheSame()
    {
        const QString deep = m_runtime + QLatin1Char('/') + QString(120, QLatin1Char('d'));
        QVERIFY(QDir().mkpath(deep));
        UnixSingleInstance first(m_data, deep);
        QSignalSpy shown(&first, &SingleInstance::showRequested);
        QCOMPARE(first.claim(), Claim::First);
        QVERIFY(first.isListening());
        QVERIFY(QFileInfo::exists(first.socketPath()));
        UnixSingleInstance later(m_data, deep);
        QCOMPARE(later.claim(), Claim::AskedOther);
        QTRY_COMPARE(shown.size(), 1);
    }

    void noPrivateFolder_leavesTheStartUnguarded()
    {
        UnixSingleInstance instance(m_data, QString());
        QCOMPARE(instance.claim(), Claim::Unguarded);
        QVERIFY(!instance.isListening());
    }

    // A link planted at the lock's name is not followed: the start goes on unguarded, the link's target untouched.
    void plantedLinkAtTheLock_isNotFollowed()
    {
        const QString target = folder(QStringLiteral("target"));
        UnixSingleInstance instance(m_data, m_runtime);
        QVERIFY(QFile::link(target, instance.lockPath()));
        QCOMPARE(instance.claim(), Claim::Unguarded);
        QVERIFY(!QFileInfo::exists(target));
    }
};

// The program runs twice: as the test, and as the holder the test kills.
QUORVEL_TEST_MAIN_WITH_CHILD(TestUnixSingleInstance, argc >= 4 && qstrcmp(argv[1], kHolderArgument) == 0, runHolder)

#include "tst_unix_single_instance.moc"
