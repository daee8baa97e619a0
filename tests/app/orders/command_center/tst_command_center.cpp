#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/orders/command_center/anonymous_blur_layer.h"
#include "app/orders/command_center/anonymous_mode_controller.h"
#include "app/orders/command_center/command_center.h"
#include "app/orders/command_center/command_center_order_card.h"
#include "app/orders/command_center/command_center_state.h"
#include "app/orders/command_center/quick_note_card.h"
#include "app/orders/command_center/quick_note_list.h"
#include "app/orders/command_center/quick_notes.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/state/flag_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/clamped_label.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/swipe_actions.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace quorvel;
using namespace quorvel::app;

class TestCommandCenter : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    quorvel::tests::ManualClock m_clock{QDateTime(QDate(2026, 3, 10), QTime(14, 5))};
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    CommandCenter *open()
    {
        auto *view = new CommandCenter(QStringLiteral("CommandCenterReload-0"), *m_context, db(), m_window.get());
        view->setGeometry(m_window->rect());
        view->show();
        return view;
    }
    static QList<CommandCenterOrderCard *> cardsOf(CommandCenter *view)
    {
        QList<CommandCenterOrderCard *> cards;
        for (QWidget *row : view->cards())
            cards << row->findChild<CommandCenterOrderCard *>();
        return cards;
    }
    void saveShot(const QString &name) { QVERIFY(m_window->grab().save(quorvel::tests::pngPath(name))); }
    // Three open orders: one sent for approval with a deadline, one due, one plain; and one closed.
    void addOrders()
    {
        m_database.file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, is_closed, deadline, "
            "to_accept, to_accept_date) VALUES "
            "(1, 1, 1, '2026-03-01T10:00:00.000', 'Plakat A2 na wystawę', 0, '2026-03-12T12:00:00.000', 1, "
            "'2026-03-07T09:30:00.000'), "
            "(2, 1, 2, '2026-03-02T10:00:00.000', 'Ulotka', 0, '2026-03-09T12:00:00.000', 0, NULL), "
            "(3, 2, 1, '2026-03-08T10:00:00.000', NULL, 0, NULL, 0, NULL), "
            "(4, 2, 2, '2026-03-09T10:00:00.000', 'Logo', 1, NULL, 0, NULL)"));
    }

private slots:
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("centerview"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        AnonymousModeController::notifier().setValue(false);
        DropZoneManager::instance().resetForTests();
        m_context = std::make_unique<AppContext>(db());
        m_window = tests::programWindow({428, 640});
        QPalette dark = m_window->palette();
        dark.setColor(QPalette::Window, AppColors::screenBackground());
        m_window->setPalette(dark);
        m_window->setAutoFillBackground(true);
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier Nowak'), "
                                              "(2, 'Studio Kwadrat')"));
    }
    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        engine::Clock::setInstance(nullptr);
        S::load(QStringLiteral("en"));
    }

    // No open orders: the pane's header alone, no fade, and the command center's drop zone on top.
    void empty()
    {
        CommandCenter *view = open();
        QTest::qWait(100);
        QVERIFY(view->cards().isEmpty());
        QVERIFY(!view->showsTopFade());
        QVERIFY(!view->showsBottomFade());
        QVERIFY(DropZoneManager::instance().isActive(DropZoneManager::kCommandCenter));
        delete view;
        QVERIFY(DropZoneManager::instance().isActive(DropZoneManager::kOrdersCard));
    }

    // The open orders as cards in their order; what each shows; a tap opens the order alone on the orders screen.
    void cards()
    {
        addOrders();
        CommandCenter *view = open();
        QTRY_COMPARE(view->cards().size(), 3);
        const QList<CommandCenterOrderCard *> cards = cardsOf(view);
        QCOMPARE(cards.at(0)->clientText(), QStringLiteral("Atelier Nowak"));
        QVERIFY(cards.at(0)->showsBadge());
        QCOMPARE(cards.at(0)->deadlineText(), QStringLiteral("Deadline: 12.03.2026 12:00"));
        QCOMPARE(cards.at(0)->barColor(), QColor::fromRgba(0xFF1E598A));
        QCOMPARE(cards.at(1)->barColor(), QColor::fromRgba(0xFFAE180D));
        QVERIFY(!cards.at(1)->showsBadge());
        QCOMPARE(cards.at(2)->numberText(), QStringLiteral("No: 1, No description"));
        QTest::qWait(1000); // the entry has played
        QTest::mouseClick(cards.at(1), Qt::LeftButton, {}, QPoint(60, 20));
        QCOMPARE(m_context->orderNavigation().pendingRequest(),
                 std::optional(OrderNavigationRequest{1, 2, false, false}));
        QCOMPARE(m_context->bottomSheet().requestedIndex(), int(BottomSheetNotifier::kOrders));
        saveShot(QStringLiteral("command_center_en.png"));
    }

    // A card keeps a long or strange client name and description inside the pane: the client's name on one line, the
    // number and description on two, each cut with "…" (whole in the tool tip), and an override in a name turns only
    // that name, never the card's words after it.
    void names_keepToTheirCard_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("cut");
        QTest::newRow("300 characters") << QString(300, u'n') << QString(300, u'd') << true;
        QTest::newRow("10 kB") << QStringLiteral("Studio Nord ").repeated(850)
                               << QStringLiteral("Plakat A2 ").repeated(1000) << true;
        QTest::newRow("overrides") << QStringLiteral("Evil\u202Efdp.exe") << QStringLiteral("App4 \u202Eevil") << false;
        QTest::newRow("300 characters ending in an override")
            << QString(290, u'b') + QStringLiteral("\u202Efdp.exe") << QStringLiteral("App4 \u202Eevil ").repeated(30)
            << true;
    }
    void names_keepToTheirCard()
    {
        QFETCH(QString, client);
        QFETCH(QString, description);
        QFETCH(bool, cut);
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (3, '%1')").arg(client));
        m_database.file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                              "opis_zlecenia, is_closed) VALUES (1, 3, 7, "
                                              "'2026-03-01T10:00:00.000', '%1', 0)")
                                   .arg(description));
        CommandCenter *view = open();
        QTRY_COMPARE(view->cards().size(), 1);
        CommandCenterOrderCard *card = cardsOf(view).first();
        QTRY_VERIFY(card->isVisible());
        QVERIFY2(view->minimumSizeHint().width() <= m_window->width(),
                 qPrintable(QString::number(view->minimumSizeHint().width())));
        QVERIFY(card->mapTo(m_window.get(), QPoint(card->width() - 1, 0)).x() < m_window->width());
        QCOMPARE(card->clientText(), client);
        for (const auto &[name, lines] :
             {std::pair{QStringLiteral("commandClient"), 1}, std::pair{QStringLiteral("commandNumber"), 2}}) {
            const auto *label = card->findChild<ClampedLabel *>(name);
            QVERIFY2(label, qPrintable(name));
            QCOMPARE(label->maximumLines(), lines);
            const QString shown = label->shownText();
            QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
            for (const QString &line : shown.split(u'\n'))
                QVERIFY2(tests::readsAsItsFolder(line), qPrintable(line));
        }
        if (!cut) {
            // The client and the description read in the order of their letters, the program's "No: 7, " before.
            const QString number = card->findChild<ClampedLabel *>(QStringLiteral("commandNumber"))->text();
            QCOMPARE(number, QStringLiteral("No: 7, ") + QString(description).remove(QChar(0x202E)));
            QCOMPARE(card->findChild<ClampedLabel *>(QStringLiteral("commandClient"))->shownText(),
                     QString(client).remove(QChar(0x202E)));
        }
        // Looked at once the entry has played.
        QVERIFY(tests::savePngIfAsked(m_window.get(),
                                      QStringLiteral("command_center_names_%1.png")
                                          .arg(QString::fromLatin1(QTest::currentDataTag()))
                                          .replace(u' ', u'_'),
                                      1000));
    }

    // An order whose date cannot be read (a register written by hand or by another program) is left out of the first
    // load, and said in the log; the other open orders show as cards.
    void unreadableOrderDate_leavesOnlyThatOrderOut_data()
    {
        QTest::addColumn<QString>("date");
        QTest::newRow("not a date") << "jutro";
        QTest::newRow("day and month swapped") << "2026-14-03T10:00:00.000";
        QTest::newRow("empty") << "";
    }
    void unreadableOrderDate_leavesOnlyThatOrderOut()
    {
        QFETCH(QString, date);
        addOrders();
        m_database.file().exec(QStringLiteral("UPDATE zlecenie SET data_zlecenia = '%1' WHERE id = 2").arg(date));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[CommandCenter\\] order 2 left out")));
        CommandCenter *view = open();
        QTRY_COMPARE(view->cards().size(), 2);
        const QList<CommandCenterOrderCard *> cards = cardsOf(view);
        QCOMPARE(cards.at(0)->clientText(), QStringLiteral("Atelier Nowak"));
        QCOMPARE(cards.at(0)->deadlineText(), QStringLiteral("Deadline: 12.03.2026 12:00"));
        QCOMPARE(cards.at(1)->clientText(), QStringLiteral("Studio Kwadrat"));
    }

    // Sliding a card to the left and pressing the acceptance button sends the order; the list reloads with it sent.
    void acceptanceFromTheSlide()
    {
        addOrders();
        CommandCenter *view = open();
        QTRY_COMPARE(view->cards().size(), 3);
        auto *swipe = qobject_cast<engine::SwipeActions *>(view->cards().at(1));
        swipe->findChild<QToolButton *>(QStringLiteral("acceptanceAction"))->click();
        QTRY_COMPARE(m_database.file().scalar(QStringLiteral("SELECT to_accept FROM zlecenie WHERE id = 2")),
                     QStringLiteral("1"));
        QTRY_VERIFY(cardsOf(view).size() == 3 && cardsOf(view).at(1)->showsBadge());
        QCOMPARE(cardsOf(view).at(1)->barColor(), QColor::fromRgba(0xFF1E598A));
    }

    // A card without its number cannot open the order and says so.
    void missingNumber_isReported()
    {
        m_database.file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                              "is_closed) VALUES (1, 1, NULL, '2026-03-01T10:00:00.000', 0)"));
        CommandCenter *view = open();
        QTRY_COMPARE(view->cards().size(), 1);
        QCOMPARE(cardsOf(view).first()->numberText(), QStringLiteral("No description"));
        QTest::qWait(800);
        QTest::mouseClick(cardsOf(view).first(), Qt::LeftButton, {}, QPoint(60, 15));
        CustomTopSnackBar *notice = nullptr;
        QTRY_VERIFY((notice = m_window->findChild<CustomTopSnackBar *>()));
        QCOMPARE(notice->title(), QStringLiteral("Missing order data"));
        QVERIFY(!m_context->orderNavigation().pendingRequest());
    }

    // The eye blurs the whole view and back; the cards under the blur still take taps.
    void anonymousMode_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void anonymousMode()
    {
        QFETCH(QString, language);
        S::load(language);
        addOrders();
        CommandCenter *view = open();
        QTRY_COMPARE(view->cards().size(), 3);
        auto *blur = view->findChild<AnonymousBlurLayer *>();
        QVERIFY(!blur->isVisible());
        QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("anonymousToggle")), Qt::LeftButton);
        QVERIFY(view->state().isAnonymous());
        QVERIFY(blur->isVisible());
        QVERIFY(blur->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(engine::Preferences::instance().getBool(QStringLiteral("anonymous_mode")), std::optional(true));
        QTest::qWait(1000);
        saveShot(QStringLiteral("command_center_anonymous_%1.png").arg(language));
        QTest::mouseClick(cardsOf(view).at(2), Qt::LeftButton, {}, QPoint(60, 15));
        QCOMPARE(m_context->orderNavigation().pendingRequest(),
                 std::optional(OrderNavigationRequest{2, 1, false, false}));
        QTest::mouseClick(view->findChild<QToolButton *>(QStringLiteral("anonymousToggle")), Qt::LeftButton);
        QVERIFY(!view->state().isAnonymous());
        QTRY_VERIFY(!blur->isVisible());
        saveShot(QStringLiteral("command_center_%1.png").arg(language));
    }

    // Scrolls the list to its end once; whether it is at the end with `count` cards made.
    static bool scrolledToTheEnd(CommandCenter *view, int count)
    {
        QScrollBar *bar = view->list()->verticalScrollBar();
        bar->setValue(bar->maximum());
        return view->cards().size() == count && bar->value() == bar->maximum();
    }

    // Fade hints show only once the list was scrolled: at the top only the lower one, at the end only the upper one.
    void fades()
    {
        m_database.file().exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 30) "
                           "INSERT INTO zlecenie (klient_id, numer_zlecenia, data_zlecenia, is_closed) "
                           "SELECT 1, i, '2026-03-01T10:00:00.000', 0 FROM n"));
        CommandCenter *view = open();
        QScrollBar *bar = view->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QVERIFY(!view->showsTopFade() && !view->showsBottomFade());
        QTRY_VERIFY(scrolledToTheEnd(view, 30));
        QVERIFY(view->showsTopFade() && !view->showsBottomFade());
        bar->setValue(0);
        QVERIFY(!view->showsTopFade() && view->showsBottomFade());
    }

    // Many open orders: the cards are made as the list comes to them, those of the view and a view below it first
    // (what a start, a switch to the view or the way back to it waits for), the rest as the list is scrolled, all in
    // the list's order; a new reading of the orders keeps the place the list was scrolled to.
    void cards_madeAsTheListComesToThem_data()
    {
        QTest::addColumn<int>("orders");
        QTest::newRow("300") << 300;
        QTest::newRow("1,000") << 1000;
    }
    void cards_madeAsTheListComesToThem()
    {
        QFETCH(int, orders);
        m_database.file().exec(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO zlecenie (klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, is_closed) "
                           "SELECT 1 + i % 2, i, printf('2026-03-01T10:%02d:%02d.000', i / 60 % 60, i % 60), "
                           "'Plakat ' || i, 0 FROM n")
                .arg(orders));
        CommandCenter *view = open();
        QTRY_COMPARE(view->state().openOrders().size(), qsizetype(orders));
        QTRY_VERIFY(!view->cards().isEmpty());
        QScrollBar *bar = view->list()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        const int viewHeight = view->list()->viewport()->height();
        const int firstMade = int(view->cards().size());
        QVERIFY2(firstMade < 60, qPrintable(QString::number(firstMade)));
        // The view and a view below it are filled.
        QTRY_VERIFY(bar->maximum() >= viewHeight);

        bar->setValue(bar->maximum() / 2);
        const int atMiddle = bar->value();
        QTRY_VERIFY(view->cards().size() > firstMade);
        QTRY_VERIFY(bar->maximum() - atMiddle >= viewHeight);

        // A reading of the orders (as after an acceptance) keeps what was made and where the list was.
        const int made = int(view->cards().size());
        runDetached(view->state().loadOpenOrders());
        QTRY_VERIFY(cardsOf(view).first() && view->cards().size() >= made);
        QCOMPARE(bar->value(), atMiddle);

        QTRY_VERIFY_WITH_TIMEOUT(scrolledToTheEnd(view, orders), 30000);
        const QList<CommandCenterOrderCard *> cards = cardsOf(view);
        for (int i = 0; i < orders; ++i)
            QCOMPARE(cards.at(i)->row().value(QStringLiteral("id")),
                     view->state().openOrders().at(i).value(QStringLiteral("id")));
    }

    // Exit or the end of the session while a note's field holds typed text: the screen goes first, and the text is
    // stored, not lost.
    void closing_keepsTheTextInANotesField()
    {
        engine::Preferences::instance().setString(QStringLiteral("note_0"), QStringLiteral("Call Ewa"));
        CommandCenter *view = open();
        auto *list = view->findChild<QuickNoteList *>();
        QVERIFY(list);
        QTRY_COMPARE(list->cards().size(), 1);
        view->notes().startEditing(0);
        QLineEdit *field = nullptr;
        QTRY_VERIFY((field = list->cards().at(0)->findChild<QLineEdit *>()));
        field->setFocus();
        QTest::keyClicks(field, QStringLiteral(" tomorrow"));
        QCOMPARE(engine::Preferences::instance().getString(QStringLiteral("note_0")), QStringLiteral("Call Ewa"));
        delete view;
        QCOMPARE(engine::Preferences::instance().getString(QStringLiteral("note_0")),
                 QStringLiteral("Call Ewa tomorrow"));
    }
};

QUORVEL_TEST_MAIN(TestCommandCenter)
#include "tst_command_center.moc"
