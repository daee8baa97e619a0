// The settings page's state over a temporary database: the loads on a new and a filled register, the header's taps,
// the version and the date format it follows, a page closed while it loads, and what follows the move of the orders
// folder.
#include "app/data/db/settings_keys.h"
#include "app/settings/appearance/appearance_settings.h"
#include "app/settings/basics/basics_settings.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "app/settings/folders/folder_settings.h"
#include "tests/support/await.h"
#include "tests/support/options_state_fixture.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTest>

using namespace quorvel::app;
using namespace quorvel;
using quorvel::tests::await;

class TestOptionsScreenState : public quorvel::tests::OptionsStateFixture {
    Q_OBJECT
private slots:
    void init() { freshWorld(); }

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
        await(state->folderSettings().loadCustomDirectories());
        QCOMPARE(noticeTexts(), QStringList());
        QCOMPARE(state->basics().ordersRoot(), std::nullopt);
        QCOMPARE(state->basics().folderName(), QString());
        QCOMPARE(state->basics().defaultRate(), std::nullopt);
        QCOMPARE(state->folderSettings().openFolderAfterOrderCreation(), true);
        QCOMPARE(state->folderSettings().copyConfirmationText(), true);
        QCOMPARE(state->folderSettings().customDirectories(), QStringList());
        QCOMPARE(state->basics().selectedPathValue(), QStringLiteral("-"));
        QVERIFY(state->basics().latestStorage().has_value());
    }

    void load_readsTheStoredValues()
    {
        store(settings_keys::kCatalogName, QStringLiteral("Zlecenia"));
        store(settings_keys::kDefaultRate, QStringLiteral("85.5"));
        store(settings_keys::kOpenFolderAfterOrderCreation, QStringLiteral("false"));
        store(settings_keys::kCustomDirectories, QStringLiteral(" a , ,b"));
        auto state = makeState();
        await(state->loadSettings());
        await(state->folderSettings().loadCustomDirectories());
        QCOMPARE(state->basics().ordersRoot(), std::optional(m_world->root()));
        QCOMPARE(state->basics().folderName(), QStringLiteral("Zlecenia"));
        QCOMPARE(state->basics().defaultRate(), std::optional(85.5));
        QCOMPARE(state->folderSettings().openFolderAfterOrderCreation(), false);
        QCOMPARE(state->folderSettings().copyConfirmationText(), false);
        QCOMPARE(state->folderSettings().customDirectories(), (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
        QCOMPARE(state->basics().selectedPathValue(), m_world->root() + QStringLiteral("/Zlecenia"));
        // An emptied name: new folders would go under the default name, and the path says that folder.
        state->basics().setFolderName(QString());
        QCOMPARE(state->basics().selectedPathValue(), m_world->root() + QStringLiteral("/Orders"));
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
        QCOMPARE(state->appearance().shownDateFormat(), m_dateFormats.option());
        await(m_dateFormats.setFormat(DateFormatOption::ymdDashes));
        QCOMPARE(state->appearance().shownDateFormat(), DateFormatOption::ymdDashes);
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

    // A finished move fills the Basics card's folder fields: the picked folder's name becomes the catalog name.
    void move_fillsTheFolderFields()
    {
        m_script->picked = m_world->base() + QStringLiteral("/disk/Orders 2024/");
        QVERIFY(QDir().mkpath(m_script->picked.value()));
        auto state = makeState();
        await(state->loadSettings());
        await(state->folderSettings().migration().pickDirectoryForMigration());
        QCOMPARE(state->basics().folderName(), QStringLiteral("Orders 2024"));
        QCOMPARE(state->basics().ordersRoot(), std::optional(m_world->base() + QStringLiteral("/disk")));
        QCOMPARE(setting(settings_keys::kCatalogName), std::optional(QStringLiteral("Orders 2024")));
        QCOMPARE(state->basics().selectedPathValue(), m_world->base() + QStringLiteral("/disk/Orders 2024"));
    }
};

QUORVEL_TEST_MAIN(TestOptionsScreenState)
#include "tst_options_screen_state.moc"
