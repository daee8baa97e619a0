// The settings page's state over a temporary database: the loads on a new and a filled register, the orders root
// choice, the two switches, the subfolder list, the header's taps and what follows the move of the orders folder.
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/settings_keys.h"
#include "app/l10n/s.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "app/settings/options_screen/options_screen_state.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/order_folder_world.h"
#include "tests/support/scripted_settings_platform.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTest>

using namespace quorvel::app;
using namespace quorvel;
using quorvel::tests::await;
using quorvel::tests::OrderFolderWorld;
using quorvel::tests::ScriptedSettingsPlatform;
using quorvel::tests::SettingsScript;

Q_DECLARE_METATYPE(SettingsScript::Write)

class TestOptionsScreenState : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::unique_ptr<OrderFolderWorld> m_world;
    std::shared_ptr<SettingsScript> m_script;
    DateFormatPreferences m_dateFormats;

    std::unique_ptr<OptionsScreenState> makeState(const QString &version = QStringLiteral("2.4.1"))
    {
        auto state = std::make_unique<OptionsScreenState>(OptionsScreenState::Services{
            DatabaseHelper::instance(), m_dateFormats, std::make_shared<ScriptedSettingsPlatform>(m_script),
            [version] { return version; }, engine::Preferences::instance()});
        return state;
    }
    std::optional<QString> setting(const QString &key) const
    {
        const QStringList rows = m_world->file().rows(
            QStringLiteral("SELECT value FROM settings WHERE key = %1").arg(OrderFolderWorld::quoted(key)));
        return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
    }
    void store(const QString &key, const std::optional<QString> &value) const
    {
        m_world->file().exec(QStringLiteral("DELETE FROM settings WHERE key = %1").arg(OrderFolderWorld::quoted(key)));
        if (value)
            m_world->file().exec(QStringLiteral("INSERT INTO settings (key, value) VALUES (%1, %2)")
                                     .arg(OrderFolderWorld::quoted(key), OrderFolderWorld::quoted(*value)));
        DatabaseHelper::instance().settings().clearCache();
    }
    QStringList noticeTexts() const
    {
        QStringList texts;
        for (const SettingsScript::Notice &notice : m_script->notices)
            texts << notice.title + QLatin1Char('|') + notice.message;
        return texts;
    }

private slots:
    void init()
    {
        S::load(QStringLiteral("en"));
        m_world = std::make_unique<OrderFolderWorld>(QDir::tempPath() + QStringLiteral("/options%1").arg(++m_counter));
        m_script = std::make_shared<SettingsScript>();
    }

    // A register that never stored the optional settings loads as "not set", without the error notice, and keeps
    // loading the values after them.
    void load_onANewRegister_treatsMissingSettingsAsNotSet()
    {
        for (const QString &key : {settings_keys::kDirectoryPath, settings_keys::kCatalogName,
                                   settings_keys::kDefaultRate, settings_keys::kCustomDirectories})
            store(key, std::nullopt);
        store(settings_keys::kCopyOrderConfirmationText, QStringLiteral("true"));
        auto state = makeState();
        await(state->loadSettings());
        await(state->loadCustomDirectories());
        QCOMPARE(noticeTexts(), QStringList());
        QCOMPARE(state->ordersRoot(), std::nullopt);
        QCOMPARE(state->folderName(), QString());
        QCOMPARE(state->defaultRate(), std::nullopt);
        QCOMPARE(state->openFolderAfterOrderCreation(), true);
        QCOMPARE(state->copyConfirmationText(), true);
        QCOMPARE(state->customDirectories(), QStringList());
        QCOMPARE(state->selectedPathValue(), QStringLiteral("-"));
        QVERIFY(state->latestStorage().has_value());
    }

    void load_readsTheStoredValues()
    {
        store(settings_keys::kCatalogName, QStringLiteral("Zlecenia"));
        store(settings_keys::kDefaultRate, QStringLiteral("85.5"));
        store(settings_keys::kOpenFolderAfterOrderCreation, QStringLiteral("false"));
        store(settings_keys::kCustomDirectories, QStringLiteral(" a , ,b"));
        auto state = makeState();
        await(state->loadSettings());
        await(state->loadCustomDirectories());
        QCOMPARE(state->ordersRoot(), std::optional(m_world->root()));
        QCOMPARE(state->folderName(), QStringLiteral("Zlecenia"));
        QCOMPARE(state->defaultRate(), std::optional(85.5));
        QCOMPARE(state->openFolderAfterOrderCreation(), false);
        QCOMPARE(state->copyConfirmationText(), false);
        QCOMPARE(state->customDirectories(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(state->selectedPathValue(), m_world->root() + QStringLiteral("/Zlecenia"));
        state->setFolderName(QString());
        QCOMPARE(state->selectedPathValue(), m_world->root());
    }

    void switches_storeTheirValueAtOnce()
    {
        auto state = makeState();
        state->setOpenFolderAfterOrderCreation(false);
        state->setCopyConfirmationText(true);
        QTRY_COMPARE(setting(settings_keys::kOpenFolderAfterOrderCreation), std::optional(QStringLiteral("false")));
        QTRY_COMPARE(setting(settings_keys::kCopyOrderConfirmationText), std::optional(QStringLiteral("true")));
        QVERIFY(await(DatabaseHelper::instance().settings().shouldCopyOrderConfirmationText()));
    }

    void subfolders_areCleanedCappedAndStored()
    {
        store(settings_keys::kCustomDirectories, std::nullopt);
        auto state = makeState();
        using Add = OptionsScreenState::AddResult;
        QCOMPARE(state->addDirectory(QStringLiteral("Print/Final:A,old")), Add::added);
        QTRY_COMPARE(setting(settings_keys::kCustomDirectories), std::optional(QStringLiteral("Print_Final_A_old")));
        QCOMPARE(state->addDirectory(QStringLiteral("Print_Final_A_old")), Add::unchanged);
        QCOMPARE(state->addDirectory(QStringLiteral("..")), Add::refused);
        QCOMPARE(state->addDirectory(QStringLiteral("   ")), Add::unchanged);
        for (int i = 2; i <= 10; ++i)
            QCOMPARE(state->addDirectory(QStringLiteral("F%1").arg(i)), Add::added);
        QCOMPARE(state->addDirectory(QStringLiteral("F11")), Add::limit);
        QCOMPARE(state->customDirectories().size(), 10);
        QTRY_COMPARE(setting(settings_keys::kCustomDirectories)->count(QLatin1Char(',')), 9);

        for (const QString &name : state->customDirectories())
            state->removeDirectory(name);
        QTRY_COMPARE(setting(settings_keys::kCustomDirectories), std::optional(QString()));
    }

    void headerTaps_openTheGameMenuEveryThird()
    {
        auto state = makeState();
        QVERIFY(!state->tapHeader());
        QVERIFY(!state->tapHeader());
        QVERIFY(state->tapHeader());
        QCOMPARE(state->headerTaps(), 0);
        QVERIFY(!state->tapHeader());
        QCOMPARE(state->headerTaps(), 1);
        // A new page starts a new count.
        QCOMPARE(makeState()->headerTaps(), 0);
    }

    void version_andDateFormat_followTheirSources()
    {
        auto state = makeState();
        QCOMPARE(state->versionText(), QString());
        state->start();
        QCOMPARE(state->versionText(), QStringLiteral("v2.4.1"));
        QCOMPARE(state->shownDateFormat(), m_dateFormats.option());
        await(m_dateFormats.setFormat(DateFormatOption::ymdDashes));
        QCOMPARE(state->shownDateFormat(), DateFormatOption::ymdDashes);
        await(m_dateFormats.setFormat(DateFormatOption::dmyDots));

        auto unknown = makeState(QString());
        unknown->start();
        QCOMPARE(unknown->versionText(), QString());
    }

    // The page closed while its loads run: nothing is applied and nothing fails.
    void closedPage_dropsItsLoads()
    {
        auto state = makeState();
        state->start();
        state.reset();
        QTest::qWait(50);
        QCOMPARE(noticeTexts(), QStringList());
    }

    void selectDirectory_data()
    {
        QTest::addColumn<QString>("picked"); // null: cancelled
        QTest::addColumn<SettingsScript::Write>("write");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("stored");
        QTest::newRow("cancelled") << QString() << SettingsScript::Write::passes << QString() << false;
        QTest::newRow("write refused")
            << "{new}" << SettingsScript::Write::refused
            << "Błąd|Quorvel doesn't have permission to write to the selected directory. Choose another location."
            << false;
        QTest::newRow("write test fails") << "{new}" << SettingsScript::Write::throws
                                          << "Błąd|Błąd podczas wybierania ścieżki: the drive went away" << false;
        QTest::newRow("chosen") << "{new}" << SettingsScript::Write::passes << QString() << true;
    }
    void selectDirectory()
    {
        QFETCH(QString, picked);
        QFETCH(SettingsScript::Write, write);
        QFETCH(QString, notice);
        QFETCH(bool, stored);
        const QString folder = m_world->base() + QStringLiteral("/elsewhere");
        if (!picked.isNull())
            m_script->picked = folder;
        m_script->write = write;
        auto state = makeState();
        await(state->loadSettings());
        await(state->selectDirectory());
        QCOMPARE(m_script->pickTitles, QStringList{QStringLiteral("Select path to Orders directory")});
        QCOMPARE(noticeTexts(), notice.isEmpty() ? QStringList() : QStringList{notice});
        QCOMPARE(setting(settings_keys::kDirectoryPath), std::optional(stored ? folder : m_world->root()));
        QCOMPARE(state->ordersRoot(), std::optional(stored ? folder : m_world->root()));
        QTRY_COMPARE(m_script->bookmarked, stored ? QStringList{folder} : QStringList());
    }

    // A finished move fills the Basics card's folder fields: the picked folder's name becomes the catalog name.
    void move_fillsTheFolderFields()
    {
        m_script->picked = m_world->base() + QStringLiteral("/disk/Orders 2024/");
        QVERIFY(QDir().mkpath(m_script->picked.value()));
        auto state = makeState();
        await(state->loadSettings());
        await(state->migration().pickDirectoryForMigration());
        QCOMPARE(state->folderName(), QStringLiteral("Orders 2024"));
        QCOMPARE(state->ordersRoot(), std::optional(m_world->base() + QStringLiteral("/disk")));
        QCOMPARE(setting(settings_keys::kCatalogName), std::optional(QStringLiteral("Orders 2024")));
        QCOMPARE(state->selectedPathValue(), m_world->base() + QStringLiteral("/disk/Orders 2024"));
    }
};

QUORVEL_TEST_MAIN(TestOptionsScreenState)

#include "tst_options_screen_state.moc"
