#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"
#include "app/orders/card/order_card.h"
#include "app/orders/card/order_live_total.h"
#include "app/orders/card/order_note_field.h"
#include "app/orders/card/order_notes.h"
#include "app/orders/card/order_rating_stars.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/shell/app_context.h"
#include "app/time/chip_list.h"
#include "app/time/timer_service.h"
#include "app/ui/widgets/clamped_label.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include "engine/widgets/swipe_actions.h"

#include <QDir>
#include <QLabel>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::ManualClock;
using quorvel::tests::ManualTimerSource;
using quorvel::tests::SqliteFile;

namespace {
engine::Row session(qint64 id, int minutes, double price, double rate = 100.0)
{
    engine::Row row;
    row.insert(QStringLiteral("id"), id);
    row.insert(QStringLiteral("czas_trwania"), minutes);
    row.insert(QStringLiteral("cena_sesji"), price);
    row.insert(QStringLiteral("stawka"), rate);
    return row;
}
} // namespace

class TestOrderCard : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    ManualClock m_clock{QDateTime(QDate(2026, 3, 18), QTime(12, 0))};
    ManualTimerSource m_timers;
    std::unique_ptr<AppContext> m_context;

    SqliteFile file() const { return m_database.file(); }
    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    // Binds the timer to a work session of an order with its stored minutes, then lets `seconds` run.
    void run(qint64 orderId, qint64 sessionId, int storedMinutes, int seconds)
    {
        TimerService &timer = m_context->timer();
        timer.startChipSession(storedMinutes, 0, orderId, std::nullopt, sessionId, QString(), ChipList::kWorkType,
                               m_clock.now());
        m_timers.advance(std::chrono::seconds(seconds));
    }

    // The card's services with the test's context: no rating, and a note field only with `notes`.
    OrderCard::Services services(OrderNotes *notes = nullptr)
    {
        return {m_context->timer(), m_context->chips(), m_context->dateFormatPreferences(), {}, notes};
    }

    // The orders screen's state over one order (70, "Logo", of the client "Atelier"), its card expanded; null when
    // the order is not listed in time.
    std::unique_ptr<OrdersCardScreenState> oneExpandedOrder()
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia) "
                                   "VALUES (70, 1, 7, '2026-03-10T09:00:00.000', 'Logo')"));
        auto state = std::make_unique<OrdersCardScreenState>(db().orderQueries(), db().clients(),
                                                             engine::Preferences::instance(), nullptr, m_timers);
        await(state->initializeApp());
        if (!QTest::qWaitFor([&] { return state->filteredOrders().size() == 1; }))
            return nullptr;
        state->viewState().expandedFlag(70).setValue(true);
        return state;
    }

    // A shown window on the sheet's white, whose column lays cards out one under another as the orders list does.
    static std::unique_ptr<QWidget> whiteWindow(QSize size, QVBoxLayout *&column)
    {
        auto window = quorvel::tests::programWindow(size);
        QPalette sheet = window->palette();
        sheet.setColor(QPalette::Window, Qt::white);
        window->setPalette(sheet);
        window->setAutoFillBackground(true);
        column = new QVBoxLayout(window.get());
        return window;
    }

private slots:
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        engine::TimerSource::setInstance(&m_timers);
        m_database.open(QStringLiteral("card"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_context = std::make_unique<AppContext>(db());
    }
    void cleanup()
    {
        m_context.reset();
        engine::TimerSource::setInstance(nullptr);
        engine::Clock::setInstance(nullptr);
    }

    // The live total prices the running session at the timer's minutes, counted once; another order's session,
    // or none, leaves the stored total; it never goes below 0.
    void liveTotal_data()
    {
        QTest::addColumn<qint64>("boundOrder");
        QTest::addColumn<int>("boundMinutes");
        QTest::addColumn<int>("runSeconds");
        QTest::addColumn<int>("rowMinutes"); // what the session row holds now
        QTest::addColumn<double>("rowPrice");
        QTest::addColumn<double>("stored");
        QTest::addColumn<int>("pricedMinutes"); // -1: the stored total
        QTest::newRow("29 min + 95 s") << qint64(1) << 29 << 95 << 29 << 50.0 << 300.0 << 30;
        QTest::newRow("a reload brought the run's minutes") << qint64(1) << 59 << 95 << 60 << 100.0 << 350.0 << 60;
        QTest::newRow("another order's session") << qint64(2) << 29 << 95 << 29 << 50.0 << 300.0 << -1;
        QTest::newRow("nothing bound") << qint64(0) << 0 << 0 << 29 << 50.0 << 300.0 << -1;
        QTest::newRow("never below 0") << qint64(1) << 0 << 60 << 0 << 500.0 << 0.0 << 0;
    }
    void liveTotal()
    {
        QFETCH(qint64, boundOrder);
        QFETCH(int, boundMinutes);
        QFETCH(int, runSeconds);
        QFETCH(int, rowMinutes);
        QFETCH(double, rowPrice);
        QFETCH(double, stored);
        QFETCH(int, pricedMinutes);
        if (boundOrder)
            run(boundOrder, 7, boundMinutes, runSeconds);
        const engine::Rows work{session(7, rowMinutes, rowPrice)};
        const ChipList &chips = m_context->chips();
        const double live = calculateLiveOrderTotalCost(1, m_context->timer(), chips, stored, work, engine::Rows());
        const double expected =
            pricedMinutes < 0
                ? stored
                : std::max(0.0, stored + chips.calculateDynamicPrice(work.first(), pricedMinutes) - rowPrice);
        QCOMPARE(live, expected);
        // A minute counted twice would show: the price moves on at the next minute.
        if (pricedMinutes > 0)
            QVERIFY(chips.calculateDynamicPrice(work.first(), pricedMinutes + 1) !=
                    chips.calculateDynamicPrice(work.first(), pricedMinutes));
    }

    void card_data()
    {
        QTest::addColumn<QString>("flags"); // is_closed, to_accept, is_finish, included_in_statement
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("badges");
        QTest::newRow("open") << "0, 0, 0, 0"
                              << "Order No: 7" << QStringList{"openLock"};
        QTest::newRow("closed") << "1, 0, 0, 0"
                                << "Order No: 7" << QStringList{"closedLock"};
        QTest::newRow("closed while sent") << "1, 1, 0, 0"
                                           << "Order No: 7" << QStringList{"sentCheck"};
        QTest::newRow("archived") << "0, 0, 1, 0"
                                  << "Order No: 7 ARCHIVE" << QStringList{"openLock"};
        QTest::newRow("settled") << "0, 0, 0, 1"
                                 << "Order No: 7" << QStringList{"openLock", "settledBadge"};
    }
    // The title, the status column and the rating of a card; a rating picked on the card is stored.
    void card()
    {
        QFETCH(QString, flags);
        QFETCH(QString, title);
        QFETCH(QStringList, badges);
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, "
                                   "total_cost, is_closed, to_accept, is_finish, included_in_statement) VALUES "
                                   "(70, 1, 7, '2026-03-10T09:00:00.000', 'Plakat', 120.5, %1)")
                        .arg(flags));
        OrdersCardScreenState state(db().orderQueries(), db().clients(), engine::Preferences::instance(), nullptr,
                                    m_timers);
        await(state.initializeApp());
        QTRY_COMPARE(state.filteredOrders().size(), 1);
        QList<std::tuple<qint64, qint64, int>> rated;
        OrderCard card(state.filteredOrders().first(), state,
                       OrderCard::Services{m_context->timer(), m_context->chips(), m_context->dateFormatPreferences(),
                                           [&](qint64 order, qint64 client, int value) -> QCoro::Task<bool> {
                                               rated.append({order, client, value});
                                               co_return true;
                                           }});
        QCOMPARE(card.titleText(), title);
        QCOMPARE(card.priceText(), QStringLiteral("Price: 121"));
        QStringList status;
        for (const QWidget *icon : card.findChild<QWidget *>(QStringLiteral("statusColumn"))
                                       ->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            status << icon->objectName();
        QCOMPARE(status, badges);
        QCOMPARE(card.rating(), 5);
        QVERIFY(!card.isExpanded());
        state.viewState().expandedFlag(70).setValue(true);
        auto *stars = card.findChild<OrderRatingStars *>();
        QVERIFY(stars);
        QTest::mouseClick(stars, Qt::LeftButton, {}, QPoint(OrderCard::kStarSize + 2, 5));
        QCOMPARE(rated, (QList<std::tuple<qint64, qint64, int>>{{70, 1, 2}}));
        QCOMPARE(card.rating(), 2);

        // Holding the settled badge asks to take the order out of its statement; a short press does not.
        if (auto *settled = card.findChild<QWidget *>(QStringLiteral("settledBadge"))) {
            QSignalSpy held(&card, &OrderCard::settledStateRemovalRequested);
            QTest::mouseClick(settled, Qt::LeftButton);
            QTest::qWait(OrderCard::kLongPressMs + 100);
            QCOMPARE(held.count(), 0);
            QTest::mousePress(settled, Qt::LeftButton);
            QVERIFY(held.wait(2000));
            QTest::mouseRelease(settled, Qt::LeftButton);
            QCOMPARE(held.first().first().toLongLong(), 70);
        }

        // The row slides to its actions unless the order is archived; the end actions say what a tap does.
        engine::SwipeActions *swipe = card.wrapInSwipeActions();
        // The card lives on this stack, inside the row it was wrapped in: the row goes first, without the card.
        const auto unwrap = qScopeGuard([&card, swipe] {
            card.setParent(nullptr);
            delete swipe;
        });
        swipe->resize(400, 160);
        swipe->setOffset(-400);
        const bool archived = title.endsWith(QLatin1String("ARCHIVE"));
        QCOMPARE(swipe->offset(), archived ? 0 : -140);
        if (!archived) {
            const bool sent = badges.contains(QStringLiteral("sentCheck"));
            QCOMPARE(swipe->findChild<QToolButton *>(QStringLiteral("sentAction"))->toolTip(),
                     sent ? QStringLiteral("Accepted") : QStringLiteral("Sent for approval"));
        }
    }

    // A card's deadline is written in the date format the user chose, with the whole year, and its time.
    void deadline_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("shown");
        QTest::newRow("dmyDots") << int(DateFormatOption::dmyDots) << "Deadline: 18.12.2026 14:30";
        QTest::newRow("dmySlashes") << int(DateFormatOption::dmySlashes) << "Deadline: 18/12/2026 14:30";
        QTest::newRow("mdySlashes") << int(DateFormatOption::mdySlashes) << "Deadline: 12/18/2026 14:30";
        QTest::newRow("ymdDashes") << int(DateFormatOption::ymdDashes) << "Deadline: 2026-12-18 14:30";
    }
    void deadline()
    {
        QFETCH(int, option);
        QFETCH(QString, shown);
        await(m_context->dateFormatPreferences().setFormat(static_cast<DateFormatOption>(option)));
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, "
                                   "total_cost, deadline) VALUES "
                                   "(70, 1, 7, '2026-03-10T09:00:00.000', 'Logo', 800, '2026-12-18T14:30:00.000')"));
        OrdersCardScreenState state(db().orderQueries(), db().clients(), engine::Preferences::instance(), nullptr,
                                    m_timers);
        await(state.initializeApp());
        QTRY_COMPARE(state.filteredOrders().size(), 1);
        state.viewState().expandedFlag(70).setValue(true);
        OrderCard card(state.filteredOrders().first(), state, services());
        QTRY_VERIFY(card.findChild<QLabel *>(QStringLiteral("orderDeadline")));
        QTRY_COMPARE(card.findChild<QLabel *>(QStringLiteral("orderDeadline"))->text(), shown);
    }

    // What the card draws in the primary colour stands out from its dark ground with a light, a middle and a dark
    // primary: the open lock, the arrow that opens the card and the "+" of a session (3 to 1, as marks), and
    // "+ Deadline" (4.5 to 1, as text).
    void primaryMarks_readOnTheCard_data()
    {
        QTest::addColumn<QRgb>("primary");
        QTest::addColumn<QString>("part");
        QTest::addColumn<double>("minimum");
        const struct {
            const char *name;
            QRgb color;
        } primaries[] = {{"light", 0xFFFAF082}, {"middle", 0xFF60827D}, {"dark", 0xFF1B2A49}};
        const struct {
            const char *name;
            double minimum;
        } parts[] = {{"openLock", 3.0}, {"orderExpand", 3.0}, {"addWorkSession", 3.0}, {"orderDeadline", 4.5}};
        for (const auto &primary : primaries)
            for (const auto &part : parts)
                QTest::addRow("%s, %s", part.name, primary.name)
                    << primary.color << QString::fromLatin1(part.name) << part.minimum;
    }
    void primaryMarks_readOnTheCard()
    {
        QFETCH(QRgb, primary);
        QFETCH(QString, part);
        QFETCH(double, minimum);
        const quorvel::tests::ScopedPrimaryColor colour(primary);
        const std::unique_ptr<OrdersCardScreenState> listed = oneExpandedOrder();
        QVERIFY(listed);
        OrdersCardScreenState &state = *listed;
        const auto window = quorvel::tests::programWindow(QSize(400, 420));
        auto *column = new QVBoxLayout(window.get());
        auto *card = new OrderCard(state.filteredOrders().first(), state, services(), window.get());
        column->addWidget(card);
        column->addStretch(1);
        QTRY_VERIFY(card->findChild<QWidget *>(part) && card->findChild<QWidget *>(part)->isVisible());
        const QWidget *shown = card->findChild<QWidget *>(part);
        const QImage image = window->grab(QRect(shown->mapTo(window.get(), QPoint()), shown->size()))
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        const QColor ground = quorvel::tests::dominantColor(image);
        const double contrast = quorvel::tests::drawnContrast(image, ground);
        QVERIFY(quorvel::tests::savePngIfAsked(window.get(), QStringLiteral("order_card_%1.png").arg(primary, 0, 16)));
        QVERIFY2(contrast >= minimum,
                 qPrintable(QStringLiteral("%1 on %2").arg(contrast, 0, 'f', 2).arg(ground.name())));
    }

    // An empty note's hint reads on the card (4.5 to 1) where the program shows the card: on the orders list's white
    // sheet, under the root's style sheet, with every application-wide filter installed. The card paints its dark
    // ground itself, so a hint toned for the white below it reads there, not on the card.
    void noteHint_readsOnTheCardOverTheSheet_data()
    {
        quorvel::tests::addPrimaryRows();
    }
    void noteHint_readsOnTheCardOverTheSheet()
    {
        QFETCH(QRgb, primary);
        const quorvel::tests::ScopedPrimaryColor colour(primary);
        const std::unique_ptr<OrdersCardScreenState> listed = oneExpandedOrder();
        QVERIFY(listed);
        OrdersCardScreenState &state = *listed;
        OrderNotes notes(db().orders(), state.viewState(), m_context->dateFormatPreferences());
        const auto window = quorvel::tests::programWindow(QSize(400, 320));
        auto *sheet = new QWidget;
        QPalette white = sheet->palette();
        white.setColor(QPalette::Window, AppColors::sheetBackground());
        sheet->setPalette(white);
        sheet->setAutoFillBackground(true);
        auto *column = new QVBoxLayout(sheet);
        column->addWidget(new OrderCard(state.filteredOrders().first(), state, services(&notes)));
        column->addStretch(1);
        quorvel::tests::placeInRoot(window.get(), sheet);
        auto *field = sheet->findChild<OrderNoteField *>();
        QVERIFY(field);
        QTRY_VERIFY(field->isVisible());
        QVERIFY(field->text().isEmpty());
        // The hint alone: from the field's left to half its width, away from the icon.
        const QImage hint =
            window->grab(QRect(field->mapTo(window.get(), QPoint()), QSize(field->width() / 2, field->height())))
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        QCOMPARE(quorvel::tests::dominantColor(hint), AppColors::orderCard());
        const double contrast = quorvel::tests::drawnContrast(hint, AppColors::orderCard());
        QVERIFY(quorvel::tests::savePngIfAsked(
            window.get(), QStringLiteral("order_card_note_hint_%1.png").arg(QTest::currentDataTag())));
        QVERIFY2(contrast >= AppColors::kTextContrast, qPrintable(QString::number(contrast, 'f', 2)));
    }

    void description_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("clamped");
        QTest::newRow("short") << "Plakat A2" << false;
        QTest::newRow("markup typed as text") << "logo <b>v2</b> &lt;final&gt;" << false;
        QTest::newRow("more than three lines")
            << "Plakat na wystawę jesienną w galerii miejskiej, format B1, druk offsetowy na papierze kredowym "
               "matowym 250 g, dwie wersje kolorystyczne do wyboru, poprawki do trzech rund, pliki otwarte dla "
               "drukarni oraz wersja do mediów społecznościowych w trzech proporcjach"
            << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("10 kB with an override") << QStringLiteral("App4 \u202Eevil ").repeated(900) << true;
    }
    // The description wraps over at most three lines; one that goes on ends the third line in "…" instead of
    // vanishing, and the text always shows as typed, markup and all.
    void description()
    {
        QFETCH(QString, description);
        QFETCH(bool, clamped);
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia) "
                                   "VALUES (70, 1, 7, '2026-03-10T09:00:00.000', '%1')")
                        .arg(description));
        OrdersCardScreenState state(db().orderQueries(), db().clients(), engine::Preferences::instance(), nullptr,
                                    m_timers);
        await(state.initializeApp());
        QTRY_COMPARE(state.filteredOrders().size(), 1);
        QVBoxLayout *column = nullptr;
        const auto window = whiteWindow(QSize(400, 240), column);
        auto *card = new OrderCard(state.filteredOrders().first(), state, services(), window.get());
        column->addWidget(card);
        column->addStretch(1);
        QCoreApplication::processEvents();

        auto *label = card->findChild<ClampedLabel *>(QStringLiteral("orderDescription"));
        QVERIFY(label);
        const QString whole = QStringLiteral("Description: ") + description;
        const bool overridden = description.contains(QChar(0x202E));
        if (!overridden)
            QCOMPARE(label->text(), whole);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        const QString shown = label->shownText();
        const QStringList lines = shown.split(QLatin1Char('\n'));
        QVERIFY2(card->minimumSizeHint().width() <= 400, qPrintable(QString::number(card->minimumSizeHint().width())));
        if (overridden) {
            // The override turns nothing: the description reads in the order of its letters.
            for (const QString &line : lines)
                QVERIFY2(tests::readsAsItsFolder(line), qPrintable(line));
            QCOMPARE(label->text(), QString(whole).remove(QChar(0x202E)));
        }
        if (!clamped) {
            if (!overridden)
                QCOMPARE(shown, whole);
        } else if (description.size() > 200) {
            QCOMPARE(lines.size(), OrderCard::kDescriptionLines);
            QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown.right(20)));
        } else {
            QCOMPARE(lines.size(), OrderCard::kDescriptionLines);
            QVERIFY2(shown.endsWith(QStringLiteral("…")), qPrintable(shown));
            QVERIFY2(whole.startsWith(lines.first()), qPrintable(lines.first()));
            QVERIFY(lines.first().startsWith(QStringLiteral("Description: Plakat na")));
            // The three lines fill the label's height: nothing is cut off below them.
            QCOMPARE(label->height(), label->heightForWidth(label->width()));
        }
        QVERIFY(quorvel::tests::savePngIfAsked(
            window.get(),
            QStringLiteral("order_card_description_%1.png").arg(QTest::currentDataTag()).replace(' ', '_')));
    }

    // The orderer's name keeps to one line of the expanded card: a long one is cut with "…" (whole in the tool tip)
    // and never widens the card past its room, and an override turns only the name, never the label before it.
    void orderer_keepsToItsLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << QStringLiteral("Anna Nowak") << false;
        QTest::newRow("markup typed as text") << QStringLiteral("<b>Anna</b>") << false;
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("10 kB") << QStringLiteral("Anna Nowak ").repeated(930) << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("an override, then a name") << QStringLiteral("App4 \u202Eevil") << false;
        QTest::newRow("300 characters ending in an override")
            << QString(290, u'b') + QStringLiteral("\u202Efdp.exe") << true;
    }
    void orderer_keepsToItsLine()
    {
        QFETCH(QString, name);
        QFETCH(bool, cut);
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, "
                                   "nazwisko_osoby_zamawiajacej) VALUES (70, 1, 7, '2026-03-10T09:00:00.000', "
                                   "'Plakat', '%1')")
                        .arg(name));
        OrdersCardScreenState state(db().orderQueries(), db().clients(), engine::Preferences::instance(), nullptr,
                                    m_timers);
        await(state.initializeApp());
        QTRY_COMPARE(state.filteredOrders().size(), 1);
        state.viewState().expandedFlag(70).setValue(true);
        QVBoxLayout *column = nullptr;
        const auto window = whiteWindow(QSize(400, 300), column);
        auto *card = new OrderCard(state.filteredOrders().first(), state, services(), window.get());
        column->addWidget(card);
        column->addStretch(1);
        auto *label = card->findChild<ClampedLabel *>(QStringLiteral("orderOrderer"));
        QVERIFY(label);
        QTRY_VERIFY(label->isVisible());
        QVERIFY2(card->minimumSizeHint().width() <= 400, qPrintable(QString::number(card->minimumSizeHint().width())));
        QCOMPARE(window->width(), 400);
        QVERIFY(label->mapTo(window.get(), QPoint(label->width() - 1, 0)).x() < 400);
        const QString shown = label->shownText();
        QVERIFY2(!shown.contains(u'\n'), qPrintable(shown.left(60)));
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        QVERIFY2(shown.startsWith(QStringLiteral("Orderer: ")) || shown.startsWith(QChar(0x2068)),
                 qPrintable(shown.left(20)));
        // An override in the name turns nothing: the name reads as its folder does.
        QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown.left(60)));
        if (!cut)
            QCOMPARE(shown, QStringLiteral("Orderer: ") + QString(name).remove(QChar(0x202E)));
        QVERIFY(quorvel::tests::savePngIfAsked(
            window.get(), QStringLiteral("order_card_orderer_%1.png").arg(QTest::currentDataTag()).replace(' ', '_')));
    }

    // The cards as they look, for a person to look at: open, closed, sent for approval, archived, and one whose
    // session runs.
    void shots()
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
        file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, opis_zlecenia, total_cost, is_closed, "
            "to_accept, to_accept_date, is_finish, deadline, notatka, sciezka_katalogu) VALUES "
            "(1, 1, 1, '2026-03-14T09:00:00.000', 'Plakat A2 na wystawę', 300, 0, 0, NULL, 0, "
            "'2026-03-20T12:00:00.000', "
            "'Druk w piątek', '/o/1'),"
            "(2, 1, 2, '2026-03-13T09:00:00.000', 'Ulotka', 120, 1, 0, NULL, 0, NULL, NULL, NULL),"
            "(3, 1, 3, '2026-03-12T09:00:00.000', 'Logo', 800, 0, 1, '2026-03-16T10:00:00.000', 0, NULL, NULL, '/o/3'),"
            "(4, 1, 4, '2026-03-11T09:00:00.000', 'Wizytówki', 90, 0, 0, NULL, 1, NULL, 'Spóźnione (po terminie)', "
            "'/o/4')"));
        file().exec(QStringLiteral("INSERT INTO sesje_pracy (id, zlecenie_id, czas_trwania, cena_sesji, stawka) "
                                   "VALUES (7, 1, 29, 50, 100)"));
        OrdersCardScreenState state(db().orderQueries(), db().clients(), engine::Preferences::instance(), nullptr,
                                    m_timers);
        await(state.initializeApp());
        QTRY_COMPARE(state.filteredOrders().size(), 4);
        state.viewState().expandedFlag(1).setValue(true);
        run(1, 7, 29, 95);
        OrderNotes notes(db().orders(), state.viewState(), m_context->dateFormatPreferences());
        QVBoxLayout *column = nullptr;
        const auto window = whiteWindow(QSize(400, 760), column);
        for (const std::shared_ptr<OrderEntry> &order : state.filteredOrders())
            column->addWidget(new OrderCard(order, state, services(&notes), window.get()));
        column->addStretch(1);
        QTRY_VERIFY(column->itemAt(2)->widget()->findChild<QWidget *>(QStringLiteral("acceptanceBadge"))->width() > 0);
        const auto *field = column->itemAt(0)->widget()->findChild<OrderNoteField *>();
        QVERIFY(field);
        QTRY_VERIFY(field->isVisible());
        QCOMPARE(field->text(), QStringLiteral("Druk w piątek"));
        QVERIFY(window->grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) +
                                    QStringLiteral("/order_cards.png")));
    }
};

QUORVEL_TEST_MAIN(TestOrderCard)
#include "tst_order_card.moc"
