#include "app/data/backup/durable_files.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/no_space.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

using namespace quorvel::app;

namespace {

QByteArray randomBytes(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(7);
    for (char &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

} // namespace

class TestDurableFiles : public QObject {
    Q_OBJECT

private slots:
    // Larger than one piece of the copy, so that it runs through several; the permissions come along.
    void copy_putsTheWholeFileInPlace()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.db"));
        const QString target = dir.filePath(QStringLiteral("copy.db"));
        const QByteArray bytes = randomBytes(3 * 1024 * 1024 + 17);
        writeFile(source, bytes);
        QVERIFY(QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        writeFile(target, "older bytes");
        DurableFiles::copy(source, target);
        QFile copied(target);
        QVERIFY(copied.open(QIODevice::ReadOnly));
        QVERIFY(copied.readAll() == bytes);
        const QFile::Permissions ownerGroupOther(0x7077);
        QCOMPARE(QFileInfo(target).permissions() & ownerGroupOther, QFileInfo(source).permissions() & ownerGroupOther);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"copy.db", "source.db"}));
    }

    // The partial file lies on a drive with no room left (the system's always-full device, which refuses every write
    // with ENOSPC): the error names the lack of space, and no partial file stays.
    void copyOntoAFullDrive_saysSoAndLeavesNothing()
    {
        if (!QFileInfo(QStringLiteral("/dev/full")).exists())
            QSKIP("this system has no /dev/full");
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("source.db"));
        const QString target = dir.filePath(QStringLiteral("backup.db"));
        writeFile(source, randomBytes(2 * 1024 * 1024));
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), DurableFiles::partialPath(target)));
        try {
            DurableFiles::copy(source, target);
            QFAIL("the copy onto a full drive did not fail");
        } catch (const FileSystemError &error) {
            QCOMPARE(error.osErrorCode(), ENOSPC);
            QVERIFY2(NoSpace::isCauseOf(error), error.what());
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::System | QDir::Hidden), QStringList{"source.db"});
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists());
    }
};

QUORVEL_TEST_MAIN(TestDurableFiles)
#include "tst_durable_files.moc"
