#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_file_system.h"
#include "app/data/storage/storage_health_service.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ScriptedDisk;

Q_DECLARE_METATYPE(quorvel::app::StorageHealthState)

namespace {
QStringList probeFilesIn(const QString &folder)
{
    return QDir(folder).entryList(QStringList() << QStringLiteral(".quorvel_probe_*"), QDir::Files | QDir::Hidden);
}
} // namespace

class TestStorageHealthService : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_root;
    quorvel::tests::ManualClock m_clock{QDateTime(QDate(2026, 12, 14), QTime(9, 0))};
    std::shared_ptr<ScriptedDisk> m_disk;

    StorageHealthService &service() { return DatabaseHelper::instance().storageHealth(); }
    void setSetting(const QString &key, const QString &value)
    {
        await(DatabaseHelper::instance().settings().insertOrUpdateSetting(key, value));
    }

private slots:
    void initTestCase() { engine::Clock::setInstance(&m_clock); }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }

    void init()
    {
        const QString base = QDir::tempPath() + QStringLiteral("/health%1").arg(++m_counter);
        m_root = base + QStringLiteral("/root");
        m_disk = ScriptedDisk::useForFreshStorage(base);
    }

    void probe_writesAndDeletesItsFileInTheCatalog()
    {
        const StorageHealthResult result = await(service().ensureHealthy());
        QCOMPARE(result.state, StorageHealthState::ok);
        QCOMPARE(result.path, std::optional(m_root + QStringLiteral("/Orders")));
        QCOMPARE(result.message, std::nullopt);
        QVERIFY(QFileInfo(m_root + QStringLiteral("/Orders")).isDir());
        QCOMPARE(probeFilesIn(m_root + QStringLiteral("/Orders")), QStringList());

        const QFileInfo probe(m_disk->lastFile());
        QCOMPARE(probe.absolutePath(), m_root + QStringLiteral("/Orders"));
        const QRegularExpression name(QStringLiteral("^\\.quorvel_probe_(\\d+)_(\\d{1,4})$"));
        const QRegularExpressionMatch match = name.match(probe.fileName());
        QVERIFY2(match.hasMatch(), qPrintable(probe.fileName()));
        QCOMPARE(match.captured(1).toLongLong(), m_clock.m_now.toMSecsSinceEpoch());
        QVERIFY(match.captured(2).toInt() <= 9998);
        QCOMPARE(m_disk->lastContent(), QByteArray("quorvel-probe-2026-12-14T09:00:00.000"));
    }

    void cache_answersForSixtySecondsUnlessForced()
    {
        QSignalSpy broadcasts(&service(), &StorageHealthService::statusChanged);
        await(service().ensureHealthy());
        m_clock.m_now = m_clock.m_now.addSecs(30);
        await(service().ensureHealthy());
        QCOMPARE(m_disk->writes(), 1);

        m_clock.m_now = m_clock.m_now.addSecs(31);
        await(service().ensureHealthy());
        QCOMPARE(m_disk->writes(), 2);

        // A forced probe always runs and starts the period again.
        m_clock.m_now = m_clock.m_now.addSecs(10);
        await(service().ensureHealthy(true));
        QCOMPARE(m_disk->writes(), 3);
        m_clock.m_now = m_clock.m_now.addSecs(59);
        await(service().ensureHealthy());
        QCOMPARE(m_disk->writes(), 3);

        // A clock that went back counts as within the period.
        m_clock.m_now = m_clock.m_now.addSecs(-600);
        await(service().ensureHealthy());
        QCOMPARE(m_disk->writes(), 3);

        // One broadcast per probe, none for the cache's answers.
        QTRY_COMPARE(broadcasts.count(), 3);
        QTest::qWait(20);
        QCOMPARE(broadcasts.count(), 3);
        QCOMPARE(broadcasts.last().first().value<StorageHealthResult>().state, StorageHealthState::ok);
    }

    void broadcast_arrivesAfterTheProbingCall()
    {
        QSignalSpy broadcasts(&service(), &StorageHealthService::statusChanged);
        auto task = service().ensureHealthy(true);
        QCOMPARE(broadcasts.count(), 0);
        await(std::move(task));
        QTRY_COMPARE(broadcasts.count(), 1);
    }

    void withoutSettings_theCatalogIsOrdersInTheDocumentsFolder()
    {
        DatabaseHelper::instance().resetForTests();
        DatabaseHelper::instance().setDatabasePath(QDir::tempPath() + QStringLiteral("/health-no-settings"));
        setSetting(QStringLiteral("catalog_name"), QString());
        const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        QVERIFY(documents.startsWith(quorvel::tests::TestEnvironment::current()->root()));
        const StorageHealthResult result = await(service().ensureHealthy());
        QCOMPARE(result.state, StorageHealthState::ok);
        QCOMPARE(result.path, std::optional(documents + QStringLiteral("/Orders")));
        QVERIFY(QFileInfo(documents + QStringLiteral("/Orders")).isDir());
    }

    void errors_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("osMessage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<StorageHealthState>("state");
        QTest::newRow("EACCES") << 13 << "Permission denied"
                                << "Cannot open file" << StorageHealthState::noAccess;
        QTest::newRow("EROFS") << 30 << "Read-only file system"
                               << "Cannot open file" << StorageHealthState::readOnly;
        QTest::newRow("ENOSPC") << 28 << "No space left on device"
                                << "Cannot write file" << StorageHealthState::noSpace;
        QTest::newRow("ENOENT") << 2 << "No such file or directory"
                                << "Cannot open file" << StorageHealthState::noDirectory;
        QTest::newRow("code wins over words") << 30 << "No space left"
                                              << "Cannot open file" << StorageHealthState::readOnly;
        QTest::newRow("no code, PERMISSION in any case")
            << -1 << ""
            << "Operation not PERMISSIONed" << StorageHealthState::noAccess;
        QTest::newRow("no code, read-only") << -1 << "drive is Read-Only"
                                            << "x" << StorageHealthState::readOnly;
        QTest::newRow("no code, no space") << -1 << ""
                                           << "No Space" << StorageHealthState::noSpace;
        QTest::newRow("no code, no such file") << -1 << ""
                                               << "no such file here" << StorageHealthState::noDirectory;
        QTest::newRow("system text wins over own") << -1 << "weird"
                                                   << "permission" << StorageHealthState::error;
        QTest::newRow("ESRCH, plain words") << 3 << "No such process"
                                            << "Cannot open file" << StorageHealthState::error;
        QTest::newRow("EIO") << 5 << "Input/output error"
                             << "Cannot write file" << StorageHealthState::error;
    }

    void errors()
    {
        QFETCH(int, code);
        QFETCH(QString, osMessage);
        QFETCH(QString, message);
        QFETCH(StorageHealthState, state);
        m_disk->failWith(FileSystemError(message, QStringLiteral("/named/by/the/error"), code, osMessage));
        const StorageHealthResult result = await(service().ensureHealthy());
        QCOMPARE(result.state, state);
        QCOMPARE(result.path, std::optional(QStringLiteral("/named/by/the/error")));
        QCOMPARE(result.message, std::optional(m_disk->failure()->text()));
        QCOMPARE(probeFilesIn(m_root + QStringLiteral("/Orders")), QStringList());
    }

    void folderCreation_errorsAreClassifiedToo()
    {
        // The root is a file: the catalog folder cannot be made under it.
        QDir().mkpath(QFileInfo(m_root).absolutePath());
        QFile file(m_root);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const StorageHealthResult result = await(service().ensureHealthy());
        QCOMPARE(result.state, StorageHealthState::error);
        QCOMPARE(result.path, std::optional(m_root));
        QCOMPARE(result.message, std::optional(QStringLiteral("Cannot create directory: File exists")));
    }

    void unsafeCatalogName_isAnError()
    {
        setSetting(QStringLiteral("catalog_name"), QStringLiteral(".."));
        const StorageHealthResult result = await(service().ensureHealthy());
        QCOMPARE(result.state, StorageHealthState::error);
        QVERIFY(result.message->startsWith(QStringLiteral("Invalid folder name for the orders catalog")));
        QVERIFY(!QFileInfo::exists(m_root));
    }

    void hangingWrite_timesOutAndLeavesNoProbeFile()
    {
        service().setProbeTimeout(std::chrono::milliseconds(50));
        m_disk->setHanging(true);
        const StorageHealthResult result = await(service().ensureHealthy());
        QCOMPARE(result.state, StorageHealthState::timeout);
        QCOMPARE(result.path, std::nullopt);
        QCOMPARE(result.message, std::optional(QStringLiteral("Test zapisu przekroczył limit czasu")));

        // The drive answers at last: the late write's file is deleted again.
        m_disk->release();
        QTRY_COMPARE(m_disk->removals(), 1);
        QCOMPARE(probeFilesIn(m_root + QStringLiteral("/Orders")), QStringList());
        QVERIFY(!m_disk->lastFile().isEmpty());
    }

    void twoProbesAtOnce_bothRunAndTheLastOneStays()
    {
        service().setProbeTimeout(std::chrono::milliseconds(2000));
        m_disk->setHanging(true);
        auto first = service().ensureHealthy();
        auto second = service().ensureHealthy();
        QTRY_COMPARE(m_disk->writes(), 2);
        m_disk->release();
        m_disk->release();
        QCOMPARE(await(std::move(first)).state, StorageHealthState::ok);
        QCOMPARE(await(std::move(second)).state, StorageHealthState::ok);
        QCOMPARE(probeFilesIn(m_root + QStringLiteral("/Orders")), QStringList());
    }
};

QUORVEL_TEST_MAIN(TestStorageHealthService)
#include "tst_storage_health_service.moc"
