#include "host/os/desktop_entry_index.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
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

QByteArray entry(const QByteArray &name, const QByteArray &exec, const QByteArray &more = QByteArray())
{
    return "[Desktop Entry]\nType=Application\nName=" + name + "\nExec=" + exec + "\n" + more;
}

} // namespace

// The desktop's applications by the program each starts.
class TestDesktopEntryIndex : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    QString m_bin;
    QString m_user;
    QString m_system;

    QString program(const QString &name)
    {
        const QString path = m_bin + QLatin1Char('/') + name;
        if (!QFile::exists(path)) {
            write(path, "#!/bin/sh\n");
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        }
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_bin = m_dir.filePath(QStringLiteral("bin"));
        m_user = m_dir.filePath(QStringLiteral("user/applications"));
        m_system = m_dir.filePath(QStringLiteral("system/applications"));
        QDir().mkpath(m_bin);
        qputenv("PATH", QFile::encodeName(m_bin) + ":" + qgetenv("PATH"));
        for (const char *name : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta", "theta", "iota"})
            program(QString::fromLatin1(name));
        QFile::link(program(QStringLiteral("theta")), m_bin + QStringLiteral("/theta-link"));

        QVERIFY(write(m_system + "/alpha.desktop", entry("Alpha", m_bin.toUtf8() + "/alpha %U")));
        QVERIFY(write(m_system + "/beta.desktop", entry("Beta", "beta")));
        QVERIFY(write(m_system + "/gamma.desktop", entry("Gamma", "env GDK_BACKEND=x11 -u HOME gamma --new")));
        QVERIFY(write(m_system + "/delta.desktop", entry("Delta", "launcher --delta", "TryExec=delta\n")));
        QVERIFY(write(m_system + "/epsilon.desktop", entry("Epsilon", "sh -c \"epsilon --x\"")));
        QVERIFY(write(m_system + "/sub/zeta.desktop", entry("Zeta", "zeta")));
        QVERIFY(write(m_user + "/sub-zeta.desktop", entry("Zeta, mine", "zeta")));
        QVERIFY(write(m_system + "/iota.desktop", entry("Iota", "iota")));
        QVERIFY(write(m_user + "/iota.desktop", entry("Iota", "iota", "Hidden=true\n")));
        QVERIFY(write(m_system + "/eta-a.desktop", entry("Eta special", "eta --special")));
        QVERIFY(write(m_system + "/eta-b.desktop", entry("Eta hidden", "eta %F", "NoDisplay=true\n")));
        QVERIFY(write(m_system + "/eta-c.desktop", entry("Eta", "eta %F", "Icon=eta-icon\n")));
        QVERIFY(write(m_system + "/theta.desktop", entry("Theta", "theta-link")));
        QVERIFY(write(m_system + "/link.desktop",
                      "[Desktop Entry]\nType=Link\nName=Beta site\nURL=https://x\nExec=beta\n"));
    }

    void entryFor_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("name"); // empty: no entry
        QTest::addColumn<QString>("icon");
        QTest::newRow("Exec with a full path") << "alpha"
                                               << "Alpha"
                                               << "";
        QTest::newRow("Exec by name, found on PATH") << "beta"
                                                     << "Beta"
                                                     << "";
        QTest::newRow("through env and its settings") << "gamma"
                                                      << "Gamma"
                                                      << "";
        QTest::newRow("TryExec before Exec") << "delta"
                                             << "Delta"
                                             << "";
        QTest::newRow("a shell's command line names no program") << "epsilon"
                                                                 << ""
                                                                 << "";
        QTest::newRow("the user's entry hides the system's of the same id") << "zeta"
                                                                            << "Zeta, mine"
                                                                            << "";
        QTest::newRow("a hidden entry of the user removes the system's") << "iota"
                                                                         << ""
                                                                         << "";
        QTest::newRow("shown and without arguments first") << "eta"
                                                           << "Eta"
                                                           << "eta-icon";
        QTest::newRow("links resolved on both sides") << "theta"
                                                      << "Theta"
                                                      << "";
        QTest::newRow("a program without an entry") << "nothing"
                                                    << ""
                                                    << "";
    }

    void entryFor()
    {
        QFETCH(QString, program);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        DesktopEntryIndex index({m_user, m_system});
        const std::optional<DesktopEntryIndex::Entry> found = index.entryFor(m_bin + QLatin1Char('/') + program);
        QCOMPARE(found.has_value(), !name.isEmpty());
        if (found) {
            QCOMPARE(found->name, name);
            QCOMPARE(found->icon, icon);
        }
    }

    void entryFor_seesAnEntryAddedLater()
    {
        const QString folder = m_dir.filePath(QStringLiteral("later/applications"));
        QDir().mkpath(folder);
        DesktopEntryIndex index({folder});
        const QString kappa = program(QStringLiteral("kappa"));
        QCOMPARE(index.entryFor(kappa).has_value(), false);
        QTest::qWait(20); // the folder's time moves on
        QVERIFY(write(folder + "/kappa.desktop", entry("Kappa", "kappa")));
        QCOMPARE(index.entryFor(kappa).value_or(DesktopEntryIndex::Entry()).name, QStringLiteral("Kappa"));
    }

    void standardFolders_followTheXdgVariables()
    {
        const QByteArray home = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_DIRS", "/opt/share:relative:/usr/share/");
        QCOMPARE(DesktopEntryIndex::standardFolders(),
                 (QStringList{QString::fromLocal8Bit(home) + "/applications", "/opt/share/applications",
                              "/usr/share/applications"}));
        qunsetenv("XDG_DATA_DIRS");
        QCOMPARE(DesktopEntryIndex::standardFolders().mid(1),
                 (QStringList{"/usr/local/share/applications", "/usr/share/applications"}));
    }
};

QUORVEL_TEST_MAIN(TestDesktopEntryIndex)
#include "tst_desktop_entry_index.moc"
