// The orders-folder move from the folder picker to the notice, over a temporary database: what each outcome shows,
// and that only a passed move rewrites the stored order and client paths and the two settings.
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/l10n/s.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "tests/support/await.h"
#include "tests/support/order_folder_world.h"
#include "tests/support/scripted_settings_platform.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QPromise>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::OrderFolderWorld;
using quorvel::tests::ScriptedSettingsPlatform;
using quorvel::tests::SettingsScript;

Q_DECLARE_METATYPE(SettingsScript::Write)

namespace {
// A stored setting value that stands for "no such row".
const QString kNoRow = QStringLiteral("<no row>");
// Stands for the world's base folder in the POSIX rows.
const QString kBase = QStringLiteral("{base}");
} // namespace

class TestDirectoryMigrationState : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::unique_ptr<OrderFolderWorld> m_world;

    QString expand(const QString &text) const { return QString(text).replace(kBase, m_world->base()); }
    std::optional<QString> setting(const QString &key) const
    {
        const QStringList rows = m_world->file().rows(
            QStringLiteral("SELECT value FROM settings WHERE key = %1").arg(OrderFolderWorld::quoted(key)));
        if (rows.isEmpty())
            return std::nullopt;
        return rows.first();
    }
    void store(const QString &key, const QString &value) const
    {
        m_world->file().exec(QStringLiteral("DELETE FROM settings WHERE key = %1").arg(OrderFolderWorld::quoted(key)));
        if (value != kNoRow)
            m_world->file().exec(QStringLiteral("INSERT INTO settings (key, value) VALUES (%1, %2)")
                                     .arg(OrderFolderWorld::quoted(key), OrderFolderWorld::quoted(value)));
        DatabaseHelper::instance().settings().clearCache();
    }

private slots:
    void init()
    {
        S::load(QStringLiteral("en"));
        m_world = std::make_unique<OrderFolderWorld>(QDir::tempPath() + QStringLiteral("/move%1").arg(++m_counter));
    }

    void migration_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("catalog");
        QTest::addColumn<QString>("picked"); // null: the picker was cancelled
        QTest::addColumn<SettingsScript::Write>("write");
        QTest::addColumn<QString>("orderPath");
        // The notice shown, as "kind|title|message"; empty for none.
        QTest::addColumn<QString>("notice");
        // After a passed move; otherwise everything stays as stored.
        QTest::addColumn<QString>("newRoot");
        QTest::addColumn<QString>("newCatalog");
        QTest::addColumn<QString>("newOrderPath");

        const QString docs = QStringLiteral("C:\\Users\\user\\Documents");
        const QString order = QStringLiteral("C:\\Users\\user\\Documents\\Orders\\Client\\Order");
        const SettingsScript::Write passes = SettingsScript::Write::passes;

        QTest::newRow("picker cancelled") << docs << "Orders" << QString() << passes << order << ""
                                          << ""
                                          << ""
                                          << "";
        QTest::newRow("no current folder")
            << ""
            << "Orders"
            << "E:\\" << passes << order << "info|Info|Set the current directory in the Basics section first."
            << ""
            << ""
            << "";
        // A folder never set has no row at all: the same advice as an empty one, not "try again".
        QTest::newRow("no folder setting at all")
            << kNoRow << "Orders"
            << "E:\\" << passes << order << "info|Info|Set the current directory in the Basics section first."
            << ""
            << ""
            << "";
        QTest::newRow("same location") << docs << "Orders"
                                       << "c:\\users\\user\\documents\\orders\\" << passes << order
                                       << "info|Info|That location is already in use."
                                       << ""
                                       << ""
                                       << "";
        QTest::newRow("write test refused")
            << docs << "Orders"
            << "E:\\" << SettingsScript::Write::refused << order
            << "error|Błąd|Quorvel doesn't have permission to write to the selected directory. Choose another "
               "location."
            << ""
            << ""
            << "";
        QTest::newRow("write test fails")
            << docs << "Orders"
            << "E:\\" << SettingsScript::Write::throws << order << "error|Błąd|Could not update the paths. Try again."
            << ""
            << ""
            << "";
        QTest::newRow("drive root") << docs << "Orders"
                                    << "E:\\" << passes << order << "success|Sukces|New drive saved: E:\\Orders"
                                    << "E:\\"
                                    << "Orders"
                                    << "E:\\Orders\\Client\\Order";
        QTest::newRow("folder") << docs << "Orders"
                                << "E:\\Archive\\Orders 2024\\" << passes << order
                                << "success|Sukces|New drive saved: E:\\Archive\\Orders 2024"
                                << "E:\\Archive"
                                << "Orders 2024"
                                << "E:\\Archive\\Orders 2024\\Client\\Order";
        QTest::newRow("POSIX folder") << "{base}/home/Documents"
                                      << "Orders"
                                      << "{base}/disk/Orders" << passes << "{base}/home/Documents/Orders/Client/Order"
                                      << "success|Sukces|New drive saved: {base}/disk/Orders"
                                      << "{base}/disk"
                                      << "Orders"
                                      << "{base}/disk/Orders/Client/Order";
        QTest::newRow("POSIX root") << "/home/u/Documents"
                                    << "Orders"
                                    << "/" << passes << "/home/u/Documents/Orders/Client/Order"
                                    << "success|Sukces|New drive saved: /Orders"
                                    << "/"
                                    << "Orders"
                                    << "/Orders/Client/Order";
    }
    void migration()
    {
        QFETCH(QString, root);
        QFETCH(QString, catalog);
        QFETCH(QString, picked);
        QFETCH(SettingsScript::Write, write);
        QFETCH(QString, orderPath);
        QFETCH(QString, notice);
        QFETCH(QString, newRoot);
        QFETCH(QString, newCatalog);
        QFETCH(QString, newOrderPath);
        root = expand(root);
        orderPath = expand(orderPath);
        const QString clientPath = orderPath.left(orderPath.size() - QStringLiteral("/Order").size());
        store(settings_keys::kDirectoryPath, root);
        store(settings_keys::kCatalogName, catalog);
        const qint64 client = m_world->addClient(QStringLiteral("Client"));
        m_world->file().exec(QStringLiteral("UPDATE klient SET directory_path = %1 WHERE id = %2")
                                 .arg(OrderFolderWorld::quoted(clientPath))
                                 .arg(client));
        m_world->addOrder(client, 1, orderPath);

        auto script = std::make_shared<SettingsScript>();
        if (!picked.isNull())
            script->picked = expand(picked);
        script->write = write;
        DirectoryMigrationState state(DatabaseHelper::instance(), std::make_unique<ScriptedSettingsPlatform>(script));
        QSignalSpy moved(&state, &DirectoryMigrationState::catalogMoved);
        await(state.pickDirectoryForMigration());

        QStringList shown;
        for (const SettingsScript::Notice &each : script->notices)
            shown.append(QStringList{QStringLiteral("info"), QStringLiteral("success"), QStringLiteral("error")}.at(
                             int(each.kind)) +
                         QLatin1Char('|') + each.title + QLatin1Char('|') + each.message);
        QCOMPARE(shown, notice.isEmpty() ? QStringList() : QStringList{expand(notice)});
        QVERIFY(!state.isRunning());

        const bool moves = !newRoot.isEmpty();
        if (!moves) {
            QCOMPARE(state.statusText(), std::nullopt);
            QCOMPARE(setting(settings_keys::kDirectoryPath), root == kNoRow ? std::nullopt : std::optional(root));
            QCOMPARE(setting(settings_keys::kCatalogName), std::optional(catalog));
            QCOMPARE(m_world->storedPaths(), QStringList{QStringLiteral("1|") + orderPath});
            QCOMPARE(moved.count(), 0);
            QVERIFY(script->bookmarked.isEmpty());
            return;
        }
        // The write test saw the folder as picked; access is kept to the new root.
        QCOMPARE(script->writeTested, QStringList{expand(picked)});
        QCOMPARE(script->bookmarked, QStringList{expand(newRoot)});
        QCOMPARE(state.statusText(), std::optional(QStringLiteral("Updated 1 order folders and 1 clients.")));
        QCOMPARE(setting(settings_keys::kDirectoryPath), std::optional(expand(newRoot)));
        QCOMPARE(setting(settings_keys::kCatalogName), std::optional(newCatalog));
        QCOMPARE(m_world->storedPaths(), QStringList{QStringLiteral("1|") + expand(newOrderPath)});
        const QString newOrder = expand(newOrderPath);
        QCOMPARE(m_world->file().scalar(QStringLiteral("SELECT directory_path FROM klient WHERE id = %1").arg(client)),
                 newOrder.left(newOrder.size() - QStringLiteral("/Order").size()));
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first(), (QVariantList{expand(newRoot), newCatalog}));
    }

    // A page closed while the picker is open takes the move with it: nothing is checked, stored or shown.
    void closedPage_dropsTheMove()
    {
        store(settings_keys::kDirectoryPath, QStringLiteral("C:\\Docs"));
        auto script = std::make_shared<SettingsScript>();
        script->picked = QStringLiteral("E:\\");
        QPromise<void> picking;
        picking.start();
        script->pickGate = picking.future();
        auto *state =
            new DirectoryMigrationState(DatabaseHelper::instance(), std::make_unique<ScriptedSettingsPlatform>(script));
        QCoro::Task<> move = state->pickDirectoryForMigration();
        delete state;
        picking.finish();
        await(std::move(move));
        QVERIFY(script->notices.isEmpty());
        QVERIFY(script->writeTested.isEmpty());
        QCOMPARE(setting(settings_keys::kDirectoryPath), std::optional(QStringLiteral("C:\\Docs")));
    }
};

QUORVEL_TEST_MAIN(TestDirectoryMigrationState)

#include "tst_directory_migration_state.moc"
