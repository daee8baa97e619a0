#include "app/data/db/preference_keys.h"
#include "app/data/stores/statistics_keys.h"
#include "app/orders/command_center/anonymous_mode_controller.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/stats/dashboard/statistics_widget_state.h"
#include "app/ui/state/flag_notifier.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QPointer>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <qcoro/qcorosignal.h>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
namespace rules = app::statistics_panel_rules;
namespace keys = app::statistics_keys;

namespace {

// The data layer as the panel sees it: the answers it gives and the questions it was asked, in order. While held,
// the statistics wait for release().
class FakeStore : public QObject {
    Q_OBJECT
public:
    QStringList periodsAsked;
    QHash<QString, QVariantMap> answers;
    int notIncluded = 0;
    int ratingReads = 0;
    engine::Rows clients;
    std::optional<QString> badges;
    bool held = false;
    void release() { emit released(); }

signals:
    void released();
};

QCoro::Task<QVariantMap> statisticsOf(FakeStore *store, QString period)
{
    QPointer<FakeStore> alive(store);
    store->periodsAsked.append(period);
    if (store->held)
        co_await qCoro(store, &FakeStore::released);
    co_return alive ? alive->answers.value(period) : QVariantMap();
}

QCoro::Task<int> notIncludedOf(FakeStore *store)
{
    co_return store->notIncluded;
}

QCoro::Task<double> ratingOf(FakeStore *store, qint64 clientId)
{
    ++store->ratingReads;
    co_return double(clientId) / 2;
}

QCoro::Task<std::optional<QString>> settingOf(FakeStore *store, QString)
{
    if (!store->badges)
        throw std::runtime_error("Setting not found: show_badges");
    co_return store->badges;
}

QCoro::Task<engine::Rows> clientsOf(FakeStore *store)
{
    co_return store->clients;
}

StatisticsWidgetState::Sources sourcesOf(FakeStore *store)
{
    StatisticsWidgetState::Sources sources;
    sources.statistics = [store](QString period) { return statisticsOf(store, std::move(period)); };
    sources.notIncludedOrdersCount = [store] { return notIncludedOf(store); };
    sources.clientAverageRating = [store](qint64 id) { return ratingOf(store, id); };
    sources.setting = [store](QString key) { return settingOf(store, std::move(key)); };
    sources.clients = [store] { return clientsOf(store); };
    return sources;
}

// Lets every pending answer through.
void settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The statistics panel's state: what it loads and when, its modes, anonymous mode and the tile's navigation.
class TestStatisticsWidgetState : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<engine::Preferences> m_preferences;
    FakeStore m_store;
    BottomSheetNotifier m_sheet;
    OrderNavigationNotifier m_navigation;

    std::unique_ptr<StatisticsWidgetState> started()
    {
        auto state =
            std::make_unique<StatisticsWidgetState>(sourcesOf(&m_store), *m_preferences, &m_sheet, &m_navigation);
        state->start();
        settle();
        return state;
    }

private slots:
    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        m_preferences = std::make_unique<engine::Preferences>(m_folder->filePath(QStringLiteral("preferences.ini")));
        m_store.periodsAsked.clear();
        m_store.answers.clear();
        m_store.held = false;
        m_store.badges.reset();
        m_store.clients.clear();
        m_store.ratingReads = 0;
        AnonymousModeController::notifier().setValue(false);
    }

    // One load reads each period its figures need once, in the order of the figures; the previous month only while
    // the chart shows this month.
    void aLoad_readsEachPeriodOnce()
    {
        m_store.answers.insert(
            keys::kCurrentMonth,
            {{keys::kNewOrders, 3}, {keys::kRevenuePercent, 123.45}, {keys::kRevenueAmount, 1234.5}});
        m_store.notIncluded = 4;
        auto state = started();
        QVERIFY(state->isLoaded());
        QCOMPARE(m_store.periodsAsked, (QStringList{keys::kCurrentMonth, keys::kPreviousMonth, keys::kCurrentWeek}));
        QCOMPARE(state->figures().value(keys::kNewOrders), QVariant(3));
        QCOMPARE(state->figures().value(rules::kNotIncludedOrdersCount), QVariant(4));
        QCOMPARE(rules::revenueValueText(state->figures(), state->revenueMode()), QStringLiteral("123%"));
        // The revenue mode switches without a load.
        state->toggleRevenueType();
        QCOMPARE(rules::revenueValueText(state->figures(), state->revenueMode()), QStringLiteral("1235"));
        QCOMPARE(state->loadsStarted(), 1);
    }

    // Three steps of the order count's period: each stored and followed by a load of every figure.
    void periodSteps_reloadEveryFigure()
    {
        auto state = started();
        const QStringList expected{keys::kAllTime, keys::kCurrentWeek, keys::kCurrentMonth};
        for (int step = 0; step < 3; ++step) {
            m_store.periodsAsked.clear();
            state->onIntervalChanged(keys::kNewOrders);
            settle();
            QCOMPARE(state->period(keys::kNewOrders), expected.at(step));
            QCOMPARE(state->loadsStarted(), step + 2);
            QCOMPARE(m_store.periodsAsked.first(), expected.at(step));
            QCOMPARE(m_store.periodsAsked.size(),
                     QSet<QString>(m_store.periodsAsked.begin(), m_store.periodsAsked.end()).size());
        }
        // A key outside the table steps nothing but still reloads.
        state->onIntervalChanged(QStringLiteral("unknown"));
        settle();
        QCOMPARE(state->loadsStarted(), 5);
        // The client card's mode steps and reloads; the tile's mode steps, is stored and does not reload.
        state->toggleMostFrequentClient();
        QCOMPARE(state->clientMode(), 1);
        QCOMPARE(state->loadsStarted(), 6);
        state->cycleCalendarMode();
        QCOMPARE(state->panelMode(), 1);
        QCOMPARE(m_preferences->getInt(preference_keys::kCalendarViewMode), std::optional(1));
        QCOMPARE(state->loadsStarted(), 6);
    }

    // A panel gone before its first load answered: the answers change nothing and nothing breaks.
    void panelGoneBeforeItsFirstLoad_changesNothing()
    {
        m_store.held = true;
        auto state = started();
        QVERIFY(!state->isLoaded());
        state.reset();
        m_store.held = false;
        m_store.release();
        settle();
        QCOMPARE(m_store.periodsAsked.size(), 1);
    }

    // The badges follow "show_badges"; a missing value leaves them off.
    void badges_data()
    {
        QTest::addColumn<QString>("stored"); // null: none
        QTest::addColumn<bool>("shown");
        QTest::newRow("none") << QString() << false;
        QTest::newRow("true") << "true" << true;
        QTest::newRow("false") << "false" << false;
    }
    void badges()
    {
        QFETCH(QString, stored);
        QFETCH(bool, shown);
        if (!stored.isNull())
            m_store.badges = stored;
        QCOMPARE(started()->showsBadges(), shown);
    }

    // Anonymous mode: read from the preference, switched by the panel (and stored), and followed when the command
    // center switches it.
    void anonymousMode_followsThePreferenceAndTheOtherPanel()
    {
        m_preferences->setBool(preference_keys::kAnonymousMode, true);
        auto state = started();
        QVERIFY(state->isAnonymous());
        QVERIFY(AnonymousModeController::notifier().value());
        state->toggleAnonymousMode();
        QVERIFY(!state->isAnonymous());
        QCOMPARE(m_preferences->getBool(preference_keys::kAnonymousMode), std::optional(false));
        AnonymousModeController::notifier().setValue(true);
        QVERIFY(state->isAnonymous());
    }

    // Ratings are read once per client and panel.
    void ratings_areReadOncePerClient()
    {
        auto state = started();
        QCOMPARE(await(state->fetchClientRating(6)), 3.0);
        QCOMPARE(await(state->fetchClientRating(6)), 3.0);
        QCOMPARE(state->cachedRating(6), std::optional(3.0));
        QCOMPARE(m_store.ratingReads, 1);
    }

    // The unsettled orders open on the client last chosen on the orders screen, else the first client; with none,
    // nothing happens.
    void unsettledOrders_data()
    {
        QTest::addColumn<int>("selected"); // 0: none stored
        QTest::addColumn<int>("firstClient");
        QTest::addColumn<int>("opened"); // 0: nothing opens
        QTest::newRow("chosen on the orders screen") << 7 << 3 << 7;
        QTest::newRow("the first client") << 0 << 3 << 3;
        QTest::newRow("no client") << 0 << 0 << 0;
    }
    void unsettledOrders()
    {
        QFETCH(int, selected);
        QFETCH(int, firstClient);
        QFETCH(int, opened);
        if (selected)
            m_preferences->setInt(preference_keys::kSelectedClientId, selected);
        if (firstClient)
            m_store.clients.append(engine::Row(QVariantMap{{QStringLiteral("id"), firstClient}}));
        auto state = started();
        BottomSheetNotifier sheet;
        OrderNavigationNotifier navigation;
        StatisticsWidgetState tile(sourcesOf(&m_store), *m_preferences, &sheet, &navigation);
        int opens = 0;
        sheet.setOpenCallback([&opens] { ++opens; });
        await(tile.openNotIncludedOrders());
        if (!opened) {
            QCOMPARE(opens, 0);
            QVERIFY(!navigation.pendingRequest());
            return;
        }
        QCOMPARE(opens, 1);
        QCOMPARE(sheet.requestedIndex(), int(BottomSheetNotifier::kOrders));
        const OrderNavigationRequest request = *navigation.pendingRequest();
        QCOMPARE(request.clientId, opened);
        QCOMPARE(request.orderNumber, 0);
        QVERIFY(request.showInList && request.onlyNotInStatement);
    }
};

QUORVEL_TEST_MAIN(TestStatisticsWidgetState)
#include "tst_statistics_widget_state.moc"
