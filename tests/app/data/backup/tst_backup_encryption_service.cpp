#include "app/data/backup/backup_encryption_service.h"
#include "app/data/backup/backup_error.h"
#include "app/data/storage/file_system_error.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

using quorvel::app::BackupEncryptionService;
using quorvel::app::BackupError;
using quorvel::app::FileSystemError;
using quorvel::tests::await;
using Kind = BackupError::Kind;

Q_DECLARE_METATYPE(BackupError::Kind)

namespace {

// The known answers were made with python3-cryptography (fixtures/make_backup_containers.py), not with this code.
const QString kKnownPassword = QStringLiteral(" Pässwörd 1 ");
const QByteArray kKnownPlaintext = QByteArrayLiteral("Quorvel backup known answer.\n");

QByteArray fixture(const QString &name)
{
    QFile file(QStringLiteral(QUORVEL_TESTS_DIR "/app/data/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

QByteArray sequence(int from, int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes.append(char(from + i));
    return bytes;
}

QString writeFile(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir::temp().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray flipped(QByteArray bytes, qsizetype at)
{
    bytes[at] = char(bytes.at(at) ^ 0x01);
    return bytes;
}

QByteArray withByte(QByteArray bytes, qsizetype at, char value)
{
    bytes[at] = value;
    return bytes;
}

} // namespace

class TestBackupEncryptionService : public QObject {
    Q_OBJECT

private slots:
    void knownAnswer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("salt");
        QTest::newRow("16-byte salt") << QStringLiteral("backup_known_answer.db.enc") << sequence(0, 16);
        QTest::newRow("32-byte salt") << QStringLiteral("backup_known_answer_salt32.db.enc") << sequence(32, 32);
    }

    void knownAnswer()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, salt);
        const QByteArray container = fixture(file);
        QCOMPARE(await(BackupEncryptionService::decryptBytes(container, kKnownPassword)), kKnownPlaintext);
        QCOMPARE(BackupEncryptionService::seal(kKnownPassword, kKnownPlaintext, salt, sequence(0xA0, 12)), container);
    }

    void rejected_data()
    {
        QTest::addColumn<QByteArray>("container");
        QTest::addColumn<QString>("password");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");
        const QByteArray known = fixture(QStringLiteral("backup_known_answer.db.enc"));
        const QString authentication = QStringLiteral("Wrong password or damaged backup");
        const QString notContainer = QStringLiteral("Not an encrypted Quorvel backup");
        QTest::newRow("wrong password") << known << QStringLiteral("Pässwörd 1") << Kind::Authentication
                                        << authentication;
        QTest::newRow("blank password") << known << QStringLiteral(" \t ") << Kind::InvalidArgument
                                        << QStringLiteral("Password must not be empty");
        QTest::newRow("flipped tag") << flipped(known, 36 + 5) << kKnownPassword << Kind::Authentication
                                     << authentication;
        QTest::newRow("flipped ciphertext")
            << flipped(known, known.size() - 1) << kKnownPassword << Kind::Authentication << authentication;
        QTest::newRow("flipped nonce") << flipped(known, 23) << kKnownPassword << Kind::Authentication
                                       << authentication;
        QTest::newRow("tag length 15") << withByte(known, 35, 15) << kKnownPassword << Kind::Authentication
                                       << authentication;
        QTest::newRow("version 2") << withByte(known, 4, 2) << kKnownPassword << Kind::Format << notContainer;
        QTest::newRow("four bytes") << QByteArrayLiteral("QVBK") << kKnownPassword << Kind::Format << notContainer;
        QTest::newRow("SQLite file") << QByteArray("SQLite format 3\0", 16) << kKnownPassword << Kind::Format
                                     << notContainer;
        QTest::newRow("not a container, blank password")
            << QByteArrayLiteral("hello world") << QString() << Kind::Format << notContainer;
        QTest::newRow("salt length past the end")
            << withByte(known, 5, char(200)) << kKnownPassword << Kind::OutOfRange
            << QStringLiteral("Damaged backup: the salt runs past the end of the file");
        QTest::newRow("header only") << known.left(6) << kKnownPassword << Kind::OutOfRange
                                     << QStringLiteral("Damaged backup: the salt runs past the end of the file");
    }

    void rejected()
    {
        QFETCH(QByteArray, container);
        QFETCH(QString, password);
        QFETCH(Kind, kind);
        QFETCH(QString, text);
        try {
            await(BackupEncryptionService::decryptBytes(container, password));
            QFAIL("decrypted");
        } catch (const BackupError &error) {
            QCOMPARE(error.kind(), kind);
            QCOMPARE(error.message(), text);
        }
    }

    void encrypt_refusesBlankPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QStringLiteral("  \n ");
    }

    void encrypt_refusesBlankPassword()
    {
        QFETCH(QString, password);
        try {
            await(BackupEncryptionService::encryptBytes(password, QByteArrayLiteral("data")));
            QFAIL("encrypted");
        } catch (const BackupError &error) {
            QCOMPARE(error.kind(), Kind::InvalidArgument);
            QCOMPARE(error.message(), QStringLiteral("Password must not be empty"));
        }
    }

    void emptyPlaintext_gives52Bytes()
    {
        const QByteArray container = await(BackupEncryptionService::encryptBytes(QStringLiteral("pw"), QByteArray()));
        QCOMPARE(container.size(), 52);
        QCOMPARE(BackupEncryptionService::kHeaderLength, 52);
        QVERIFY(container.startsWith(QByteArrayLiteral("QVBK\x01\x10")));
        QCOMPARE(int(container.at(22)), 12);
        QCOMPARE(int(container.at(35)), 16);
        QCOMPARE(await(BackupEncryptionService::decryptBytes(container, QStringLiteral("pw"))), QByteArray());
    }

    void sameData_givesDifferentContainers()
    {
        const QByteArray data(1000, 'x');
        const QByteArray first = await(BackupEncryptionService::encryptBytes(QStringLiteral("pw"), data));
        const QByteArray second = await(BackupEncryptionService::encryptBytes(QStringLiteral("pw"), data));
        QCOMPARE(first.size(), data.size() + 52);
        QVERIFY(first.mid(6, 16) != second.mid(6, 16));
        QVERIFY(first.mid(23, 12) != second.mid(23, 12));
        QVERIFY(first.mid(52) != second.mid(52));
        QCOMPARE(await(BackupEncryptionService::decryptBytes(first, QStringLiteral("pw"))), data);
        QCOMPARE(await(BackupEncryptionService::decryptBytes(second, QStringLiteral("pw"))), data);
    }

    // The file forms stream through a small buffer: across its piece boundaries they give exactly the bytes of the
    // in-memory forms, and they read the containers those make.
    void fileForms_matchTheBytesForms_data()
    {
        QTest::addColumn<qsizetype>("size");
        QTest::newRow("empty") << qsizetype(0);
        QTest::newRow("one piece exactly") << qsizetype(1 << 20);
        QTest::newRow("two and a half pieces") << qsizetype((5 << 20) / 2 + 7);
    }
    void fileForms_matchTheBytesForms()
    {
        QFETCH(qsizetype, size);
        QByteArray data(size, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(data.data()), size / 4);
        const QString plain = writeFile(QStringLiteral("plain.db"), data);
        const QString container = QDir::temp().filePath(QStringLiteral("backup.db.enc"));
        BackupEncryptionService::sealFile(kKnownPassword, plain, container, sequence(0, 16), sequence(0xA0, 12));
        QCOMPARE(readFile(container),
                 BackupEncryptionService::seal(kKnownPassword, data, sequence(0, 16), sequence(0xA0, 12)));
        QVERIFY(!QFile::exists(container + QStringLiteral(".part")));
        const QString decrypted = QDir::temp().filePath(QStringLiteral("decrypted.db"));
        await(BackupEncryptionService::decryptFile(container, kKnownPassword, decrypted));
        QCOMPARE(readFile(decrypted), data);
        // And a container made by another implementation.
        const QString known =
            writeFile(QStringLiteral("known.db.enc"), fixture(QStringLiteral("backup_known_answer.db.enc")));
        await(BackupEncryptionService::decryptFile(known, kKnownPassword, decrypted));
        QCOMPARE(readFile(decrypted), kKnownPlaintext);
    }

    // A container that fails its check leaves no plaintext file behind, however much was decrypted before the end.
    void decryptFile_refusedLeavesNothing()
    {
        const QByteArray data(3 << 20, 'q');
        const QByteArray container =
            BackupEncryptionService::seal(kKnownPassword, data, sequence(0, 16), sequence(0xA0, 12));
        const QString damaged = writeFile(QStringLiteral("damaged.db.enc"), flipped(container, container.size() - 1));
        const QString decrypted = QDir::temp().filePath(QStringLiteral("refused.db"));
        try {
            await(BackupEncryptionService::decryptFile(damaged, kKnownPassword, decrypted));
            QFAIL("decrypted");
        } catch (const BackupError &error) {
            QCOMPARE(error.kind(), Kind::Authentication);
        }
        QVERIFY(!QFile::exists(decrypted));
        QVERIFY_THROWS_EXCEPTION(
            FileSystemError, await(BackupEncryptionService::encryptFile(kKnownPassword, QDir::temp().filePath("none"),
                                                                        QDir::temp().filePath("none.enc"))));
        QVERIFY(!QFile::exists(QDir::temp().filePath("none.enc.part")));
    }

    void looksEncrypted_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("expected");
        QTest::newRow("magic and version") << QByteArrayLiteral("QVBK\x01") << true;
        QTest::newRow("first 8 bytes") << QByteArrayLiteral("QVBK\x01\x10\x00\x01") << true;
        QTest::newRow("four bytes") << QByteArrayLiteral("QVBK") << false;
        QTest::newRow("version 2") << QByteArrayLiteral("QVBK\x02") << false;
        QTest::newRow("lower case") << QByteArrayLiteral("qvbk\x01") << false;
        QTest::newRow("SQLite") << QByteArray("SQLite format 3\0", 16) << false;
        QTest::newRow("empty") << QByteArray() << false;
    }

    void looksEncrypted()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, expected);
        QCOMPARE(BackupEncryptionService::looksEncrypted(bytes), expected);
    }
};

QUORVEL_TEST_MAIN(TestBackupEncryptionService)
#include "tst_backup_encryption_service.moc"
