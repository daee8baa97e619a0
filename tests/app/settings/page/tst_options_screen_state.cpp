// The settings page's state over a temporary database: the loads on a new and a filled register, the orders root
// choice, the two switches, the subfolder list, the header's taps and what follows the move of the orders folder.
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/data/db/settings_keys.h"
#include "app/l10n/s.h"
#include "app/settings/basics/user_logo.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "app/settings/page/options_screen_state.h"
#include "app/shell/root_notifier.h"
#include "app/ui/theme/theme_notifier.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/order_folder_world.h"
#include "tests/support/scripted_settings_platform.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSignalSpy>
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

    RootNotifier m_root;
    ThemeNotifier m_theme;

    std::unique_ptr<OptionsScreenState> makeState(const QString &version = QStringLiteral("2.4.1"))
    {
        auto state = std::make_unique<OptionsScreenState>(OptionsScreenState::Services{
            DatabaseHelper::instance(), m_dateFormats, std::make_shared<ScriptedSettingsPlatform>(m_script),
            [version] { return version; }, engine::Preferences::instance(), &m_theme, &m_root});
        return state;
    }
    QStringList userRows() const
    {
        return m_world->file().rows(QStringLiteral(
            "SELECT company_name || '|' || IFNULL(logo_path, '') || '|' || monthly_revenue_goal FROM user"));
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

    // Save is offered only with a root folder, a folder name, a rate and a goal that read as amounts.
    void saveEnabled_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("complete") << "/r"
                                  << "Orders"
                                  << "120"
                                  << "0" << true;
        QTest::newRow("no root") << ""
                                 << "Orders"
                                 << "120"
                                 << "5000" << false;
        QTest::newRow("no folder name") << "/r"
                                        << ""
                                        << "120"
                                        << "5000" << false;
        QTest::newRow("no rate") << "/r"
                                 << "Orders"
                                 << ""
                                 << "5000" << false;
        QTest::newRow("no goal") << "/r"
                                 << "Orders"
                                 << "120"
                                 << "" << false;
        QTest::newRow("a rate of 20 digits") << "/r"
                                             << "Orders"
                                             << "12345678901234567890"
                                             << "5000" << false;
        QTest::newRow("a goal of 20 digits") << "/r"
                                             << "Orders"
                                             << "120"
                                             << "12345678901234567890" << false;
        QTest::newRow("amounts with decimals") << "/r"
                                               << "Orders"
                                               << "95,50"
                                               << "7500.5" << true;
        QTest::newRow("letters are dropped") << "/r"
                                             << "Orders"
                                             << "12a0"
                                             << "5k" << true;
    }
    void saveEnabled()
    {
        QFETCH(QString, root);
        QFETCH(QString, folder);
        QFETCH(QString, rate);
        QFETCH(QString, goal);
        QFETCH(bool, enabled);
        store(settings_keys::kDirectoryPath, root);
        auto state = makeState();
        await(state->loadSettings());
        state->setFolderName(folder);
        state->setRateText(rate);
        state->setGoalText(goal);
        QCOMPARE(state->isSaveEnabled(), enabled);
    }

    void save_storesEverythingOnceAndStartsAfresh()
    {
        store(settings_keys::kDefaultRate, QStringLiteral("85.5"));
        auto state = makeState();
        await(state->loadSettings());
        await(state->loadUser());
        // The rate shown unrounded and saved unchanged, the goal typed with a decimal comma.
        QCOMPARE(state->rateText(), QStringLiteral("85.5"));
        state->setGoalText(QStringLiteral("9000,25"));
        state->setFolderName(QStringLiteral("Zlecenia"));
        QSignalSpy freshHome(&m_root, &RootNotifier::freshHomeRequested);
        await(state->saveUserData());
        await(state->saveUserData());
        QCOMPARE(freshHome.count(), 2);
        QCOMPARE(userRows().size(), 1);
        QVERIFY2(userRows().first().endsWith(QStringLiteral("|9000.25")), qPrintable(userRows().first()));
        QCOMPARE(setting(settings_keys::kDefaultRate), std::optional(QStringLiteral("85.5")));
        QCOMPARE(setting(settings_keys::kCatalogName), std::optional(QStringLiteral("Zlecenia")));
        QCOMPARE(noticeTexts().last(), QStringLiteral("Sukces|Dane zapisane pomyślnie."));
    }

    // The largest amounts keep their cents through a save, unchanged or typed.
    void save_keepsLargeAmountsToTheCent()
    {
        store(settings_keys::kDefaultRate, QStringLiteral("9999999999999.99"));
        auto state = makeState();
        await(state->loadSettings());
        await(state->loadUser());
        QCOMPARE(state->rateText(), QStringLiteral("9999999999999.99"));
        state->setGoalText(QStringLiteral("1234567890123,45"));
        state->setFolderName(QStringLiteral("Zlecenia"));
        await(state->saveUserData());
        QCOMPARE(setting(settings_keys::kDefaultRate), std::optional(QStringLiteral("9999999999999.99")));
        QVERIFY2(userRows().first().endsWith(QStringLiteral("|1234567890123.45")), qPrintable(userRows().first()));
    }

    void logo_isStoredBesideTheDatabaseAsA800PixelPng()
    {
        const QString picture = m_world->base() + QStringLiteral("/photo.jpeg");
        QImage photo(400, 300, QImage::Format_RGB32);
        photo.fill(Qt::red);
        QVERIFY(photo.save(picture, "JPEG"));
        auto state = makeState();
        state->setGoalText(QStringLiteral("100"));
        m_script->image = picture;
        await(state->pickLogoFile());
        const QString logo = m_world->databaseFolder() + QStringLiteral("/logo_photo.jpeg");
        QCOMPARE(state->logoPath(), std::optional(logo));
        QImageReader reader(logo);
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), QSize(800, 600));
        QVERIFY2(userRows() == QStringList{QStringLiteral("|") + logo + QStringLiteral("|100.0")},
                 qPrintable(userRows().join(QLatin1Char(';'))));
        QCOMPARE(m_script->snackbars,
                 QStringList{QStringLiteral("Logo zostało zoptymalizowane i zapisane pomyślnie.")});

        // A file that is no picture changes nothing and says nothing.
        const QString text = m_world->base() + QStringLiteral("/notes.png");
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not a picture") > 0);
        file.close();
        await(state->scaleImage(text));
        QCOMPARE(state->logoPath(), std::optional(logo));
        QVERIFY(!QFile::exists(m_world->databaseFolder() + QStringLiteral("/logo_notes.png")));
        QCOMPARE(m_script->snackbars.size(), 1);

        // A cancelled choice says so.
        m_script->image.reset();
        await(state->pickLogoFile());
        QCOMPARE(noticeTexts().last(), QStringLiteral("Info|Wybór pliku został anulowany."));
    }

    void appearance_storesAtOnce()
    {
        engine::Preferences::instance().remove(preference_keys::kSelectedLanguage);
        auto state = makeState();
        state->loadSelectedLanguage();
        QCOMPARE(state->languageCode(), QStringLiteral("en"));
        QSignalSpy locale(&m_root, &RootNotifier::localeRequested);
        await(state->setLanguage(QStringLiteral("de")));
        QCOMPARE(engine::Preferences::instance().getString(preference_keys::kSelectedLanguage),
                 std::optional(QStringLiteral("de")));
        QCOMPARE(locale.count(), 1);
        QCOMPARE(locale.first().first().toString(), QStringLiteral("de"));

        state->setShowBadges(true);
        QTRY_COMPARE(setting(settings_keys::kShowBadges), std::optional(QStringLiteral("true")));
        await(state->loadBadgeSettings());
        QVERIFY(state->showBadges());
        state->setHalfHourPricing(false);
        QTRY_COMPARE(setting(settings_keys::kUseHalfHourPricing), std::optional(QStringLiteral("false")));

        state->setPrimaryColor(QColor::fromRgba(0xFF947340));
        QCOMPARE(m_theme.primaryColor(), QColor::fromRgba(0xFF947340));
        QCOMPARE(state->primaryColor(), QColor::fromRgba(0xFF947340));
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
