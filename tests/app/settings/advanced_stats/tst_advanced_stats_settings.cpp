#include "app/data/db/preference_keys.h"
#include "app/settings/advanced_stats/advanced_stats_settings.h"
#include "engine/prefs/preferences.h"
#include "tests/support/test_environment.h"

#include <QTemporaryDir>

using namespace quorvel;
using app::AdvancedStatsSettings;
namespace keys = app::preference_keys;

namespace {
const QString kReload = QStringLiteral("<reload>");
} // namespace

// The settings page's copy of the app-usage sampling preferences: what it reads, what each change writes, and the
// sampler's reload after it.
class TestAdvancedStatsSettings : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    std::unique_ptr<engine::Preferences> m_preferences;
    // The keys written and the reloads asked, in their order.
    QStringList m_events;

    std::unique_ptr<AdvancedStatsSettings> make()
    {
        return std::make_unique<AdvancedStatsSettings>(
            AdvancedStatsSettings::Services{*m_preferences, [this] { m_events.append(kReload); }});
    }

private slots:
    void init()
    {
        m_preferences = std::make_unique<engine::Preferences>(m_dir.filePath(QStringLiteral("prefs.ini")));
        m_preferences->clear();
        m_events.clear();
        connect(m_preferences.get(), &engine::Preferences::changed, this,
                [this](const QString &key) { m_events.append(key); });
    }

    void cleanup() { m_preferences.reset(); }

    void load_data()
    {
        QTest::addColumn<QVariant>("enabled");
        QTest::addColumn<QVariant>("mode");
        QTest::addColumn<QVariant>("apps");
        QTest::addColumn<bool>("expectedEnabled");
        QTest::addColumn<bool>("expectedAllTime");
        QTest::addColumn<QStringList>("expectedApps");
        const QStringList apps{"bundle:/usr/bin/gimp|GIMP", "Figma"};
        QTest::newRow("nothing stored: off, all time, none")
            << QVariant() << QVariant() << QVariant() << false << true << QStringList();
        QTest::newRow("on, orders only, two apps")
            << QVariant(true) << QVariant("orders_only") << QVariant(apps) << true << false << apps;
        QTest::newRow("off, all time") << QVariant(false) << QVariant("all_time") << QVariant() << false << true
                                       << QStringList();
        QTest::newRow("unknown mode: all time")
            << QVariant(true) << QVariant("ORDERS_ONLY") << QVariant() << true << true << QStringList();
        QTest::newRow("flag of another type: off")
            << QVariant("true") << QVariant() << QVariant() << false << true << QStringList();
    }

    void load()
    {
        QFETCH(QVariant, enabled);
        QFETCH(QVariant, mode);
        QFETCH(QVariant, apps);
        QFETCH(bool, expectedEnabled);
        QFETCH(bool, expectedAllTime);
        QFETCH(QStringList, expectedApps);
        if (enabled.typeId() == QMetaType::Bool)
            m_preferences->setBool(keys::kAdvancedStatsEnabled, enabled.toBool());
        else if (enabled.isValid())
            m_preferences->setString(keys::kAdvancedStatsEnabled, enabled.toString());
        if (mode.isValid())
            m_preferences->setString(keys::kAdvancedStatsMode, mode.toString());
        if (apps.isValid())
            m_preferences->setStringList(keys::kAdvancedStatsTrackedApps, apps.toStringList());
        m_events.clear();

        auto settings = make();
        QCOMPARE(settings->isEnabled(), false);
        QCOMPARE(settings->logsAllTime(), true);
        settings->load();
        QCOMPARE(settings->isEnabled(), expectedEnabled);
        QCOMPARE(settings->logsAllTime(), expectedAllTime);
        QCOMPARE(settings->trackedApps(), expectedApps);
        QCOMPARE(m_events, QStringList()); // reading writes nothing and reloads nothing
    }

    void eachChange_savesAllThreeThenReloads_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("apps");
        const QStringList apps{"bundle:/opt/a|A"};
        QTest::newRow("switched on") << "on" << true << "all_time" << QStringList();
        QTest::newRow("orders only") << "orders" << false << "orders_only" << QStringList();
        QTest::newRow("all time") << "all" << false << "all_time" << QStringList();
        QTest::newRow("tracked list") << "apps" << false << "all_time" << apps;
    }

    void eachChange_savesAllThreeThenReloads()
    {
        QFETCH(QString, change);
        QFETCH(bool, enabled);
        QFETCH(QString, mode);
        QFETCH(QStringList, apps);
        auto settings = make();
        settings->load();
        if (change == QLatin1String("on"))
            settings->setEnabled(true);
        else if (change == QLatin1String("orders"))
            settings->setLogsAllTime(false);
        else if (change == QLatin1String("all"))
            settings->setLogsAllTime(true);
        else
            settings->setTrackedApps(apps);
        QCOMPARE(m_events, (QStringList{keys::kAdvancedStatsEnabled, keys::kAdvancedStatsMode,
                                        keys::kAdvancedStatsTrackedApps, kReload}));
        QCOMPARE(m_preferences->getBool(keys::kAdvancedStatsEnabled), std::optional(enabled));
        QCOMPARE(m_preferences->getString(keys::kAdvancedStatsMode), std::optional(mode));
        QCOMPARE(m_preferences->getStringList(keys::kAdvancedStatsTrackedApps), std::optional(apps));
    }

    void switchingOff_keepsTheModeAndTheList()
    {
        const QStringList apps{"bundle:/opt/a|A", "Figma"};
        m_preferences->setBool(keys::kAdvancedStatsEnabled, true);
        m_preferences->setString(keys::kAdvancedStatsMode, QStringLiteral("orders_only"));
        m_preferences->setStringList(keys::kAdvancedStatsTrackedApps, apps);
        auto settings = make();
        settings->load();
        m_events.clear();
        settings->setEnabled(false);
        QCOMPARE(m_events, (QStringList{keys::kAdvancedStatsEnabled, kReload}));
        QCOMPARE(m_preferences->getString(keys::kAdvancedStatsMode), QStringLiteral("orders_only"));
        QCOMPARE(m_preferences->getStringList(keys::kAdvancedStatsTrackedApps), apps);
        QVERIFY(!settings->logsAllTime());
        QCOMPARE(settings->trackedApps(), apps);
    }

    void withoutASampler_savesAll()
    {
        AdvancedStatsSettings settings({*m_preferences, {}});
        settings.setLogsAllTime(false);
        QVERIFY(settings.save());
        QCOMPARE(m_preferences->getString(keys::kAdvancedStatsMode), QStringLiteral("orders_only"));
    }
};

QUORVEL_TEST_MAIN(TestAdvancedStatsSettings)
#include "tst_advanced_stats_settings.moc"
