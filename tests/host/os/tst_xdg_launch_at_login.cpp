#include "host/os/desktop_entry.h"
#include "host/os/xdg_launch_at_login.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel::host;

namespace {

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

// Launch at login as an XDG autostart entry, and the desktop entry rules it rests on.
class TestXdgLaunchAtLogin : public QObject {
    Q_OBJECT

private slots:
    void quoteExecArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("plain") << QStringLiteral("/opt/Quorvel/quorvel") << QStringLiteral("\"/opt/Quorvel/quorvel\"");
        QTest::newRow("space") << QStringLiteral("/opt/My Apps/quorvel") << QStringLiteral("\"/opt/My Apps/quorvel\"");
        QTest::newRow("reserved characters")
            << QStringLiteral("/opt/a\"b`c$d\\e/q") << QStringLiteral("\"/opt/a\\\"b\\`c\\$d\\\\e/q\"");
        QTest::newRow("percent") << QStringLiteral("/opt/100%/q") << QStringLiteral("\"/opt/100%%/q\"");
    }

    void quoteExecArgument()
    {
        QFETCH(QString, path);
        QFETCH(QString, quoted);
        QCOMPARE(DesktopEntry::quoteExecArgument(path), quoted);
        QCOMPARE(DesktopEntry::splitExec(quoted), QStringList{path});
    }

    void splitExec_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("bare with arguments")
            << QStringLiteral("/usr/bin/quorvel --tray  -v")
            << QStringList{QStringLiteral("/usr/bin/quorvel"), QStringLiteral("--tray"), QStringLiteral("-v")};
        QTest::newRow("quoted then bare") << QStringLiteral("\"/opt/My Apps/q\" %U")
                                          << QStringList{QStringLiteral("/opt/My Apps/q"), QStringLiteral("%U")};
        QTest::newRow("empty") << QString() << QStringList();
    }

    void splitExec()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, arguments);
        QCOMPARE(DesktopEntry::splitExec(command), arguments);
    }

    void valueEscapes_roundTrip()
    {
        const QString value = QStringLiteral(" \"C:\\\\x\"\tline\nnext\r");
        QCOMPARE(DesktopEntry::unescapeValue(DesktopEntry::escapeValue(value)), value);
        QCOMPARE(DesktopEntry::escapeValue(QStringLiteral("\"/a\\\\$b\"")), QStringLiteral("\"/a\\\\\\\\$b\""));
    }

    void entry_isWrittenReadAndRemoved()
    {
        XdgLaunchAtLogin launch;
        const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                 QStringLiteral("/autostart/quorvel.desktop");
        QCOMPARE(launch.filePath(), expected);
        QVERIFY(launch.filePath().startsWith(quorvel::tests::TestEnvironment::current()->root()));
        QVERIFY(!launch.command());
        QVERIFY(launch.remove());

        const QString command = DesktopEntry::quoteExecArgument(QStringLiteral("/opt/a\\b $HOME/quorvel"));
        QVERIFY(launch.setCommand(command));
        QCOMPARE(launch.command(), std::optional<QString>(command));
        const QString text = read(expected);
        QVERIFY(text.startsWith(QStringLiteral("[Desktop Entry]\nType=Application\nName=Quorvel\n")));
        QVERIFY(text.contains(QStringLiteral("\nExec=\"/opt/a\\\\\\\\b \\\\$HOME/quorvel\"\n")));

        QVERIFY(launch.remove());
        QVERIFY(!QFile::exists(expected));
        QVERIFY(!launch.command());
    }

    void hiddenEntry_countsAsNone()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("autostart/quorvel.desktop"));
        QVERIFY(write(path, "[Desktop Entry]\nType=Application\nExec=/opt/q\nHidden=true\n"));
        QVERIFY(!XdgLaunchAtLogin(path).command());
        QVERIFY(write(path, "# made by hand\n[Other]\nExec=/bin/false\n[Desktop Entry]\nExec = /opt/q --x\n"));
        QCOMPARE(XdgLaunchAtLogin(path).command(), std::optional<QString>(QStringLiteral("/opt/q --x")));
    }

    void entryThatCannotBeRemoved_isReported()
    {
        // A folder in the entry's place cannot be removed as a file, whoever runs the test.
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("autostart/quorvel.desktop"));
        QVERIFY(QDir().mkpath(path + QStringLiteral("/kept")));
        XdgLaunchAtLogin launch(path);
        QVERIFY(!launch.remove());
        QVERIFY(!launch.setCommand(QStringLiteral("\"/opt/q\"")));
    }
};

QUORVEL_TEST_MAIN(TestXdgLaunchAtLogin)
#include "tst_xdg_launch_at_login.moc"
