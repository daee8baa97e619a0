#include "app/data/backup/backup_lock.h"
#include "app/data/backup/backup_service.h"
#include "app/data/db/data_folder_lock.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/orders/orders_screen/orders_card_screen.h"
#include "app/shell/app_context.h"
#include "app/shell/application_main.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/main_screen/main_screen.h"
#include "app/shell/main_screen/main_screen_state.h"
#include "app/shell/my_app.h"
#include "app/shell/startup_trouble_view.h"
#include "app/time/advanced_stats_service.h"
#include "app/time/timer_service.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/platform/user_temp_folder.h"
#include "engine/prefs/preferences.h"
#include "engine/secure/memory_secure_store.h"
#include "engine/widgets/font_loader.h"
#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/await.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QStandardPaths>

using namespace quorvel;
using app::ApplicationMain;
using quorvel::tests::await;

namespace {

QString tempFile(const QString &name)
{
    return engine::UserTempFolder::filePath(name);
}

QStringList bootstrapLogLines()
{
    QFile file(tempFile(ApplicationMain::kBootstrapLogName));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void writeModeFile(const QByteArray &bytes)
{
    QFile file(tempFile(ApplicationMain::kModeFileName));
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

QCoro::Task<QVariant> answer(QString kind, engine::MethodCall)
{
    if (kind == QLatin1String("error"))
        throw engine::PlatformException(QStringLiteral("no_window"), QStringLiteral("not yet"));
    if (kind == QLatin1String("null"))
        co_return QVariant();
    co_return QVariant(kind == QLatin1String("true"));
}

QString errorLogText()
{
    QString text;
    QDirIterator files(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/logs"),
                       QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

// The application started in normal mode in a shown view of the panel's size.
struct ShownStart {
    engine::BinaryMessenger messenger;
    QWidget view;
    std::unique_ptr<ApplicationMain> main;

    ShownStart()
    {
        view.resize(428, 700);
        view.show();
        main = std::make_unique<ApplicationMain>(QStringList{QStringLiteral("--quorvel-normal")}, &view, messenger);
        await(main->run());
    }
};

// The texts of the notice of a restore.
QStringList recoveryNoticeTexts(const QWidget &view)
{
    QStringList shown;
    for (const QLabel *label :
         view.findChild<app::QuorvelDialog *>(QStringLiteral("recoveryDialog"))->findChildren<QLabel *>())
        shown.append(label->text().remove(QChar(0x200B))); // the break chances a long path is shown with
    return shown;
}

} // namespace

class TestApplicationMain : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        QFile::remove(tempFile(ApplicationMain::kBootstrapLogName));
        QFile::remove(tempFile(ApplicationMain::kModeFileName));
    }

    // Work a test's screens started (a price, a figure, the last seconds written at the end) may still be on its way
    // and open the database again when it resumes. The connection is closed until none has been open for a while, so
    // that the next test can replace the files under it.
    void cleanup()
    {
        app::DatabaseHelper &helper = app::DatabaseHelper::instance();
        QElapsedTimer quiet;
        quiet.start();
        const QDeadlineTimer limit(30000);
        while (quiet.elapsed() < 300 && !limit.hasExpired()) {
            QTest::qWait(20);
            if (QSqlDatabase::connectionNames().isEmpty() || !QFileInfo::exists(helper.databaseFilePath()))
                continue;
            try {
                auto db = await(helper.database());
                helper.dropConnection();
                await(db->close());
                quiet.restart();
            } catch (const engine::DatabaseError &) {
                // Nothing opens at the path: a test left a folder there.
            }
        }
    }

    void modeDecision_data()
    {
        QTest::addColumn<QByteArray>("modeFile"); // null: no file
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("appAnswer"); // "": no handler
        QTest::addColumn<bool>("configuratorServed");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QStringList>("lines");

        QTest::newRow("file says configurator, with blanks")
            << QByteArray("  configurator\n") << QStringList{"--quorvel-normal"} << "" << false << true
            << QStringList{"[App] file indicates configurator"};
        QTest::newRow("file says normal") << QByteArray("normal") << QStringList{} << "true" << true << false
                                          << QStringList{"[App] file indicates normal"};
        QTest::newRow("capital Normal, flags decide")
            << QByteArray("Normal") << QStringList{"a", "--quorvel-normal", "--quorvel-configurator"} << "" << false
            << true << QStringList{"[App] file indicates unknown: Normal", "[App] arg indicates configurator"};
        QTest::newRow("empty file, normal flag") << QByteArray("") << QStringList{"--quorvel-normal"} << "" << false
                                                 << false << QStringList{"[App] arg indicates normal"};
        QTest::newRow("host says null, configurator answers")
            << QByteArray() << QStringList{} << "null" << true << true
            << QStringList{"[App] file check error=No such file or directory", "[App] appChannel isConfigurator=null",
                           "[App] configurator channel responded"};
        QTest::newRow("host says false") << QByteArray() << QStringList{} << "false" << true << false
                                         << QStringList{"[App] file check error=No such file or directory",
                                                        "[App] appChannel isConfigurator=false"};
        QTest::newRow("host errs, no configurator channel")
            << QByteArray() << QStringList{} << "error" << false << false
            << QStringList{"[App] file check error=No such file or directory",
                           "[App] appChannel error=PlatformException(no_window, not yet)",
                           "[App] configurator channel error=No implementation found for method loadProgress on "
                           "channel com.quorvel/configurator: no handler is registered"};
        QTest::newRow("no host at all")
            << QByteArray("\xff\xfe") << QStringList{} << "" << false << false
            << QStringList{"[App] file check error=the file is not UTF-8 text",
                           "[App] appChannel error=No implementation found for method "
                           "isConfigurator on channel com.quorvel/app: no handler is registered",
                           "[App] configurator channel error=No implementation found for "
                           "method loadProgress on channel com.quorvel/configurator: no handler is registered"};
    }

    void modeDecision()
    {
        QFETCH(QByteArray, modeFile);
        QFETCH(QStringList, arguments);
        QFETCH(QString, appAnswer);
        QFETCH(bool, configuratorServed);
        QFETCH(bool, expected);
        QFETCH(QStringList, lines);
        if (!modeFile.isNull())
            writeModeFile(modeFile);

        engine::BinaryMessenger messenger;
        engine::MethodChannel appChannel(QStringLiteral("com.quorvel/app"), messenger);
        engine::MethodChannel configuratorChannel(QStringLiteral("com.quorvel/configurator"), messenger);
        if (!appAnswer.isEmpty())
            appChannel.setMethodCallHandler([appAnswer](engine::MethodCall call) { return answer(appAnswer, call); });
        if (configuratorServed)
            configuratorChannel.setMethodCallHandler(
                [](engine::MethodCall call) { return answer(QStringLiteral("null"), call); });

        ApplicationMain main(arguments, nullptr, messenger);
        QCOMPARE(await(main.isConfiguratorMode()), expected);
        QCOMPARE(bootstrapLogLines(), lines);
    }

    void normalStart_opensTheDatabaseAndMarksTheFirstRun()
    {
        engine::BinaryMessenger messenger;
        QWidget view;
        ApplicationMain main({QStringLiteral("--quorvel-normal")}, &view, messenger);
        await(main.run());

        QVERIFY(QFile::exists(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                              QStringLiteral("/Quorvel_DB.db")));
        QCOMPARE(engine::Preferences::instance().getBool(app::preference_keys::kHasRunBefore), std::optional(true));
        QVERIFY(main.context());
        QVERIFY(view.findChild<app::MyApp *>());
        QVERIFY(!view.findChild<QLabel *>(QStringLiteral("startupFailure")));
        QCOMPARE(bootstrapLogLines(),
                 (QStringList{"[App] file check error=No such file or directory", "[App] arg indicates normal",
                              "[App] main isConfigurator=false", "[App] main branch normal"}));
    }

    // A start draws the main screen over the whole root in the view (its picture is saved when QUORVEL_PNG_DIR asks).
    void normalStart_drawsTheMainScreenOverTheRoot()
    {
        engine::FontLoader::loadBundledFonts();
        tests::BackupTestWorld::makeDatabase(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
                                                 QStringLiteral("/Quorvel_DB.db"),
                                             QStringLiteral("live"));
        engine::Preferences::instance().setBool(app::preference_keys::kHasRunBefore, true);
        app::S::load(QStringLiteral("en"));
        ShownStart start;
        auto *root = start.view.findChild<app::MyApp *>();
        QVERIFY(root);
        QTRY_VERIFY(root->isVisible());
        auto *home = qobject_cast<app::MainScreen *>(root->home());
        QVERIFY(home);
        QVERIFY(home->isVisible());
        QCOMPARE(home->geometry(), root->rect());
        QVERIFY(tests::savePngIfAsked(&start.view, QStringLiteral("application_main_start.png"), 1500));
        home->state()->openOptionsMenu();
        QVERIFY(home->state()->isOptionsMenuOpen());
        QVERIFY(tests::savePngIfAsked(&start.view, QStringLiteral("application_main_options_menu.png"), 100));
    }

    // The first main screen shows the stored language's texts, also right after the configurator stored it.
    void normalStart_buildsTheMainScreenInTheStoredLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("de") << "de";
        QTest::newRow("pl") << "pl";
        QTest::newRow("fr") << "fr";
        QTest::newRow("en") << "en";
    }
    void normalStart_buildsTheMainScreenInTheStoredLanguage()
    {
        QFETCH(QString, language);
        engine::Preferences &preferences = engine::Preferences::instance();
        app::S::load(QStringLiteral("en"));
        preferences.setString(app::preference_keys::kSelectedLanguage, language);
        engine::BinaryMessenger messenger;
        QWidget view;
        ApplicationMain main({QStringLiteral("--quorvel-normal")}, &view, messenger);
        await(main.run());
        preferences.remove(app::preference_keys::kSelectedLanguage);

        auto *root = view.findChild<app::MyApp *>();
        QVERIFY(root);
        QStringList texts;
        for (const QLabel *label : root->findChildren<QLabel *>())
            texts.append(label->text());
        const QString heading = app::S::load(language).main_screencreate_new();
        QVERIFY2(texts.contains(heading), qPrintable(texts.join(u'|')));
        QCOMPARE(QWidget(&view).locale().language(), QLocale(language).language());
        app::S::load(QStringLiteral("en"));
    }

    void normalStart_samplesAppUsageWhileItsSettingIsOn()
    {
        engine::Preferences &preferences = engine::Preferences::instance();
        preferences.setBool(app::preference_keys::kAdvancedStatsEnabled, true);
        engine::BinaryMessenger messenger;
        QWidget view;
        ApplicationMain main({QStringLiteral("--quorvel-normal")}, &view, messenger);
        await(main.run());

        QVERIFY(main.context());
        app::AdvancedStatsService &sampler = main.context()->advancedStats();
        QVERIFY(sampler.isInitialized());
        QVERIFY(sampler.isSamplingActive());
        preferences.setBool(app::preference_keys::kAdvancedStatsEnabled, false);
        QVERIFY(!sampler.isSamplingActive());
        preferences.remove(app::preference_keys::kAdvancedStatsEnabled);
    }

    // Ending takes the screens down before the root holders they were built on: the orders list gives its drop zone
    // back through the context as it goes, and nothing of the main screen is left over a context that is gone (the
    // host's window, which holds the view, outlives the application).
    void ending_takesTheScreensDownBeforeTheRootHolders()
    {
        ShownStart start;
        app::BottomSheetNotifier &sheets = start.main->context()->bottomSheet();
        // The main screen takes the pages over once it has been drawn.
        QTRY_VERIFY(sheets.hasOpenCallback());
        sheets.openBottomSheetWithIndex(app::BottomSheetNotifier::kOrders);
        QPointer<app::OrdersCardScreen> orders;
        QTRY_VERIFY((orders = start.view.findChild<app::OrdersCardScreen *>()));
        QVERIFY(app::DropZoneManager::instance().isActive(app::DropZoneManager::kOrdersCard));
        const QPointer<app::MyApp> root = start.view.findChild<app::MyApp *>();
        QVERIFY(root);

        bool screensWentFirst = false;
        connect(start.main->context(), &QObject::destroyed, this,
                [&screensWentFirst, &root, &orders] { screensWentFirst = !root && !orders; });
        start.main.reset();
        QVERIFY(screensWentFirst);
        QVERIFY(!app::DropZoneManager::instance().isActive(app::DropZoneManager::kOrdersCard));
    }

    // While the host has the window hidden nothing ticks to draw the running time; the time counts on.
    void hiddenWindow_stopsTheRunningTimesTick()
    {
        tests::ManualTimerSource timers;
        engine::TimerSource::setInstance(&timers);
        engine::BinaryMessenger messenger;
        QWidget view;
        ApplicationMain main({QStringLiteral("--quorvel-normal")}, &view, messenger);
        await(main.run());
        app::TimerService &timer = main.context()->timer();
        const auto setVisible = [](bool visible) {
            namespace names = engine::channel_names;
            await(engine::MethodChannel(names::kWindowVisibility, engine::BinaryMessenger::instance())
                      .invokeMethod(names::kSetVisible, visible));
        };
        const int idle = timers.activeTimers();
        timer.start();
        QCOMPARE(timers.activeTimers(), idle + 1);

        setVisible(false);
        QCOMPARE(timers.activeTimers(), idle);
        QVERIFY(timer.isRunning());
        setVisible(true);
        QCOMPARE(timers.activeTimers(), idle + 1);

        timer.stop();
        engine::TimerSource::setInstance(nullptr);
    }

    // A register past 56 MB with a page broken deep inside: the start reads little of it and comes up on it; the deep
    // check after the first frame finds the damage, sets the file aside, restores the newest backup and brings the
    // program up again on it with the notice a restore at the start gives. A whole file is backed up from then on.
    void damageDeepInALargeFile_isFoundAfterTheStartRestoredAndTold_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged page") << true;
        QTest::newRow("whole file") << false;
    }
    void damageDeepInALargeFile_isFoundAfterTheStartRestoredAndTold()
    {
        QFETCH(bool, damaged);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString database = folder + QStringLiteral("/Quorvel_DB.db");
        const QString backup = folder + QStringLiteral("/Quorvel_DB_backup_20250314.db");
        tests::BackupTestWorld::makeDatabase(database, QStringLiteral("live"));
        tests::SqliteFile(database).exec(QStringLiteral(
            "INSERT INTO klient(nazwa) VALUES ('Acme'); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
            "FROM n WHERE i < 60000) INSERT INTO zlecenie(klient_id, opis_zlecenia, notatka) SELECT 1, 'Order ' || "
            "i, hex(randomblob(450)) FROM n;"));
        QVERIFY(QFileInfo(database).size() >= 56 * 1024 * 1024);
        tests::BackupTestWorld::makeDatabase(backup, QStringLiteral("b14"));
        if (damaged)
            QVERIFY(tests::BackupTestWorld::damagePageInTheMiddle(database) > 0);
        engine::Preferences::instance().setBool(app::preference_keys::kHasRunBefore, true);
        app::S::load(QStringLiteral("en"));

        ShownStart start;
        QWidget &view = start.view;
        ApplicationMain &main = *start.main;
        QVERIFY(view.findChild<app::MyApp *>());
        QVERIFY(!view.findChild<QLabel *>(QStringLiteral("startupFailure")));

        app::DailyBackupScheduler &backups = app::DatabaseHelper::instance().backupScheduler();
        if (damaged) {
            QTRY_VERIFY_WITH_TIMEOUT(view.findChild<app::QuorvelDialog *>(QStringLiteral("recoveryDialog")), 30000);
            const QStringList shown = recoveryNoticeTexts(view);
            const app::MyApp::RecoveryTexts told =
                app::MyApp::recoveryTexts(app::DatabaseRecoveryInfo{true, QDateTime(QDate(2025, 3, 14), QTime(0, 0))});
            // The body's text is laid out as rich text around the words.
            QVERIFY2(shown.contains(told.title) && shown.join(QLatin1Char('\n')).contains(told.content),
                     qPrintable(shown.join(" | ")));
            QCOMPARE(tests::BackupTestWorld::markerOf(database), QStringLiteral("b14"));
            QCOMPARE(QDir(folder).entryList({QStringLiteral("Quorvel_DB.db.corrupt_*")}, QDir::Files).size(), 1);
            QVERIFY(main.context());
            QVERIFY(view.findChild<app::MyApp *>());
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(backups.isRunning(), 30000);
            QVERIFY(!view.findChild<app::QuorvelDialog *>(QStringLiteral("recoveryDialog")));
            QCOMPARE(tests::BackupTestWorld::markerOf(database), QStringLiteral("live"));
        }
        // The restored file is checked too, and backed up once it passes.
        QTRY_VERIFY_WITH_TIMEOUT(backups.isRunning(), 30000);
        backups.stop();
        // A backup the check began is written to its end before the files go (a large file takes a while on a busy
        // machine), and none starts while they go: a backup left behind would be the newest for the next test.
        const app::BackupLock::Guard backupDone = await(app::DatabaseHelper::instance().backups().lock().acquire());
        auto db = await(app::DatabaseHelper::instance().database());
        app::DatabaseHelper::instance().dropConnection();
        await(db->close());
        for (const QString &name : QDir(folder).entryList({QStringLiteral("Quorvel_DB*")}, QDir::Files))
            QFile::remove(folder + QLatin1Char('/') + name);
    }

    // The check begun while the splash draws has settled the file before the application starts, and the start shows
    // what it found: here a file that is no database, set aside and replaced by the backup, with the restore's notice.
    void preparedStart_checksWhileTheSplashDrawsAndShowsWhatItFound()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString database = folder + QStringLiteral("/Quorvel_DB.db");
        tests::BackupTestWorld::writeFile(database, QByteArray(8192, 'x'));
        const QString backup = folder + QStringLiteral("/Quorvel_DB_backup_20250314.db");
        tests::BackupTestWorld::makeDatabase(backup, QStringLiteral("b14"));
        engine::Preferences::instance().setBool(app::preference_keys::kHasRunBefore, true);
        app::S::load(QStringLiteral("en"));

        ApplicationMain::prepareNormalStart();
        QTRY_COMPARE(QDir(folder).entryList({QStringLiteral("Quorvel_DB.db.corrupt_*")}, QDir::Files).size(), 1);
        QTRY_COMPARE(QFileInfo(database).size(), QFileInfo(backup).size());
        QCOMPARE(tests::BackupTestWorld::markerOf(database), QStringLiteral("b14"));

        ShownStart start;
        QWidget &view = start.view;
        QVERIFY(view.findChild<app::MyApp *>());
        QTRY_VERIFY(view.findChild<app::QuorvelDialog *>(QStringLiteral("recoveryDialog")));
        const QStringList shown = recoveryNoticeTexts(view);
        const app::MyApp::RecoveryTexts told =
            app::MyApp::recoveryTexts(app::DatabaseRecoveryInfo{true, QDateTime(QDate(2025, 3, 14), QTime(0, 0))});
        QVERIFY2(shown.contains(told.title), qPrintable(shown.join(" | ")));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("Quorvel_DB.db.corrupt_*")}, QDir::Files).size(), 1);
        app::DatabaseHelper::instance().backupScheduler().stop();
    }

    // The first start after the set-up tells what it did to the file it found as every later start does: a damaged
    // file (or another program's) set aside, and the backup put in its place or an empty register started. Only the
    // usual first start, which finds no file and makes one, has nothing to tell.
    void firstStart_tellsOfAFileSetAsideOrRestored_data()
    {
        QTest::addColumn<QString>("file");  // at the database path: "none" or "garbage"
        QTest::addColumn<bool>("backup");   // a good backup beside it
        QTest::addColumn<QString>("title"); // the notice's title; empty: no notice
        const app::S s = app::S::current();
        QTest::newRow("damaged file, a backup") << "garbage" << true << s.database_recovery_title_restored();
        QTest::newRow("damaged file, no backup") << "garbage" << false << s.database_recovery_title_failed();
        QTest::newRow("no file yet") << "none" << false << QString();
    }
    void firstStart_tellsOfAFileSetAsideOrRestored()
    {
        QFETCH(QString, file);
        QFETCH(bool, backup);
        QFETCH(QString, title);
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString database = folder + QStringLiteral("/Quorvel_DB.db");
        const auto removeFiles = [&folder] {
            for (const QString &name : QDir(folder).entryList({QStringLiteral("Quorvel_DB*")}, QDir::Files))
                QFile::remove(folder + QLatin1Char('/') + name);
        };
        // What earlier starts left there is no part of this one.
        removeFiles();
        const auto removeAtTheEnd = qScopeGuard(removeFiles);
        if (file == QLatin1String("garbage"))
            tests::BackupTestWorld::writeFile(database, QByteArray(8192, 'x'));
        if (backup)
            tests::BackupTestWorld::makeDatabase(folder + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                                                 QStringLiteral("b14"));
        engine::Preferences::instance().remove(app::preference_keys::kHasRunBefore);
        app::S::load(QStringLiteral("en"));
        app::DatabaseHelper::instance().setDatabasePath(folder);

        ShownStart start;
        QWidget &view = start.view;
        QVERIFY(view.findChild<app::MyApp *>());
        QCOMPARE(engine::Preferences::instance().getBool(app::preference_keys::kHasRunBefore), std::optional(true));
        // The notice comes after the first frame, and the deep check after it starts the backups.
        app::DailyBackupScheduler &backups = app::DatabaseHelper::instance().backupScheduler();
        QTRY_VERIFY_WITH_TIMEOUT(backups.isRunning(), 30000);
        backups.stop();
        const auto *notice = view.findChild<app::QuorvelDialog *>(QStringLiteral("recoveryDialog"));
        const QStringList setAside = QDir(folder).entryList({QStringLiteral("Quorvel_DB.db.corrupt_*")}, QDir::Files);
        if (title.isEmpty()) {
            QVERIFY(!notice);
            QVERIFY(setAside.isEmpty());
            return;
        }
        QVERIFY(notice);
        const QStringList shown = recoveryNoticeTexts(view);
        QVERIFY2(shown.contains(title), qPrintable(shown.join(" | ")));
        // Where the damaged file went, so that nothing it held is out of reach.
        QCOMPARE(setAside.size(), 1);
        QVERIFY2(shown.join(QLatin1Char('\n')).contains(setAside.first()), qPrintable(shown.join(" | ")));
        if (backup)
            QCOMPARE(tests::BackupTestWorld::markerOf(database), QStringLiteral("b14"));
        const app::BackupLock::Guard backupDone = await(app::DatabaseHelper::instance().backups().lock().acquire());
    }

    // A damaged register whose backups are encrypted, with the keyring locked at this start: no empty register is
    // started. The start says why and asks for the password; typed, it restores the backup on Retry and says which
    // file it restored.
    void encryptedBackupsWithTheKeyringLocked_askForThePasswordAndRestoreOnRetry()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString database = folder + QStringLiteral("/Quorvel_DB.db");
        // The database, its backups and files set aside that earlier tests left go; the folder's lock stays.
        for (const QString &name : QDir(folder).entryList({QStringLiteral("Quorvel_DB*")}, QDir::Files)) {
            if (!name.endsWith(QLatin1String(".lock")))
                QFile::remove(folder + QLatin1Char('/') + name);
        }
        const QByteArray damaged(8192, 'x');
        tests::BackupTestWorld::writeFile(database, damaged);
        const QString backup = folder + QStringLiteral("/Quorvel_DB_backup_20250314.db.enc");
        tests::BackupTestWorld::makeEncrypted(backup, QStringLiteral("e14"));
        engine::MemorySecureStore keyring;
        await(keyring.write(app::BackupService::kPasswordKey, tests::BackupTestWorld::kPassword));
        keyring.setLocked(true);
        engine::SecureStore::setInstance(&keyring);
        const auto restoreKeyring = qScopeGuard([] { engine::SecureStore::setInstance(nullptr); });
        // Its encrypted backup goes with it: a later start without the keyring would stop at it.
        const auto removeBackup = qScopeGuard([backup] { QFile::remove(backup); });
        engine::Preferences::instance().setBool(app::preference_keys::kHasRunBefore, true);
        app::S::load(QStringLiteral("en"));
        app::DatabaseHelper::instance().setDatabasePath(folder);

        ShownStart start;
        auto *trouble = start.view.findChild<app::StartupTroubleView *>();
        QVERIFY(trouble);
        QVERIFY(!start.main->context());
        QCOMPARE(trouble->findChild<QLabel *>(QStringLiteral("startupTroubleBody"))->text(),
                 app::S::current().database_unavailable_backups_locked());
        QVERIFY(tests::savePngIfAsked(&start.view, QStringLiteral("startup_trouble_backups_locked.png"), 100));
        QCOMPARE(tests::BackupTestWorld::readFile(database), damaged);
        QCOMPARE(QDir(folder).entryList({QStringLiteral("Quorvel_DB.db.corrupt_*")}, QDir::Files), QStringList());

        auto *password = trouble->findChild<QLineEdit *>(QStringLiteral("startupTroublePassword"));
        QVERIFY(password);
        QTest::keyClicks(password, tests::BackupTestWorld::kPassword);
        QTest::mouseClick(trouble->findChild<QWidget *>(QStringLiteral("startupTroubleRetry")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(start.view.findChild<app::MyApp *>(), 30000);
        QVERIFY(start.main->context());
        QCOMPARE(tests::BackupTestWorld::markerOf(database), QStringLiteral("e14"));
        QTRY_VERIFY(start.view.findChild<app::QuorvelDialog *>(QStringLiteral("recoveryDialog")));
        const QString told = recoveryNoticeTexts(start.view).join(QLatin1Char('\n'));
        QVERIFY2(told.contains(app::S::current().database_recovery_restored_from(backup)), qPrintable(told));
        QCOMPARE(QDir(folder).entryList({QStringLiteral("Quorvel_DB.db.corrupt_*")}, QDir::Files).size(), 1);
        app::DatabaseHelper::instance().backupScheduler().stop();
    }

    // Another copy of the program holds the data folder (started with another runtime folder, so its one-instance
    // lock was not met): the start says so, touches nothing, and starts on Retry once the other copy has ended.
    void databaseOfAnotherCopy_saysSoAndStartsOnRetry()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString database = folder + QStringLiteral("/Quorvel_DB.db");
        QFile::remove(database);
        tests::BackupTestWorld::makeDatabase(database, QStringLiteral("live"));
        const QByteArray before = tests::BackupTestWorld::readFile(database);
        // This process lets go of the folder an earlier start here claimed.
        app::DatabaseHelper::instance().setDatabasePath(folder);
        QProcess other;
        other.start(QStringLiteral("flock"), {app::DataFolderLock::lockPathOf(database), QStringLiteral("cat")});
        QVERIFY(other.waitForStarted());
        // Taken once flock has it: a claim of our own fails from then on.
        QTRY_VERIFY([&database] {
            app::DataFolderLock::Outcome outcome = app::DataFolderLock::Outcome::claimed;
            const std::unique_ptr<app::DataFolderLock> mine = app::DataFolderLock::tryClaim(database, outcome, nullptr);
            return outcome == app::DataFolderLock::Outcome::heldElsewhere;
        }());
        app::DatabaseHelper::instance().restorer().setFolderClaimWaitForTests(std::chrono::milliseconds(200));
        const auto restoreWait = qScopeGuard([] {
            app::DatabaseHelper::instance().restorer().setFolderClaimWaitForTests(
                app::DatabaseRestorer::kFolderClaimWait);
        });

        ShownStart start;
        auto *trouble = start.view.findChild<app::StartupTroubleView *>();
        QVERIFY(trouble);
        QVERIFY(!start.main->context());
        const QString body = trouble->findChild<QLabel *>(QStringLiteral("startupTroubleBody"))->text();
        QCOMPARE(body, app::S::current().database_unavailable_another_copy());
        QVERIFY(tests::savePngIfAsked(&start.view, QStringLiteral("startup_trouble_another_copy.png"), 100));
        QCOMPARE(tests::BackupTestWorld::readFile(database), before);
        QVERIFY(errorLogText().contains(QStringLiteral("the database cannot be used now")));

        other.closeWriteChannel();
        QVERIFY(other.waitForFinished());
        QTest::mouseClick(trouble->findChild<QWidget *>(QStringLiteral("startupTroubleRetry")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(start.view.findChild<app::MyApp *>(), 30000);
        QVERIFY(start.main->context());
        QCOMPARE(tests::BackupTestWorld::markerOf(database), QStringLiteral("live"));
    }

    // Something that is no regular file stands where the database belongs (a folder, a named pipe, which a read
    // would wait on for ever): the start says what stands there, with a Retry that starts once it has been moved.
    void notAFileWhereTheDatabaseBelongs_isToldWithRetry_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("named pipe") << "pipe";
    }
    void notAFileWhereTheDatabaseBelongs_isToldWithRetry()
    {
        QFETCH(QString, kind);
        engine::Preferences::instance().remove(app::preference_keys::kHasRunBefore);
        const QString database =
            QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/Quorvel_DB.db");
        QFile::remove(database);
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(database));
        else
            QVERIFY(!tests::makeNamedPipe(database).isEmpty());

        engine::BinaryMessenger messenger;
        engine::MethodChannel splash(QStringLiteral("com.quorvel/splash"), messenger);
        QStringList splashCalls;
        splash.setMethodCallHandler([&splashCalls](engine::MethodCall call) {
            splashCalls.append(call.method);
            return answer(QStringLiteral("null"), call);
        });
        QWidget view;
        ApplicationMain main({QStringLiteral("--quorvel-normal")}, &view, messenger);
        await(main.run());

        // The folder is told in the interface's language, with a Retry that starts once it has been moved away.
        auto *trouble = view.findChild<app::StartupTroubleView *>();
        QVERIFY(trouble);
        QVERIFY(!view.findChild<QLabel *>(QStringLiteral("startupFailure")));
        // No root will take the host's splash away: the trouble view does, so that its text can be read.
        QCOMPARE(splashCalls, QStringList{QStringLiteral("hideSplash")});
        QCOMPARE(trouble->findChild<QLabel *>(QStringLiteral("startupTroubleBody"))->text(),
                 app::S::current().database_unavailable_not_a_file(database));
        QVERIFY(!main.context());
        QVERIFY(!engine::Preferences::instance().contains(app::preference_keys::kHasRunBefore));
        QVERIFY(errorLogText().contains(QStringLiteral("the database cannot be used now")));
        QVERIFY(!bootstrapLogLines().contains(QStringLiteral("[App] main branch normal")));
        QVERIFY(tests::savePngIfAsked(&view, QStringLiteral("startup_trouble_not_a_file_%1.png").arg(kind), 100));
        QVERIFY(QFileInfo(database).isDir() ? QDir(database).removeRecursively() : QFile::remove(database));
        QTest::mouseClick(trouble->findChild<QWidget *>(QStringLiteral("startupTroubleRetry")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(view.findChild<app::MyApp *>(), 30000);
        QVERIFY(main.context());
    }
};

QUORVEL_TEST_MAIN(TestApplicationMain)
#include "tst_application_main.moc"
