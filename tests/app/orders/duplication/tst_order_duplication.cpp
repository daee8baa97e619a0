#include "app/data/db/database_helper.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/duplication/order_duplication.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/platform/finder_utils.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/folder_tree.h"
#include "tests/support/fresh_database.h"
#include "tests/support/full_drive.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualClock;
using quorvel::tests::ManualTimerSource;
using quorvel::tests::SqliteFile;
using quorvel::tests::treeBelow;

namespace {

const QString kOrderer = QStringLiteral("Łukasz");
// The source order was made on the 10th of February 2026; the copy is made on the 19th of March at 9:30.
const QString kSourceWork = QStringLiteral("Łukasz_10.00-10-02-2026");
const QString kNewWork = QStringLiteral("Łukasz_09.30-19-03-2026");

void writeFile(const QString &path, const QByteArray &bytes = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QStringList numbers(const OrderList &orders)
{
    QStringList shown;
    for (const std::shared_ptr<OrderEntry> &order : orders)
        shown << order->row.value(QStringLiteral("numer_zlecenia")).toString();
    return shown;
}

} // namespace

class TestOrderDuplication : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    ManualClock m_clock{QDateTime(QDate(2026, 3, 18), QTime(12, 0))};
    ManualTimerSource m_timers;
    OrderNavigationNotifier m_navigation;
    std::unique_ptr<quorvel::tests::ScopedPrimaryColor> m_theme;
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<OrdersCardScreenState> m_state;
    std::unique_ptr<OrderDuplication> m_duplication;
    QString m_root;    // directory_path
    QString m_catalog; // the orders catalog inside it
    QString m_sourceFolder;
    QStringList m_opened;
    int m_counter = 0;

    SqliteFile file() const { return m_database.file(); }
    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    void setSetting(const QString &key, const QString &value)
    {
        await(db().settings().insertOrUpdateSetting(key, value));
    }

    // The source order (number 1) with its folders as order creation makes them and some content, a deleted order
    // (number 2), and a work and a revision session of the source.
    void addSourceOrder(const QString &storedPath)
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, "
                                   "nazwisko_osoby_zamawiajacej, total_cost, cena, sciezka_katalogu, notatka, "
                                   "deadline, to_accept) VALUES (1, 1, 1, '2026-02-10T10:00:00.000', 'Plakat', "
                                   "'Łukasz', 120, 100, %1, 'note', '2026-04-01T10:00:00.000', 1)")
                        .arg(storedPath.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + storedPath + '\''));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, is_deleted) "
                                   "VALUES (2, 1, 2, '2026-02-11T10:00:00.000', 1)"));
        file().exec(QStringLiteral("INSERT INTO sesje_pracy (zlecenie_id, czas_trwania) VALUES (1, 30)"));
        file().exec(QStringLiteral("INSERT INTO sesje_poprawkowe (zlecenie_id, czas_trwania) VALUES (1, 15)"));
    }
    // The source's folders, made as order creation makes them, with content of every kind.
    QString makeSourceFolders()
    {
        const QString work = await(
            db().files().createOrderDirectory(QStringLiteral("Atelier"), QStringLiteral("1"), kOrderer,
                                              QStringLiteral("2026-02-10T10:00:00.000"), QStringLiteral("Plakat")));
        m_sourceFolder = QFileInfo(work).absolutePath();
        writeFile(work + QStringLiteral("/projekt.psd"));
        writeFile(m_sourceFolder + QStringLiteral("/brief.pdf"), "brief");
        writeFile(m_sourceFolder + QStringLiteral("/lukasz notes.txt"));
        writeFile(m_sourceFolder + QStringLiteral("/ŁUKASZ_old/a.txt"));
        writeFile(m_sourceFolder + QStringLiteral("/Finals/final.pdf"));
        writeFile(m_sourceFolder + QStringLiteral("/Finals/Lukasz draft.psd"));
        writeFile(m_sourceFolder + QStringLiteral("/Poprawka_1/info.txt"));
        return work;
    }
    // The screen's state after its start, as the card's order list shows it.
    OrdersCardScreenState &started()
    {
        m_state = std::make_unique<OrdersCardScreenState>(db().orderQueries(), db().clients(),
                                                          engine::Preferences::instance(), &m_navigation, m_timers);
        await(m_state->initializeApp());
        settle();
        m_duplication = std::make_unique<OrderDuplication>(*m_state, db().orders(), db().settings(), db().files(),
                                                           db().storageHealth());
        return *m_state;
    }
    void settle()
    {
        QTest::qWait(30);
        QTRY_VERIFY(!m_state->isLoading());
        QTest::qWait(30);
    }
    std::shared_ptr<OrderEntry> shownSource()
    {
        for (const std::shared_ptr<OrderEntry> &order : m_state->filteredOrders()) {
            if (order->id() == 1)
                return order;
        }
        return nullptr;
    }
    QStringList expandedNumbers()
    {
        QStringList open;
        for (const std::shared_ptr<OrderEntry> &order : m_state->filteredOrders()) {
            const OrderViewState::Entry *entry = m_state->viewState().entry(order->id());
            if (entry && entry->expanded && entry->expanded->value())
                open << order->row.value(QStringLiteral("numer_zlecenia")).toString();
        }
        return open;
    }
    QStringList orderRows()
    {
        return file().rows(QStringLiteral("SELECT id, numer_zlecenia FROM zlecenie ORDER BY id"));
    }
    QString notice(SnackBarType kind)
    {
        for (CustomTopSnackBar *bar : m_window->findChildren<CustomTopSnackBar *>()) {
            if (bar->kind() == kind)
                return bar->title() + QStringLiteral(" | ") + bar->message();
        }
        return QString();
    }
    void savePng(const QString &name) { QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), name)); }

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        m_theme = std::make_unique<quorvel::tests::ScopedPrimaryColor>(0xFF60827D);
    }
    void cleanupTestCase() { m_theme.reset(); }

    void init()
    {
        m_clock.m_now = QDateTime(QDate(2026, 3, 18), QTime(12, 0));
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("duplication"));
        engine::Preferences::instance().clear();
        m_navigation.clearRequest();
        S::load(QStringLiteral("en"));
        m_root = quorvel::tests::TestEnvironment::current()->home() + QStringLiteral("/work%1").arg(++m_counter);
        m_catalog = m_root + QStringLiteral("/Zlecenia");
        setSetting(QStringLiteral("directory_path"), m_root);
        setSetting(QStringLiteral("catalog_name"), QStringLiteral("Zlecenia"));
        setSetting(QStringLiteral("custom_directories"), QStringLiteral("Finals,Print"));
        setSetting(QStringLiteral("open_folder_after_order_creation"), QStringLiteral("true"));
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
        m_opened.clear();
        FinderUtils::setFolderOpenerForTests([this](const QString &folder) {
            m_opened << folder;
            return true;
        });
        m_window = quorvel::tests::programWindow(QSize(428, 700));
    }
    void cleanup()
    {
        m_duplication.reset();
        m_state.reset();
        m_window.reset();
        FinderUtils::setFolderOpenerForTests({});
        engine::Clock::setInstance(nullptr);
        S::load(QStringLiteral("en"));
    }

    // The new order: the same orderer, description and live total, the next number (the deleted order counts), new
    // folders, and nothing else of the source; with content the old order folder's entries come along except those
    // named after the orderer in any case or accents.
    void duplicate_data()
    {
        QTest::addColumn<bool>("withContent");
        QTest::addColumn<QStringList>("tree");
        QTest::newRow("without content") << false << QStringList{"Finals", "Print", kNewWork};
        QTest::newRow("with content") << true << QStringList{"Finals",     "Finals/final.pdf*",
                                                             "Poprawka_1", "Poprawka_1/info.txt*",
                                                             "Print",      "brief.pdf*",
                                                             kNewWork};
    }
    void duplicate()
    {
        QFETCH(bool, withContent);
        QFETCH(QStringList, tree);
        addSourceOrder(makeSourceFolders());
        const QStringList sourceTree = treeBelow(m_sourceFolder, true);
        OrdersCardScreenState &state = started();
        const std::shared_ptr<OrderEntry> source = shownSource();
        QVERIFY(source);
        source->totalCost->setValue(150.5); // the running timer has added to it since the load

        m_clock.m_now = QDateTime(QDate(2026, 3, 19), QTime(9, 30));
        await(m_duplication->duplicateOrder(m_window.get(), source, withContent));

        const QString newFolder = m_catalog + QStringLiteral("/Atelier/Atelier.3");
        QCOMPARE(treeBelow(newFolder, true), tree);
        QCOMPARE(treeBelow(m_sourceFolder, true), sourceTree);
        QCOMPARE(file().rows(QStringLiteral(
                     "SELECT klient_id, numer_zlecenia, nazwisko_osoby_zamawiajacej, opis_zlecenia, data_zlecenia, "
                     "total_cost, cena, deadline, last_deadline, notatka, to_accept, is_closed, is_deleted, is_finish, "
                     "included_in_statement, ocena_zlecenia, ilosc_sesji_poprawkowych, sciezka_katalogu "
                     "FROM zlecenie WHERE id = 3")),
                 QStringList{QStringLiteral("1|3|Łukasz|Plakat|2026-03-19T09:30:00.000|150.5|NULL|NULL|NULL|NULL|0|0|0|"
                                            "0|0|5|0|") +
                             newFolder + QLatin1Char('/') + kNewWork});
        QCOMPARE(file().rows(QStringLiteral("SELECT (SELECT COUNT(*) FROM sesje_pracy WHERE zlecenie_id = 3) + "
                                            "(SELECT COUNT(*) FROM sesje_poprawkowe WHERE zlecenie_id = 3)")),
                 QStringList{"0"});
        QCOMPARE(notice(SnackBarType::success), QStringLiteral("Success | Order duplicated. New number: 3"));
        QCOMPARE(notice(SnackBarType::error), QString());
        QCOMPARE(m_opened, QStringList{newFolder});
        QCOMPARE(numbers(state.filteredOrders()), (QStringList{"3", "1"}));
        QCOMPARE(state.filteredOrders().first()->totalCost->value(), 150.5);
    }

    // A copy of the content that the drive cannot hold: no order is made, none of the content stays in the new folder
    // (no part of a file under any name), and the notice says why in the interface's language.
    void withContent_onAFullDrive_leavesNothingOfIt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("expected");
        QTest::newRow("English") << "en"
                                 << "Error | Error while duplicating order: the drive is full";
        QTest::newRow("Polish") << "pl" << QStringLiteral("Błąd | Błąd podczas powielania zlecenia: dysk jest pełny");
    }
    void withContent_onAFullDrive_leavesNothingOfIt()
    {
        QFETCH(QString, language);
        QFETCH(QString, expected);
        addSourceOrder(makeSourceFolders());
        const QStringList sourceTree = treeBelow(m_sourceFolder, true);
        started();
        const std::shared_ptr<OrderEntry> source = shownSource();
        QVERIFY(source);
        S::load(language);
        m_clock.m_now = QDateTime(QDate(2026, 3, 19), QTime(9, 30));
        tests::FullDrive::fill(m_catalog + QStringLiteral("/Atelier"), 0);
        const auto emptied = qScopeGuard([] { tests::FullDrive::fill(QString()); });

        await(m_duplication->duplicateOrder(m_window.get(), source, true));

        QVERIFY(tests::FullDrive::refusedWrites() > 0);
        QCOMPARE(treeBelow(m_catalog + QStringLiteral("/Atelier/Atelier.3"), true),
                 (QStringList{"Finals", "Print", kNewWork}));
        QCOMPARE(treeBelow(m_sourceFolder, true), sourceTree);
        QCOMPARE(orderRows(), (QStringList{"1|1", "2|2"}));
        QCOMPARE(notice(SnackBarType::error), expected);
    }

    // The list after a duplication: with neither month switch on, the range grows to end now and the new order shows
    // at the top, expanded; with Last month on the new order lies outside the range and the first shown order is
    // expanded; an order shown alone gives way to the list with the new order. The search goes in every case.
    void refresh_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QDateTime>("rangeEnd");
        const QDateTime duplicatedAt(QDate(2026, 3, 19), QTime(9, 30));
        const QDateTime februaryEnd(QDate(2026, 2, 28), QTime(0, 0)); // the last day, as the slider shows it
        QTest::newRow("neither month switch") << "neither" << QStringList{"4", "1", "3"} << "4" << duplicatedAt;
        QTest::newRow("last month") << "last month" << QStringList{"1", "3"} << "1" << februaryEnd;
        QTest::newRow("shown alone") << "alone" << QStringList{"4", "1", "3"} << "4" << duplicatedAt;
    }
    void refresh()
    {
        QFETCH(QString, mode);
        QFETCH(QStringList, shown);
        QFETCH(QString, expanded);
        QFETCH(QDateTime, rangeEnd);
        addSourceOrder(QString());
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                   "opis_zlecenia) VALUES (3, 1, 3, '2026-02-01T10:00:00.000', 'Ulotka')"));
        OrdersCardScreenState &state = started();
        if (mode == QLatin1String("last month"))
            state.setPreviousMonthSelected(true);
        if (mode == QLatin1String("alone")) {
            m_navigation.setRequest({1, 1, false, false});
            state.attachNavigation();
        }
        settle();
        QCOMPARE(state.singleOrderMode(), mode == QLatin1String("alone"));
        if (mode != QLatin1String("alone")) {
            state.searchFieldChanged(QStringLiteral("Plakat"));
            QCOMPARE(state.searchQuery(), QStringLiteral("Plakat"));
        }
        QSignalSpy jumps(&state, &OrdersCardScreenState::jumpToTop);

        m_clock.m_now = QDateTime(QDate(2026, 3, 19), QTime(9, 30));
        await(m_duplication->duplicateOrder(m_window.get(), shownSource(), false));
        m_timers.advance(std::chrono::milliseconds(OrdersCardScreenState::kSearchDebounceMs)); // no search comes back
        settle();

        QTRY_COMPARE(numbers(state.filteredOrders()), shown);
        QCOMPARE(expandedNumbers(), QStringList{expanded});
        QVERIFY(!state.singleOrderMode());
        QVERIFY(jumps.count() >= 1);
        QCOMPARE(state.searchText(), QString());
        QCOMPARE(state.searchQuery(), QString());
        QVERIFY(state.dateRange());
        QCOMPARE(state.dateRange()->end, rangeEnd);
        QCOMPARE(state.sliderMax(), rangeEnd.toMSecsSinceEpoch());
    }

    // The dialog: unticked at first; Cancel makes nothing even with the box ticked, Duplicate goes on with the box's
    // state. Rendered in English and Polish.
    void dialog_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<QStringList>("texts"); // title, question, checkbox, cancel, confirm
        QTest::addColumn<QStringList>("tree");  // of the new order's folder
        const QStringList english{"Duplicate order", "Do you want to duplicate the order with content?",
                                  "Duplicate with content", "Cancel", "Duplicate"};
        const QStringList polish{"Powiel zlecenie", "Czy chcesz powielić zlecenie razem z zawartością?",
                                 "Powiel z zawartością", "Anuluj", "Powiel"};
        QTest::newRow("cancel with the box ticked") << "en" << true << false << english << QStringList();
        QTest::newRow("duplicate unticked")
            << "en" << false << true << english << QStringList{"Finals", "Print", kNewWork};
        QTest::newRow("duplicate ticked, Polish")
            << "pl" << true << true << polish
            << QStringList{"Finals", "Finals/final.pdf*", "Poprawka_1", "Poprawka_1/info.txt*",
                           "Print",  "brief.pdf*",        kNewWork};
    }
    void dialog()
    {
        QFETCH(QString, language);
        QFETCH(bool, tick);
        QFETCH(bool, confirm);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, tree);
        addSourceOrder(makeSourceFolders());
        started();
        const QStringList rowsBefore = orderRows();
        const QStringList clientFolderBefore = treeBelow(m_catalog + QStringLiteral("/Atelier"), true);
        S::load(language);
        m_clock.m_now = QDateTime(QDate(2026, 3, 19), QTime(9, 30));

        QCoro::Task<> asked = m_duplication->showDuplicateDialog(m_window.get(), shownSource());
        QuorvelDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_window->findChild<QuorvelDialog *>(OrderDuplication::kDialogName)));
        QTRY_VERIFY(dialog->isVisible());
        auto *box = dialog->findChild<QCheckBox *>(OrderDuplication::kWithContentName);
        QVERIFY(box);
        QVERIFY(!box->isChecked());
        const QList<QWidget *> actions = dialog->actions();
        QCOMPARE(actions.size(), 2);
        auto *cancel = qobject_cast<QuorvelDialogAction *>(actions.first());
        auto *duplicate = qobject_cast<QuorvelDialogAction *>(actions.last());
        QVERIFY(duplicate->isFilled());
        QCOMPARE((QStringList{qobject_cast<QLabel *>(dialog->title())->text(),
                              dialog->findChild<QLabel *>(OrderDuplication::kQuestionName)->text(), box->text(),
                              cancel->text(), duplicate->text()}),
                 texts);
        if (tick) {
            QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(box->height() / 2, box->height() / 2));
            QVERIFY(box->isChecked());
        }
        savePng(QStringLiteral("order_duplication_dialog_%1%2.png").arg(language, tick ? "_ticked" : ""));
        QTest::mouseClick(confirm ? duplicate : cancel, Qt::LeftButton);
        await(std::move(asked));
        QTRY_VERIFY(!m_window->findChild<QuorvelDialog *>(OrderDuplication::kDialogName));

        if (!confirm) {
            QCOMPARE(orderRows(), rowsBefore);
            QCOMPARE(treeBelow(m_catalog + QStringLiteral("/Atelier"), true), clientFolderBefore);
            QVERIFY(m_window->findChildren<CustomTopSnackBar *>().isEmpty());
            QVERIFY(m_opened.isEmpty());
            return;
        }
        QCOMPARE(orderRows().size(), rowsBefore.size() + 1);
        QCOMPARE(treeBelow(m_catalog + QStringLiteral("/Atelier/Atelier.3"), true), tree);
        QVERIFY(!notice(SnackBarType::success).isEmpty());
        if (language == QLatin1String("pl")) {
            QCOMPARE(notice(SnackBarType::success),
                     QStringLiteral("Sukces | Zlecenie zostało powielone. Nowy numer: 3"));
            QTest::qWait(1300); // the notice has slid in
            savePng(QStringLiteral("order_duplication_success_pl.png"));
        }
    }

    // When the orders folder cannot be written, the storage dialog explains it and nothing is made.
    void storageNotReady_makesNothing()
    {
        addSourceOrder(makeSourceFolders());
        started();
        const QStringList rowsBefore = orderRows();
        QFile blocker(m_root + QStringLiteral("-file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        setSetting(QStringLiteral("directory_path"), blocker.fileName()); // a file, not a folder
        db().storageHealth().resetForTests();
        const QStringList treeBefore = treeBelow(m_root, true);
        QSignalSpy jumps(m_state.get(), &OrdersCardScreenState::jumpToTop);

        QCoro::Task<> duplication = m_duplication->duplicateOrder(m_window.get(), shownSource(), true);
        QuorvelDialog *storage = nullptr;
        QTRY_VERIFY((storage = m_window->findChild<QuorvelDialog *>(QStringLiteral("storageIssueDialog"))));
        storage->reject();
        await(std::move(duplication));

        QCOMPARE(orderRows(), rowsBefore);
        QCOMPARE(treeBelow(m_root, true), treeBefore);
        QVERIFY(m_window->findChildren<CustomTopSnackBar *>().isEmpty());
        QVERIFY(m_opened.isEmpty());
        QCOMPARE(jumps.count(), 0);
    }

    // Where the source's stored work folder points decides what is copied: a missing path fails a duplication with
    // content (no row, no folder opened, no refresh; the folders made stay), a folder outside the orders catalog is
    // never read, a folder that is gone is simply not copied, and an order folder that is the new one itself (a
    // folder name without the number) keeps its files.
    void sourceFolder_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("withContent");
        QTest::addColumn<QString>("error");       // the error notice's message; empty for success
        QTest::addColumn<QStringList>("newTree"); // of the new order's folder
        const QStringList fresh{"Finals", "Print", kNewWork};
        QTest::newRow("no path, with content")
            << "none" << true << "Error while duplicating order: The order has no folder path" << fresh;
        QTest::newRow("no path, without content") << "none" << false << "" << fresh;
        QTest::newRow("outside the catalog")
            << "outside" << true << "Error while duplicating order: Folder outside the orders catalog refused: %1"
            << fresh;
        QTest::newRow("a client folder as the order folder")
            << "client" << true << "Error while duplicating order: Folder outside the orders catalog refused: %1"
            << fresh;
        QTest::newRow("gone") << "gone" << true << "" << fresh;
    }
    void sourceFolder()
    {
        QFETCH(QString, where);
        QFETCH(bool, withContent);
        QFETCH(QString, error);
        QFETCH(QStringList, newTree);
        QString stored;
        QString readable; // a folder with content that must not be read
        if (where == QLatin1String("outside")) {
            readable = m_root + QStringLiteral("-elsewhere/Order");
            stored = readable + QLatin1Char('/') + kSourceWork;
        } else if (where == QLatin1String("client")) {
            readable = m_catalog + QStringLiteral("/Atelier");
            stored = readable + QLatin1Char('/') + kSourceWork;
        } else if (where == QLatin1String("gone")) {
            stored = m_catalog + QStringLiteral("/Atelier/Atelier.1/") + kSourceWork;
        }
        if (!readable.isEmpty()) {
            writeFile(readable + QStringLiteral("/secret.txt"));
            writeFile(stored + QStringLiteral("/projekt.psd"));
        }
        addSourceOrder(stored);
        OrdersCardScreenState &state = started();
        const int loadRequest = state.loadRequestId();
        QSignalSpy jumps(&state, &OrdersCardScreenState::jumpToTop);

        m_clock.m_now = QDateTime(QDate(2026, 3, 19), QTime(9, 30));
        await(m_duplication->duplicateOrder(m_window.get(), shownSource(), withContent));

        QCOMPARE(treeBelow(m_catalog + QStringLiteral("/Atelier/Atelier.3"), true), newTree);
        const bool failed = !error.isEmpty();
        const QString message = error.contains(QLatin1String("%1")) ? error.arg(readable) : error;
        QCOMPARE(notice(SnackBarType::error), failed ? QStringLiteral("Error | ") + message : QString());
        QCOMPARE(notice(SnackBarType::success).isEmpty(), failed);
        QCOMPARE(orderRows().size(), failed ? 2 : 3);
        QCOMPARE(m_opened.size(), failed ? 0 : 1);
        QCOMPARE(jumps.count(), failed ? 0 : 1);
        if (failed)
            QCOMPARE(state.loadRequestId(), loadRequest);
    }

    // Numbers with a gap (an order numbered 2 as the client's only row) give the new order the number and so the
    // folder of the old one: copying the folder onto itself keeps every file as it was.
    void sameOrderFolder_keepsItsFiles()
    {
        const QString work = await(
            db().files().createOrderDirectory(QStringLiteral("Atelier"), QStringLiteral("2"), kOrderer,
                                              QStringLiteral("2026-02-10T10:00:00.000"), QStringLiteral("Plakat")));
        const QString folder = QFileInfo(work).absolutePath();
        writeFile(folder + QStringLiteral("/brief.pdf"), "brief");
        writeFile(folder + QStringLiteral("/Finals/final.pdf"), "final");
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                   "nazwisko_osoby_zamawiajacej, sciezka_katalogu) VALUES (1, 1, 2, "
                                   "'2026-02-10T10:00:00.000', 'Łukasz', '%1')")
                        .arg(work));
        started();
        const QStringList before = treeBelow(folder, true);
        m_clock.m_now = QDateTime(QDate(2026, 3, 19), QTime(9, 30));
        await(m_duplication->duplicateOrder(m_window.get(), shownSource(), true));
        QCOMPARE(notice(SnackBarType::success), QStringLiteral("Success | Order duplicated. New number: 2"));
        QStringList expected = before;
        expected << kNewWork;
        expected.sort();
        QCOMPARE(treeBelow(folder, true), expected);
        QFile brief(folder + QStringLiteral("/brief.pdf"));
        QVERIFY(brief.open(QIODevice::ReadOnly));
        QCOMPARE(brief.readAll(), QByteArray("brief"));
    }
};

QUORVEL_TEST_MAIN(TestOrderDuplication)
#include "tst_order_duplication.moc"
