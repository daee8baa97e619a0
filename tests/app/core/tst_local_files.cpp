#include "app/core/local_files.h"

#include "tests/support/full_drive.h"
#include "tests/support/test_environment.h"
#include "tests/support/user_file_permissions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace quorvel;
using namespace quorvel::app;
using AtTarget = LocalFiles::AtTarget;

namespace {

constexpr qint64 kDropped = 200000;
constexpr qint64 kRoom = 64 * 1024;

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry of the folder, hidden ones too: "name=content", a link as "name->target".
QStringList listing(const QString &folder)
{
    QStringList entries;
    for (const QFileInfo &entry : QDir(folder).entryInfoList(
             QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name)) {
        if (entry.isSymLink())
            entries << entry.fileName() + QStringLiteral("->") +
                           QFile::symLinkTarget(entry.filePath()).section(u'/', -1);
        else
            entries << entry.fileName() + u'=' + QString::fromLatin1(contentOf(entry.filePath()).left(16));
    }
    return entries;
}

} // namespace

// A copy into the user's folder lands whole under its name or leaves nothing, and never replaces what the user did
// not choose to replace.
class TestLocalFiles : public QObject {
    Q_OBJECT
    QString m_source;
    QString m_folder;
    int m_count = 0;

private slots:
    void init()
    {
        const QString root = tests::TestEnvironment::current()->home() + QStringLiteral("/copies%1").arg(++m_count);
        m_folder = root + QStringLiteral("/Acme.1");
        QVERIFY(QDir().mkpath(m_folder));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/Desktop")));
        m_source = root + QStringLiteral("/Desktop/big.bin");
        writeFile(m_source, QByteArray(kDropped, 'n'));
        QVERIFY(::chmod(QFile::encodeName(m_source).constData(), 0640) == 0);
    }
    void cleanup()
    {
        tests::FullDrive::fill(QString());
        ::chmod(QFile::encodeName(m_folder).constData(), 0755);
    }

    // The copy fails part way or cannot begin: the folder holds what it held, no part of the copy under any name, and
    // the system's error number says why.
    void copyFile_failing_leavesTheFolderAsItWas_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<AtTarget>("atTarget");
        QTest::addColumn<int>("code");
        QTest::newRow("full drive, a new name") << "full" << QStringList() << AtTarget::keep << ENOSPC;
        QTest::newRow("full drive, replacing: the old file stays")
            << "full" << QStringList{"big.bin=old"} << AtTarget::replace << ENOSPC;
        QTest::newRow("a folder that may not be written") << "locked" << QStringList() << AtTarget::keep << EACCES;
        QTest::newRow("the name taken meanwhile: kept") << "" << QStringList{"big.bin=old"} << AtTarget::keep << EEXIST;
        QTest::newRow("a link taken meanwhile: kept")
            << "" << QStringList{"big.bin->elsewhere.txt"} << AtTarget::keep << EEXIST;
    }
    void copyFile_failing_leavesTheFolderAsItWas()
    {
        QFETCH(QString, situation);
        QFETCH(QStringList, before);
        QFETCH(AtTarget, atTarget);
        QFETCH(int, code);
        for (const QString &entry : before) {
            if (entry.contains(QStringLiteral("->")))
                QVERIFY(
                    QFile::link(entry.section(QStringLiteral("->"), 1), m_folder + u'/' + entry.section(u'-', 0, 0)));
            else
                writeFile(m_folder + u'/' + entry.section(u'=', 0, 0), entry.section(u'=', 1).toLatin1());
        }
        if (situation == QLatin1String("full"))
            tests::FullDrive::fill(m_folder, kRoom);
        if (situation == QLatin1String("locked"))
            QVERIFY(::chmod(QFile::encodeName(m_folder).constData(), 0555) == 0);
        tests::UserFilePermissions asTheUser;
        QVERIFY(asTheUser.active());

        const std::optional<LocalFiles::Failure> failure =
            LocalFiles::copyFile(m_source, m_folder + QStringLiteral("/big.bin"), atTarget);

        QVERIFY(failure);
        QCOMPARE(failure->code, code);
        QCOMPARE(listing(m_folder), before);
        if (situation == QLatin1String("full"))
            QVERIFY(tests::FullDrive::refusedWrites() > 0);
        QCOMPARE(contentOf(m_source), QByteArray(kDropped, 'n'));
    }

    // A copy that lands: whole, with the source's permission bits; over a link the link goes, never what it names.
    void copyFile_landing_isWhole_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<AtTarget>("atTarget");
        QTest::newRow("a new name") << QStringList() << AtTarget::keep;
        QTest::newRow("over a file the user chose to replace") << QStringList{"big.bin"} << AtTarget::replace;
        QTest::newRow("over a link the user chose to replace") << QStringList{"big.bin->kept.txt"} << AtTarget::replace;
    }
    void copyFile_landing_isWhole()
    {
        QFETCH(QStringList, before);
        QFETCH(AtTarget, atTarget);
        const QString target = m_folder + QStringLiteral("/big.bin");
        writeFile(m_folder + QStringLiteral("/kept.txt"), "kept");
        for (const QString &entry : before) {
            if (entry.contains(QStringLiteral("->")))
                QVERIFY(QFile::link(m_folder + QStringLiteral("/kept.txt"), target));
            else
                writeFile(target, "old");
        }

        QVERIFY(!LocalFiles::copyFile(m_source, target, atTarget));

        QCOMPARE(listing(m_folder), (QStringList{"big.bin=nnnnnnnnnnnnnnnn", "kept.txt=kept"}));
        QCOMPARE(contentOf(target), QByteArray(kDropped, 'n'));
        QVERIFY(!QFileInfo(target).isSymLink());
        QCOMPARE(QFileInfo(target).permissions() & (QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                    QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }

    // Bytes the program holds (a picture dropped as data) land the same way, and a full drive leaves nothing.
    void writeFile_onAFullDrive_leavesNothing()
    {
        tests::FullDrive::fill(m_folder, kRoom);
        const std::optional<LocalFiles::Failure> failure =
            LocalFiles::writeFile(QByteArray(kDropped, 'p'), m_folder + QStringLiteral("/picture.png"), AtTarget::keep);
        QVERIFY(failure);
        QCOMPARE(failure->code, ENOSPC);
        QCOMPARE(listing(m_folder), QStringList());
        tests::FullDrive::fill(QString());
        QVERIFY(!LocalFiles::writeFile("png", m_folder + QStringLiteral("/picture.png"), AtTarget::keep));
        QCOMPARE(listing(m_folder), QStringList{"picture.png=png"});
    }
};

QUORVEL_TEST_MAIN(TestLocalFiles)
#include "tst_local_files.moc"
