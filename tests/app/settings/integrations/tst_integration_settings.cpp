// The Integrations card's values over a temporary register and preferences: Adobe Bridge, the timer's applications
// and launch at login as the desktop keeps it; and the Bridge search dialog's steps.
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/db/settings_keys.h"
#include "app/l10n/s.h"
#include "app/settings/integrations/bridge_search_dialog.h"
#include "app/settings/integrations/integration_settings.h"
#include "app/settings/integrations/integrations_section.h"
#include "app/settings/integrations/timer_apps_dialog.h"
#include "app/stats/advanced/running_app_chip.h"
#include "app/stats/advanced/tracked_apps_dialog.h"
#include "app/ui/widgets/clamped_label.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/scripted_settings_platform.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ScriptedSettingsPlatform;
using quorvel::tests::SettingsScript;

class TestIntegrationSettings : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::shared_ptr<SettingsScript> m_script;
    engine::BinaryMessenger m_messenger;
    std::optional<QString> m_installedBridge;
    // The desktop's launch at login, and whether it takes a change.
    bool m_launchOn = false;
    bool m_launchRefuses = false;

    std::unique_ptr<IntegrationSettings> makeSettings()
    {
        return std::make_unique<IntegrationSettings>(IntegrationSettings::Services{
            DatabaseHelper::instance(), *m_preferences, std::make_shared<ScriptedSettingsPlatform>(m_script),
            m_messenger, [this] { return m_installedBridge; }});
    }
    std::optional<QString> setting(const QString &key)
    {
        const QStringList rows =
            m_database.file().rows(QStringLiteral("SELECT value FROM settings WHERE key = '%1'").arg(key));
        return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
    }

private slots:
    void init()
    {
        S::load(QStringLiteral("en"));
        m_database.open(QStringLiteral("integrations"));
        m_folder = std::make_unique<QTemporaryDir>();
        m_preferences = std::make_unique<engine::Preferences>(m_folder->filePath(QStringLiteral("prefs.ini")));
        m_script = std::make_shared<SettingsScript>();
        m_installedBridge.reset();
        m_launchOn = false;
        m_launchRefuses = false;
        engine::MethodChannel(engine::channel_names::kStartup, m_messenger)
            .setMethodCallHandler([this](engine::MethodCall call) -> QCoro::Task<QVariant> {
                if (call.method == engine::channel_names::kIsLaunchAtLoginEnabled)
                    co_return QVariant(m_launchOn);
                if (m_launchRefuses)
                    co_return QVariant(false);
                m_launchOn = call.arguments.toMap().value(engine::channel_names::kEnabledArgument).toBool();
                co_return QVariant(true);
            });
    }

    void bridge_loadFindsAndStoresAnInstalledOne()
    {
        m_installedBridge = QStringLiteral("/opt/Adobe/Adobe Bridge 2025/Bridge.exe");
        auto settings = makeSettings();
        await(settings->loadBridgeSettings());
        QVERIFY(!settings->useBridge());
        QCOMPARE(settings->bridgeFileName(), QStringLiteral("Bridge.exe"));
        QCOMPARE(setting(settings_keys::kBridgePath), m_installedBridge);
    }

    // The found program's file name keeps to its line of the card: cut with "…" (whole in the tool tip), the card no
    // wider than the panel, and an override in the name turns only the name.
    void bridge_fileNameKeepsToItsLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("plain") << QStringLiteral("Bridge.exe") << false;
        QTest::newRow("250 characters") << QString(246, u'n') + QStringLiteral(".exe") << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
    }
    void bridge_fileNameKeepsToItsLine()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        m_installedBridge = QStringLiteral("/opt/Adobe/") + name;
        auto settings = makeSettings();
        await(settings->loadBridgeSettings());
        auto window = quorvel::tests::programWindow(QSize(428, 300));
        auto *section = new IntegrationsSection(*settings, nullptr, window.get());
        section->resize(window->width(), section->heightForWidth(window->width()) > 0
                                             ? section->heightForWidth(window->width())
                                             : section->sizeHint().height());
        section->show();
        section->refresh();
        QVERIFY2(section->minimumSizeHint().width() <= 428,
                 qPrintable(QString::number(section->minimumSizeHint().width())));
        auto *file = section->findChild<ClampedLabel *>(QStringLiteral("bridgeFileName"));
        QVERIFY(file);
        QTRY_VERIFY(file->isVisible());
        QCOMPARE(file->text(), name);
        const QString shown = file->shownText();
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        QVERIFY2(quorvel::tests::readsAsItsFolder(shown), qPrintable(shown));
        if (!cut)
            QCOMPARE(shown, quorvel::tests::withoutDirectionControls(name));
    }

    void bridge_useSkipAndClear()
    {
        auto settings = makeSettings();
        await(settings->loadBridgeSettings());
        settings->useFoundBridge(QStringLiteral("/opt/bridge/Bridge"));
        QTRY_COMPARE(setting(settings_keys::kUseBridge), std::optional(QStringLiteral("true")));
        QTRY_COMPARE(setting(settings_keys::kBridgePath), std::optional(QStringLiteral("/opt/bridge/Bridge")));

        // Unticked: off, the path kept for the next time.
        await(settings->clearBridge());
        QCOMPARE(setting(settings_keys::kUseBridge), std::optional(QStringLiteral("false")));
        QCOMPARE(setting(settings_keys::kBridgePath), std::optional(QStringLiteral("/opt/bridge/Bridge")));
        QCOMPARE(settings->bridgeFileName(), QString());

        // Skipped: nothing written.
        await(DatabaseHelper::instance().settings().insertOrUpdateSetting(settings_keys::kUseBridge,
                                                                          QStringLiteral("keep")));
        settings->skipBridge();
        QTest::qWait(20);
        QCOMPARE(setting(settings_keys::kUseBridge), std::optional(QStringLiteral("keep")));
    }

    void timerApps_addedRawAndMatchedLoosely()
    {
        auto settings = makeSettings();
        settings->loadTrackedApps();
        await(settings->addTrackedApp(QStringLiteral(" Adobe Photoshop 2025")));
        QCOMPARE(m_preferences->getStringList(preference_keys::kTrackedApps),
                 std::optional(QStringList{QStringLiteral(" Adobe Photoshop 2025")}));
        QVERIFY(settings->isAppTracked(QStringLiteral("adobe photoshop 2025 ")));
        QVERIFY(!settings->isAppTracked(QStringLiteral("Adobe Photoshop")));
        await(settings->addTrackedApp(QStringLiteral("ADOBE PHOTOSHOP 2025")));
        QCOMPARE(settings->trackedApps().size(), 1);

        settings->setSyncWithApps(true);
        QTRY_COMPARE(m_preferences->getBool(preference_keys::kSyncWithApps), std::optional(true));
        await(settings->removeTrackedApp(QStringLiteral(" Adobe Photoshop 2025")));
        QCOMPARE(m_preferences->getStringList(preference_keys::kTrackedApps), std::optional(QStringList()));
    }

    void launchAtLogin_followsTheDesktop()
    {
        // The desktop has it on and nothing is stored: ticked, and "true" written.
        m_launchOn = true;
        auto settings = makeSettings();
        await(settings->initializeStartupLaunchPreference());
        QVERIFY(settings->isStartupLaunchReady() && !settings->isStartupLaunchBusy());
        QVERIFY(settings->launchAtStartup());
        QCOMPARE(setting(settings_keys::kLaunchAtStartup), std::optional(QStringLiteral("true")));

        await(settings->toggleStartupLaunch(false));
        QVERIFY(!settings->launchAtStartup() && !m_launchOn);
        QCOMPARE(setting(settings_keys::kLaunchAtStartup), std::optional(QStringLiteral("false")));

        // Refused: the box stays, the user is told.
        m_launchRefuses = true;
        await(settings->toggleStartupLaunch(true));
        QVERIFY(!settings->launchAtStartup());
        QCOMPARE(m_script->notices.last().message, QStringLiteral("Could not change the start-up setting."));
        QCOMPARE(setting(settings_keys::kLaunchAtStartup), std::optional(QStringLiteral("false")));
    }

    // The timer's dialog adds a running application's name as the desktop reports it, and dims the chip of one
    // listed under another case or with spaces around.
    void timerAppsDialog_addsTheRawNameAndDimsListedOnes()
    {
        engine::MethodChannel(engine::channel_names::kActiveApp, m_messenger)
            .setMethodCallHandler([](engine::MethodCall call) -> QCoro::Task<QVariant> {
                if (call.method != engine::channel_names::kGetRunningApps)
                    co_return QVariant();
                const QVariantList apps{QVariantMap{{QStringLiteral("name"), QStringLiteral("Adobe Photoshop 2025")},
                                                    {QStringLiteral("bundleId"), QStringLiteral("/opt/ps")}},
                                        QVariantMap{{QStringLiteral("name"), QStringLiteral("Inkscape")},
                                                    {QStringLiteral("bundleId"), QStringLiteral("/usr/bin/inkscape")}}};
                co_return QVariant(apps);
            });
        m_preferences->setStringList(preference_keys::kTrackedApps, {QStringLiteral("  adobe PHOTOSHOP 2025 ")});
        auto settings = makeSettings();
        settings->loadTrackedApps();
        auto window = quorvel::tests::programWindow(QSize(428, 700));
        TrackedAppsDialog *dialog = TimerAppsDialog::showFor(window.get(), *settings, m_messenger);
        QTRY_COMPARE(dialog->chips().size(), 2);
        QCOMPARE(dialog->chips().at(0)->opacity(), RunningAppChip::kTrackedOpacity);
        QCOMPARE(dialog->chips().at(1)->opacity(), 1.0);
        QVERIFY(quorvel::tests::savePngIfAsked(window.get(), QStringLiteral("timer_apps_dialog.png"), 100));
        QTest::mouseClick(dialog->chips().at(1), Qt::LeftButton);
        QTRY_COMPARE(m_preferences->getStringList(preference_keys::kTrackedApps),
                     std::optional(QStringList{QStringLiteral("  adobe PHOTOSHOP 2025 "), QStringLiteral("Inkscape")}));
        TrackedAppsDialog *fresh = nullptr;
        QTRY_VERIFY((fresh = window->findChildren<TrackedAppsDialog *>().value(0)) && fresh != dialog &&
                    fresh->chips().size() == 2);
        QCOMPARE(fresh->chips().at(1)->opacity(), RunningAppChip::kTrackedOpacity);
        QCOMPARE(fresh->shownEntries().size(), 2);
    }

    void searchDialog_stepsThenTheResult_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("right");
        QTest::newRow("found") << "/opt/Adobe/Bridge.exe"
                               << "Adobe Bridge found!"
                               << "Use Bridge";
        QTest::newRow("not found") << QString() << "Adobe Bridge not found"
                                   << "Select manually";
        QTest::newRow("found, a name of 250 characters")
            << QStringLiteral("/opt/Adobe/") + QString(246, u'n') + QStringLiteral(".exe") << "Adobe Bridge found!"
            << "Use Bridge";
        QTest::newRow("found, an override in the name")
            << QStringLiteral("/opt/Adobe/Evil\u202Efdp.exe") << "Adobe Bridge found!"
            << "Use Bridge";
    }
    void searchDialog_stepsThenTheResult()
    {
        QFETCH(QString, installed);
        QFETCH(QString, result);
        QFETCH(QString, right);
        auto window = quorvel::tests::programWindow(QSize(428, 700));
        quorvel::tests::ManualTimerSource timers;
        BridgeSearchDialog::Hooks hooks;
        hooks.timers = &timers;
        hooks.locate = [installed]() -> std::optional<QString> {
            return installed.isNull() ? std::nullopt : std::optional(installed);
        };
        std::optional<QString> found;
        bool skipped = false;
        BridgeSearchDialog *dialog = BridgeSearchDialog::showFor(
            window.get(), hooks, [&found](const QString &path) { found = path; }, [&skipped] { skipped = true; });
        QCOMPARE(dialog->currentSearchStatus(), QStringLiteral("Checking the program folders..."));
        QVERIFY(!dialog->leftButton()->isVisible());
        QVERIFY(!dialog->isBarrierDismissible());
        timers.advance(std::chrono::milliseconds(799));
        QCOMPARE(dialog->currentSearchStatus(), QStringLiteral("Checking the program folders..."));
        timers.advance(std::chrono::milliseconds(1));
        QCOMPARE(dialog->currentSearchStatus(), QStringLiteral("Looking for latest versions..."));
        timers.advance(std::chrono::milliseconds(600));
        QCOMPARE(dialog->currentSearchStatus(), QStringLiteral("Checking Adobe Bridge versions..."));
        QVERIFY(dialog->isSearching());
        timers.advance(std::chrono::milliseconds(400));
        QVERIFY(!dialog->isSearching());
        QCOMPARE(dialog->resultStatus(), result);
        QCOMPARE(dialog->rightButton()->text(), right);
        // The found file's name keeps to the dialog, cut with "…" where it goes on and isolated.
        if (!installed.isNull()) {
            auto *file = dialog->findChild<ClampedLabel *>(QStringLiteral("bridgeFileName"));
            QVERIFY(file);
            QVERIFY2(dialog->width() <= window->width(), qPrintable(QString::number(dialog->width())));
            const QString shown = file->shownText();
            QCOMPARE(shown.endsWith(QChar(0x2026)), installed.size() > 200);
            for (const QString &line : shown.split(u'\n'))
                QVERIFY2(quorvel::tests::readsAsItsFolder(line),
                         qPrintable(line));
        }
        QVERIFY(quorvel::tests::savePngIfAsked(
            window.get(),
            QStringLiteral("bridge_search_%1.png")
                .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').replace(u',', u'_')),
            100));
        QTest::mouseClick(dialog->leftButton(), Qt::LeftButton);
        QVERIFY(skipped);
        QCOMPARE(found, std::nullopt);
    }

    // A file picked by hand is taken when "bridge" is anywhere in its path; otherwise the user is told.
    void searchDialog_manualPick_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("file name") << "/usr/local/bin/adobe-bridge" << true;
        QTest::newRow("folder name") << "/opt/Adobe BRIDGE 2025/run" << true;
        QTest::newRow("no bridge") << "/usr/bin/gimp" << false;
    }
    void searchDialog_manualPick()
    {
        QFETCH(QString, picked);
        QFETCH(bool, accepted);
        auto window = quorvel::tests::programWindow(QSize(428, 700));
        quorvel::tests::ManualTimerSource timers;
        QStringList errors;
        BridgeSearchDialog::Hooks hooks;
        hooks.timers = &timers;
        hooks.locate = [] { return std::optional<QString>(); };
        hooks.pickFile = [picked]() -> QCoro::Task<std::optional<QString>> { co_return picked; };
        hooks.showError = [&errors](const QString &message) { errors << message; };
        std::optional<QString> found;
        BridgeSearchDialog *dialog = BridgeSearchDialog::showFor(
            window.get(), hooks, [&found](const QString &path) { found = path; }, [] {});
        QPointer<BridgeSearchDialog> guard(dialog);
        timers.advance(std::chrono::milliseconds(1800));
        QTest::mouseClick(dialog->rightButton(), Qt::LeftButton);
        QTRY_COMPARE(found.has_value() || !errors.isEmpty(), true);
        QCOMPARE(found, accepted ? std::optional(picked) : std::nullopt);
        QCOMPARE(errors, accepted ? QStringList()
                                  : QStringList{QStringLiteral("Selected file doesn't look like Adobe Bridge")});
        QCOMPARE(guard && guard->isVisible(), !accepted);
    }
};

QUORVEL_TEST_MAIN(TestIntegrationSettings)

#include "tst_integration_settings.moc"
