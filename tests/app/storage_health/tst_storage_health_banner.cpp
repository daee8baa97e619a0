#include "app/data/backup/backup_health.h"
#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "app/storage_health/storage_health_banner.h"
#include "app/storage_health/storage_health_presentation.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ScriptedDisk;

Q_DECLARE_METATYPE(quorvel::app::StorageHealthState)
Q_DECLARE_METATYPE(quorvel::app::StorageHealthIcon)

namespace {
// Pictures of the widgets go to QUORVEL_TEST_SNAPSHOTS when it is set (to look at them), else to the test's own
// temporary folder.
QString snapshotPath(const QString &name)
{
    return qEnvironmentVariable("QUORVEL_TEST_SNAPSHOTS", QDir::tempPath()) + QLatin1Char('/') + name;
}
} // namespace

class TestStorageHealthBanner : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::shared_ptr<ScriptedDisk> m_disk;
    std::unique_ptr<QWidget> m_window;
    int m_optionsOpened = 0;

    StorageHealthService &service() { return DatabaseHelper::instance().storageHealth(); }

    // A main-screen-like window: the banner on top, 20 pixels from the sides, content below.
    StorageHealthBanner *showBanner(int width = 428, BackupHealth *backups = nullptr)
    {
        m_window = quorvel::tests::programWindow(QSize(width, 300));
        QPalette palette = m_window->palette();
        palette.setColor(QPalette::Window, QColor(0x1f, 0x21, 0x26));
        m_window->setPalette(palette);
        m_window->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(m_window.get());
        column->setContentsMargins(20, 12, 20, 12);
        auto *banner = new StorageHealthBanner(
            service(), [this] { ++m_optionsOpened; }, m_window.get(), backups);
        column->addWidget(banner);
        column->addStretch(1);
        return banner;
    }
    QToolButton *retry(StorageHealthBanner *banner)
    {
        return banner->findChild<QToolButton *>(QStringLiteral("retryButton"));
    }

private slots:
    void initTestCase() { quorvel::engine::FontLoader::loadBundledFonts(); }

    void init()
    {
        m_disk = ScriptedDisk::useForFreshStorage(QDir::tempPath() + QStringLiteral("/banner%1").arg(++m_counter));
        m_optionsOpened = 0;
    }

    void cleanup() { m_window.reset(); }

    void presentation_data()
    {
        QTest::addColumn<StorageHealthState>("state");
        QTest::addColumn<QString>("title");
        QTest::addColumn<StorageHealthIcon>("icon");
        QTest::addColumn<QRgb>("color");
        QTest::newRow("ok") << StorageHealthState::ok << "Orders directory ready" << StorageHealthIcon::checkCircle
                            << QRgb(0xFF69F0AE);
        QTest::newRow("noDirectory") << StorageHealthState::noDirectory << "Orders directory missing"
                                     << StorageHealthIcon::errorOutline << QRgb(0xFFFFAB40);
        QTest::newRow("noAccess") << StorageHealthState::noAccess << "No access to directory"
                                  << StorageHealthIcon::errorOutline << QRgb(0xFFFF5252);
        QTest::newRow("readOnly") << StorageHealthState::readOnly << "Drive is read-only"
                                  << StorageHealthIcon::warningTriangle << QRgb(0xFFFF6E40);
        QTest::newRow("noSpace") << StorageHealthState::noSpace << "No disk space" << StorageHealthIcon::memoryCard
                                 << QRgb(0xFFFF5252);
        QTest::newRow("timeout") << StorageHealthState::timeout << "Drive not responding" << StorageHealthIcon::clock
                                 << QRgb(0xFFFFAB40);
        QTest::newRow("error") << StorageHealthState::error << "Directory access error"
                               << StorageHealthIcon::errorOutline << QRgb(0xFFFF5252);
    }

    void presentation()
    {
        QFETCH(StorageHealthState, state);
        QFETCH(QString, title);
        QFETCH(StorageHealthIcon, icon);
        QFETCH(QRgb, color);
        StorageHealthResult result;
        result.state = state;
        const StorageHealthPresentation shown = describeStorageState(result);
        QCOMPARE(shown.title, title);
        QVERIFY(!shown.description.isEmpty());
        QCOMPARE(shown.icon, icon);
        QCOMPARE(shown.color.rgba(), color);
        QVERIFY(!storageHealthIconPath(icon).isEmpty());
    }

    void writableFolder_showsNoBanner()
    {
        StorageHealthBanner *banner = showBanner();
        QTRY_VERIFY(banner->latestResult().has_value());
        QTRY_VERIFY(!banner->isChecking());
        QCOMPARE(banner->latestResult()->state, StorageHealthState::ok);
        QVERIFY(!banner->isVisible());
        QCOMPARE(banner->height() > 0 && banner->isVisible(), false);
    }

    // An automatic backup that failed is told with its cause while the folder is writable, and stays until a backup
    // is written; a folder that cannot be written goes first.
    void failedAutomaticBackup_isToldUntilABackupIsWritten()
    {
        BackupHealth backups;
        StorageHealthBanner *banner = showBanner(428, &backups);
        QTRY_VERIFY(banner->latestResult().has_value() && !banner->isChecking());
        QVERIFY(!banner->isVisible());

        backups.recordAutomaticFailure(QStringLiteral("the backup folder /media/usb/backups does not exist"));
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("title"))->text(),
                 QStringLiteral("Automatic backup failed"));
        QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("description"))->text(),
                 QStringLiteral("The backup folder /media/usb/backups does not exist. Until a backup succeeds, nothing "
                                "new is backed up."));
        QVERIFY(!retry(banner)->isVisible());
        QVERIFY(banner->findChild<QToolButton *>(QStringLiteral("openOptionsButton"))->isVisible());
        QCOMPARE(banner->findChild<QToolButton *>(QStringLiteral("openOptionsButton"))->text(),
                 QStringLiteral("Backup settings"));
        QVERIFY(m_window->grab().save(snapshotPath(QStringLiteral("storage_health_banner_backup_failed.png"))));

        // Any probe of the application reaches the banner.
        m_disk->makeReadOnly(true);
        await(service().ensureHealthy(true));
        QTRY_COMPARE(banner->findChild<QLabel *>(QStringLiteral("title"))->text(),
                     describeStorageState({StorageHealthState::readOnly, {}, {}}).title);
        QVERIFY(retry(banner)->isVisible());
        m_disk->makeReadOnly(false);
        await(service().ensureHealthy(true));
        QTRY_COMPARE(banner->findChild<QLabel *>(QStringLiteral("title"))->text(),
                     QStringLiteral("Automatic backup failed"));

        backups.recordWritten();
        QTRY_VERIFY(!banner->isVisible());
    }

    // A chosen backup folder that could not take the backup, with a copy kept beside the database: the card says
    // the backups do not reach that folder, names both folders, and does not claim that nothing is backed up.
    void chosenBackupFolderFailed_copyKept_isToldWithBothFolders()
    {
        BackupHealth backups;
        StorageHealthBanner *banner = showBanner(428, &backups);
        QTRY_VERIFY(banner->latestResult().has_value() && !banner->isChecking());
        const QString cause = QStringLiteral(
            "The backup could not go to the chosen folder /media/anna/USB/Backups: its drive is read-only. A copy was "
            "kept beside the database instead, in /home/anna/.local/share/Quorvel; it is not on the chosen drive.");
        backups.recordAutomaticFailure(cause, QStringLiteral("/home/anna/.local/share/Quorvel"));
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("title"))->text(),
                 QStringLiteral("Backups do not reach the chosen folder"));
        QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("description"))->text(), cause);
        QCOMPARE(banner->findChild<QToolButton *>(QStringLiteral("openOptionsButton"))->text(),
                 QStringLiteral("Backup settings"));
        QVERIFY(m_window->grab().save(snapshotPath(QStringLiteral("storage_health_banner_backup_folder.png"))));

        // A failure with no copy kept reads as before.
        backups.recordAutomaticFailure(QStringLiteral("the backup folder /media/anna/USB/Backups is full"));
        QTRY_COMPARE(banner->findChild<QLabel *>(QStringLiteral("title"))->text(),
                     QStringLiteral("Automatic backup failed"));
        backups.recordWritten();
        QTRY_VERIFY(!banner->isVisible());
    }

    void readOnlyFolder_showsTheWarningUntilItIsWritableAgain()
    {
        m_disk->makeReadOnly(true);
        StorageHealthBanner *banner = showBanner();
        QTRY_VERIFY(banner->isVisible());
        QTRY_VERIFY(!banner->isChecking());
        QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("Drive is read-only"));
        QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("description"))->text(),
                 QStringLiteral("The drive containing the orders directory is mounted read-only. Remount it with "
                                "write access or choose another drive."));
        // In the interface's language, as every text of the card.
        QCOMPARE(retry(banner)->text(), QStringLiteral("Try again"));
        QCOMPARE(banner->findChild<QToolButton *>(QStringLiteral("openOptionsButton"))->text(),
                 QStringLiteral("Set folder"));
        QVERIFY(retry(banner)->isEnabled());
        QVERIFY(m_window->grab().save(snapshotPath(QStringLiteral("storage_banner_read_only.png"))));

        // The drive comes back; "try again" probes, showing that it checks until the probe ends.
        m_disk->makeReadOnly(false);
        m_disk->setHanging(true);
        const int writes = m_disk->writes();
        // Under load the banner can be visible before its layout has given the button a size to click.
        QTRY_VERIFY(!retry(banner)->rect().isEmpty());
        QTest::mouseClick(retry(banner), Qt::LeftButton);
        QTRY_COMPARE(m_disk->writes(), writes + 1);
        QVERIFY(banner->isChecking());
        QVERIFY(!retry(banner)->isEnabled());
        QCOMPARE(retry(banner)->text(), QStringLiteral("Checking…"));
        QVERIFY(banner->isVisible());
        QVERIFY(m_window->grab().save(snapshotPath(QStringLiteral("storage_banner_checking.png"))));
        m_disk->release();
        QTRY_VERIFY(!banner->isVisible());
        QVERIFY(!banner->isChecking());
    }

    void otherProbes_reachTheBanner()
    {
        m_disk->makeReadOnly(true);
        StorageHealthBanner *banner = showBanner();
        QTRY_VERIFY(banner->isVisible());
        m_disk->makeReadOnly(false);
        // A folder operation elsewhere probes (forced) and the banner follows it without a press.
        await(service().ensureHealthy(true));
        QTRY_VERIFY(!banner->isVisible());
        m_disk->failWith(FileSystemError(QStringLiteral("Cannot write file"), QString(), 28,
                                         QStringLiteral("No space left on device")));
        await(service().ensureHealthy(true));
        QTRY_VERIFY(banner->isVisible());
        QCOMPARE(banner->findChild<QLabel *>(QStringLiteral("title"))->text(), QStringLiteral("No disk space"));
    }

    void openOptions_runsTheSettingsHook()
    {
        m_disk->makeReadOnly(true);
        StorageHealthBanner *banner = showBanner();
        QTRY_VERIFY(banner->isVisible());
        auto *openOptions = banner->findChild<QToolButton *>(QStringLiteral("openOptionsButton"));
        QTRY_VERIFY(!banner->isChecking() && openOptions->isVisible() && !openOptions->rect().isEmpty());
        QTest::mouseClick(openOptions, Qt::LeftButton);
        QCOMPARE(m_optionsOpened, 1);
    }

    void narrowBanner_putsTheButtonsOnTwoLines()
    {
        m_disk->failWith(
            FileSystemError(QStringLiteral("Cannot open file"), QString(), 13, QStringLiteral("Permission denied")));
        StorageHealthBanner *banner = showBanner(230);
        QTRY_VERIFY(banner->isVisible());
        QTRY_VERIFY(!banner->isChecking());
        QToolButton *open = banner->findChild<QToolButton *>(QStringLiteral("openOptionsButton"));
        QTRY_VERIFY(open->y() > retry(banner)->y());
        QVERIFY(m_window->grab().save(snapshotPath(QStringLiteral("storage_banner_narrow.png"))));
    }
};

QUORVEL_TEST_MAIN(TestStorageHealthBanner)
#include "tst_storage_health_banner.moc"
