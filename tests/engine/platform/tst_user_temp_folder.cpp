#include "engine/platform/user_temp_folder.h"
#include "tests/support/test_environment.h"

#include <QDir>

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

QUORVEL_TEST_MAIN(TestUserTempFolder)
#include "tst_user_temp_folder.moc"
