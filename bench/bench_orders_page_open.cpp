// The orders page opened as the user opens it: a click on the navigation bar's orders button of the real main screen
// (428 x 700, offscreen), timed until the first frame that draws a card of the first page (on the empty register,
// the frame that draws its "No orders to display"), on registers of 0, 100,000 and 500,000 orders of 20 clients
// (bench/large_register.h; the first client's orders in range: 5,000 and 6,103 of them, the rest of the larger one
// lies after today). Beside the first card: when the sheet has slid into place (its own 250 ms slide), and when every
// card in the list's view has ended its entry (500 ms each, 50 ms after the one above it). The registers are written
// once per run into a temporary folder; each opening is closed and its page deleted before the next. Beside them, when
// the sheet is first seen moving (a step up from the bottom) and when it is first painted there, on average and at the
// first opening of the process.
//
// Going back: the page of a register of 250 open orders closed as the back arrow closes it, timed until the sheet is
// gone and the main screen has drawn again, beside the longest wait of the event loop meanwhile (what the user feels
// as a freeze), with short descriptions and with descriptions of 10 kB each, the main screen showing its statistics
// or its command center (the open orders with their descriptions), on 250 and on 5,000 open orders.
//
// The command center: switching the main screen to it from the statistics (the dot), and a start on it (the
// dashboard the user left it on), each timed until its first card is drawn, beside the longest wait of the event loop
// from the action until 1.5 s after it; beneath them, the command center made alone over the register until the
// cards of its view are made, and beneath that its read of the open orders beside their listing (dates read, sorted).
// On 250 and on 5,000 open orders.
#include "app/data/db/database_helper.h"
#include "app/data/stores/deadline_queries.h"
#include "app/orders/card/order_card.h"
#include "app/orders/command_center/command_center.h"
#include "app/orders/command_center/command_center_order_card.h"
#include "app/orders/command_center/command_center_state.h"
#include "app/orders/orders_screen/orders_card_screen.h"
#include "app/shell/app_context.h"
#include "app/shell/main_screen/main_screen.h"
#include "app/shell/main_screen/main_screen_state.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "bench/large_register.h"
#include "bench/load_average.h"
#include "bench/widget_bench_main.h"
#include "engine/prefs/preferences.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsEffect>
#include <QHash>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <utility>

using namespace quorvel;
using namespace quorvel::app;

namespace {

constexpr int kClients = 20;

// The registers of this run, written once each.
QString registerFolder(int orders)
{
    static QHash<int, std::shared_ptr<QTemporaryDir>> folders;
    if (const auto found = folders.constFind(orders); found != folders.constEnd())
        return (*found)->path();
    auto folder = std::make_shared<QTemporaryDir>();
    if (orders == 0)
        bench::emptyDatabase(folder->path());
    else
        bench::writeOrderRegister(folder->path(), kClients, orders);
    folders.insert(orders, folder);
    return folder->path();
}

// A register of `orders` open orders of 20 clients whose descriptions are short, or 10 kB each.
QString descriptionsRegister(bool long10k, int orders = 250)
{
    static QHash<std::pair<bool, int>, std::shared_ptr<QTemporaryDir>> folders;
    const std::pair key(long10k, orders);
    if (const auto found = folders.constFind(key); found != folders.constEnd())
        return (*found)->path();
    auto folder = std::make_shared<QTemporaryDir>();
    const QString path = bench::writeOrderRegister(folder->path(), kClients, orders, bench::pastFirstOrder(orders));
    if (long10k) {
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        bench::exec(db, "UPDATE zlecenie SET opis_zlecenia = opis_zlecenia || ' ' || "
                        "substr(replace(hex(zeroblob(5120)), '00', 'lorem ipsum '), 1, 10240)");
        sqlite3_close_v2(db);
    }
    folders.insert(key, folder);
    return folder->path();
}

// Runs the event loop for this long.
void runFor(int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// A press and release of the left button in the middle of the widget, as the user's click arrives.
void click(QWidget *widget)
{
    const QPointF at = QRectF(widget->rect()).center();
    const QPointF global = widget->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &release);
}

QCoro::Task<> noPersist()
{
    co_return;
}

bool isInCard(QObject *object)
{
    for (QObject *at = object; at; at = at->parent()) {
        if (qobject_cast<OrderCard *>(at))
            return true;
    }
    return false;
}

bool isInCommandCenterCard(QObject *object)
{
    for (QObject *at = object; at; at = at->parent()) {
        if (qobject_cast<CommandCenterOrderCard *>(at))
            return true;
    }
    return false;
}

// Notes the first paint of a card, or of the empty list's text (by default those of the orders page).
class FirstPaint : public QObject {
public:
    explicit FirstPaint(const QElapsedTimer &clock, std::function<bool(QObject *)> watched = {})
        : m_clock(clock), m_watched(std::move(watched))
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    qint64 at = -1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (at < 0 && event->type() == QEvent::Paint &&
            (m_watched ? m_watched(watched) : watched->objectName() == QLatin1String("noOrders") || isInCard(watched)))
            at = m_clock.nsecsElapsed();
        return false;
    }

private:
    const QElapsedTimer &m_clock;
    std::function<bool(QObject *)> m_watched;
};

// The longest wait of the event loop while it runs for `ms` (what the user feels as a freeze), in nanoseconds.
qint64 longestWaitOver(int ms, qint64 longest = 0)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        const qint64 before = clock.nsecsElapsed();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        longest = std::max(longest, clock.nsecsElapsed() - before);
    }
    return longest;
}

// Whether every card that lies in the list's view has ended its entry (and there is one at least).
bool visibleCardsSettled(OrdersCardScreen &page)
{
    QWidget *viewport = page.list()->viewport();
    int seen = 0;
    for (OrderCard *card : page.rows()) {
        QWidget *slide = card->parentWidget();
        const QRect place(slide->mapTo(viewport, QPoint(0, 0)), slide->size());
        if (!place.intersects(viewport->rect()))
            continue;
        if (slide->graphicsEffect() || card->graphicsEffect())
            return false;
        ++seen;
    }
    return seen > 0;
}

// The real main screen on the register in `folder`, shown at 428 x 700 with preferences of its own, its own start
// (its dashboard, its reads) over; all of it gone, and the register closed, with this object.
class MainScreenOnRegister {
public:
    // On the command center when `commandCenter` (the dashboard the user left it on).
    explicit MainScreenOnRegister(const QString &folder, bool commandCenter = false)
    {
        auto &helper = DatabaseHelper::instance();
        helper.setDatabasePath(folder);
        QCoro::waitFor(helper.database());
        m_preferences =
            std::make_unique<engine::Preferences>(m_preferencesFolder.filePath(QStringLiteral("preferences.ini")));
        engine::Preferences::setInstanceForTests(m_preferences.get());
        if (commandCenter)
            m_preferences->setBool(MainScreenState::kLastViewKey, false);
        m_context = std::make_unique<AppContext>(helper);
        MainScreen::Hooks hooks;
        hooks.persistActiveSession = noPersist;
        hooks.hasTimeToSave = [] { return false; };
        hooks.showButtonListDialog = [](QWidget *) {};
        QElapsedTimer start;
        FirstPaint card(start, isInCommandCenterCard);
        start.start();
        m_screen = std::make_unique<MainScreen>(*m_context, hooks);
        m_screen->resize(428, 700);
        m_screen->show();
        qint64 longest = start.nsecsElapsed();
        while (!(m_screen->windowHandle() && m_screen->windowHandle()->isExposed()) && start.elapsed() < 5000) {
            const qint64 before = start.nsecsElapsed();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            longest = std::max(longest, start.nsecsElapsed() - before);
        }
        m_longestStartWait = longestWaitOver(1500, longest);
        m_firstCommandCardAt = card.at;
    }
    ~MainScreenOnRegister()
    {
        m_screen.reset();
        m_context.reset();
        engine::Preferences::setInstanceForTests(nullptr);
        m_preferences.reset();
        DatabaseHelper::instance().dropConnection();
    }
    MainScreenOnRegister(const MainScreenOnRegister &) = delete;
    MainScreenOnRegister &operator=(const MainScreenOnRegister &) = delete;

    MainScreen &screen() { return *m_screen; }
    AppContext &context() { return *m_context; }
    // From the making of the main screen: the first paint of a command center's card (-1 for none), and the longest
    // wait of the event loop until 1.5 s after it was shown, in nanoseconds.
    qint64 firstCommandCardAt() const { return m_firstCommandCardAt; }
    qint64 longestStartWait() const { return m_longestStartWait; }
    QWidget *ordersButton() const { return m_screen->state()->findChild<QWidget *>(QStringLiteral("ordersButton")); }

private:
    QTemporaryDir m_preferencesFolder;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<MainScreen> m_screen;
    qint64 m_firstCommandCardAt = -1;
    qint64 m_longestStartWait = 0;
};

void openOrdersPage(benchmark::State &state)
{
    const int orders = int(state.range(0));
    MainScreenOnRegister shown(registerFolder(orders));
    MainScreen &screen = shown.screen();
    QWidget *button = shown.ordersButton();
    if (!button) {
        state.SkipWithError("no orders button");
        return;
    }
    double sheetMs = 0;
    double settledMs = 0;
    double movingMs = 0;
    double firstMovingMs = -1;
    double paintedMs = 0;
    double firstPaintedMs = -1;
    const auto inMovingSheet = [&screen](QObject *object) {
        auto *widget = qobject_cast<QWidget *>(object);
        BottomSheet *sheet = widget ? BottomSheet::of(widget) : nullptr;
        return sheet && sheet->y() < screen.state()->height();
    };
    for (auto _ : state) {
        QElapsedTimer clock;
        FirstPaint paint(clock);
        FirstPaint sheetPaint(clock, inMovingSheet);
        qint64 sheetAt = -1;
        qint64 settledAt = -1;
        qint64 movingAt = -1;
        clock.start();
        click(button);
        QPointer<BottomSheet> sheet;
        while (clock.elapsed() < 8000 && (paint.at < 0 || sheetAt < 0 || (orders > 0 && settledAt < 0))) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            if (!sheet)
                sheet = BottomSheet::openOn(screen.state());
            const int rest = sheet ? screen.state()->height() - sheet->height() : 0;
            if (sheet && movingAt < 0 && sheet->y() < screen.state()->height())
                movingAt = clock.nsecsElapsed();
            if (sheet && sheetAt < 0 && sheet->y() <= rest)
                sheetAt = clock.nsecsElapsed();
            auto *page = sheet ? qobject_cast<OrdersCardScreen *>(sheet->page()) : nullptr;
            if (page && settledAt < 0 && orders > 0 && visibleCardsSettled(*page))
                settledAt = clock.nsecsElapsed();
        }
        if (paint.at < 0 || !sheet) {
            state.SkipWithError("the orders page drew no card");
            break;
        }
        state.SetIterationTime(double(paint.at) / 1e9);
        sheetMs += double(sheetAt) / 1e6;
        settledMs += double(settledAt) / 1e6;
        movingMs += double(movingAt) / 1e6;
        if (firstMovingMs < 0)
            firstMovingMs = double(movingAt) / 1e6;
        paintedMs += double(sheetPaint.at) / 1e6;
        if (firstPaintedMs < 0)
            firstPaintedMs = double(sheetPaint.at) / 1e6;
        // Closed and deleted before the next opening: closing is not part of opening.
        sheet->dismissNow();
        QElapsedTimer closing;
        closing.start();
        while (sheet && closing.elapsed() < 5000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            // No event loop runs: what was let go is deleted here.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        runFor(300);
    }
    state.counters["sheet_in_place_ms"] = benchmark::Counter(sheetMs, benchmark::Counter::kAvgIterations);
    // When the sheet was first seen a step up from the bottom: on average, and at the first opening of this process.
    state.counters["sheet_moving_ms"] = benchmark::Counter(movingMs, benchmark::Counter::kAvgIterations);
    state.counters["first_opening_moving_ms"] = firstMovingMs;
    // When the sheet was first painted a step up from the bottom: the frame that shows it moving.
    state.counters["sheet_painted_moving_ms"] = benchmark::Counter(paintedMs, benchmark::Counter::kAvgIterations);
    state.counters["first_opening_painted_moving_ms"] = firstPaintedMs;
    if (orders > 0)
        state.counters["view_settled_ms"] = benchmark::Counter(settledMs, benchmark::Counter::kAvgIterations);
}

void backToMainScreen(benchmark::State &state)
{
    const bool long10k = state.range(0) != 0;
    const bool commandCenter = state.range(1) != 0;
    MainScreenOnRegister shown(descriptionsRegister(long10k, int(state.range(2))));
    MainScreen &screen = shown.screen();
    if (commandCenter) {
        screen.state()->setView(false);
        runFor(1500);
    }
    QWidget *button = shown.ordersButton();
    if (!button) {
        state.SkipWithError("no orders button");
        return;
    }
    double longestWaitMs = 0;
    for (auto _ : state) {
        click(button);
        QPointer<BottomSheet> sheet;
        QElapsedTimer opening;
        opening.start();
        while (opening.elapsed() < 8000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (!sheet)
                sheet = BottomSheet::openOn(screen.state());
            auto *page = sheet ? qobject_cast<OrdersCardScreen *>(sheet->page()) : nullptr;
            if (page && visibleCardsSettled(*page))
                break;
        }
        if (!sheet) {
            state.SkipWithError("the orders page did not open");
            break;
        }
        runFor(300);

        QElapsedTimer clock;
        clock.start();
        bool drawn = false;
        QObject::connect(sheet, &BottomSheet::closed, &screen, [&] { screen.update(); });
        sheet->dismiss();
        qint64 last = 0;
        qint64 longest = 0;
        while (clock.elapsed() < 10000 && (sheet || !drawn)) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, now - last);
            last = now;
            if (!sheet && !drawn) {
                screen.repaint();
                drawn = true;
            }
        }
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        // What the main screen still does once it is back counts to the wait too.
        longestWaitMs += double(longestWaitOver(1500, longest)) / 1e6;
    }
    state.counters["longest_wait_ms"] = benchmark::Counter(longestWaitMs, benchmark::Counter::kAvgIterations);
}

void switchToCommandCenter(benchmark::State &state)
{
    MainScreenOnRegister shown(descriptionsRegister(false, int(state.range(0))));
    MainScreenState &screen = *shown.screen().state();
    double longestWaitMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        FirstPaint card(clock, isInCommandCenterCard);
        clock.start();
        screen.setView(false);
        qint64 longest = clock.nsecsElapsed();
        while (card.at < 0 && clock.elapsed() < 120000) {
            const qint64 before = clock.nsecsElapsed();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
            longest = std::max(longest, clock.nsecsElapsed() - before);
        }
        if (card.at < 0) {
            state.SkipWithError("the command center drew no card");
            break;
        }
        state.SetIterationTime(double(card.at) / 1e9);
        longestWaitMs += double(longestWaitOver(1500, longest)) / 1e6;
        screen.setView(true);
        runFor(1000);
    }
    state.counters["longest_wait_ms"] = benchmark::Counter(longestWaitMs, benchmark::Counter::kAvgIterations);
}

void startOnCommandCenter(benchmark::State &state)
{
    const QString folder = descriptionsRegister(false, int(state.range(0)));
    double longestWaitMs = 0;
    for (auto _ : state) {
        MainScreenOnRegister shown(folder, true);
        if (shown.firstCommandCardAt() < 0) {
            state.SkipWithError("the command center drew no card");
            break;
        }
        state.SetIterationTime(double(shown.firstCommandCardAt()) / 1e9);
        longestWaitMs += double(shown.longestStartWait()) / 1e6;
    }
    state.counters["longest_wait_ms"] = benchmark::Counter(longestWaitMs, benchmark::Counter::kAvgIterations);
}

// Beneath both: the command center alone over the register, made and shown at the main screen's size, until the
// cards of its view are made (its read of the open orders among it).
void commandCenterCards(benchmark::State &state)
{
    const int orders = int(state.range(0));
    MainScreenOnRegister shown(descriptionsRegister(false, orders));
    QWidget window;
    window.resize(428, 700);
    window.show();
    runFor(300);
    double made = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto view = std::make_unique<CommandCenter>(QStringLiteral("bench"), shown.context(),
                                                    DatabaseHelper::instance(), &window);
        view->setGeometry(window.rect());
        view->show();
        while (view->cards().isEmpty() && clock.elapsed() < 120000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        made += view->cards().size();
        view.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        runFor(200);
    }
    state.counters["cards_made"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
}

// Beneath that: the open orders read alone (on the database's thread), beside their listing (their dates read and
// sorted, which the command center hands to the long-work pool).
void openOrdersListed(benchmark::State &state)
{
    MainScreenOnRegister shown(descriptionsRegister(false, int(state.range(0))));
    double readMs = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        engine::Rows rows = QCoro::waitFor(DatabaseHelper::instance().deadlineQueries().getOpenOrdersWithClientInfo());
        readMs += double(clock.nsecsElapsed()) / 1e6;
        clock.restart();
        const CommandCenterState::Listed listed = CommandCenterState::listOpenOrders(std::move(rows));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        benchmark::DoNotOptimize(listed.rows.size());
    }
    state.counters["read_ms"] = benchmark::Counter(readMs, benchmark::Counter::kAvgIterations);
}

BENCHMARK(openOrdersPage)
    ->Arg(0)
    ->Arg(100000)
    ->Arg(500000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(backToMainScreen)
    ->ArgNames({"description_10kB", "command_center", "open_orders"})
    ->ArgsProduct({{0, 1}, {0, 1}, {250}})
    ->Args({0, 1, 5000})
    ->Args({1, 1, 5000})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(switchToCommandCenter)
    ->ArgName("open_orders")
    ->Arg(250)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(startOnCommandCenter)
    ->ArgName("open_orders")
    ->Arg(250)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(commandCenterCards)
    ->ArgName("open_orders")
    ->Arg(250)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);
BENCHMARK(openOrdersListed)
    ->ArgName("open_orders")
    ->Arg(250)
    ->Arg(5000)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    return quorvel::bench::runWidgetBenchmarksUnderLoad(argc, argv);
}
