#include "engine/platform/user_temp_folder.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <sys/stat.h>
#include <unistd.h>

using quorvel::engine::UserTempFolder;

class TestUserTempFolder : public QObject {
    Q_OBJECT

    static mode_t modeOf(const QString &path)
    {
        struct stat info {};
        lstat(QFile::encodeName(path).constData(), &info);
        return info.st_mode & 07777;
    }
    static QByteArray bytesOf(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    static void writeBytes(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    // A file of the user's own outside the folder, which a planted entry points at.
    static QString victim()
    {
        const QString path = quorvel::tests::TestEnvironment::current()->home() + QStringLiteral("/.bashrc");
        writeBytes(path, "export PATH=/usr/bin\n");
        return path;
    }

private slots:
    void runtimeFolder_isUsedWhenPrivate()
    {
        const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        QCOMPARE(UserTempFolder::path(), runtime);
        QCOMPARE(UserTempFolder::filePath(QStringLiteral("quorvel_tray.log")), runtime + "/quorvel_tray.log");
    }

    void withoutRuntimeFolder_aPrivateFolderIsMadeInTemp()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        const QString expected = QDir::tempPath() + QStringLiteral("/quorvel-") + QString::number(getuid());
        QCOMPARE(UserTempFolder::path(), expected);
        QCOMPARE(modeOf(expected), mode_t(0700));

        // A folder left open to others is closed again before it is used.
        chmod(QFile::encodeName(expected).constData(), 0777);
        QCOMPARE(UserTempFolder::path(), expected);
        QCOMPARE(modeOf(expected), mode_t(0700));

        // A plain file in its place is never used as a folder.
        QDir(expected).removeRecursively();
        QFile blocker(expected);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(UserTempFolder::path(), QString());
        QCOMPARE(UserTempFolder::filePath(QStringLiteral("x")), QString());
        QFile::remove(expected);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }

    void plantedEntry_isNeverOpened_data();
    void plantedEntry_isNeverOpened();
    void ownFile_opensInEveryMode();
    void folderOpenToOthers_isEmptiedBeforeUse();

    void runtimeFolderOpenToOthers_isPassedOver()
    {
        const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
        const QString shared = QDir::tempPath() + QStringLiteral("/shared-runtime");
        QDir().mkpath(shared);
        chmod(QFile::encodeName(shared).constData(), 0777);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(shared));
        QVERIFY(UserTempFolder::path() != shared);
        qputenv("XDG_RUNTIME_DIR", runtime);
    }
};

// Something planted at a file's name in the folder is never opened: not read, written, emptied or appended to.
void TestUserTempFolder::plantedEntry_isNeverOpened_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("link to the user's file") << "symlink";
    QTest::newRow("link to nowhere") << "dangling";
    QTest::newRow("second name of the user's file") << "hardlink";
    QTest::newRow("FIFO") << "fifo";
    QTest::newRow("folder") << "folder";
    QTest::newRow("another user's file") << "foreign";
}

void TestUserTempFolder::plantedEntry_isNeverOpened()
{
    QFETCH(QString, kind);
    const QString name = QStringLiteral("quorvel_bootstrap_mode.txt");
    const QString planted = UserTempFolder::filePath(name);
    const QString target = victim();
    const QByteArray before = bytesOf(target);
    const QByteArray native = QFile::encodeName(planted);
    if (kind == QLatin1String("symlink")) {
        QVERIFY(QFile::link(target, planted));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(target + QStringLiteral(".missing"), planted));
    } else if (kind == QLatin1String("hardlink")) {
        QCOMPARE(link(QFile::encodeName(target).constData(), native.constData()), 0);
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(mkfifo(native.constData(), 0666), 0);
    } else if (kind == QLatin1String("folder")) {
        QVERIFY(QDir().mkdir(planted));
    } else {
        if (geteuid() != 0)
            QSKIP("only root can give a file to another user");
        writeBytes(planted, "planted");
        QCOMPARE(chown(native.constData(), 65534, 65534), 0);
    }
    const auto cleanUp = qScopeGuard([&planted] {
        const QFileInfo entry(planted);
        if (entry.isDir() && !entry.isSymLink())
            QDir(planted).removeRecursively();
        else
            QFile::remove(planted);
    });

    for (const QIODevice::OpenMode mode :
         {QIODevice::OpenMode(QIODevice::ReadOnly), QIODevice::WriteOnly | QIODevice::Truncate,
          QIODevice::WriteOnly | QIODevice::Append}) {
        QFile file;
        QString error;
        QVERIFY2(!UserTempFolder::open(file, name, mode, &error), qPrintable(QString::number(int(mode))));
        QVERIFY(!error.isEmpty());
    }
    QVERIFY(!UserTempFolder::isOwnFile(planted));
    QCOMPARE(bytesOf(target), before);
    QVERIFY(!QFile::exists(target + QStringLiteral(".missing")));
    if (kind == QLatin1String("foreign"))
        QCOMPARE(bytesOf(planted), QByteArray("planted"));
}

// The user's own file is opened in every mode: created with mode 0600, emptied only when asked.
void TestUserTempFolder::ownFile_opensInEveryMode()
{
    const QString name = QStringLiteral("quorvel_tray.log");
    QFile::remove(UserTempFolder::filePath(name));
    QFile missing;
    QVERIFY(!UserTempFolder::open(missing, name, QIODevice::ReadOnly));

    QFile file;
    QVERIFY(UserTempFolder::open(file, name, QIODevice::WriteOnly | QIODevice::Append));
    file.write("one\n");
    file.close();
    QCOMPARE(modeOf(UserTempFolder::filePath(name)), mode_t(0600));
    QVERIFY(UserTempFolder::open(file, name, QIODevice::WriteOnly | QIODevice::Append));
    file.write("two\n");
    file.close();
    QVERIFY(UserTempFolder::open(file, name, QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("one\ntwo\n"));
    file.close();
    QVERIFY(UserTempFolder::open(file, name, QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("new");
    file.close();
    QCOMPARE(bytesOf(UserTempFolder::filePath(name)), QByteArray("new"));
    QVERIFY(UserTempFolder::isOwnFile(UserTempFolder::filePath(name)));
    QFile::remove(UserTempFolder::filePath(name));
}

// Our folder found open to others is closed, then emptied of everything in it before anything is written there:
// links are removed, never followed.
void TestUserTempFolder::folderOpenToOthers_isEmptiedBeforeUse()
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const auto restore = qScopeGuard([&runtime] { qputenv("XDG_RUNTIME_DIR", runtime); });
    const QString folder = QDir::tempPath() + QStringLiteral("/quorvel-") + QString::number(getuid());
    QDir(folder).removeRecursively();
    QCOMPARE(UserTempFolder::path(), folder);

    const QString target = victim();
    const QByteArray before = bytesOf(target);
    const QString targetFolder = QFileInfo(target).absolutePath();
    const QStringList homeBefore = QDir(targetFolder).entryList(QDir::AllEntries | QDir::Hidden);
    QVERIFY(QFile::link(target, folder + QStringLiteral("/quorvel_bootstrap_mode.txt")));
    QVERIFY(QFile::link(target, folder + QStringLiteral("/quorvel_tray.log")));
    QVERIFY(QFile::link(targetFolder, folder + QStringLiteral("/linked-folder")));
    writeBytes(folder + QStringLiteral("/quorvel_bootstrap_app.log"), "planted");
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/nested/deeper")));
    QVERIFY(QFile::link(target, folder + QStringLiteral("/nested/deeper/link")));
    QCOMPARE(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0666), 0);
    QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0777), 0);

    QCOMPARE(UserTempFolder::path(), folder);
    QCOMPARE(modeOf(folder), mode_t(0700));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList());
    QCOMPARE(bytesOf(target), before);
    QCOMPARE(QDir(targetFolder).entryList(QDir::AllEntries | QDir::Hidden), homeBefore);

    // Closed, it is ours alone from then on: what we write there stays.
    writeBytes(UserTempFolder::filePath(QStringLiteral("quorvel_tray.log")), "ours");
    QCOMPARE(UserTempFolder::path(), folder);
    QCOMPARE(bytesOf(folder + QStringLiteral("/quorvel_tray.log")), QByteArray("ours"));
    QDir(folder).removeRecursively();
}

QUORVEL_TEST_MAIN(TestUserTempFolder)
#include "tst_user_temp_folder.moc"
