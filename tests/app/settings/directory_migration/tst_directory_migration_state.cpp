// The orders-folder move from the folder picker to the notice, over a temporary database: what each outcome shows,
// and that only a passed move rewrites the stored order and client paths and the two settings.
#include "app/data/db/database_helper.h"
#include "app/data/db/settings_keys.h"
#include "app/data/storage/file_manager.h"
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
        // The deepest folder of the user's copy of the orders folder (made with the folders above it); empty for none.
        QTest::addColumn<QString>("copied");
        // The notice shown, as "kind|title|message"; empty for none.
        QTest::addColumn<QString>("notice");
        // After a passed move; otherwise everything stays as stored.
        QTest::addColumn<QString>("newRoot");
        QTest::addColumn<QString>("newCatalog");
        QTest::addColumn<QString>("newOrderPath");

        const QString work = QStringLiteral("{base}/home/Work");
        const QString order = QStringLiteral("{base}/home/Work/Orders/Client/Order");
        const QString usb = QStringLiteral("{base}/media/me/USB");
        const QString copy = QStringLiteral("{base}/media/me/USB/Orders");
        const QString moved = QStringLiteral("{base}/media/me/USB/Orders/Client/Order");
        const QString copied = moved;
        // A root named like the orders folder inside it: the folders are built in {base}/home/Orders/Orders.
        const QString orders = QStringLiteral("{base}/home/Orders");
        const QString orderInOrders = QStringLiteral("{base}/home/Orders/Orders/Client/Order");
        const QString inUse = QStringLiteral("info|Info|That location is already in use.");
        const QString saved = QStringLiteral("success|Success|New drive saved: {base}/media/me/USB/Orders");
        const SettingsScript::Write passes = SettingsScript::Write::passes;

        QTest::newRow("picker cancelled") << work << "Orders" << QString() << passes << order << copied << ""
                                          << ""
                                          << ""
                                          << "";
        QTest::newRow("no current folder") << ""
                                           << "Orders" << usb << passes << order << copied
                                           << "info|Info|Set the current directory in the Basics section first."
                                           << ""
                                           << ""
                                           << "";
        // A folder never set has no row at all: the same advice as an empty one, not "try again".
        QTest::newRow("no folder setting at all") << kNoRow << "Orders" << usb << passes << order << copied
                                                  << "info|Info|Set the current directory in the Basics section first."
                                                  << ""
                                                  << ""
                                                  << "";
        // A relative path names no folder here: the folders were built in the documents folder instead.
        QTest::newRow("relative folder setting")
            << "C:\\Users\\user\\Documents"
            << "Orders" << usb << passes << "C:\\Users\\user\\Documents\\Orders\\Client\\Order" << copied
            << "info|Info|Set the current directory in the Basics section first."
            << ""
            << ""
            << "";
        QTest::newRow("folder in use") << work << "Orders"
                                       << "{base}/home/Work/Orders" << passes << order << copied << inUse << ""
                                       << ""
                                       << "";
        QTest::newRow("folder in use, other separators")
            << work << "Orders"
            << "{base}/home//Work/Orders/" << passes << order << copied << inUse << ""
            << ""
            << "";
        // Letter case tells folders apart here: another folder, which holds no copy.
        QTest::newRow("other letter case: another folder")
            << work << "Orders"
            << "{base}/home/work/ORDERS/" << passes << order << copied
            << "error|Error|Not found in the chosen place: {base}/home/work/ORDERS/Client. Folders missing: 2 "
               "(checked: 2). No paths were changed."
            << ""
            << ""
            << "";
        QTest::newRow("root holding the folder in use")
            << work << "Orders" << work << passes << order << copied << inUse << ""
            << ""
            << "";
        QTest::newRow("write test refused")
            << work << "Orders" << usb << SettingsScript::Write::refused << order << copied
            << "error|Error|Quorvel doesn't have permission to write to the selected directory. Choose another "
               "location."
            << ""
            << ""
            << "";
        QTest::newRow("write test fails") << work << "Orders" << usb << SettingsScript::Write::throws << order << copied
                                          << "error|Error|Could not update the paths. Try again."
                                          << ""
                                          << ""
                                          << "";
        QTest::newRow("mount point holding the copy")
            << work << "Orders" << usb << passes << order << copied << saved << usb << "Orders" << moved;
        QTest::newRow("the copy itself") << work << "Orders"
                                         << "{base}/media/me/USB/Orders/" << passes << order << copied << saved << usb
                                         << "Orders" << moved;
        QTest::newRow("the copy under another name")
            << work << "Orders"
            << "{base}/disk/Archive/Orders 2024/" << passes << order << "{base}/disk/Archive/Orders 2024/Client/Order"
            << "success|Success|New drive saved: {base}/disk/Archive/Orders 2024"
            << "{base}/disk/Archive"
            << "Orders 2024"
            << "{base}/disk/Archive/Orders 2024/Client/Order";
        QTest::newRow("blank catalog name, mount point holding the copy")
            << work << "" << usb << passes << order << copied << saved << usb << "Orders" << moved;
        QTest::newRow("root named like the catalog, mount point holding the copy")
            << orders << "Orders" << usb << passes << orderInOrders << copied << saved << usb << "Orders" << moved;
        QTest::newRow("root named like the catalog, the copy itself")
            << orders << "Orders" << copy << passes << orderInOrders << copied << saved << usb << "Orders" << moved;
        QTest::newRow("root named like the catalog, the folder in use")
            << orders << "Orders"
            << "{base}/home/Orders/Orders" << passes << orderInOrders << copied << inUse << ""
            << ""
            << "";
        QTest::newRow("root named like the catalog, its root picked")
            << orders << "Orders" << orders << passes << orderInOrders << copied << inUse << ""
            << ""
            << "";
        QTest::newRow("mount point without the copy") << work << "Orders" << usb << passes << order << ""
                                                      << "error|Error|Not found in the chosen place: "
                                                         "{base}/media/me/USB/Client. Folders missing: 2 (checked: 2). "
                                                         "No paths were changed."
                                                      << ""
                                                      << ""
                                                      << "";
        // The folder's name is the user's: set into the sentence without its direction controls, an override in it
        // turns neither the name nor the words after it.
        QTest::newRow("copy missing an order folder with an override in its name")
            << work << "Orders" << usb << passes << QStringLiteral("{base}/home/Work/Orders/Client/Evil\u202Efdp")
            << "{base}/media/me/USB/Orders/Client"
            << QStringLiteral("error|Error|Not found in the chosen place: {base}/media/me/USB/Orders/Client/"
                              "Evilfdp. Folders missing: 1 (checked: 2). No paths were changed.")
            << ""
            << ""
            << "";
        QTest::newRow("copy missing the order folder")
            << work << "Orders" << usb << passes << order << "{base}/media/me/USB/Orders/Client"
            << "error|Error|Not found in the chosen place: {base}/media/me/USB/Orders/Client/Order. Folders missing: 1 "
               "(checked: 2). No paths were changed."
            << ""
            << ""
            << "";
        // The root of the file system cannot be the orders folder: the copy was looked for inside it.
        QTest::newRow("file system root without the copy")
            << "/home/u/Documents"
            << "Orders"
            << "/" << passes << "/home/u/Documents/Orders/Client/Order"
            << ""
            << "error|Error|Not found in the chosen place: /Orders. Folders missing: 1 (checked: 1). No paths were "
               "changed."
            << ""
            << ""
            << "";
    }
    void migration()
    {
        QFETCH(QString, root);
        QFETCH(QString, catalog);
        QFETCH(QString, picked);
        QFETCH(SettingsScript::Write, write);
        QFETCH(QString, orderPath);
        QFETCH(QString, copied);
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
        // The folders where they were built, and the user's copy of them.
        if (orderPath.startsWith(m_world->base()))
            QVERIFY(QDir().mkpath(orderPath));
        if (!copied.isEmpty())
            QVERIFY(QDir().mkpath(expand(copied)));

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
            QCOMPARE(
                m_world->file().scalar(QStringLiteral("SELECT directory_path FROM klient WHERE id = %1").arg(client)),
                clientPath);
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
        // Folders built from now on go into the copy, beside the ones the stored paths point to.
        QCOMPARE(await(FileManager::catalogFolder(DatabaseHelper::instance().settings())),
                 newOrder.left(newOrder.size() - QStringLiteral("/Client/Order").size()));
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
