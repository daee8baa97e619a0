#include "app/data/db/database_helper.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/order_creator.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/platform/finder_utils.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/folder_tree.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QScopeGuard>

#include <cerrno>
#include <stdexcept>

using namespace quorvel;
using namespace quorvel::app;
using tests::await;

namespace {
QCoro::Task<> both(QCoro::Task<> first, QCoro::Task<> second)
{
    co_await std::move(first);
    co_await std::move(second);
}
} // namespace

class TestOrderCreator : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_base;
    QString m_root;
    qint64 m_clientId = 0;
    qint64 m_ordererId = 0;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<AppContext> m_context;
    QStringList m_opened;
    QStringList m_copied;
    int m_pageCloses = 0;
    bool m_copyFails = false;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    std::shared_ptr<engine::Database> connection() { return await(db().database()); }
    void setSetting(const QString &key, const QString &value)
    {
        await(db().settings().insertOrUpdateSetting(key, value));
    }
    void removeSetting(const QString &key)
    {
        await(connection()->remove(QStringLiteral("settings"), QStringLiteral("key = ?"), QVariantList() << key));
        db().settings().cacheSettingValue(key, std::nullopt);
    }
    std::optional<QString> storedSetting(const QString &key) { return await(db().settings().getSetting(key, false)); }
    engine::Rows orders()
    {
        engine::QueryOptions options;
        options.orderBy = QStringLiteral("id");
        return await(connection()->query(QStringLiteral("zlecenie"), options));
    }
    // The creator's messages appear over `context`'s window; none: they are not shown.
    std::unique_ptr<OrderCreator> creator(QWidget *context = nullptr)
    {
        OrderCreator::Hooks hooks;
        hooks.closePage = [this] { ++m_pageCloses; };
        hooks.copyText = [this](const QString &text) {
            if (m_copyFails)
                throw std::runtime_error("the clipboard refused the text");
            m_copied.append(text);
        };
        return std::make_unique<OrderCreator>(*m_context, db(), context, hooks);
    }
    // A shown window for the creator's notices.
    std::unique_ptr<QWidget> window()
    {
        auto shown = std::make_unique<QWidget>();
        shown->resize(428, 700);
        shown->show();
        return shown;
    }
    // The notice shown over the window, as "title | message".
    static QString notice(QWidget *window)
    {
        const auto bars = window->findChildren<CustomTopSnackBar *>();
        return bars.isEmpty() ? QString() : bars.last()->title() + QStringLiteral(" | ") + bars.last()->message();
    }
    // The database's drive is full: SQLite may use no page beyond those the file has (SQLITE_FULL, "database or
    // disk is full"), so a row that needs a new page is refused.
    void fillTheDatabase()
    {
        const auto db = connection();
        const QString pages = await(db->rawQuery(QStringLiteral("PRAGMA page_count"))).first().at(0).toString();
        await(db->rawQuery(QStringLiteral("PRAGMA max_page_count = ") + pages));
    }
    NewOrderInput input(const QString &description, const QString &price,
                        std::optional<QDateTime> deadline = std::nullopt)
    {
        return NewOrderInput{m_clientId, m_ordererId, description, price, deadline};
    }

private slots:
    void init()
    {
        m_base = QDir::tempPath() + QStringLiteral("/creator%1").arg(++m_counter);
        m_root = m_base + QStringLiteral("/root");
        m_preferences = std::make_unique<engine::Preferences>(m_base + QStringLiteral("/preferences.ini"));
        engine::Preferences::setInstanceForTests(m_preferences.get());
        db().resetForTests();
        db().setDatabasePath(m_base + QStringLiteral("/db"));
        DatabaseHelper::instance().storageHealth().resetForTests();
        setSetting(QStringLiteral("directory_path"), m_root);
        setSetting(QStringLiteral("open_folder_after_order_creation"), QStringLiteral("false"));
        setSetting(QStringLiteral("copy_order_confirmation_text"), QStringLiteral("true"));
        QVERIFY(await(db().clients().insertClient(QStringLiteral("Acme"), QString(), QString())));
        m_clientId = await(db().clients().getClients()).first().value(QStringLiteral("id")).toLongLong();
        m_ordererId = await(db().clients().upsertOrderer(QStringLiteral("Buyer"), m_clientId));
        m_context = std::make_unique<AppContext>(app::DatabaseHelper::instance());
        m_opened.clear();
        m_copied.clear();
        m_pageCloses = 0;
        m_copyFails = false;
        FinderUtils::setFolderOpenerForTests([this](const QString &folder) {
            m_opened.append(folder);
            return true;
        });
    }
    void cleanup()
    {
        FinderUtils::setFolderOpenerForTests({});
        m_context.reset();
        engine::Preferences::setInstanceForTests(nullptr);
    }

    void create_makesFolderRowAndNavigationRequest()
    {
        // Three earlier orders, one of them deleted: the new one is number 4.
        for (int number = 1; number <= 3; ++number)
            await(db().orders().insertOrder(m_clientId, "Buyer", "old", "2026-01-01T10:00:00.000", number, 0,
                                            m_base + "/old", std::nullopt));
        await(connection()->rawUpdate(QStringLiteral("UPDATE zlecenie SET is_deleted = 1 WHERE numer_zlecenia = 2")));

        const auto shown = window();
        auto subject = creator(shown.get());
        await(subject->createOrder(input(QStringLiteral("Logo"), QString())));

        const engine::Rows rows = orders();
        QCOMPARE(rows.size(), 4);
        const engine::Row row = rows.last();
        QCOMPARE(row.value("numer_zlecenia").toInt(), 4);
        QCOMPARE(row.value("total_cost").toDouble(), 0.0);
        QCOMPARE(row.value("opis_zlecenia").toString(), QStringLiteral("Logo"));
        QCOMPARE(row.value("nazwisko_osoby_zamawiajacej").toString(), QStringLiteral("Buyer"));
        QVERIFY(row.value("deadline").isNull());
        const QString work = row.value("sciezka_katalogu").toString();
        QVERIFY2(QFileInfo(work).isDir(), qPrintable(work));
        QCOMPARE(QFileInfo(work).absolutePath(), m_root + QStringLiteral("/Orders/Acme/Acme.4"));
        QVERIFY(QFileInfo(work).fileName().startsWith(QStringLiteral("Buyer_")));
        // The notice names the order folder, not the work folder inside it.
        QCOMPARE(notice(shown.get()), QStringLiteral("Success | The order has been saved and folder created at: ") +
                                          m_root + QStringLiteral("/Orders/Acme/Acme.4"));

        QCOMPARE(m_pageCloses, 1);
        QVERIFY(m_opened.isEmpty()); // the setting says not to open it
        QTRY_VERIFY(m_context->orderNavigation().pendingRequest().has_value());
        QCOMPARE(*m_context->orderNavigation().pendingRequest(),
                 (OrderNavigationRequest{int(m_clientId), 4, true, false}));
        QCOMPARE(m_context->bottomSheet().requestedIndex(), int(BottomSheetNotifier::kOrders));
        QVERIFY(m_context->bottomSheet().isOpen());
        QVERIFY(!subject->isCreating());

        QCOMPARE(m_preferences->getStringList("desc_history"), QStringList{"Logo"});
        QCOMPARE(m_preferences->getStringList("price_history"), std::nullopt);
        QCOMPARE(m_preferences->getString("last_selected_client"), QString::number(m_clientId));
        QCOMPARE(m_preferences->getString("last_selected_orderer"), QString::number(m_ordererId));
    }

    void create_priceAndDeadlineAreStored()
    {
        auto subject = creator();
        const QDateTime deadline(QDate(2027, 3, 7), QTime(14, 35, 20));
        await(subject->createOrder(input(QString(), QStringLiteral("250"), deadline)));
        const engine::Row row = orders().last();
        QCOMPARE(row.value("total_cost").toDouble(), 250.0);
        QCOMPARE(row.value("deadline").toString(), QStringLiteral("2027-03-07T14:35:00.000"));
        QCOMPARE(m_preferences->getStringList("price_history"), QStringList{"250"});
        QCOMPARE(m_preferences->getStringList("desc_history"), std::nullopt);
    }

    void twoQuickStarts_createOneOrder()
    {
        auto subject = creator();
        await(both(subject->createOrder(input("A", "10")), subject->createOrder(input("A", "10"))));
        QCOMPARE(orders().size(), 1);
        QCOMPARE(m_pageCloses, 1);
    }

    void missingSelection_storesNothing_data()
    {
        QTest::addColumn<bool>("client");
        QTest::addColumn<bool>("orderer");
        QTest::newRow("no client") << false << true;
        QTest::newRow("no orderer") << true << false;
    }
    void missingSelection_storesNothing()
    {
        QFETCH(bool, client);
        QFETCH(bool, orderer);
        const auto shown = window();
        auto subject = creator(shown.get());
        NewOrderInput values = input("A", "10");
        if (!client)
            values.clientId.reset();
        if (!orderer)
            values.ordererId.reset();
        await(subject->createOrder(values));
        QVERIFY(orders().isEmpty());
        QCOMPARE(notice(shown.get()), QStringLiteral("Upss! | Please complete all fields!"));
        QCOMPARE(m_preferences->getStringList("desc_history"), std::nullopt);
        QCOMPARE(m_pageCloses, 0);
        QVERIFY(!subject->isCreating());
    }

    // A client or orderer name longer than a folder name may be (269 characters, letters of two bytes, emoji)
    // still makes the order: its folders under names cut to fit, and the notice says a name was shortened.
    void longNames_makeTheOrderAndSayTheNameWasShortened_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("orderer");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("shortenedLine");
        const QString en = QStringLiteral("A name was too long for a folder on the disk, so the folder's name was "
                                          "shortened.");
        QTest::newRow("orderer of 269 letters") << QStringLiteral("Acme") << QString(269, u'o') << "en" << en;
        QTest::newRow("client of 269 letters") << QString(269, u'c') << QStringLiteral("Buyer") << "en" << en;
        QTest::newRow("Polish letters, in Polish")
            << QString(269, u'ś') << QString(269, u'ż') << "pl"
            << QStringLiteral("Nazwa była za długa na folder na dysku, więc nazwę folderu skrócono.");
        QTest::newRow("emoji") << QStringLiteral("😀").repeated(269) << QStringLiteral("👍🏽").repeated(269) << "en"
                               << en;
    }
    void longNames_makeTheOrderAndSayTheNameWasShortened()
    {
        QFETCH(QString, client);
        QFETCH(QString, orderer);
        QFETCH(QString, language);
        QFETCH(QString, shortenedLine);
        S::load(language);
        if (client != QLatin1String("Acme")) // Acme is there from the start
            QVERIFY(await(db().clients().insertClient(client, QString(), QString())));
        const std::optional<qint64> clientId = await(db().clients().getClientIdByName(client));
        QVERIFY(clientId.has_value());
        const qint64 ordererId = await(db().clients().upsertOrderer(orderer, *clientId));
        const auto shown = window();
        auto subject = creator(shown.get());

        await(subject->createOrder(NewOrderInput{*clientId, ordererId, QStringLiteral("Logo"), QString(), {}}));
        S::load(QStringLiteral("en"));

        const engine::Rows rows = orders();
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().value("nazwisko_osoby_zamawiajacej").toString(), orderer); // stored whole
        const QString work = rows.first().value("sciezka_katalogu").toString();
        QVERIFY2(QFileInfo(work).isDir(), qPrintable(work));
        for (const QString &name : work.mid(m_root.size() + 1).split(u'/')) {
            const QByteArray bytes = QFile::encodeName(name);
            QVERIFY2(bytes.size() <= 255, qPrintable(name));
            QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
        }
        QVERIFY(notice(shown.get()).endsWith(QLatin1Char('\n') + shortenedLine));
        QCOMPARE(m_pageCloses, 1);
    }

    // The order's folder cannot be made: the folder refused and the system's cause, in the interface's language,
    // under "No directory access"; no row, the form stays, and the next attempt may start.
    void folderNotMade_writesNoRow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a file where the client's folder goes")
            << "en"
            << "file"
            << "No directory access | The order was not created: the folder Acme could not be made (that name is "
               "already taken).";
        QTest::newRow("the catalog may not be written, Polish")
            << "pl"
            << "denied"
            << QStringLiteral("Brak dostępu do katalogu | Zlecenie nie zostało utworzone: nie udało się utworzyć "
                              "folderu Acme.1 (odmówiono dostępu).");
    }
    void folderNotMade_writesNoRow()
    {
        QFETCH(QString, language);
        QFETCH(QString, situation);
        QFETCH(QString, expected);
        const QString catalog = m_root + QStringLiteral("/Orders");
        QVERIFY(QDir().mkpath(catalog));
        if (situation == QLatin1String("file")) {
            QFile blocker(catalog + QStringLiteral("/Acme"));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
        } else {
            auto disk = std::make_shared<tests::ScriptedDisk>();
            disk->refuseFoldersIn(catalog, EACCES);
            DatabaseHelper::instance().storageHealth().setFileSystem(disk);
        }
        S::load(language);
        const auto restore = qScopeGuard([] {
            S::load(QStringLiteral("en"));
            DatabaseHelper::instance().storageHealth().resetForTests();
        });
        const auto shown = window();
        auto subject = creator(shown.get());
        await(subject->createOrder(input("A", "5")));
        QVERIFY(orders().isEmpty());
        QCOMPARE(notice(shown.get()), expected);
        QVERIFY(!QFileInfo(catalog + QStringLiteral("/Acme")).isDir());
        QCOMPARE(m_pageCloses, 0);
        QVERIFY(!subject->isCreating());
        QVERIFY(!m_context->orderNavigation().pendingRequest().has_value());
    }

    // The order's row cannot be written (the database's drive is full, or the insert is refused): the folders this
    // attempt made go again while empty, those that were there before stay, and the user reads the catalog's text
    // in the interface language, never SQLite's.
    void insertFails_takesBackOnlyTheFoldersItMade_data()
    {
        QTest::addColumn<QStringList>("before");    // folders under the catalog folder before the attempt
        QTest::addColumn<QString>("customFolders"); // the custom_directories setting
        QTest::addColumn<QStringList>("after");     // every entry under the catalog folder afterwards
        const QString order = QStringLiteral("Acme/Acme.1");
        QTest::newRow("nothing there") << QStringList() << QString() << QStringList();
        QTest::newRow("client folder there")
            << QStringList{"Acme", "Acme/_Docs"} << QString() << QStringList{"Acme", "Acme/_Docs"};
        QTest::newRow("custom subfolders made too")
            << QStringList{"Acme"} << QStringLiteral("Materials,Print/Proofs") << QStringList{"Acme"};
        QTest::newRow("empty order folder there") << QStringList{order} << QString() << QStringList{"Acme", order};
        QTest::newRow("subfolder there") << QStringList{order + "/Print"} << QStringLiteral("Print/Proofs,Materials")
                                         << QStringList{"Acme", order, order + "/Print"};
    }
    void insertFails_takesBackOnlyTheFoldersItMade()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, customFolders);
        QFETCH(QStringList, after);
        const QString catalog = m_root + QStringLiteral("/Orders");
        for (const QString &folder : before)
            QVERIFY(QDir().mkpath(catalog + QLatin1Char('/') + folder));
        if (!customFolders.isEmpty())
            setSetting(QStringLiteral("custom_directories"), customFolders);
        fillTheDatabase();

        const auto shown = window();
        auto subject = creator(shown.get());
        await(subject->createOrder(input(QString(5000, QLatin1Char('x')), "5")));

        QVERIFY(orders().isEmpty());
        QCOMPARE(quorvel::tests::treeBelow(catalog), after);
        QCOMPARE(notice(shown.get()), QStringLiteral("Order not saved | The order could not be saved: the drive "
                                                     "holding the database is full. Free some space on it, then try "
                                                     "again."));
        QCOMPARE(m_pageCloses, 0);
        QVERIFY(!subject->isCreating());
        QVERIFY(!m_context->orderNavigation().pendingRequest().has_value());
    }

    void insertFails_messageInTheInterfaceLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("full");
        QTest::addColumn<QString>("expected");
        QTest::newRow("en, full") << "en" << true
                                  << "Order not saved | The order could not be saved: the drive holding the "
                                     "database is full. Free some space on it, then try again.";
        QTest::newRow("pl, full") << "pl" << true
                                  << "Zlecenie nie zostało zapisane | Nie udało się zapisać zlecenia: dysk z bazą "
                                     "danych jest pełny. Zwolnij na nim trochę miejsca, a potem spróbuj ponownie.";
        QTest::newRow("en, refused") << "en" << false
                                     << "Order not saved | The order could not be saved: the database did not "
                                        "accept the change. Please try again.";
        QTest::newRow("pl, refused") << "pl" << false
                                     << "Zlecenie nie zostało zapisane | Nie udało się zapisać zlecenia: baza "
                                        "danych nie przyjęła zmiany. Spróbuj ponownie.";
    }
    void insertFails_messageInTheInterfaceLanguage()
    {
        QFETCH(QString, language);
        QFETCH(bool, full);
        QFETCH(QString, expected);
        if (full)
            fillTheDatabase();
        else
            await(connection()->execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON zlecenie BEGIN "
                                                       "SELECT RAISE(ABORT, 'constraint refused by zlecenie'); END")));
        S::load(language);
        const auto shown = window();
        auto subject = creator(shown.get());
        await(subject->createOrder(input(QString(5000, QLatin1Char('x')), "5")));
        S::load(QStringLiteral("en"));
        QVERIFY(orders().isEmpty());
        QCOMPARE(notice(shown.get()), expected);
        // SQLite's own words stay out of the notice.
        QVERIFY(!notice(shown.get()).contains(QStringLiteral("refused by")));
        QVERIFY(!notice(shown.get()).contains(QStringLiteral("database or disk")));
        QVERIFY(quorvel::tests::treeBelow(m_root + QStringLiteral("/Orders")).isEmpty());
    }

    void confirmationText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("price");
        QTest::addColumn<bool>("withDeadline");
        QTest::addColumn<QString>("expected");
        const QString intro = QStringLiteral("The order has been accepted for execution.\nNumber: 4\n");
        const QString footer = QStringLiteral("\nIf you request changes later, please mention the order number.");
        QTest::newRow("all") << "Logo"
                             << " 250 " << true
                             << intro + "Description: Logo\nEstimated cost: 250\nDeadline: 07.03.25 14:30\n" + footer;
        QTest::newRow("empty description and price") << ""
                                                     << "" << false << intro + "Description: -\n" + footer;
        QTest::newRow("blank price") << "x"
                                     << "  " << false << intro + "Description: x\n" + footer;
    }
    void confirmationText()
    {
        QFETCH(QString, description);
        QFETCH(QString, price);
        QFETCH(bool, withDeadline);
        QFETCH(QString, expected);
        std::optional<QDateTime> deadline;
        if (withDeadline)
            deadline = QDateTime(QDate(2025, 3, 7), QTime(14, 30));
        QCOMPARE(OrderCreator::confirmationText(deadline, description, 4, price), expected);
    }

    void create_copiesTheExactText()
    {
        auto subject = creator();
        await(subject->createOrder(input(QString(), QString())));
        QCOMPARE(m_copied, QStringList{OrderCreator::confirmationText(std::nullopt, QString(), 1, QString())});
    }

    void absentSettings_areStoredWithTheirDefaults()
    {
        removeSetting(QStringLiteral("open_folder_after_order_creation"));
        removeSetting(QStringLiteral("copy_order_confirmation_text"));
        auto subject = creator();
        await(subject->createOrder(input("A", "")));
        QVERIFY(m_copied.isEmpty());
        QCOMPARE(storedSetting(QStringLiteral("copy_order_confirmation_text")), QStringLiteral("false"));
        QCOMPARE(storedSetting(QStringLiteral("open_folder_after_order_creation")), QStringLiteral("true"));
        // The order folder opens, not the work folder inside it.
        QCOMPARE(m_opened, QStringList{m_root + QStringLiteral("/Orders/Acme/Acme.1")});
    }

    void failureAfterTheRow_stillCountsAsCreated()
    {
        setSetting(QStringLiteral("open_folder_after_order_creation"), QStringLiteral("true"));
        FinderUtils::setFolderOpenerForTests([](const QString &) { return false; });
        m_copyFails = true;
        const auto shown = window();
        auto subject = creator(shown.get());
        await(subject->createOrder(input("A", "5")));
        QCOMPARE(orders().size(), 1);
        // Saved, and the user is told the clipboard does not hold the confirmation.
        QCOMPARE(notice(shown.get()), QStringLiteral("Success | The order has been saved and folder created at: ") +
                                          m_root +
                                          QStringLiteral("/Orders/Acme/Acme.1\nThe confirmation text could "
                                                         "not be copied to the clipboard."));
        QCOMPARE(m_pageCloses, 1); // the form goes, so no second press can make a duplicate
        QTRY_VERIFY(m_context->orderNavigation().pendingRequest().has_value());
        QVERIFY(!subject->isCreating());
    }

    void storageNotReady_keepsSelectionsButMakesNothing()
    {
        QFile blocker(m_base + QStringLiteral("/file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        setSetting(QStringLiteral("directory_path"), blocker.fileName()); // a file, not a folder
        DatabaseHelper::instance().storageHealth().resetForTests();
        auto subject = creator();
        await(subject->createOrder(input("A", "5")));
        QVERIFY(orders().isEmpty());
        QCOMPARE(m_pageCloses, 0);
        QCOMPARE(m_preferences->getStringList("desc_history"), QStringList{"A"});
        QCOMPARE(m_preferences->getString("last_selected_client"), QString::number(m_clientId));
        QVERIFY(!subject->isCreating());
    }

    void history_keepsFiftyNewestWithoutRepeats()
    {
        for (int i = 1; i <= 51; ++i)
            OrderCreator::saveToHistory(QStringLiteral("desc_history"), QString::number(i));
        QStringList history = *m_preferences->getStringList("desc_history");
        QCOMPARE(history.size(), 50);
        QCOMPARE(history.first(), QStringLiteral("51"));
        QCOMPARE(history.last(), QStringLiteral("2"));
        OrderCreator::saveToHistory(QStringLiteral("desc_history"), QStringLiteral("30"));
        history = *m_preferences->getStringList("desc_history");
        QCOMPARE(history.size(), 50);
        QCOMPARE(history.first(), QStringLiteral("30"));
        QCOMPARE(history.count(QStringLiteral("30")), 1);
        OrderCreator::saveToHistory(QStringLiteral("desc_history"), QString());
        QCOMPARE(m_preferences->getStringList("desc_history")->first(), QStringLiteral("30"));
    }
};

QUORVEL_TEST_MAIN(TestOrderCreator)
#include "tst_order_creator.moc"
