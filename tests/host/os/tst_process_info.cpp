#include "host/os/process_info.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTest>

#include <csignal>

using namespace quorvel::host;

namespace {

// The processes whose parent is pid.
QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 candidate = entry.toLongLong(&number);
        if (number && ProcessInfo::parentId(candidate) == pid)
            children.append(candidate);
    }
    return children;
}

} // namespace

class TestProcessInfo : public QObject {
    Q_OBJECT

private slots:
    void executablePath_ofARunningProcess()
    {
        QCOMPARE(ProcessInfo::executablePath(QCoreApplication::applicationPid()),
                 QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
        QCOMPARE(ProcessInfo::executablePath(0), QString());
        QCOMPARE(ProcessInfo::executablePath(-1), QString());
    }

    void descendants_ofAStartedProcess()
    {
        // A shell that starts a program of its own and waits for it.
        QProcess shell;
        shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("sleep 30 & wait")});
        QVERIFY(shell.waitForStarted());
        const qint64 started = shell.processId();
        QList<qint64> children;
        QTRY_VERIFY(!(children = childrenOf(started)).isEmpty());
        const qint64 child = children.first();

        QVERIFY(ProcessInfo::isSameOrDescendant(started, started));
        QVERIFY(ProcessInfo::isSameOrDescendant(child, started));
        QVERIFY(!ProcessInfo::isSameOrDescendant(started, child));
        QVERIFY(!ProcessInfo::isSameOrDescendant(QCoreApplication::applicationPid(), started));
        QVERIFY(!ProcessInfo::isSameOrDescendant(0, started));
        QVERIFY(!ProcessInfo::isSameOrDescendant(child, 0));
        ::kill(static_cast<pid_t>(child), SIGTERM);
        QVERIFY(shell.waitForFinished());
    }
};

QUORVEL_TEST_MAIN(TestProcessInfo)
#include "tst_process_info.moc"
