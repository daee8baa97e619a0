// scripts/deps on machines it cannot see from here: stand-in dpkg-query, apt-get, sudo, id and npm come first in
// PATH, so the script believes what they say and every request it makes is written down instead of carried out.
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

// The package list of the script itself, so the test follows it when a package is added.
QStringList scriptPackages(const QString &script)
{
    QFile file(script);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(file.readAll());
    const qsizetype start = text.indexOf(QStringLiteral("packages=("));
    const qsizetype end = text.indexOf(QLatin1Char(')'), start);
    QString list = text.mid(start + 10, end - start - 10);
    return list.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

void writeProgram(const QString &path, const QByteArray &body)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n" + body);
    file.close();
    QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
}

struct Run {
    int exitCode = -1;
    QString errors;
    QStringList calls; // one line per stand-in call: "<program> <arguments>"
};

class StandInMachine {
public:
    StandInMachine()
    {
        // A copy of the script in a tree of its own: the fonts it fetches land there, never in the real build tree.
        QDir(m_dir.path()).mkpath(QStringLiteral("repo/scripts"));
        QDir(m_dir.path()).mkpath(QStringLiteral("repo/build/fonts"));
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        QFile::copy(QStringLiteral(QUORVEL_TESTS_DIR "/../scripts/deps"), script());
        QFile(script()).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile marker(m_dir.path() + QStringLiteral("/repo/build/fonts/.complete-merged-mapped"));
        marker.open(QIODevice::WriteOnly);

        const QByteArray log = m_dir.path().toUtf8() + "/calls.log";
        // dpkg-query -W -f=FORMAT PACKAGE...: the known ones in the asked format, the rest on stderr with status 1,
        // as the real one does.
        writeProgram(bin("dpkg-query"), "echo \"dpkg-query $*\" >> " + log +
                                            "\n"
                                            "shift 2; rc=0\n"
                                            "for p in \"$@\"; do\n"
                                            "  case \" $STAND_IN_INSTALLED \" in\n"
                                            "    *\" $p \"*) echo \"$p install ok installed\" ;;\n"
                                            "    *) echo \"dpkg-query: no packages found matching $p\" >&2; rc=1 ;;\n"
                                            "  esac\n"
                                            "done\n"
                                            "exit $rc\n");
        writeProgram(bin("apt-get"), "echo \"apt-get $*\" >> " + log +
                                         "\n"
                                         "[ \"$1\" = install ] && exit \"${STAND_IN_APT_STATUS:-0}\"\n"
                                         "exit 0\n");
        writeProgram(bin("sudo"), "echo \"sudo $*\" >> " + log + "\nexec \"$@\"\n");
        writeProgram(bin("id"),
                     "[ \"$1\" = -u ] && { echo \"${STAND_IN_UID:-0}\"; exit 0; }\nexec /usr/bin/id \"$@\"\n");
        writeProgram(bin("npm"), "echo \"npm $*\" >> " + log + "\nexit 1\n");
    }

    QString script() const { return m_dir.path() + QStringLiteral("/repo/scripts/deps"); }

    Run run(const QStringList &installed, int uid = 0, int aptStatus = 0)
    {
        QFile::remove(m_dir.path() + QStringLiteral("/calls.log"));
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("PATH"), bin(QString()) + QLatin1Char(':') + environment.value("PATH"));
        environment.insert(QStringLiteral("STAND_IN_INSTALLED"), installed.join(QLatin1Char(' ')));
        environment.insert(QStringLiteral("STAND_IN_UID"), QString::number(uid));
        environment.insert(QStringLiteral("STAND_IN_APT_STATUS"), QString::number(aptStatus));
        process.setProcessEnvironment(environment);
        process.start(QStringLiteral("bash"), {script()});
        Run result;
        if (!process.waitForFinished(60000))
            return result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromUtf8(process.readAllStandardError());
        QFile log(m_dir.path() + QStringLiteral("/calls.log"));
        if (log.open(QIODevice::ReadOnly))
            result.calls = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return result;
    }

private:
    QString bin(const QString &name) const { return m_dir.path() + QStringLiteral("/bin/") + name; }

    QTemporaryDir m_dir;
};

QString installCall(const QStringList &calls)
{
    for (const QString &call : calls) {
        if (call.contains(QStringLiteral("apt-get install")))
            return call;
    }
    return {};
}

} // namespace

class TestDeps : public QObject {
    Q_OBJECT

private slots:
    void freshMachine_installsEveryPackage_data()
    {
        QTest::addColumn<int>("uid");
        QTest::addColumn<bool>("throughSudo");
        QTest::newRow("root") << 0 << false;
        QTest::newRow("user") << 1000 << true;
    }

    void freshMachine_installsEveryPackage()
    {
        QFETCH(int, uid);
        QFETCH(bool, throughSudo);
        StandInMachine machine;
        const QStringList packages = scriptPackages(machine.script());
        QVERIFY(packages.size() > 10);

        const Run run = machine.run({}, uid);
        QCOMPARE(run.exitCode, 0);
        const QString install = installCall(run.calls);
        QVERIFY2(!install.isEmpty(), qPrintable(run.calls.join(QLatin1Char('\n')) + run.errors));
        QCOMPARE(install.startsWith(QStringLiteral("sudo ")), throughSudo);
        const QStringList asked = install.split(QLatin1Char(' '));
        for (const QString &package : packages)
            QVERIFY2(asked.contains(package), qPrintable(package));
        QVERIFY(run.calls.contains(throughSudo ? QStringLiteral("sudo apt-get update -qq")
                                               : QStringLiteral("apt-get update -qq")));
    }

    void someInstalled_asksForTheRestOnly()
    {
        StandInMachine machine;
        const QStringList packages = scriptPackages(machine.script());
        const QStringList present = packages.mid(0, packages.size() / 2);
        const QStringList absent = packages.mid(packages.size() / 2);

        const Run run = machine.run(present);
        QCOMPARE(run.exitCode, 0);
        const QStringList asked = installCall(run.calls).split(QLatin1Char(' '));
        for (const QString &package : absent)
            QVERIFY2(asked.contains(package), qPrintable(package));
        for (const QString &package : present)
            QVERIFY2(!asked.contains(package), qPrintable(package));
    }

    void everythingInstalled_installsNothing()
    {
        StandInMachine machine;
        const Run run = machine.run(scriptPackages(machine.script()));
        QCOMPARE(run.exitCode, 0);
        QVERIFY2(installCall(run.calls).isEmpty(), qPrintable(run.calls.join(QLatin1Char('\n'))));
        QVERIFY(!run.calls.contains(QStringLiteral("apt-get update -qq")));
    }

    void failedInstall_saysWhatFailed()
    {
        StandInMachine machine;
        const Run run = machine.run({}, 0, 100);
        QCOMPARE(run.exitCode, 100);
        QVERIFY2(run.errors.contains(QStringLiteral("scripts/deps: failed")), qPrintable(run.errors));
        QVERIFY2(run.errors.contains(QStringLiteral("apt-get install")), qPrintable(run.errors));
    }
};

QUORVEL_TEST_MAIN(TestDeps)
#include "tst_deps.moc"
