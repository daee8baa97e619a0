#include "app/configurator/bootstrap_import.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/folder_tree.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {

const QString kGet = engine::channel_names::kGetBootstrapData;
const QString kClear = engine::channel_names::kClearBootstrapData;

// The host's answer to getBootstrapData: the stored answers, or the error of a registry it cannot read.
QCoro::Task<QVariant> hostAnswer(QVariant answer, bool fails)
{
    if (fails)
        throw engine::PlatformException(QStringLiteral("registry"), QStringLiteral("the answers cannot be read"));
    co_return answer;
}

} // namespace

// The import of the configurator's answers on a data layer, preference file and host of the test's own.
class TestBootstrapImport : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_base; // database in db/, orders roots below it, "blocker" a plain file
    std::unique_ptr<DatabaseHelper> m_helper;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<DateFormatPreferences> m_dateFormat;
    std::unique_ptr<engine::BinaryMessenger> m_messenger;
    std::unique_ptr<engine::MethodChannel> m_host;
    QStringList m_calls;

    QString expand(QString text) const { return text.replace(QStringLiteral("{base}"), m_base); }
    QStringList expand(QStringList texts) const
    {
        for (QString &text : texts)
            text = expand(text);
        return texts;
    }

    // Serves the bootstrap channel: getBootstrapData answers the given value (texts with {base} made real), or a
    // host error; every call is recorded. The host never forgets the answers, as after a start that stopped early.
    void serve(QVariant answers, bool fails = false)
    {
        if (answers.typeId() == QMetaType::QVariantMap) {
            QVariantMap map = answers.toMap();
            for (auto it = map.begin(); it != map.end(); ++it)
                if (it->typeId() == QMetaType::QString)
                    *it = expand(it->toString());
            answers = map;
        }
        m_host = std::make_unique<engine::MethodChannel>(engine::channel_names::kBootstrap, *m_messenger);
        m_host->setMethodCallHandler([this, answers, fails](engine::MethodCall call) {
            m_calls.append(call.method);
            const bool get = call.method == kGet;
            return hostAnswer(get ? answers : QVariant(), get && fails);
        });
    }

    void runImport(engine::Preferences &preferences)
    {
        BootstrapImport import(*m_messenger, *m_helper, preferences, *m_dateFormat);
        await(import.consumeBootstrapData());
    }
    void runImport() { runImport(*m_preferences); }

    SqliteFile file() const { return SqliteFile(m_base + QStringLiteral("/db/Quorvel_DB.db")); }
    QStringList settings() const
    {
        return file().rows(QStringLiteral("SELECT key || '=' || value FROM settings WHERE key IN ('directory_path', "
                                          "'catalog_name', 'default_rate', 'order_folder_format') ORDER BY key, id"));
    }
    QStringList users() const
    {
        return file().rows(
            QStringLiteral("SELECT company_name, address, nip, logo_path, monthly_revenue_goal FROM user ORDER BY id"));
    }
    QStringList clients() const
    {
        return file().rows(QStringLiteral("SELECT nazwa, logo_path, directory_path FROM klient ORDER BY id"));
    }
    // Every folder and file below the orders root {base}/root, relative to it, sorted.
    QStringList treeUnderRoot() const { return quorvel::tests::treeBelow(m_base + QStringLiteral("/root")); }
    QString preference(const QString &key) const { return m_preferences->getString(key).value_or(QString()); }

    // What stands before every import: a catalog name of an earlier run, so a run that writes nothing shows.
    QStringList untouchedSettings() const { return {QStringLiteral("catalog_name=Earlier")}; }

private slots:
    void init()
    {
        m_base = QDir::tempPath() + QStringLiteral("/import%1").arg(++m_counter);
        QVERIFY(QDir().mkpath(m_base));
        QFile blocker(m_base + QStringLiteral("/blocker"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        m_helper = std::make_unique<DatabaseHelper>();
        m_helper->setDatabasePath(m_base + QStringLiteral("/db"));
        await(m_helper->settings().insertOrUpdateSetting(QStringLiteral("catalog_name"), QStringLiteral("Earlier")));
        m_preferences = std::make_unique<engine::Preferences>(m_base + QStringLiteral("/preferences.ini"));
        m_dateFormat = std::make_unique<DateFormatPreferences>(m_preferences.get());
        m_messenger = std::make_unique<engine::BinaryMessenger>();
        m_calls.clear();
    }

    void cleanup()
    {
        m_host.reset();
        m_messenger.reset();
        await(m_helper->closeConnection());
    }

    void import_data()
    {
        QTest::addColumn<QVariantMap>("answers");
        QTest::addColumn<QStringList>("settings"); // key=value of the four keys the import writes
        QTest::addColumn<QStringList>("users");    // company|address|nip|logo|goal
        QTest::addColumn<QStringList>("clients");  // name|logo|folder
        QTest::addColumn<QStringList>("tree");     // below {base}/root
        QTest::addColumn<QString>("language");     // null: no preference
        QTest::addColumn<QString>("dateFormat");   // null: no preference
        QTest::addColumn<bool>("cleared");

        const QString orders = QStringLiteral("catalog_name=Orders");
        const QStringList noUser{QStringLiteral("||||0.0")};
        const QString none;

        QTest::newRow("language only") << QVariantMap{{"language", "de"}} << QStringList{orders} << noUser
                                       << QStringList() << QStringList() << "de" << none << true;
        QTest::newRow("null values count as absent")
            << QVariantMap{{"language", "pl"}, {"clientName", QVariant()}, {"monthlyGoal", QVariant()}}
            << QStringList{orders} << noUser << QStringList() << QStringList() << "pl" << none << true;

        const struct {
            const char *row;
            const char *goal;
            const char *stored;
        } goals[] = {
            {"goal with decimals", "2500.50", "2500.5"},          {"goal with blanks around it", " 300 ", "300.0"},
            {"goal with a blank between digits", "25 00", "0.0"}, {"goal with letters", "2500zl", "0.0"},
            {"goal with a decimal comma", "2500,50", "2500.5"},   {"infinite goal", "inf", "0.0"},
            {"goal that is not a number", "nan", "0.0"},
        };
        for (const auto &goal : goals)
            QTest::newRow(goal.row) << QVariantMap{{"monthlyGoal", goal.goal}} << QStringList{orders}
                                    << QStringList{QStringLiteral("||||") + goal.stored} << QStringList()
                                    << QStringList() << none << none << true;

        const struct {
            const char *row;
            QVariant preset;
            const char *stored; // nullptr: no setting
        } presets[] = {
            {"preset 1", 1, "clientName|orderNumber|date|none::dot|underscore|dot"},
            {"preset 7 is preset 0", 7, "clientName|orderNumber|none|none::dot|dot|dot"},
            {"preset 2 as a 64-bit integer", qlonglong(2), "orderNumber|none|none|none::dot|dot|dot"},
            {"preset beyond 32 bits is preset 0", qlonglong(1) << 33, "clientName|orderNumber|none|none::dot|dot|dot"},
            {"preset as a text is ignored", QStringLiteral("1"), nullptr},
        };
        for (const auto &preset : presets) {
            QStringList stored{orders};
            if (preset.stored)
                stored.append(QStringLiteral("order_folder_format=") + preset.stored);
            QTest::newRow(preset.row) << QVariantMap{{"orderFormatPreset", preset.preset}} << stored << noUser
                                      << QStringList() << QStringList() << none << none << true;
        }

        QTest::newRow("rate as given") << QVariantMap{{"hourlyRate", "12.50"}}
                                       << QStringList{orders, "default_rate=12.50"} << noUser << QStringList()
                                       << QStringList() << none << none << true;
        QTest::newRow("rate with a decimal comma")
            << QVariantMap{{"hourlyRate", "12,50"}} << QStringList{orders, "default_rate=12.50"} << noUser
            << QStringList() << QStringList() << none << none << true;

        QTest::newRow("orders folder in its clean form") << QVariantMap{{"directoryPath", "{base}//root/./sub/.."}}
                                                         << QStringList{orders, "directory_path={base}/root"} << noUser
                                                         << QStringList() << QStringList() << none << none << true;
        QTest::newRow("relative orders folder is not taken")
            << QVariantMap{{"directoryPath", "root"}} << QStringList{orders} << noUser << QStringList() << QStringList()
            << none << none << true;

        QTest::newRow("full set") << QVariantMap{{"language", "pl"},
                                                 {"dateFormat", "ymdDashes"},
                                                 {"directoryPath", "{base}/root"},
                                                 {"catalogName", "Zlecenia"},
                                                 {"hourlyRate", "120"},
                                                 {"monthlyGoal", "8000"},
                                                 {"clientName", "Acme"},
                                                 {"logoPath", "{base}/logo_acme.png"},
                                                 {"orderFormatPreset", 2},
                                                 {"screenRecordingGranted", true}}
                                  << QStringList{"catalog_name=Zlecenia", "default_rate=120",
                                                 "directory_path={base}/root",
                                                 "order_folder_format=orderNumber|none|none|none::dot|dot|dot"}
                                  << QStringList{"Acme|||{base}/logo_acme.png|8000.0"}
                                  << QStringList{"Acme|{base}/logo_acme.png|{base}/root/Zlecenia/Acme"}
                                  << QStringList{"Zlecenia", "Zlecenia/Acme", "Zlecenia/Acme/_Docs"} << "pl"
                                  << "ymdDashes" << true;

        QTest::newRow("client whose folder cannot be made")
            << QVariantMap{{"directoryPath", "{base}/blocker/root"}, {"clientName", "Acme"}}
            << QStringList{orders, "directory_path={base}/blocker/root"} << QStringList{"Acme||||0.0"}
            << QStringList{"Acme||"} << QStringList() << none << none << true;
        QTest::newRow("client name that climbs out of the catalog")
            << QVariantMap{{"directoryPath", "{base}/root"}, {"clientName", "../escape"}}
            << QStringList{orders, "directory_path={base}/root"} << QStringList{"../escape||||0.0"}
            << QStringList{"../escape||{base}/root/Orders/..-escape"}
            << QStringList{"Orders", "Orders/..-escape", "Orders/..-escape/_Docs"} << none << none << true;
        QTest::newRow("client name that is no folder name")
            << QVariantMap{{"directoryPath", "{base}/root"}, {"clientName", ".."}}
            << QStringList{orders, "directory_path={base}/root"} << QStringList{"..||||0.0"} << QStringList{"..||"}
            << QStringList{"Orders"} << none << none << true;

        QTest::newRow("wrong type under a text key")
            << QVariantMap{{"language", "de"}, {"catalogName", "Zlecenia"}, {"monthlyGoal", 2500}}
            << untouchedSettings() << QStringList() << QStringList() << QStringList() << none << none << false;
    }

    void import()
    {
        QFETCH(QVariantMap, answers);
        QFETCH(QStringList, settings);
        QFETCH(QStringList, users);
        QFETCH(QStringList, clients);
        QFETCH(QStringList, tree);
        QFETCH(QString, language);
        QFETCH(QString, dateFormat);
        QFETCH(bool, cleared);
        serve(answers);

        runImport();

        QCOMPARE(this->settings(), expand(settings));
        QCOMPARE(this->users(), expand(users));
        QCOMPARE(this->clients(), expand(clients));
        QCOMPARE(treeUnderRoot(), tree);
        QCOMPARE(preference(preference_keys::kSelectedLanguage), language);
        QCOMPARE(preference(preference_keys::kPreferredDateFormat), dateFormat);
        if (!dateFormat.isNull())
            QCOMPARE(optionId(m_dateFormat->option()), dateFormat);
        QCOMPARE(m_calls, cleared ? (QStringList{kGet, kClear}) : QStringList{kGet});
    }

    void nothingToImport_data()
    {
        QTest::addColumn<QString>("host"); // what answers getBootstrapData
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("host holds no answers") << "null" << QStringList{kGet};
        QTest::newRow("no host serves the channel") << "none" << QStringList();
        QTest::newRow("host error") << "error" << QStringList{kGet};
        QTest::newRow("answers that are not a map") << "text" << QStringList{kGet};
    }

    void nothingToImport()
    {
        QFETCH(QString, host);
        QFETCH(QStringList, calls);
        if (host == QLatin1String("null"))
            serve(QVariant());
        else if (host == QLatin1String("error"))
            serve(QVariant(), true);
        else if (host == QLatin1String("text"))
            serve(QStringLiteral("language=de"));

        runImport(); // throws nothing

        QCOMPARE(m_calls, calls);
        QCOMPARE(settings(), untouchedSettings());
        QCOMPARE(users(), QStringList());
        QCOMPARE(clients(), QStringList());
        QVERIFY(m_preferences->keys().isEmpty());
    }

    void repeatedImport_writesTheSameAndAddsNoSecondClient()
    {
        serve(QVariantMap{{"language", "en"},
                          {"directoryPath", "{base}/root"},
                          {"hourlyRate", "95"},
                          {"monthlyGoal", "4000"},
                          {"clientName", "Acme"},
                          {"orderFormatPreset", 1}});
        runImport();
        const QStringList settingsAfterFirst = settings();
        const QStringList usersAfterFirst = users();
        const QStringList clientsAfterFirst = clients();
        QCOMPARE(clientsAfterFirst, expand(QStringList{"Acme||{base}/root/Orders/Acme"}));

        runImport();

        QCOMPARE(settings(), settingsAfterFirst);
        QCOMPARE(users(), usersAfterFirst);
        QCOMPARE(clients(), clientsAfterFirst);
        QCOMPARE(treeUnderRoot(), (QStringList{"Orders", "Orders/Acme", "Orders/Acme/_Docs"}));
        QCOMPARE(m_calls, (QStringList{kGet, kClear, kGet, kClear}));
    }

    void unwritablePreferences_stopTheImportAndKeepTheAnswers()
    {
        // The preference file's folder would have to be made where a plain file stands.
        engine::Preferences unwritable(m_base + QStringLiteral("/blocker/preferences.ini"));
        serve(QVariantMap{{"language", "de"}, {"catalogName", "Zlecenia"}, {"clientName", "Acme"}});

        runImport(unwritable);

        QCOMPARE(settings(), untouchedSettings());
        QCOMPARE(users(), QStringList());
        QCOMPARE(clients(), QStringList());
        QCOMPARE(m_calls, QStringList{kGet});
    }
};

QUORVEL_TEST_MAIN(TestBootstrapImport)
#include "tst_bootstrap_import.moc"
