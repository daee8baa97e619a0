#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/platform/active_app_helper.h"
#include "app/settings/advanced_stats/advanced_stats_rows.h"
#include "app/stats/advanced/running_app_chip.h"
#include "app/stats/advanced/tracked_apps_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quorvel;
using app::AdvancedStatsRows;
using app::TrackedAppsDialog;
namespace keys = app::preference_keys;
namespace names = engine::channel_names;

namespace {

QCoro::Task<QVariant> runningApps(engine::MethodCall call)
{
    QVariant answer;
    if (call.method == names::kGetRunningApps)
        answer = QVariantList{
            QVariantMap{{QStringLiteral("name"), QStringLiteral("GIMP")},
                        {QStringLiteral("bundleId"), QStringLiteral("/usr/bin/gimp")}},
            QVariantMap{{QStringLiteral("name"), QStringLiteral("Krita")},
                        {QStringLiteral("bundleId"), QStringLiteral("/usr/bin/krita")}},
        };
    co_return answer;
}

} // namespace

// The app-usage rows of the settings page: what they show from the preferences, what each control stores, the
// sampler's reload after it, and the dialog they open.
class TestAdvancedStatsRows : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<QWidget> m_window;
    int m_reloads = 0;

    AdvancedStatsRows *showRows()
    {
        QWidget *root = tests::programRoot(m_window.get());
        auto *rows = new AdvancedStatsRows({*m_preferences, [this] { ++m_reloads; }}, m_messenger, root);
        root->layout()->addWidget(rows);
        rows->show();
        return rows;
    }

    void store(bool enabled, const QString &mode, const QStringList &apps = {})
    {
        m_preferences->setBool(keys::kAdvancedStatsEnabled, enabled);
        m_preferences->setString(keys::kAdvancedStatsMode, mode);
        m_preferences->setStringList(keys::kAdvancedStatsTrackedApps, apps);
    }

    TrackedAppsDialog *shownDialog()
    {
        TrackedAppsDialog *shown = nullptr;
        (void)QTest::qWaitFor(
            [&] {
                shown = nullptr;
                for (TrackedAppsDialog *dialog : m_window->findChildren<TrackedAppsDialog *>()) {
                    if (dialog->isVisible() && !dialog->isAskingForApps())
                        shown = dialog;
                }
                return shown != nullptr;
            },
            2000);
        return shown;
    }

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        engine::MethodChannel(names::kActiveApp, m_messenger).setMethodCallHandler(&runningApps);
    }

    void init()
    {
        app::S::load(QStringLiteral("en"));
        app::ActiveAppHelper::clearIconCacheForTests();
        m_preferences = std::make_unique<engine::Preferences>(m_dir.filePath(QStringLiteral("prefs.ini")));
        m_preferences->clear();
        m_reloads = 0;
        // The page's dark ground behind the rows only: a dialog laid over the window keeps its own look.
        m_window = tests::programWindow({420, 560});
        QPalette ground = m_window->palette();
        ground.setColor(QPalette::Window, app::AppColors::settingsBottom());
        m_window->setPalette(ground);
        m_window->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(tests::programRoot(m_window.get()));
        column->setContentsMargins(20, 20, 20, 20);
        column->setAlignment(Qt::AlignTop);
    }

    void cleanup()
    {
        m_window.reset();
        m_preferences.reset();
    }

    void showsWhatIsStored_data()
    {
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("allTime");
        QTest::newRow("nothing stored: off") << QVariant() << QString() << true;
        QTest::newRow("on, all time") << QVariant(true) << "all_time" << true;
        QTest::newRow("on, orders only") << QVariant(true) << "orders_only" << false;
        QTest::newRow("off, orders only") << QVariant(false) << "orders_only" << false;
    }

    void showsWhatIsStored()
    {
        QFETCH(QVariant, enabled);
        QFETCH(QString, mode);
        QFETCH(bool, allTime);
        if (enabled.isValid())
            store(enabled.toBool(), mode);
        AdvancedStatsRows *rows = showRows();
        QCOMPARE(rows->enabledBox()->isChecked(), enabled.toBool());
        QCOMPARE(rows->details()->isVisible(), enabled.toBool());
        QCOMPARE(rows->allTimeButton()->isChecked(), allTime);
        QCOMPARE(rows->ordersOnlyButton()->isChecked(), !allTime);
        QCOMPARE(m_reloads, 0);
    }

    void controls_storeAtOnceAndReload()
    {
        AdvancedStatsRows *rows = showRows();
        QTest::mouseClick(rows->enabledBox(), Qt::LeftButton);
        QCOMPARE(m_preferences->getBool(keys::kAdvancedStatsEnabled), true);
        QCOMPARE(m_preferences->getString(keys::kAdvancedStatsMode), QStringLiteral("all_time"));
        QCOMPARE(m_reloads, 1);
        QVERIFY(rows->details()->isVisible());

        QTest::mouseClick(rows->ordersOnlyButton(), Qt::LeftButton);
        QCOMPARE(m_preferences->getString(keys::kAdvancedStatsMode), QStringLiteral("orders_only"));
        QVERIFY(!rows->allTimeButton()->isChecked());
        QCOMPARE(m_reloads, 2);

        QTest::mouseClick(rows->allTimeButton(), Qt::LeftButton);
        QCOMPARE(m_preferences->getString(keys::kAdvancedStatsMode), QStringLiteral("all_time"));
        QCOMPARE(m_reloads, 3);

        QTest::mouseClick(rows->enabledBox(), Qt::LeftButton);
        QCOMPARE(m_preferences->getBool(keys::kAdvancedStatsEnabled), false);
        QCOMPARE(m_reloads, 4);
        QVERIFY(!rows->details()->isVisible());
    }

    void addAppsRow_opensTheDialogOnTheStoredList()
    {
        store(true, QStringLiteral("all_time"), {QStringLiteral("bundle:/usr/bin/krita|Krita")});
        AdvancedStatsRows *rows = showRows();
        QTest::mouseClick(rows->addAppsRow(), Qt::LeftButton);
        TrackedAppsDialog *dialog = shownDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->shownEntries(), QStringList{"bundle:/usr/bin/krita|Krita"});
        QCOMPARE(dialog->chips().size(), 2);
        QVERIFY(!dialog->chips()[1]->isEnabled());

        QTest::mouseClick(dialog->chips()[0], Qt::LeftButton);
        const QStringList both{"bundle:/usr/bin/krita|Krita", "bundle:/usr/bin/gimp|GIMP"};
        QCOMPARE(m_preferences->getStringList(keys::kAdvancedStatsTrackedApps), both);
        QCOMPARE(m_preferences->getBool(keys::kAdvancedStatsEnabled), true);
        QCOMPARE(m_reloads, 1);
        dialog = shownDialog();
        QVERIFY(dialog);
        QCOMPARE(dialog->shownEntries(), both);
        QVERIFY(!dialog->chips()[0]->isEnabled());

        QTest::mouseClick(dialog->deleteButtons()[0], Qt::LeftButton);
        QCOMPARE(m_preferences->getStringList(keys::kAdvancedStatsTrackedApps),
                 QStringList{"bundle:/usr/bin/gimp|GIMP"});
        QCOMPARE(rows->settings().trackedApps(), QStringList{"bundle:/usr/bin/gimp|GIMP"});
        QCOMPARE(m_reloads, 2);
        QVERIFY(shownDialog());
    }

    // The switch, its two modes and its row speak the interface's language.
    void textsFollowTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("en") << "en"
                            << QStringList{"Advanced statistics", "Log all time", "Log orders only",
                                           "Add apps to statistics"};
        QTest::newRow("pl") << "pl"
                            << QStringList{"Zaawansowane statystyki", "Loguj cały czas", "Loguj tylko zlecenia",
                                           "Dodaj aplikacje do statystyk"};
        QTest::newRow("de") << "de"
                            << QStringList{"Erweiterte Statistik", "Gesamte Zeit erfassen", "Nur Aufträge erfassen",
                                           "Apps zur Statistik hinzufügen"};
    }

    void textsFollowTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, texts);
        app::S::load(language);
        store(true, QStringLiteral("orders_only"));
        AdvancedStatsRows *rows = showRows();
        QCOMPARE(rows->enabledBox()->text(), texts.at(0));
        QCOMPARE(rows->allTimeButton()->text(), texts.at(1));
        QCOMPARE(rows->ordersOnlyButton()->text(), texts.at(2));
        QCOMPARE(rows->addAppsRow()->accessibleName(), texts.at(3));
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_rows_%1.png").arg(language), 200));
        rows->showTrackedAppsDialog();
        QVERIFY(shownDialog());
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_rows_dialog_%1.png").arg(language),
                                      200));
    }
};

QUORVEL_TEST_MAIN(TestAdvancedStatsRows)
#include "tst_advanced_stats_rows.moc"
