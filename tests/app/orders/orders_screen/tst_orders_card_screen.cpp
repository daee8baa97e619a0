#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/orders/bottom_bar/orders_bottom_bar.h"
#include "app/orders/card/order_card.h"
#include "app/orders/card/order_note_field.h"
#include "app/orders/card/order_rating_stars.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/orders/orders_screen/orders_card_screen.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/orders/orders_screen/orders_screen_rules.h"
#include "app/orders/orders_screen/scroll_to_top_button.h"
#include "app/orders/thumbnail/order_thumbnail.h"
#include "app/platform/finder_utils.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/page_registry.h"
#include "app/statements/pdf/pdf_export_generator.h"
#include "app/time/chip_list.h"
#include "app/time/chips/session_chip_row.h"
#include "app/time/timer_service.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/snack/scaffold_messenger.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/name_combo_box.h"
#include "app/ui/widgets/name_item_delegate.h"
#include "app/ui/widgets/staggered_entry.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "engine/widgets/swipe_actions.h"
#include "tests/support/await.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/fresh_database.h"
#include "tests/support/geometry_log.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualClock;
using quorvel::tests::ManualTimerSource;
using quorvel::tests::SqliteFile;

class TestOrdersCardScreen : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    ManualClock m_clock{QDateTime(QDate(2026, 3, 18), QTime(12, 0))};
    ManualTimerSource m_timers;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;
    OrdersCardScreen *m_screen = nullptr;

    SqliteFile file() const { return m_database.file(); }
    DatabaseHelper &db() { return DatabaseHelper::instance(); }

    void addClient(qint64 id, const QString &name)
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (%1, '%2')").arg(id).arg(name));
    }
    // Orders 1..count, one a day back from the 17th of March; every third closed, every fifth with a deadline.
    void addOrders(qint64 clientId, int count)
    {
        file().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                                   "INSERT INTO zlecenie (klient_id, data_zlecenia, numer_zlecenia, opis_zlecenia, "
                                   "total_cost, is_deleted, is_closed, deadline) SELECT %2, "
                                   "strftime('%Y-%m-%dT10:00:00.000', '2026-03-17', '-' || (i - 1) || ' days'), i, "
                                   "'Plakat A2 na wystawę, wersja ' || i, i * 12.5, 0, i % 3 = 0, "
                                   "CASE WHEN i % 5 = 0 THEN '2026-04-01T12:00:00.000' END FROM n")
                        .arg(count)
                        .arg(clientId));
    }
    OrdersCardScreen &open()
    {
        m_screen = new OrdersCardScreen(*m_context, db(), &m_timers, m_window.get());
        m_screen->setGeometry(m_window->rect());
        m_screen->show();
        // Every test adds its client first: a screen whose clients never come fails here, not further down.
        if (!QTest::qWaitFor([this] { return !m_screen->state().clients().isEmpty(); }))
            QTest::qFail("the screen's clients never came", __FILE__, __LINE__);
        settle();
        return *m_screen;
    }
    // The screen opened on one order of three (as from a notification), settled.
    OrdersCardScreen &openOneOrder()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 3);
        m_context->orderNavigation().setRequest({1, 77, false, false});
        OrdersCardScreen &screen = open();
        if (!QTest::qWaitFor([&screen] { return screen.state().singleOrderMode(); }))
            qWarning("the screen did not open on the one order");
        settle();
        return screen;
    }
    void settle()
    {
        QTest::qWait(30);
        QTRY_VERIFY(!m_screen->state().isLoading());
        QTest::qWait(50);
    }
    void saveShot(const QString &name) { QVERIFY(m_window->grab().save(quorvel::tests::pngPath(name))); }
    QScrollBar *scrollBar() const { return m_screen->list()->verticalScrollBar(); }
    static void clickAction(QuorvelDialog *dialog, const QString &text)
    {
        for (auto *action : dialog->findChildren<QuorvelDialogAction *>())
            if (action->text() == text)
                return QTest::mouseClick(action, Qt::LeftButton);
        QFAIL("no such action");
    }

private slots:
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("screen"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_context = std::make_unique<AppContext>(db());
        m_window = quorvel::tests::programWindow(QSize(428, 640));
    }
    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        engine::Clock::setInstance(nullptr);
        S::load(QStringLiteral("en"));
    }

    // Page 2 of the bottom sheet is this screen; while it is open its drop zone is on top.
    void page_isTheOrdersScreenAndTakesTheDropZone()
    {
        addClient(1, QStringLiteral("Atelier"));
        std::unique_ptr<QWidget> page(
            PageRegistry::builtIn().createPage(BottomSheetNotifier::kOrders, PageServices{*m_context, db()}));
        QVERIFY(qobject_cast<OrdersCardScreen *>(page.get()));
        QVERIFY(m_context->dropZones().isActive(DropZoneManager::kOrdersCard));
        page.reset();
        QVERIFY(!m_context->dropZones().isActive(DropZoneManager::kOrdersCard));
    }

    // The statement keeps the previews it shrank while the screen is open; closing the screen lets them go, so the
    // next statement reads the pictures afresh.
    void closingTheScreen_forgetsTheStatementsPreviews()
    {
        const QString picture = QDir::temp().filePath(QStringLiteral("closing-prev.png"));
        QImage image(60, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        QVERIFY(image.save(picture));
        StatementDocument document;
        const QString fonts = engine::FontLoader::bundledFontsFolder();
        for (const auto &[file, bytes] : {std::pair{QStringLiteral("/dm-sans-400-normal.ttf"), &document.regularFont},
                                          std::pair{QStringLiteral("/dm-sans-700-normal.ttf"), &document.boldFont}}) {
            QFile font(fonts + file);
            QVERIFY(font.open(QIODevice::ReadOnly));
            *bytes = font.readAll();
        }
        QFile logo(QStringLiteral(":/assets/images/logo_quorvel_black.svg"));
        QVERIFY(logo.open(QIODevice::ReadOnly));
        document.productLogoSvg = logo.readAll();
        StatementRow row;
        row.previewPath = picture;
        document.rows.append(row);
        const auto exportOnce = [&document] {
            const int before = PdfExportGenerator::previewWorkersStarted();
            const bool written =
                quorvel::tests::await(PdfExportGenerator::generatePdf(document, [](double) {})).has_value();
            return written ? PdfExportGenerator::previewWorkersStarted() - before : -1;
        };

        addClient(1, QStringLiteral("Atelier"));
        auto *screen = new OrdersCardScreen(*m_context, db(), &m_timers, m_window.get());
        QVERIFY(exportOnce() >= 0);
        QCOMPARE(exportOnce(), 0); // kept while the screen is open
        delete screen;
        QCOMPARE(exportOnce(), 1);
        PdfExportGenerator::clearCache();
    }

    // 120 orders: the loaded page is drawn, the list grows as it is scrolled to its end, once at a time; the
    // button back to the top shows past 220 px and takes the list back.
    void longList_growsWhileScrolledAndGoesBackToTheTop()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 120);
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 50);
        settle();
        QCOMPARE(screen.rows().first()->titleText(), QStringLiteral("Order No: 1"));
        QVERIFY(!screen.showsEmptyText());
        QVERIFY(!screen.showsLoadingEntry());
        QCOMPARE(screen.state().filteredOrders().size(), 120);
        auto *button = screen.findChild<ScrollToTopButton *>();
        QVERIFY(!button->isVisible());

        QTRY_VERIFY(scrollBar()->maximum() > 1000);
        scrollBar()->setValue(221);
        QVERIFY(button->isVisible());
        scrollBar()->setValue(220);
        QVERIFY(!button->isVisible());

        scrollBar()->setValue(scrollBar()->maximum());
        QTRY_COMPARE(screen.rows().size(), 100);
        settle();
        QTRY_VERIFY(scrollBar()->maximum() > 3000);
        scrollBar()->setValue(scrollBar()->maximum());
        QTRY_COMPARE(screen.rows().size(), 120);
        settle();
        QVERIFY(!screen.state().hasMore());
        const int loads = screen.state().loadRequestId();
        scrollBar()->setValue(scrollBar()->maximum() - 1);
        settle();
        QCOMPARE(screen.state().loadRequestId(), loads);

        QVERIFY(button->isVisible());
        QSignalSpy done(&screen, &OrdersCardScreen::scrolledToTop);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(screen.state().isScrollingToTop());
        QVERIFY(button->isRunning());
        QTest::mouseClick(button, Qt::LeftButton); // ignored while it runs
        QVERIFY(done.wait(3000));
        QCOMPARE(done.count(), 1);
        QCOMPARE(scrollBar()->value(), 0);
        QVERIFY(!screen.state().isScrollingToTop());
        QVERIFY(!button->isVisible());
    }

    // 250 orders read page by page as the list is scrolled, on a first and a second opening: the cards of each page
    // begin their entry at once, staggered only among themselves (never 50 ms for every card above them, which left
    // page 5 blank for ten seconds), and the list ends at its last card, its bottom padding below it.
    void furtherPages_enterAtOnceAndTheListEndsAtItsLastCard()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 250);
        for (int opening = 1; opening <= 2; ++opening) {
            OrdersCardScreen &screen = open();
            QTRY_COMPARE(screen.rows().size(), 50);
            QSet<const OrderCard *> seen;
            for (int page = 1; page <= 5; ++page) {
                QTRY_COMPARE(screen.rows().size(), 50 * page);
                settle();
                for (const OrderCard *card : screen.rows()) {
                    if (seen.contains(card))
                        continue;
                    seen.insert(card);
                    const auto *entry = qobject_cast<const StaggeredEntry *>(card->swipe()->graphicsEffect());
                    if (entry)
                        QVERIFY2(
                            entry->delay() <= StaggeredEntry::kStagger * orders_screen_rules::kMostEntrySteps,
                            qPrintable(QStringLiteral("page %1 waits %2 ms").arg(page).arg(entry->delay().count())));
                }
                scrollBar()->setValue(scrollBar()->maximum());
            }
            QVERIFY(!screen.state().hasMore());
            settle();
            QWidget *body = screen.list()->widget();
            const QWidget *last = screen.rows().last()->swipe();
            const int lastBottom = last->mapTo(body, QPoint(0, last->height())).y();
            const int end = scrollBar()->maximum() + screen.list()->viewport()->height();
            QVERIFY2(end <= lastBottom + 80 + 4,
                     qPrintable(QStringLiteral("opening %1: the list runs %2 px past its last card")
                                    .arg(opening)
                                    .arg(end - lastBottom)));
            delete m_screen;
            m_screen = nullptr;
        }
    }

    // Scrolled to the end of a page, the next page comes in under the user's eyes: the card at the top of the view
    // stays where it is, in the list and on the screen, while the page's cards are built below it turn by turn (the
    // list's body lagging a turn behind its cards squeezed every card above the view and let them grow back, so the
    // list crept back up by itself for a second), and no further page is read. Every fifth order has a description
    // of three lines.
    void nextPage_leavesTheCardAtTheTopOfTheViewInPlace()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 250);
        file().exec(QStringLiteral("UPDATE zlecenie SET opis_zlecenia = 'Identyfikacja wizualna kawiarni: logo, "
                                   "papeteria, szyld na witrynę, menu na tablicę i plakaty na otwarcie, wersja ' || "
                                   "numer_zlecenia || ' po spotkaniu w czwartek' WHERE numer_zlecenia % 5 = 0"));
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 50);
        settle();
        scrollBar()->setValue(scrollBar()->maximum());
        const int position = scrollBar()->value();
        const OrderCard *top = nullptr;
        for (const OrderCard *card : screen.rows()) {
            if (card->swipe()->geometry().bottom() >= position) {
                top = card;
                break;
            }
        }
        QVERIFY(top);
        const QRect place = top->swipe()->geometry();
        const quorvel::tests::GeometryLog changes(top->swipe());
        const int loads = screen.state().loadRequestId();
        QTRY_COMPARE(screen.rows().size(), 100);
        settle();
        QVERIFY(!screen.state().isLoading());
        // Nor does the list, short of its cards for a turn, seem to end in the view and read the page after.
        QCOMPARE(screen.state().loadRequestId(), loads);
        QCOMPARE(screen.rows().size(), 100);
        QCOMPARE(scrollBar()->value(), position);
        const QList<QRect> &moved = changes.changes();
        QVERIFY2(moved.isEmpty(), qPrintable(QStringLiteral("%1 at y %2 and %3 px tall took %4 other places, the "
                                                            "first at y %5 and %6 px tall")
                                                 .arg(top->titleText())
                                                 .arg(place.y())
                                                 .arg(place.height())
                                                 .arg(moved.size())
                                                 .arg(moved.value(0).y())
                                                 .arg(moved.value(0).height())));
        QCOMPARE(top->swipe()->geometry(), place);
        for (const OrderCard *card : screen.rows())
            QCOMPARE(card->swipe()->height(), card->swipe()->heightForWidth(card->swipe()->width()));
        // The picture once every card has come in.
        const auto entering = [&screen] {
            const QList<OrderCard *> cards = screen.rows();
            return std::any_of(cards.cbegin(), cards.cend(),
                               [](const OrderCard *card) { return card->swipe()->graphicsEffect() != nullptr; });
        };
        QTRY_VERIFY(!entering());
        saveShot(QStringLiteral("orders-next-page-in-place.png"));
    }

    // "Open" with the open orders on the fifth page: a list whose cards do not fill the view reads on until it draws
    // them or the list ends, and says "No orders to display" only when no order is open.
    void filterWithOrdersFurtherDown_readsOnUntilItDrawsThem_data()
    {
        QTest::addColumn<int>("openOrders");
        QTest::newRow("the five oldest open") << 5;
        QTest::newRow("none open") << 0;
    }
    void filterWithOrdersFurtherDown_readsOnUntilItDrawsThem()
    {
        QFETCH(int, openOrders);
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 250);
        file().exec(QStringLiteral("UPDATE zlecenie SET is_closed = numer_zlecenia <= %1").arg(250 - openOrders));
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 50);
        screen.state().setShowOnlyOpen(true);
        if (openOrders > 0)
            QTRY_VERIFY(!screen.state().hasMore());
        settle();
        QTRY_COMPARE(screen.rows().size(), openOrders);
        QCOMPARE(screen.state().displayedCount(), openOrders);
        QCOMPARE(screen.showsEmptyText(), openOrders == 0);
        QVERIFY(!screen.showsLoadingEntry());
        QStringList titles;
        for (const OrderCard *card : screen.rows())
            titles << card->titleText();
        QStringList expected;
        for (int number = 251 - openOrders; number <= 250; ++number)
            expected << QStringLiteral("Order No: %1").arg(number);
        QCOMPARE(titles, expected);
        saveShot(QStringLiteral("orders-open-further-down-%1.png").arg(openOrders));
    }

    // One order alone: the back row stands in for the search; going back loads the whole list.
    void singleOrder_showsTheBackRowAndGoesBackToTheList()
    {
        OrdersCardScreen &screen = openOneOrder();
        auto *back = screen.findChild<QPushButton *>(QStringLiteral("backToList"));
        QVERIFY(back->isVisible());
        QVERIFY(!screen.findChild<QLineEdit *>(QStringLiteral("ordersSearch"))->isVisible());
        QVERIFY(screen.showsEmptyText());
        QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("noOrders"))->text(),
                 QStringLiteral("No orders to display"));
        QTest::mouseClick(back, Qt::LeftButton);
        settle();
        QVERIFY(!back->isVisible());
        QTRY_COMPARE(screen.rows().size(), 3);
    }

    // "Back to full list" lies on the white sheet: its text reads there at 4.5 to 1 and its arrow at 3 to 1, in a
    // light, the default and a dark primary colour.
    void singleOrder_backRowReadsOnTheSheet_data()
    {
        quorvel::tests::addPrimaryRows();
    }
    void singleOrder_backRowReadsOnTheSheet()
    {
        QFETCH(QRgb, primary);
        const quorvel::tests::ScopedPrimaryColor colour(primary);
        // The screen lies on the white bottom sheet in the program.
        QPalette sheet = m_window->palette();
        sheet.setColor(QPalette::Window, AppColors::sheetBackground());
        m_window->setPalette(sheet);
        m_window->setAutoFillBackground(true);
        OrdersCardScreen &screen = openOneOrder();
        auto *back = screen.findChild<QPushButton *>(QStringLiteral("backToList"));
        QVERIFY(back->isVisible());
        const QImage shot = m_window->grab().toImage();
        const auto part = [&](const QWidget *widget) {
            return shot.copy(QRect(widget->mapTo(m_window.get(), QPoint()), widget->size()));
        };
        const QList<QLabel *> parts = back->findChildren<QLabel *>();
        QCOMPARE(parts.size(), 2);
        for (const QLabel *label : parts) {
            const QImage image = part(label);
            const QColor ground = quorvel::tests::dominantColor(image);
            QCOMPARE(ground, AppColors::sheetBackground());
            const double minimum = label->pixmap().isNull() ? AppColors::kTextContrast : AppColors::kMarkContrast;
            const double contrast = quorvel::tests::drawnContrast(image, ground);
            QVERIFY2(contrast >= minimum, qPrintable(QString::number(contrast)));
        }
        QVERIFY(quorvel::tests::savePngIfAsked(
            m_window.get(), QStringLiteral("back_to_full_list_%1.png").arg(QTest::currentDataTag())));
    }

    // Typing in the field searches after the pause; the rows show what the search found.
    void searchField_filtersTheRows()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 12);
        OrdersCardScreen &screen = open();
        // The opening's count ends before the typing: its passes are not the keys'.
        QTRY_VERIFY(!screen.state().isLoading());
        auto *search = screen.findChild<QLineEdit *>(QStringLiteral("ordersSearch"));
        QSignalSpy passes(&screen.state(), &OrdersCardScreenState::listChanged);
        QTest::keyClicks(search, QStringLiteral("ja 11"));
        // The passes each key started end within the pause, as they do for a person typing.
        QTRY_VERIFY(passes.count() >= 5);
        m_timers.advance(std::chrono::milliseconds(500));
        settle();
        QTRY_COMPARE(screen.rows().size(), 1);
        QCOMPARE(screen.rows().first()->titleText(), QStringLiteral("Order No: 11"));
    }

    // What the cards' taps and actions reach on the running screen: a field's dialog, the send for approval, the
    // settled badge's question and the deletion with its question; each dialog shot in both languages.
    void cardActions_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void cardActions()
    {
        QFETCH(QString, language);
        S::load(language);
        addClient(1, QStringLiteral("Atelier"));
        file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, total_cost, "
            "included_in_statement) VALUES (1, 1, 1, '2026-03-14T09:00:00.000', 'Plakat', 300, 1), "
            "(2, 1, 2, '2026-03-13T09:00:00.000', 'Ulotka', 120, 0)"));
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 2);
        OrderCard *card = screen.rows().first();
        const S s = S::current();

        // A tap on the price opens its dialog; Save puts the new price on the card.
        auto *price = card->findChild<QLabel *>(QStringLiteral("orderPrice"));
        QTest::mouseClick(price, Qt::LeftButton);
        QuorvelDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("editPriceDialog"))));
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("priceField"));
        field->setText(QStringLiteral("450"));
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("mainAction")), Qt::LeftButton);
        QTRY_COMPARE(card->priceText(), s.label_price() + QStringLiteral("450"));
        QTRY_COMPARE(screen.state().totalDisplayedCost().value(), 570.0);

        // Sending for approval from the slide: the check badge and the note's line.
        card->wrapInSwipeActions()->findChild<QToolButton *>(QStringLiteral("sentAction"))->click();
        QTRY_VERIFY(card->badges().contains(QStringLiteral("noteBadge")));
        QCOMPARE(file().scalar(QStringLiteral("SELECT to_accept FROM zlecenie WHERE id = 1")), QStringLiteral("1"));

        // Holding the settled badge asks; the answer takes the badge away.
        auto *settled = card->findChild<QWidget *>(QStringLiteral("settledBadge"));
        QVERIFY(settled);
        QTest::mousePress(settled, Qt::LeftButton);
        QTRY_VERIFY((dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("removeSettledDialog"))));
        QTest::mouseRelease(settled, Qt::LeftButton);
        QTest::qWait(50);
        saveShot(QStringLiteral("remove_settled_dialog_%1.png").arg(language));
        clickAction(dialog, s.order_remove_statement_inclusion_action());
        QTRY_VERIFY(!card->findChild<QWidget *>(QStringLiteral("settledBadge")));
        QCOMPARE(file().scalar(QStringLiteral("SELECT included_in_statement FROM zlecenie WHERE id = 1")),
                 QStringLiteral("0"));

        // Duplicating asks first; the copy comes in as the next number, expanded, at the top of the list.
        card->wrapInSwipeActions()->findChild<QToolButton *>(QStringLiteral("duplicateAction"))->click();
        QTRY_VERIFY((dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("duplicateOrderDialog"))));
        clickAction(dialog, s.duplicate_confirm());
        QTRY_COMPARE(screen.rows().size(), 3);
        QTRY_VERIFY(screen.rows().first()->isExpanded());
        QCOMPARE(screen.rows().first()->titleText(), s.label_order_number(QStringLiteral("3")));
        QCOMPARE(screen.rows().first()->liveTotal(), 450.0);
        card = screen.rows().at(1);
        QCOMPARE(card->orderId(), 1);

        // Deleting asks first; Delete takes the card and its total off the screen and says so.
        card->wrapInSwipeActions()->findChild<QToolButton *>(QStringLiteral("deleteAction"))->click();
        QTRY_VERIFY((dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("deleteOrderDialog"))));
        QTest::qWait(50);
        saveShot(QStringLiteral("delete_order_dialog_%1.png").arg(language));
        QTest::mouseClick(dialog->findChild<QAbstractButton *>(QStringLiteral("mainAction")), Qt::LeftButton);
        QTRY_COMPARE(screen.rows().size(), 2);
        QCOMPARE(screen.state().totalDisplayedCost().value(), 570.0);
        QCOMPARE(file().scalar(QStringLiteral("SELECT is_deleted FROM zlecenie WHERE id = 1")), QStringLiteral("1"));
        CustomTopSnackBar *notice = nullptr;
        QTRY_VERIFY((notice = m_window->findChild<CustomTopSnackBar *>()));
        QCOMPARE(notice->message(), s.delete_order_success_message());
    }

    // Typing in an expanded card's note: sessions, a revision count and a deadline that change under it, and filter
    // passes (one of them reading the register before the last keystroke was stored), leave the field as the user
    // has it: the same widget, focused, with its text, cursor and selection. A line the screen itself adds to the
    // note (sending for approval) still shows in it.
    void note_staysAsTypedWhileTheCardChanges()
    {
        addClient(1, QStringLiteral("Atelier"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia) "
                                   "VALUES (1, 1, 1, '2026-03-14T09:00:00.000', 'Plakat')"));
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 1);
        OrderCard *card = screen.rows().first();
        screen.state().viewState().expandedFlag(1).setValue(true);
        const QPointer<OrderNoteField> field = card->findChild<OrderNoteField *>();
        QVERIFY(field);
        m_window->activateWindow();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());
        const QString typed = QStringLiteral("Proof by Friday");
        QTest::keyClicks(field, typed);
        QTRY_COMPARE(file().scalar(QStringLiteral("SELECT notatka FROM zlecenie WHERE id = 1")), typed);
        // The cursor after "Proof ", "b" selected.
        QTest::keyClick(field, Qt::Key_Home);
        for (int i = 0; i < 6; ++i)
            QTest::keyClick(field, Qt::Key_Right);
        QTest::keyClick(field, Qt::Key_Right, Qt::ShiftModifier);
        const auto asTheUserHasIt = [&](const QString &text, int cursor, const QString &selected) {
            return field && field == card->findChild<OrderNoteField *>() && field->hasFocus() &&
                   field->text() == text && field->cursorPosition() == cursor && field->selectedText() == selected;
        };
        QVERIFY(asTheUserHasIt(typed, 7, QStringLiteral("b")));

        // A work session and a revision come (the chips' callback reads them again): the chips and the count follow.
        file().exec(QStringLiteral("INSERT INTO sesje_pracy (id, zlecenie_id, czas_trwania, cena_sesji, stawka) "
                                   "VALUES (7, 1, 30, 50, 100)"));
        file().exec(QStringLiteral("INSERT INTO sesje_poprawkowe (zlecenie_id, czas_trwania) VALUES (1, 15)"));
        await(screen.state().updateChipList(1));
        QCOMPARE(card->findChild<SessionChipRow *>(QStringLiteral("workChips"))->chips().size(), 1);
        QCOMPARE(card->findChild<SessionChipRow *>(QStringLiteral("revisionChips"))->chips().size(), 1);
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("orderRevisions"))->text(), QStringLiteral("Revisions: 1"));
        QVERIFY(asTheUserHasIt(typed, 7, QStringLiteral("b")));

        // A deadline set in the register, read by a filter pass: the card takes the pass's copy of the order.
        file().exec(QStringLiteral("UPDATE zlecenie SET deadline = '2026-03-20T12:00:00.000' WHERE id = 1"));
        await(screen.state().filterOrders());
        QCOMPARE(screen.rows(), QList<OrderCard *>{card});
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("orderDeadline"))->text(),
                 QStringLiteral("Deadline: 20.03.2026 12:00"));
        QVERIFY(asTheUserHasIt(typed, 7, QStringLiteral("b")));

        // A keystroke while a pass reads: the pass brings the note from before it, the field keeps the keystroke.
        QTest::keyClick(field, Qt::Key_End);
        QCoro::Task<> pass = screen.state().filterOrders();
        QTest::keyClick(field, '!');
        await(std::move(pass));
        const QString more = typed + QStringLiteral("!");
        QVERIFY(asTheUserHasIt(more, int(more.size()), QString()));
        QTRY_COMPARE(file().scalar(QStringLiteral("SELECT notatka FROM zlecenie WHERE id = 1")), more);
        await(screen.state().filterOrders());
        QVERIFY(asTheUserHasIt(more, int(more.size()), QString()));

        // The screen's own line, from sending the order for approval, shows in the same field.
        card->wrapInSwipeActions()->findChild<QToolButton *>(QStringLiteral("sentAction"))->click();
        QTRY_VERIFY(field && field->text().startsWith(more + u'\n'));
        QCOMPARE(field->text(), file().scalar(QStringLiteral("SELECT notatka FROM zlecenie WHERE id = 1")));
        // Sending completes the deadline last; the field is still the same one.
        QTRY_COMPARE(card->findChild<QLabel *>(QStringLiteral("orderDeadline"))->text(),
                     S::current().label_deadline_add());
        QCOMPARE(card->findChild<OrderNoteField *>(), field.data());
        QVERIFY(field->hasFocus());
    }

    // A star picked on the card shows only once the rating is stored; a store that fails keeps the rating shown
    // before and says so in the interface's language.
    void rating_showsOnceStored()
    {
        S::load(QStringLiteral("pl"));
        addClient(1, QStringLiteral("Atelier"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                   "ocena_zlecenia) VALUES (1, 1, 1, '2026-03-14T09:00:00.000', 4)"));
        file().exec(QStringLiteral("CREATE TRIGGER refuse_rating BEFORE UPDATE OF ocena_zlecenia ON zlecenie "
                                   "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END"));
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 1);
        OrderCard *card = screen.rows().first();
        screen.state().viewState().expandedFlag(1).setValue(true);
        auto *stars = card->findChild<OrderRatingStars *>();
        QVERIFY(stars);
        QCOMPARE(stars->rating(), 4);
        auto *messenger = m_window->findChild<ScaffoldMessenger *>();
        QVERIFY(messenger);
        const QPoint second(OrderCard::kStarSize + 2, OrderCard::kStarSize / 2);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("rating of order 1 was not stored")));
        QTest::mouseClick(stars, Qt::LeftButton, {}, second);
        QCOMPARE(stars->rating(), 4); // not stored yet
        QTRY_VERIFY(messenger->currentSnackBar());
        QCOMPARE(messenger->currentSnackBar()->text(),
                 QStringLiteral("Nie udało się zapisać oceny: baza danych nie przyjęła zmiany. Spróbuj ponownie."));
        QTest::qWait(50);
        QCOMPARE(stars->rating(), 4);
        QCOMPARE(card->rating(), 4);
        QCOMPARE(file().scalar(QStringLiteral("SELECT ocena_zlecenia FROM zlecenie WHERE id = 1")),
                 QStringLiteral("4"));

        file().exec(QStringLiteral("DROP TRIGGER refuse_rating"));
        QTest::mouseClick(stars, Qt::LeftButton, {}, second);
        QCOMPARE(stars->rating(), 4);
        QTRY_COMPARE(stars->rating(), 2);
        QCOMPARE(card->rating(), 2);
        QCOMPARE(file().scalar(QStringLiteral("SELECT ocena_zlecenia FROM zlecenie WHERE id = 1")),
                 QStringLiteral("2"));
        // The screen's copy of the order holds it too: a filter pass draws the stored rating.
        await(screen.state().filterOrders());
        QCOMPARE(card->findChild<OrderRatingStars *>()->rating(), 2);
    }

    // The folder icon opens the order's folder; one that is gone (with its order folder) gets the missing-folder
    // dialog.
    void folderIcon_opensTheFolderOrTellsItIsGone()
    {
        addClient(1, QStringLiteral("Atelier"));
        const QString catalog = m_database.folder() + QStringLiteral("/root/Orders");
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"),
                                                    m_database.folder() + QStringLiteral("/root")));
        const QString work = catalog + QStringLiteral("/Atelier/1_Plakat/Ewa_09.00-14-03-2026");
        QVERIFY(QDir().mkpath(work));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                   "nazwisko_osoby_zamawiajacej, sciezka_katalogu) VALUES "
                                   "(1, 1, 1, '2026-03-14T09:00:00.000', 'Ewa', '%1'), "
                                   "(2, 1, 2, '2026-03-13T09:00:00.000', 'Ewa', '%2')")
                        .arg(work, catalog + QStringLiteral("/Atelier/2_Gone/Ewa_09.00-13-03-2026")));
        QStringList opened;
        FinderUtils::setFolderOpenerForTests([&opened](const QString &folder) {
            opened << folder;
            return true;
        });
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 2);
        QTest::mouseClick(screen.rows().at(0)->findChild<QLabel *>(QStringLiteral("orderFolder")), Qt::LeftButton);
        QTRY_COMPARE(opened, QStringList{catalog + QStringLiteral("/Atelier/1_Plakat")});
        QTest::mouseClick(screen.rows().at(1)->findChild<QLabel *>(QStringLiteral("orderFolder")), Qt::LeftButton);
        QTRY_VERIFY(m_window->findChild<QuorvelDialog *>());
        QCOMPARE(opened.size(), 1);
        FinderUtils::setFolderOpenerForTests({});
    }

    // A revision added from the card gets its folder beside the work folder, with its information file.
    void addRevision_makesItsFolder()
    {
        addClient(1, QStringLiteral("Atelier"));
        await(db().settings().insertOrUpdateSetting(QStringLiteral("directory_path"),
                                                    m_database.folder() + QStringLiteral("/root")));
        const QString orderFolder = m_database.folder() + QStringLiteral("/root/Orders/Atelier/1_Plakat");
        QVERIFY(QDir().mkpath(orderFolder + QStringLiteral("/Ewa_09.00-14-03-2026")));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                   "nazwisko_osoby_zamawiajacej, sciezka_katalogu) VALUES "
                                   "(1, 1, 1, '2026-03-14T09:00:00.000', 'Ewa', '%1')")
                        .arg(orderFolder + QStringLiteral("/Ewa_09.00-14-03-2026")));
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 1);
        OrderCard *card = screen.rows().first();
        screen.state().viewState().expandedFlag(1).setValue(true);
        // The body is drawn again as the order's sessions arrive: tap the add button once it stays in place.
        QuorvelDialog *dialog = nullptr;
        const auto tapAdd = [&] {
            auto *add = card->findChild<QLabel *>(QStringLiteral("addRevision"));
            if (add && card->childAt(add->mapTo(card, QPoint(5, 5))) == add)
                QTest::mouseClick(add, Qt::LeftButton);
            return (dialog = m_window->findChild<QuorvelDialog *>(QStringLiteral("addCorrectionDialog"))) != nullptr;
        };
        QTRY_VERIFY(tapAdd());
        clickAction(dialog, S::current().dodaj());
        const QString folder = orderFolder + QStringLiteral("/_Revisions_18.03.2026_12-00");
        QTRY_VERIFY(QFileInfo(folder).isDir());
        QTRY_COMPARE(file().scalar(QStringLiteral("SELECT COUNT(*) FROM sesje_poprawkowe")), QStringLiteral("1"));
        QTRY_VERIFY(!QDir(folder).isEmpty());
        // The card counts the revision once the whole flow has run: only then does the screen close.
        QTRY_VERIFY([&] {
            auto *count = card->findChild<QLabel *>(QStringLiteral("orderRevisions"));
            return count && count->text().endsWith(QLatin1Char('1'));
        }());
    }

    void sessionOutlivingTheScreen_data()
    {
        QTest::addColumn<bool>("quitting");
        QTest::newRow("stop on the timer bar") << false;
        QTest::newRow("quit") << true;
    }
    // A session started on a card runs on after the orders page closes; stopping it (from the timer bar, or at quit)
    // writes its time and leaves the closed screen alone.
    void sessionOutlivingTheScreen()
    {
        QFETCH(bool, quitting);
        addClient(1, QStringLiteral("Atelier"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia) VALUES "
                                   "(1, 1, 1, '2026-03-14T09:00:00.000')"));
        file().exec(QStringLiteral("INSERT INTO sesje_pracy (id, zlecenie_id, data_sesji, czas_trwania, "
                                   "czas_trwania_sekundy, cena_sesji, opis_sesji, stawka, typ_wyceny) VALUES "
                                   "(1, 1, '2026-03-14T09:00:00.000', 5, 0, 0, 'Szkice', 100, 'hourly')"));
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 1);
        OrderCard *card = screen.rows().first();
        screen.state().viewState().expandedFlag(1).setValue(true);
        QWidget *chip = nullptr;
        QTRY_VERIFY((chip = card->findChild<QWidget *>(QStringLiteral("sessionChip"))) && chip->isVisible());
        QTest::mouseClick(chip, Qt::LeftButton);
        QTRY_VERIFY(m_context->timer().activeSessionId().has_value());
        QVERIFY(m_context->timer().isRunning());
        QTest::qWait(1100); // a whole second to write
        delete std::exchange(m_screen, nullptr);

        if (quitting)
            QVERIFY(runAndWaitWithin(m_context->chips().stopActiveSession(), std::chrono::seconds(10)));
        else
            runDetached(m_context->chips().stopActiveSession());
        QTRY_VERIFY(file().scalar(QStringLiteral("SELECT czas_trwania_sekundy FROM sesje_pracy")).toInt() > 0);
        QVERIFY(!m_context->timer().activeSessionId());
        QTest::qWait(100); // whatever the write set going has run
    }

    // The magnifier over a card's picture goes when the list scrolls and when the screen closes.
    void thumbnailMagnifier_goesWithScrollingAndTheScreen()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 12);
        const QString work = m_database.folder() + QStringLiteral("/root/Orders/Atelier/1/Ewa");
        QVERIFY(QDir().mkpath(work));
        QImage picture(400, 200, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        QVERIFY(picture.save(work + QStringLiteral("/prev.png")));
        file().exec(QStringLiteral("UPDATE zlecenie SET sciezka_katalogu = '%1' WHERE numer_zlecenia = 1").arg(work));
        OrdersCardScreen &screen = open();
        QTRY_VERIFY(!screen.rows().isEmpty());
        auto *thumbnail = screen.rows().first()->findChild<OrderThumbnail *>();
        QVERIFY(thumbnail);
        QTRY_COMPARE(thumbnail->shows(), OrderThumbnail::Shows::picture);
        const auto magnifier = [this] { return m_window->findChild<QWidget *>(QStringLiteral("thumbnailMagnifier")); };

        QTest::mouseMove(m_window.get(), QPoint(1, 1));
        QTest::mouseMove(thumbnail, QPoint(40, 25));
        QVERIFY(magnifier());
        scrollBar()->setValue(40);
        QVERIFY(!magnifier());

        QTest::mouseMove(m_window.get(), QPoint(1, 1));
        QTest::mouseMove(thumbnail, QPoint(40, 25));
        QVERIFY(magnifier());
        delete std::exchange(m_screen, nullptr);
        QVERIFY(!magnifier());
    }

    // The bottom bar sums up the displayed orders; a range within one day shows that day alone.
    void bottomBar_sumsUpTheList()
    {
        addClient(1, QStringLiteral("Atelier"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, total_cost) "
                                   "VALUES (1, 1, 1, '2026-03-18T09:00:00.000', 100.5), "
                                   "(2, 1, 2, '2026-03-18T10:00:00.000', 20)"));
        OrdersCardScreen &screen = open();
        QTRY_COMPARE(screen.rows().size(), 2);
        auto *bar = screen.findChild<OrdersBottomBar *>();
        QVERIFY(bar);
        QTRY_COMPARE(bar->totalText(), QStringLiteral("121"));
        QCOMPARE(bar->countText(), QStringLiteral("2"));
        QCOMPARE(bar->rangeText(), QStringLiteral("18.03.26"));
        QVERIFY(bar->isVisible());
        QVERIFY(!bar->isExpanded());
    }

    // The bar stays at the screen's bottom edge through every resize, one made while the screen was hidden too.
    void bottomBar_followsEveryResize()
    {
        addClient(1, QStringLiteral("Atelier"));
        addOrders(1, 40);
        OrdersCardScreen &screen = open();
        auto *bar = screen.findChild<OrdersBottomBar *>();
        const auto atTheBottom = [&screen, bar] {
            const int gap = screen.height() - 1 - bar->geometry().bottom();
            return gap >= 0 && gap <= 24;
        };
        QTRY_VERIFY(atTheBottom());
        for (const int height : {520, 700, 610}) {
            screen.resize(screen.width(), height);
            QTRY_VERIFY2(atTheBottom(), qPrintable(QString::number(height)));
            screen.hide();
            screen.resize(screen.width(), height - 60);
            screen.show();
            QTRY_VERIFY2(atTheBottom(), qPrintable(QString::number(height - 60)));
        }
    }

    // The client chooser keeps a long or strange name inside the panel: the chosen name is cut with "…" (whole in its
    // tool tip), the open list is no wider than the panel, and a direction override turns the name in neither.
    void clientChooser_keepsNamesInsideThePanel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("10 kB") << QStringLiteral("Studio Nord ").repeated(850) << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("an isolate closed early, then an override")
            << QStringLiteral("Evil\u2069\u202Efdp.exe") << false;
        QTest::newRow("300 characters ending in an override")
            << QString(290, u'b') + QStringLiteral("\u202Efdp.exe") << true;
    }
    void clientChooser_keepsNamesInsideThePanel()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        addClient(1, name);
        addClient(2, QStringLiteral("Studio Kwadrat"));
        addOrders(1, 3);
        OrdersCardScreen &screen = open();
        auto *chooser = screen.findChild<NameComboBox *>(QStringLiteral("clientSelector"));
        QVERIFY(chooser);
        QTRY_COMPARE(chooser->currentText(), name);
        QVERIFY(screen.minimumSizeHint().width() <= m_window->width());
        QVERIFY(chooser->mapTo(&screen, QPoint(chooser->width() - 1, 0)).x() < screen.width());
        const QString shown = chooser->shownText();
        QCOMPARE(chooser->isShownTextCut(), cut);
        QCOMPARE(chooser->cutTextToolTip(), cut ? name : QString());
        // A name with an override reads as its folder ("Evilfdp.exe"), never turned round.
        QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown.left(60)));
        if (!cut)
            QCOMPARE(shown, QString(name).remove(QChar(0x202E)).remove(QChar(0x2069)));

        chooser->showPopup();
        QWidget *popup = chooser->view()->window();
        QTRY_VERIFY(popup->isVisible());
        const QRect room(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
        QVERIFY2(popup->width() <= room.width(), qPrintable(QString::number(popup->width())));
        QVERIFY(popup->geometry().left() >= room.left() && popup->geometry().right() <= room.right());
        auto *delegate = qobject_cast<NameItemDelegate *>(chooser->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex row = chooser->model()->index(chooser->currentIndex(), 0);
        QStyleOptionViewItem option;
        option.initFrom(chooser->view());
        option.rect = chooser->view()->visualRect(row);
        option.widget = chooser->view();
        const ElidedTextTips::Lines listed = delegate->shownText(option, row);
        QCOMPARE(listed.cut, cut);
        QVERIFY2(tests::readsAsItsFolder(listed.lines.value(0)),
                     qPrintable(listed.lines.value(0).left(60)));
        const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').replace(u',', u'_');
        QVERIFY(quorvel::tests::savePngIfAsked(popup, QStringLiteral("orders_client_chooser_%1_popup.png").arg(tag)));
        chooser->hidePopup();
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("orders_client_chooser_%1.png").arg(tag),
                                               300));
    }

    void shots_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("orders");
        QTest::newRow("en, 3") << "en" << 3;
        QTest::newRow("en, 120") << "en" << 120;
        QTest::newRow("pl, 3") << "pl" << 3;
        QTest::newRow("pl, 120") << "pl" << 120;
    }
    // The screen as it looks, with its date panel open, for a person to look at; its texts in the bundled face.
    void shots()
    {
        QFETCH(QString, language);
        QFETCH(int, orders);
        S::load(language);
        addClient(1, QStringLiteral("Atelier Nowak"));
        addClient(2, QStringLiteral("Studio Kwadrat"));
        addOrders(1, orders);
        OrdersCardScreen &screen = open();
        screen.setDatePanelOpen(true);
        QTest::qWait(1200); // the cards' entry has played
        const auto *search = screen.findChild<QLineEdit *>(QStringLiteral("ordersSearch"));
        QCOMPARE(search->placeholderText(), S::current().szukajZlecen());
        QCOMPARE(screen.findChild<QLabel *>(QStringLiteral("orderTitle"))->font().family(),
                 AppFonts::dmSans(AppFonts::kBodyPixels).family());
        saveShot(QStringLiteral("orders_screen_%1_%2.png").arg(language).arg(orders));
        if (orders > 100) {
            scrollBar()->setValue(600);
            QTest::qWait(300);
            saveShot(QStringLiteral("orders_screen_%1_%2_scrolled.png").arg(language).arg(orders));
        }
    }
};

QUORVEL_TEST_MAIN(TestOrdersCardScreen)
#include "tst_orders_card_screen.moc"
