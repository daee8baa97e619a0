#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/path_guard.h"
#include "app/l10n/s.h"
#include "app/orders/folders/missing_directory_dialog_content.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/platform/finder_utils.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/folder_tree.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/orders_screen_parts.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPromise>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualClock;
using quorvel::tests::ManualTimerSource;
using quorvel::tests::SqliteFile;

namespace {
using Variant = OrderFolderAvailability::Variant;
using FolderUse = OrderFolderAvailability::FolderUse;
using Screen = quorvel::tests::OrdersScreenParts;
using quorvel::tests::treeBelow;

const QDateTime kNow(QDate(2024, 3, 10), QTime(9, 0));
// Where the current folder format puts order 1 of client "Acme", made on 1 March 2024 at 10:00 for Ewa.
const QString kRecreated = QStringLiteral("Orders/Acme/Acme.1/Ewa_10.00-01-03-2024");
const QString kNull = QStringLiteral("NULL");

QString sqlText(const QString &text)
{
    return text == kNull ? text : u'\'' + QString(text).replace(u'\'', QStringLiteral("''")) + u'\'';
}

void makeFolders(const QString &root, const QStringList &relative)
{
    for (const QString &folder : relative)
        QVERIFY(QDir().mkpath(root + u'/' + folder));
}

QLabel *titleOf(QuorvelDialog *dialog)
{
    return qobject_cast<QLabel *>(dialog->title());
}
} // namespace

// Making sure an order's folder is there before a feature works in it, the dialog when it cannot be, and opening the
// folder, on a database and an orders catalog of the test's own.
class TestOrderFolderAvailability : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    ManualTimerSource m_timers;
    ManualClock m_clock{kNow};
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<DateFormatPreferences> m_formats;
    QString m_root;
    int m_count = 0;
    QStringList m_opened;
    bool m_openerAnswers = true;

    SqliteFile file() const { return m_database.file(); }
    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    QString catalog() const { return m_root + QStringLiteral("/Orders"); }
    QString storedPath() const
    {
        return file().scalar(QStringLiteral("SELECT IFNULL(sciezka_katalogu, 'NULL') FROM zlecenie WHERE id = 5"));
    }
    // A stored path given relative to the root ("NULL" and "" as they are).
    QString absolute(const QString &relative) const
    {
        return relative == kNull || relative.isEmpty() || relative.startsWith(u'/') ? relative
                                                                                    : m_root + u'/' + relative;
    }

    // Order 5 of client 1 ("Acme"), number 1, made 1 March 2024 10:00 for Ewa, with its stored path and archive flag.
    void addOrder(const QString &stored, int finished = 0)
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                   "nazwisko_osoby_zamawiajacej, opis_zlecenia, sciezka_katalogu, is_finish) "
                                   "VALUES (5, 1, 1, '2024-03-01T10:00:00.000', 'Ewa', 'Ulotka', %1, %2)")
                        .arg(sqlText(absolute(stored)))
                        .arg(finished));
    }
    std::unique_ptr<Screen> openScreen()
    {
        auto screen = std::make_unique<Screen>(db(), m_timers, m_messenger, *m_formats);
        if (!screen->load(1))
            qFatal("the order did not load");
        return screen;
    }
    // The orders screen's copy, wired as the screen wires it.
    std::unique_ptr<OrderFolderAvailability> ordersScreenFolders(Screen &screen)
    {
        OrderFolderAvailability::Options options;
        options.variant = Variant::ordersScreen;
        options.clients = [&screen] { return screen.state.clients(); };
        options.synchronizeOrderField = [&screen](qint64 id, const QString &column, const QVariant &value) {
            screen.state.synchronizeOrderField(id, column, value);
        };
        return std::make_unique<OrderFolderAvailability>(db().orders(), db().settings(), db().files(), options);
    }
    // The command center's copy, over a row as its open-orders query gives it.
    std::unique_ptr<OrderFolderAvailability> commandCenterFolders(engine::Rows &rows)
    {
        OrderFolderAvailability::Options options;
        options.variant = Variant::commandCenter;
        options.synchronizeOrderField = [&rows](qint64 id, const QString &column, const QVariant &value) {
            for (engine::Row &row : rows)
                if (row.value(QStringLiteral("id")).toLongLong() == id)
                    row.insert(column, value);
        };
        return std::make_unique<OrderFolderAvailability>(db().orders(), db().settings(), db().files(), options);
    }
    std::shared_ptr<OrderEntry> commandCenterOrder()
    {
        auto order = std::make_shared<OrderEntry>();
        order->row.insert(QStringLiteral("id"), 5);
        order->row.insert(QStringLiteral("klient_nazwa"), QStringLiteral("Acme"));
        order->row.insert(QStringLiteral("sciezka_katalogu"), storedPath() == kNull ? QVariant() : storedPath());
        return order;
    }
    static QString pathIn(const std::shared_ptr<OrderEntry> &order)
    {
        return order ? order->row.value(QStringLiteral("sciezka_katalogu")).toString() : QString();
    }

    static QuorvelDialog *waitForDialog(QWidget *window)
    {
        QuorvelDialog *dialog = nullptr;
        const bool shown = QTest::qWaitFor([&] {
            return (dialog = window->findChild<QuorvelDialog *>(QStringLiteral("missingDirectoryDialog"))) != nullptr;
        });
        Q_UNUSED(shown);
        return dialog;
    }
    static MissingDirectoryDialogContent *contentOf(QuorvelDialog *dialog)
    {
        return qobject_cast<MissingDirectoryDialogContent *>(dialog->content());
    }
    static void closeWithOk(QuorvelDialog *dialog)
    {
        QTest::mouseClick(dialog->findChild<QuorvelDialogAction *>(QStringLiteral("missingDirectoryOk")),
                          Qt::LeftButton);
    }
    static CustomTopSnackBar *notice(QWidget *window) { return quorvel::tests::shownNotice(window, 2000); }

private slots:
    void initTestCase()
    {
        engine::Clock::setInstance(&m_clock);
        engine::FontLoader::loadBundledFonts();
    }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }

    void init()
    {
        m_database.open(QStringLiteral("folders"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_formats = std::make_unique<DateFormatPreferences>(&engine::Preferences::instance());
        m_root = quorvel::tests::TestEnvironment::current()->home() + QStringLiteral("/root%1").arg(++m_count);
        QVERIFY(QDir().mkpath(m_root));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"), m_root));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("catalog_name"), QStringLiteral("Orders")));
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Acme')"));
        m_opened.clear();
        m_openerAnswers = true;
        FinderUtils::setFolderOpenerForTests([this](const QString &folder) {
            m_opened << folder;
            return m_openerAnswers;
        });
    }
    void cleanup() { FinderUtils::setFolderOpenerForTests({}); }

    // What availability gives for each state of the stored folder, what the row then stores, and that the screen's
    // two lists follow the database.
    void ensureOrderDirectoryAvailable_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<int>("finished");
        QTest::addColumn<QString>("result"); // empty: none
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("no stored path: made and stored") << kNull << QStringList() << 0 << kRecreated << kRecreated;
        QTest::newRow("an empty stored path: made and stored") << "" << QStringList() << 0 << kRecreated << kRecreated;
        QTest::newRow("work folder lost inside its order folder: made where the current format says")
            << "Orders/Acme/1 Ulotka (old format)/Ewa_x" << QStringList{"Orders/Acme/1 Ulotka (old format)"} << 0
            << kRecreated << kRecreated;
        QTest::newRow("the stored folder is there: kept")
            << "Orders/Acme/Elsewhere/Ewa_x" << QStringList{"Orders/Acme/Elsewhere/Ewa_x"} << 0
            << "Orders/Acme/Elsewhere/Ewa_x"
            << "Orders/Acme/Elsewhere/Ewa_x";
        QTest::newRow("the order folder is gone too: none, nothing made")
            << "Orders/Acme/Moved/Ewa_x" << QStringList() << 0 << ""
            << "Orders/Acme/Moved/Ewa_x";
        QTest::newRow("archived without a folder: none, nothing made") << kNull << QStringList() << 1 << "" << kNull;
    }
    void ensureOrderDirectoryAvailable()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, folders);
        QFETCH(int, finished);
        QFETCH(QString, result);
        QFETCH(QString, storedAfter);
        makeFolders(m_root, folders);
        addOrder(stored, finished);
        auto screen = openScreen();
        auto folders_ = ordersScreenFolders(*screen);
        const std::shared_ptr<OrderEntry> shown = screen->shown(5);

        const std::optional<QString> available = await(folders_->ensureOrderDirectoryAvailable(shown));

        QCOMPARE(available.value_or(QString()), absolute(result));
        QCOMPARE(storedPath(), absolute(storedAfter));
        if (available)
            QVERIFY(QFileInfo(*available).isDir());
        else
            QCOMPARE(treeBelow(m_root), QStringList(folders));
        const QString inLists = storedAfter == kNull ? QString() : absolute(storedAfter);
        QCOMPARE(pathIn(shown), inLists);
        QCOMPARE(pathIn(screen->state.orders().first()), inLists);
        QCOMPARE(pathIn(screen->state.filteredOrders().first()), inLists);
    }

    // An order whose client has no name gets no folder: it would land in the catalog itself. The orders screen takes
    // the name from its own client list when the database lost it since; the command center does not.
    void recreateOrderDirectory_clientName_data()
    {
        QTest::addColumn<int>("variant");
        QTest::addColumn<QString>("nameAfterLoading");
        QTest::addColumn<bool>("made");
        QTest::newRow("orders screen, the database's name") << int(Variant::ordersScreen) << "Acme" << true;
        QTest::newRow("orders screen, name emptied since loading: the screen's")
            << int(Variant::ordersScreen) << "" << true;
        QTest::newRow("command center, empty name: none") << int(Variant::commandCenter) << "" << false;
        QTest::newRow("command center, blank name: none") << int(Variant::commandCenter) << "  " << false;
    }
    void recreateOrderDirectory_clientName()
    {
        QFETCH(int, variant);
        QFETCH(QString, nameAfterLoading);
        QFETCH(bool, made);
        addOrder(kNull);
        auto screen = openScreen();
        file().exec(QStringLiteral("UPDATE klient SET nazwa = %1 WHERE id = 1").arg(sqlText(nameAfterLoading)));
        engine::Rows rows;
        auto folders =
            Variant(variant) == Variant::ordersScreen ? ordersScreenFolders(*screen) : commandCenterFolders(rows);
        std::shared_ptr<OrderEntry> order =
            Variant(variant) == Variant::ordersScreen ? screen->shown(5) : commandCenterOrder();
        rows << order->row;

        const std::optional<QString> folder = await(folders->recreateOrderDirectory(order));

        QCOMPARE(folder.value_or(QString()), made ? absolute(kRecreated) : QString());
        QCOMPARE(storedPath(), made ? absolute(kRecreated) : kNull);
        QCOMPARE(pathIn(order), made ? absolute(kRecreated) : QString());
        if (Variant(variant) == Variant::commandCenter)
            QCOMPARE(rows.first().value(QStringLiteral("sciezka_katalogu")).toString(), pathIn(order));
        if (!made)
            QCOMPARE(treeBelow(m_root), QStringList());
    }

    // With no client name anywhere, the orders screen gives none as well, and the card's drop shows its dialog.
    void ordersScreen_withoutAnyClientName_showsTheDialog()
    {
        file().exec(QStringLiteral("UPDATE klient SET nazwa = '' WHERE id = 1"));
        addOrder(kNull);
        auto screen = openScreen();
        auto folders = ordersScreenFolders(*screen);
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        const QString title = S::current().drop_files_error_title();

        QCoro::Task<std::optional<QString>> drop =
            folders->ensureOrderDirectoryOrShowDialog(window.get(), screen->shown(5), FolderUse::saveFiles, title);
        QuorvelDialog *dialog = waitForDialog(window.get());
        QVERIFY(dialog);
        QCOMPARE(titleOf(dialog)->text(), QStringLiteral("Unable to save"));
        QCOMPARE(contentOf(dialog)->message(),
                 QStringLiteral("This order lacks an assigned folder, so dropped files cannot be saved."));
        closeWithOk(dialog);
        QCOMPARE(await(std::move(drop)), std::optional<QString>());
        QCOMPARE(storedPath(), kNull);
        QCOMPARE(treeBelow(m_root), QStringList());
    }

    // Names that try to climb out of the catalog, or that cannot be folder names, never make a folder outside it.
    void recreateOrderDirectory_staysInsideTheCatalog_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("customFolders");
        QTest::newRow("dots") << ".."
                              << "";
        QTest::newRow("climbing client name") << "../../escape"
                                              << "";
        QTest::newRow("absolute client name") << "/tmp/escape"
                                              << "";
        QTest::newRow("climbing subfolder") << "Acme"
                                            << "../../escape,Docs";
    }
    void recreateOrderDirectory_staysInsideTheCatalog()
    {
        QFETCH(QString, client);
        QFETCH(QString, customFolders);
        if (!customFolders.isEmpty())
            await(db().settings().insertOrUpdateSetting(QStringLiteral("custom_directories"), customFolders));
        file().exec(QStringLiteral("UPDATE klient SET nazwa = %1 WHERE id = 1").arg(sqlText(client)));
        addOrder(kNull);
        engine::Rows rows;
        auto folders = commandCenterFolders(rows);

        const std::optional<QString> folder = await(folders->recreateOrderDirectory(commandCenterOrder()));

        if (folder) {
            QVERIFY2(PathGuard::isInside(*folder, catalog()), qPrintable(*folder));
            QCOMPARE(storedPath(), *folder);
        } else {
            QCOMPARE(storedPath(), kNull);
        }
        for (const QString &entry : treeBelow(m_root))
            QVERIFY2(entry == QLatin1String("Orders") || entry.startsWith(QLatin1String("Orders/")), qPrintable(entry));
        QVERIFY(!QFileInfo::exists(m_root + QStringLiteral("/../escape")));
    }

    // The dialog for an order whose order folder is gone: the search looks for the order folder's exact name in the
    // catalog, without following links, and shows what it found; the stored path stays.
    void missingDirectoryDialog_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("links"); // "link=target", both relative to the root
        QTest::addColumn<QString>("found");     // empty: none
        const QString stored = QStringLiteral("Orders/Acme/Acme.1/Ewa_x");
        QTest::newRow("moved elsewhere in the catalog")
            << stored << QStringList{"Orders/Archive/2023/Acme.1/Ewa_x", "Orders/Zeta"} << QStringList()
            << "Orders/Archive/2023/Acme.1";
        QTest::newRow("only another case of the name")
            << stored << QStringList{"Orders/Archive/acme.1"} << QStringList() << "";
        QTest::newRow("a link of that name is no folder") << stored << QStringList{"Outside/Acme.1", "Orders/Archive"}
                                                          << QStringList{"Orders/Archive/Acme.1=Outside/Acme.1"} << "";
        QTest::newRow("a link out of the catalog is not entered")
            << stored << QStringList{"Outside/Acme.1", "Orders/Archive"} << QStringList{"Orders/Archive/Out=Outside"}
            << "";
        QTest::newRow("no catalog at all") << stored << QStringList() << QStringList() << "";
    }
    void missingDirectoryDialog()
    {
        QFETCH(QString, stored);
        QFETCH(QStringList, folders);
        QFETCH(QStringList, links);
        QFETCH(QString, found);
        makeFolders(m_root, folders);
        for (const QString &link : links) {
            const QStringList ends = link.split(u'=');
            QVERIFY(QFile::link(m_root + u'/' + ends.at(1), m_root + u'/' + ends.at(0)));
        }
        addOrder(stored);
        auto screen = openScreen();
        auto folders_ = ordersScreenFolders(*screen);
        auto window = quorvel::tests::programWindow(QSize(428, 640));

        QCoro::Task<> opening = folders_->openOrderDirectoryForOrder(window.get(), screen->shown(5));
        QuorvelDialog *dialog = waitForDialog(window.get());
        QVERIFY(dialog);
        MissingDirectoryDialogContent *content = contentOf(dialog);
        QCOMPARE(titleOf(dialog)->text(), QStringLiteral("Unable to open folder"));
        QCOMPARE(content->message(), QStringLiteral("The order folder no longer exists in its original location."));
        QTRY_VERIFY(!content->isSearching());
        const QString expected = found.isEmpty()
                                     ? QStringLiteral("No folder with this name was found in the configured Orders "
                                                      "directory. Make sure it wasn't moved or deleted.")
                                     : QStringLiteral("Found a folder with the same name at: ") + absolute(found);
        QCOMPARE(content->resultText(), expected);
        QCOMPARE(content->isResultSelectable(), !found.isEmpty());
        closeWithOk(dialog);
        await(std::move(opening));
        QCOMPARE(storedPath(), absolute(stored));
        QVERIFY(m_opened.isEmpty());
    }

    // An order whose stored path is empty and whose folder cannot be made: no name to look for, so the not-found
    // text stands under the message as soon as the dialog opens.
    void missingDirectoryDialog_withoutAStoredPath_saysNotFoundAtOnce()
    {
        addOrder(QString());
        auto screen = openScreen();
        auto folders = ordersScreenFolders(*screen);
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        const QString title = S::current().screenshot_error_title();

        QCoro::Task<> dialogShown = folders->showMissingDirectoryDialog(
            window.get(), OrderFolderAvailability::missingDirectoryMessage(screen->shown(5)->row, FolderUse::saveFiles),
            screen->shown(5), title);
        QuorvelDialog *dialog = window->findChild<QuorvelDialog *>(QStringLiteral("missingDirectoryDialog"));
        QVERIFY(dialog);
        QCOMPARE(titleOf(dialog)->text(), QStringLiteral("Error"));
        QVERIFY(!contentOf(dialog)->isSearching());
        QVERIFY(contentOf(dialog)->resultText().startsWith(QStringLiteral("No folder with this name")));
        closeWithOk(dialog);
        await(std::move(dialogShown));
    }

    // A search that ends after the dialog was closed changes nothing in it.
    void missingDirectoryDialog_dropsALateResult()
    {
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        QPromise<std::optional<QString>> search;
        search.start();
        QuorvelDialog *dialog = MissingDirectoryDialogContent::open(window.get(), QStringLiteral("Title"),
                                                                    QStringLiteral("Message"), search.future());
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        MissingDirectoryDialogContent *content = contentOf(dialog);
        QVERIFY(content->isSearching());
        closeWithOk(dialog);
        search.addResult(std::optional<QString>(QStringLiteral("/late")));
        search.finish();
        QTest::qWait(50);
        QVERIFY(content->isSearching());
        QCOMPARE(content->resultText(), QString());
        delete dialog;
    }

    // Opening an archived order's folder: the archive notice, no dialog, nothing opened.
    void openArchivedOrder_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("with a stored path") << "Orders/Acme/Acme.1/Ewa_x"
                                            << "The folder has been moved to the archive or does not exist: %1";
        QTest::newRow("without one") << kNull << "The order folder no longer exists in its original location.";
    }
    void openArchivedOrder()
    {
        QFETCH(QString, stored);
        QFETCH(QString, message);
        addOrder(stored, 1);
        auto screen = openScreen();
        auto folders = ordersScreenFolders(*screen);
        auto window = quorvel::tests::programWindow(QSize(428, 640));

        await(folders->openOrderDirectoryForOrder(window.get(), screen->shown(5)));

        CustomTopSnackBar *shown = notice(window.get());
        QVERIFY(shown);
        QCOMPARE(shown->kind(), SnackBarType::error);
        QCOMPARE(shown->title(), QStringLiteral("Unable to open folder"));
        QCOMPARE(shown->message(), message.contains(QLatin1String("%1")) ? message.arg(absolute(stored)) : message);
        QVERIFY(!window->findChild<QuorvelDialog *>());
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(storedPath(), absolute(stored));
    }

    // What opens, by way of the file-manager seam, and the notices of a failure.
    void open_data()
    {
        QTest::addColumn<QString>("how"); // order, crumb, path
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("openerAnswers");
        QTest::addColumn<bool>("dropCatalogSetting");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("notice");
        const QString work = QStringLiteral("Orders/Acme/Acme.1/Ewa_x");
        const QString cannot = QStringLiteral("The path does not exist or is not accessible.");
        QTest::newRow("the card: the work folder opens as its order folder")
            << "order"
            << "" << true << false << "Orders/Acme/Acme.1"
            << "";
        QTest::newRow("a breadcrumb: exactly the crumb's folder")
            << "crumb" << work + "/Mockups" << true << false << work + "/Mockups"
            << "";
        QTest::newRow("no file manager starts: said so, not a missing path")
            << "order"
            << "" << false << false << "Orders/Acme/Acme.1"
            << "The folder is there, but no file manager opened it. Install one (such as Files, Dolphin or Thunar) "
               "or choose the default application for folders in your desktop's settings.";
        QTest::newRow("a path that is gone") << "path"
                                             << "Orders/Gone" << true << false << "" << cannot;
        QTest::newRow("any other failure") << "path" << work << true << true << ""
                                           << "Failed to open the folder.";
    }
    void open()
    {
        QFETCH(QString, how);
        QFETCH(QString, target);
        QFETCH(bool, openerAnswers);
        QFETCH(bool, dropCatalogSetting);
        QFETCH(QString, opened);
        QFETCH(QString, notice);
        const QString work = QStringLiteral("Orders/Acme/Acme.1/Ewa_x");
        makeFolders(m_root, QStringList() << work + QStringLiteral("/Mockups"));
        addOrder(work);
        auto screen = openScreen();
        auto folders = ordersScreenFolders(*screen);
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        m_openerAnswers = openerAnswers;
        if (dropCatalogSetting) {
            file().exec(QStringLiteral("DELETE FROM settings WHERE key = 'catalog_name'"));
            db().settings().clearCache();
        }

        if (how == QLatin1String("order"))
            await(folders->openOrderDirectoryForOrder(window.get(), screen->shown(5)));
        else if (how == QLatin1String("crumb"))
            await(folders->openOrderDirectoryFromBreadcrumb(window.get(), screen->shown(5), absolute(target)));
        else
            await(folders->openOrderDirectory(window.get(), absolute(target)));

        QCOMPARE(m_opened, opened.isEmpty() ? QStringList() : QStringList{absolute(opened)});
        CustomTopSnackBar *shown = notice.isEmpty() ? nullptr : this->notice(window.get());
        if (notice.isEmpty()) {
            QTest::qWait(20);
            QVERIFY(!window->findChild<CustomTopSnackBar *>());
        } else {
            QVERIFY(shown);
            QCOMPARE(shown->title(), QStringLiteral("Unable to open folder"));
            QCOMPARE(shown->message(), notice);
        }
        QVERIFY(!window->findChild<QuorvelDialog *>());
    }

    // Opening an order without a stored folder makes it first, then opens it.
    void open_makesAMissingFolderFirst()
    {
        addOrder(kNull);
        auto screen = openScreen();
        auto folders = ordersScreenFolders(*screen);
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        await(folders->openOrderDirectoryForOrder(window.get(), screen->shown(5)));
        QCOMPARE(storedPath(), absolute(kRecreated));
        QCOMPARE(m_opened, QStringList{absolute(QStringLiteral("Orders/Acme/Acme.1"))});
    }

    // Nothing is shown over a screen that went while the folder was being looked after.
    void noDialogOverAClosedScreen()
    {
        file().exec(QStringLiteral("UPDATE klient SET nazwa = '' WHERE id = 1"));
        addOrder(kNull);
        auto screen = openScreen();
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        QPointer<QWidget> page = new QWidget(window.get());
        OrderFolderAvailability::Options options;
        // The page closes while the order's folder is being made again.
        options.clients = [&page, &screen] {
            delete page.data();
            return screen->state.clients();
        };
        OrderFolderAvailability folders(db().orders(), db().settings(), db().files(), options);
        await(folders.openOrderDirectoryForOrder(page, screen->shown(5)));
        QVERIFY(!page);
        QVERIFY(!window->findChild<QuorvelDialog *>());
        QVERIFY(!window->findChild<CustomTopSnackBar *>());
    }

    // The missing-folder dialog while it searches, with a folder found and with none, in English and Polish.
    void shots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("state");
        for (const QString &language : {QStringLiteral("en"), QStringLiteral("pl")})
            for (const QString &state : {QStringLiteral("searching"), QStringLiteral("found"), QStringLiteral("none")})
                QTest::addRow("%s %s", qPrintable(language), qPrintable(state)) << language << state;
    }
    void shots()
    {
        QFETCH(QString, language);
        QFETCH(QString, state);
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        S::load(language);
        const S s = S::current();
        auto window = quorvel::tests::programWindow(QSize(428, 640));
        QPromise<std::optional<QString>> search;
        search.start();
        if (state != QLatin1String("searching")) {
            search.addResult(state == QLatin1String("found")
                                 ? std::optional<QString>(QStringLiteral(
                                       "/home/anna/Documents/Orders/Archiwum 2023/Acme/Acme.1 Ulotka A5"))
                                 : std::nullopt);
            search.finish();
        }
        QuorvelDialog *dialog =
            MissingDirectoryDialogContent::open(window.get(), s.error_cannot_open_directory_title(),
                                                s.drop_files_order_folder_missing_message(), search.future());
        QTest::qWait(100);
        QVERIFY(window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                                    QStringLiteral("/missing_directory_%1_%2.png").arg(state, language)));
        dialog->close();
        if (state == QLatin1String("searching"))
            search.finish();
    }
};

QUORVEL_TEST_MAIN(TestOrderFolderAvailability)
#include "tst_order_folder_availability.moc"
