#include "engine/platform/user_temp_folder.h"
#include "host/host_log.h"
#include "host/os/file_registry_store.h"
#include "host/registry_names.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <fcntl.h>
#include <unistd.h>

using namespace quorvel::host;
using Value = RegistryStore::Value;

namespace {

const QString kLeft = registry_names::kWindowLeft;

QByteArray bytesOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// A registry file as the store writes it, with the set-up done and the panel's place.
QByteArray validFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("registry.json"));
    {
        FileRegistryStore registry(path);
        registry.write(registry_names::kBootstrapKey, registry_names::kConfigComplete, Value::dword(1));
        registry.write(registry_names::kHostKey, kLeft, Value::dword(1482));
    }
    return bytesOf(path);
}

QString hostLog()
{
    return QString::fromUtf8(bytesOf(quorvel::engine::UserTempFolder::filePath(HostLog::kFileName)));
}

} // namespace

class TestFileRegistryStore : public QObject {
    Q_OBJECT

    QString path() const { return m_dir->filePath(QStringLiteral("registry.json")); }
    QStringList setAside() const
    {
        return QDir(m_dir->path()).entryList({QStringLiteral("registry.json.damaged-*")}, QDir::Files, QDir::Name);
    }

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    // A file that is not wholly ours is moved aside, and the log says so, before anything is written; what could be
    // read of it is kept, and the next write makes a fresh file beside the damaged one.
    void damagedFile_isSetAsideBeforeAnythingIsWritten_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("keepsTheSetUp");
        const QByteArray valid = validFile();
        QVERIFY(QJsonDocument::fromJson(valid).isObject());
        QJsonObject withStranger = QJsonDocument::fromJson(valid).object();
        withStranger.insert(QStringLiteral("Software\\Other"), QStringLiteral("not a key"));

        QTest::newRow("cut short by two bytes") << valid.chopped(2) << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("not JSON") << QByteArray("\x00\x01 binary", 9) << false;
        QTest::newRow("a list") << QByteArray("[1, 2]") << false;
        QTest::newRow("an entry of another shape") << QJsonDocument(withStranger).toJson() << true;
        // Valid JSON, but past the bound: set aside unread.
        QByteArray large = valid;
        large.insert(large.indexOf('{') + 1, "\"padding\": {\"x\": {\"type\": \"string\", \"value\": \"" +
                                                 QByteArray(FileRegistryStore::kMaxFileBytes, 'a') + "\"}},");
        QVERIFY(QJsonDocument::fromJson(large).isObject());
        QTest::newRow("past the bound") << large << false;
    }

    void damagedFile_isSetAsideBeforeAnythingIsWritten()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, keepsTheSetUp);
        writeBytes(path(), content);

        FileRegistryStore registry(path());
        QCOMPARE(setAside().size(), 1);
        const QString aside = m_dir->filePath(setAside().constFirst());
        QCOMPARE(bytesOf(aside), content);
        QVERIFY2(hostLog().contains(QStringLiteral("[Quorvel][Registry] ") + path()), qPrintable(hostLog()));
        QVERIFY(hostLog().contains(aside));
        QCOMPARE(registry.readDWord(registry_names::kBootstrapKey, registry_names::kConfigComplete),
                 keepsTheSetUp ? std::optional<quint32>(1) : std::nullopt);
        QCOMPARE(QFile::exists(path()), keepsTheSetUp);

        QVERIFY(registry.write(registry_names::kHostKey, kLeft, Value::dword(20)));
        const FileRegistryStore fresh(path());
        QCOMPARE(fresh.readDWord(registry_names::kHostKey, kLeft), std::optional<quint32>(20));
        QCOMPARE(fresh.readDWord(registry_names::kBootstrapKey, registry_names::kConfigComplete),
                 keepsTheSetUp ? std::optional<quint32>(1) : std::nullopt);
        QCOMPARE(setAside().size(), 1);
        QCOMPARE(bytesOf(aside), content);
    }

    // Something that is no regular file at the registry's name is never opened (a named pipe would hold the start
    // for as long as nobody writes into it): it is set aside with its reason, as a damaged file is, and a fresh
    // registry is written beside it.
    void specialFile_isSetAsideUnopened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("socket") << "socket";
        QTest::newRow("folder") << "folder";
    }
    void specialFile_isSetAsideUnopened()
    {
        QFETCH(QString, kind);
        if (kind == QLatin1String("pipe"))
            QVERIFY(!quorvel::tests::makeNamedPipe(path()).isEmpty());
        else if (kind == QLatin1String("socket"))
            QVERIFY(!quorvel::tests::makeSocketEntry(path()).isEmpty());
        else
            QVERIFY(QDir().mkdir(path()));
        // Read on a thread of its own, so that a read that waits on the pipe fails the test instead of hanging it.
        QThreadPool pool;
        std::unique_ptr<FileRegistryStore> registry;
        QFuture<void> reading =
            QtConcurrent::run(&pool, [this, &registry] { registry = std::make_unique<FileRegistryStore>(path()); });
        const auto release = qScopeGuard([this, &reading] {
            if (reading.isFinished())
                return;
            // A writer that comes and goes lets a waiting open and read end.
            const int writer = ::open(QFile::encodeName(path()).constData(), O_WRONLY | O_NONBLOCK);
            if (writer >= 0)
                ::close(writer);
            reading.waitForFinished();
        });
        QTRY_VERIFY_WITH_TIMEOUT(reading.isFinished(), 5000);

        const QStringList aside =
            QDir(m_dir->path()).entryList({QStringLiteral("registry.json.damaged-*")}, QDir::AllEntries | QDir::System);
        QCOMPARE(aside.size(), 1);
        QVERIFY2(hostLog().contains(path() + QStringLiteral(" is not a regular file")), qPrintable(hostLog()));
        QVERIFY(hostLog().contains(m_dir->filePath(aside.constFirst())));
        QVERIFY(registry->write(registry_names::kHostKey, kLeft, Value::dword(20)));
        QVERIFY(QFileInfo(path()).isFile());
        QCOMPARE(FileRegistryStore(path()).readDWord(registry_names::kHostKey, kLeft), std::optional<quint32>(20));
    }

    // Damaged again within the same second: the earlier damaged file is not replaced.
    void repeatedDamage_keepsEveryDamagedFile()
    {
        writeBytes(path(), "{\"first");
        {
            const FileRegistryStore registry(path());
        }
        writeBytes(path(), "{\"second");
        {
            const FileRegistryStore registry(path());
        }
        const QStringList aside = setAside();
        QCOMPARE(aside.size(), 2);
        QStringList contents;
        for (const QString &name : aside)
            contents.append(QString::fromUtf8(bytesOf(m_dir->filePath(name))));
        contents.sort();
        QCOMPARE(contents, (QStringList{QStringLiteral("{\"first"), QStringLiteral("{\"second")}));
    }

    // A whole file of ours is neither set aside nor rewritten on reading, however large it grew short of the bound.
    void wholeFile_isLeftAsItIs_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("as the store writes it") << validFile();
        QByteArray large = validFile();
        large.insert(large.indexOf('{') + 1, "\"padding\": {\"x\": {\"type\": \"string\", \"value\": \"" +
                                                 QByteArray(3 * 1024 * 1024 / 2, 'a') + "\"}},");
        QTest::newRow("past one mebibyte") << large;
    }

    void wholeFile_isLeftAsItIs()
    {
        QFETCH(QByteArray, content);
        writeBytes(path(), content);
        const FileRegistryStore registry(path());
        QCOMPARE(registry.readDWord(registry_names::kHostKey, kLeft), std::optional<quint32>(1482));
        QCOMPARE(registry.readDWord(registry_names::kBootstrapKey, registry_names::kConfigComplete),
                 std::optional<quint32>(1));
        QVERIFY(setAside().isEmpty());
        QCOMPARE(bytesOf(path()), content);
    }
};

QUORVEL_TEST_MAIN(TestFileRegistryStore)
#include "tst_file_registry_store.moc"
