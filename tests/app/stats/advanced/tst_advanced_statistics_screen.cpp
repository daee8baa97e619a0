// The app-usage page over a small register: the ranges, the client and order filters, hidden zero rows, the list's
// texts, the options menu's hover timing, and the export's guards.
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/stats/advanced/advanced_statistics_screen.h"
#include "app/stats/advanced/usage_donut_chart.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/top_banner.h"
#include "tests/support/await.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;
using Range = AdvancedStatisticsState::Range;

class TestAdvancedStatisticsScreen : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::unique_ptr<DatabaseHelper> m_helper;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<QWidget> m_window;
    quorvel::tests::ManualTimerSource m_timers;
    int m_flushes = 0;
    bool m_flushFails = false;
    int m_reloads = 0;
    // Monday 2 December 2024.
    QDate m_today = QDate(2024, 12, 2);

    SqliteFile file() const { return SqliteFile(m_helper->databaseFilePath()); }

    AdvancedStatisticsScreen *showPage()
    {
        m_window = quorvel::tests::shownWindow(QSize(428, 700));
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        AdvancedStatisticsState::Services services{*m_helper, *m_preferences,
                                                   [this]() -> QCoro::Task<> {
                                                       ++m_flushes;
                                                       if (m_flushFails)
                                                           throw std::runtime_error("the disk is full");
                                                       co_return;
                                                   },
                                                   [this] { ++m_reloads; }, [this] { return m_today; }};
        AdvancedStatisticsScreen::Hooks hooks;
        hooks.timers = &m_timers;
        auto *page = new AdvancedStatisticsScreen(std::move(services), hooks, m_window.get());
        layout->addWidget(page);
        page->show();
        return page;
    }
    static void settle(AdvancedStatisticsScreen *page)
    {
        QTRY_VERIFY(!page->state().isLoading());
        QTest::qWait(20);
    }

private slots:
    void init()
    {
        S::load(QStringLiteral("en"));
        m_helper = std::make_unique<DatabaseHelper>();
        m_helper->setDatabasePath(QDir::tempPath() + QStringLiteral("/usagePage%1").arg(++m_counter));
        await(m_helper->database());
        m_folder = std::make_unique<QTemporaryDir>();
        m_preferences = std::make_unique<engine::Preferences>(m_folder->filePath(QStringLiteral("prefs.ini")));
        m_preferences->setBool(preference_keys::kAdvancedStatsEnabled, true);
        // Client 1 has orders 7 and 9 (9 deleted); client 2 has order 8.
        file().exec(
            QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier'), (2, 'Studio');"
                           "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, opis_zlecenia, is_deleted) VALUES "
                           "(7, 1, '12', 'Poster', 0), (9, 1, '13', 'Old', 1), (8, 2, NULL, 'Logo', 0);"
                           "INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) VALUES "
                           "('2024-12-02', 'Photoshop', 7, 3725, '2024-12-02T10:00:00.000'),"
                           "('2024-12-02', '__other__', -1, 59, '2024-12-02T11:00:00.000'),"
                           "('2024-12-02', 'Figma', 9, 3599, '2024-12-02T09:00:00.000'),"
                           "('2024-12-02', 'Zero', 8, 0, NULL),"
                           "('2024-11-30', 'Inkscape', 8, 3600, '2024-11-30T09:00:00.000')"));
    }
    void cleanup()
    {
        m_window.reset();
        await(m_helper->closeConnection());
    }

    // On a Monday the week is today; a client keeps its deleted orders' seconds and drops those of no order.
    void filters_narrowTheRows()
    {
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        QVERIFY(m_flushes >= 1);
        QCOMPARE(page->rowTexts(), (QStringList{"Photoshop|1h 2m 5s|50%", "Figma|59m 59s|49%", "Other|59s|1%"}));
        QCOMPARE(page->chart()->labels(), (QStringList{"50%", "49%", ""}));

        page->state().setRange(Range::week);
        settle(page);
        QCOMPARE(page->rowTexts().size(), 3);
        page->state().setRange(Range::all);
        settle(page);
        QCOMPARE(page->rowTexts().size(), 4);

        page->state().setClient(1);
        settle(page);
        QCOMPARE(page->rowTexts(), (QStringList{"Photoshop|1h 2m 5s|51%", "Figma|59m 59s|49%"}));
        QTRY_COMPARE(page->state().orders().size(), 1);
        QVERIFY(page->orderBox()->isVisible());
        QCOMPARE(page->orderBox()->itemText(1), QStringLiteral("#12 Poster"));
        page->state().setOrder(7);
        settle(page);
        QCOMPARE(page->rowTexts(), QStringList{"Photoshop|1h 2m 5s|100%"});
        // Another client clears the order.
        page->state().setClient(2);
        QCOMPARE(page->state().orderId(), std::nullopt);
        settle(page);
        QCOMPARE(page->rowTexts(), QStringList{"Inkscape|1h 0m 0s|100%"});
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_client.png"), 200));
    }

    void zeroRows_areHidden_andNoRowsSayNoData()
    {
        file().exec(QStringLiteral("DELETE FROM app_usage_daily WHERE seconds > 0"));
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        QCOMPARE(page->rowTexts(), QStringList());
        QVERIFY(page->noDataLabel()->isVisible());
        QCOMPARE(page->noDataLabel()->text(), QStringLiteral("No data for selected filters."));
    }

    void exportRange_onAMonday_isOneDate()
    {
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        page->state().setRange(Range::week);
        const QString week = await(page->state().rangeValueForExport());
        QVERIFY2(!week.contains(QStringLiteral(" - ")), qPrintable(week));
        page->state().setRange(Range::all);
        QCOMPARE(await(page->state().rangeValueForExport()).count(QStringLiteral(" - ")), 1);
    }

    void otherApplications_inEachLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("label");
        QTest::newRow("pl") << "pl"
                            << "Inne";
        QTest::newRow("es") << "es"
                            << "Otros";
        QTest::newRow("de") << "de"
                            << "Andere";
        QTest::newRow("fr") << "fr"
                            << "Autres";
        QTest::newRow("en") << "en"
                            << "Other";
        QTest::newRow("other") << "it"
                               << "Other";
    }
    void otherApplications_inEachLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, label);
        QCOMPARE(AdvancedStatisticsState::displayAppName(AdvancedStatisticsState::kOtherApp, language), label);
        QCOMPARE(AdvancedStatisticsState::displayAppName(QStringLiteral("Figma"), language), QStringLiteral("Figma"));
    }

    // From the button to the menu within 400 ms the menu stays; 400 ms after leaving both it closes.
    void optionsMenu_followsThePointer()
    {
        AdvancedStatisticsScreen *page = showPage();
        QTest::mouseClick(page->moreButton(), Qt::LeftButton);
        QVERIFY(page->isMenuOpen());
        page->setPointerOverButton(true);
        page->setPointerOverButton(false);
        m_timers.advance(std::chrono::milliseconds(300));
        page->setPointerOverMenu(true);
        m_timers.advance(std::chrono::milliseconds(500));
        QVERIFY(page->isMenuOpen());
        page->setPointerOverMenu(false);
        m_timers.advance(std::chrono::milliseconds(399));
        QVERIFY(page->isMenuOpen());
        m_timers.advance(std::chrono::milliseconds(1));
        QVERIFY(!page->isMenuOpen());
    }

    void menuSwitches_storeAndReload()
    {
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        const int reloads = m_reloads;
        await(page->state().setAllTime(false));
        QCOMPARE(m_preferences->getString(preference_keys::kAdvancedStatsMode),
                 std::optional(QStringLiteral("orders_only")));
        await(page->state().setEnabled(false));
        QCOMPARE(m_preferences->getBool(preference_keys::kAdvancedStatsEnabled), std::optional(false));
        QCOMPARE(m_reloads, reloads + 2);
        QVERIFY(!page->noDataLabel()->isVisible() || !page->isVisible());

        // Disabled: the export only says how to enable it.
        await(page->exportPdf());
        QStringList notices;
        for (auto *banner : m_window->findChildren<engine::TopBanner *>())
            for (QLabel *label : banner->findChildren<QLabel *>())
                notices << label->text();
        QVERIFY2(notices.contains(QStringLiteral("Enable advanced statistics in Options to see data.")),
                 qPrintable(notices.join(QLatin1Char('|'))));
    }

    // An export that fails says so and gives the button back, its ring gone: a second try is possible.
    void export_thatFails_givesTheButtonBack()
    {
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        m_flushFails = true;
        await(page->exportPdf());
        QVERIFY(page->exportButton()->isEnabled());
        QStringList notices;
        for (auto *banner : m_window->findChildren<engine::TopBanner *>())
            for (QLabel *label : banner->findChildren<QLabel *>())
                notices << label->text();
        QVERIFY2(notices.contains(S::current().pdf_generation_error_message()),
                 qPrintable(notices.join(QLatin1Char('|'))));
        const int flushes = m_flushes;
        await(page->exportPdf());
        QCOMPARE(m_flushes, flushes + 1);
        QVERIFY(page->exportButton()->isEnabled());
    }
};

QUORVEL_TEST_MAIN(TestAdvancedStatisticsScreen)

#include "tst_advanced_statistics_screen.moc"
