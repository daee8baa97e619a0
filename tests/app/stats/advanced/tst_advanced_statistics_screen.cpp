// The app-usage page over a small register: the ranges, the client and order filters, hidden zero rows, the list's
// texts and icons, the ring, the options menu's entries and hover timing, and the export's guards.
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/platform/active_app_helper.h"
#include "app/stats/advanced/advanced_statistics_screen.h"
#include "app/stats/advanced/usage_donut_chart.h"
#include "app/stats/advanced/usage_list_model.h"
#include "app/stats/advanced/usage_row_delegate.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/name_combo_box.h"
#include "app/ui/widgets/name_item_delegate.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/top_banner.h"
#include "tests/support/await.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtMath>

#include <qcoro/qcorosignal.h>

#include <cmath>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;
using Range = AdvancedStatisticsState::Range;

namespace {

namespace names = engine::channel_names;

const QRgb kPrimary = 0xFF00C853;

QByteArray pngOf(QColor color)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The most opaque pixel of an icon: the colour it is drawn in.
QColor inkOf(const QIcon &icon, QSize size)
{
    const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QColor ink(Qt::transparent);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > ink.alpha())
                ink = image.pixelColor(x, y);
    return ink;
}

// Holds the host's answer until it is opened.
class Gate : public QObject {
    Q_OBJECT
signals:
    void opened();
};

} // namespace

class TestAdvancedStatisticsScreen : public QObject {
    Q_OBJECT
    int m_counter = 0;
    std::unique_ptr<DatabaseHelper> m_helper;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<engine::Preferences> m_preferences;
    std::unique_ptr<QWidget> m_window;
    quorvel::tests::ManualTimerSource m_timers;
    std::unique_ptr<engine::BinaryMessenger> m_messenger;
    int m_flushes = 0;
    bool m_flushFails = false;
    int m_reloads = 0;
    // The reports the page asked for, and what holds each until it is let through (none: let through at once).
    int m_exports = 0;
    qsizetype m_exportedRows = 0;
    QStringList m_exportedNames;
    std::unique_ptr<Gate> m_exportGate;
    // Monday 2 December 2024.
    QDate m_today = QDate(2024, 12, 2);

    SqliteFile file() const { return SqliteFile(m_helper->databaseFilePath()); }

    AdvancedStatisticsScreen *showPage()
    {
        m_window = quorvel::tests::programWindow(QSize(428, 700));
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
        hooks.messenger = m_messenger.get();
        hooks.exportReport = [this](QWidget *, AdvancedStatsReport report) -> QCoro::Task<> {
            ++m_exports;
            m_exportedRows = report.rows.size();
            m_exportedNames.clear();
            for (const AdvancedStatsPdfRow &row : report.rows)
                m_exportedNames << row.displayName;
            if (m_exportGate)
                co_await qCoro(m_exportGate.get(), &Gate::opened);
        };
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
    // The page shown on client 1 and its order 7, named as given, with an hour of the named application on it; null
    // when the client's orders did not come.
    AdvancedStatisticsScreen *showOrderUsedBy(const QString &client, const QString &order, const QString &application)
    {
        file().exec(QStringLiteral("UPDATE klient SET nazwa = '%1' WHERE id = 1;"
                                   "UPDATE zlecenie SET opis_zlecenia = '%2' WHERE id = 7;"
                                   "INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) VALUES "
                                   "('2024-12-02', '%3', 7, 7200, '2024-12-02T12:00:00.000')")
                        .arg(client, order, application));
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        page->state().setClient(1);
        settle(page);
        if (!QTest::qWaitFor([page] { return page->state().orders().size() == 1; }))
            return nullptr;
        page->state().setOrder(7);
        settle(page);
        return page;
    }

    // How the list's row draws: its place in the view, and its name as drawn there.
    static QStyleOptionViewItem rowOption(AdvancedStatisticsScreen *page, int row)
    {
        QListView *list = page->usageList();
        QStyleOptionViewItem option;
        option.initFrom(list->viewport());
        option.rect = list->visualRect(list->model()->index(row, 0));
        option.widget = list;
        return option;
    }
    static ElidedTextTips::Lines shownName(AdvancedStatisticsScreen *page, int row)
    {
        return page->usageRowDelegate()->shownName(rowOption(page, row), page->usageList()->model()->index(row, 0));
    }
    // The colour in the middle of a row's mark: its icon's, or its dot's.
    static QColor markColour(AdvancedStatisticsScreen *page, int row)
    {
        QListView *list = page->usageList();
        const QRect item = list->visualRect(list->model()->index(row, 0));
        if (!item.isValid())
            return QColor();
        const QPoint middle = page->usageRowDelegate()->legendRect(item).center();
        return list->viewport()->grab().toImage().pixelColor(middle);
    }

private slots:
    void init()
    {
        S::load(QStringLiteral("en"));
        ActiveAppHelper::clearIconCacheForTests();
        m_messenger = std::make_unique<engine::BinaryMessenger>();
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
        m_flushFails = false;
        m_exports = 0;
        m_exportedRows = 0;
        m_exportGate.reset();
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

    // Each entry of the options menu is an icon and a text; the icon is in the primary colour while the entry is in
    // force, dimmed white otherwise, and the texts stay white.
    void optionsMenu_entriesAreIconAndText_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("allTime");
        QTest::addColumn<QList<bool>>("active");
        QTest::newRow("on, all time") << true << true << QList<bool>{true, true, true, false};
        QTest::newRow("on, orders only") << true << false << QList<bool>{true, true, false, true};
        QTest::newRow("off, all time") << false << true << QList<bool>{false, true, true, false};
    }
    void optionsMenu_entriesAreIconAndText()
    {
        QFETCH(bool, enabled);
        QFETCH(bool, allTime);
        QFETCH(QList<bool>, active);
        const quorvel::tests::ScopedPrimaryColor primary(kPrimary);
        m_preferences->setBool(preference_keys::kAdvancedStatsEnabled, enabled);
        m_preferences->setString(preference_keys::kAdvancedStatsMode,
                                 allTime ? QStringLiteral("all_time") : QStringLiteral("orders_only"));
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        QTRY_COMPARE(page->state().isAllTime(), allTime);
        QTRY_COMPARE(page->state().isEnabled(), enabled);
        page->openOptionsMenu();
        QTest::qWait(200);
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_menu_%1.png")
                                                                   .arg(QTest::currentDataTag())
                                                                   .replace(' ', '_')
                                                                   .replace(',', '_')));
        const QStringList names{"menuEnabled", "menuAddApps", "menuLogAll", "menuLogOrders"};
        const QStringList texts{"Advanced statistics", "Add apps to statistics", "Log all time", "Log orders only"};
        for (int i = 0; i < names.size(); ++i) {
            auto *entry = page->optionsMenu()->findChild<QPushButton *>(names.at(i));
            QVERIFY(entry);
            QCOMPARE(entry->text(), texts.at(i));
            QVERIFY2(!entry->icon().isNull(), qPrintable(names.at(i)));
            const QColor ink = inkOf(entry->icon(), entry->iconSize());
            if (active.at(i)) {
                QCOMPARE(ink.rgb(), QColor::fromRgba(kPrimary).rgb());
            } else {
                QCOMPARE(ink.rgb(), QColor(Qt::white).rgb());
                QVERIFY2(ink.alpha() < 255, qPrintable(names.at(i)));
            }
            QCOMPARE(entry->palette().color(QPalette::ButtonText).rgb(), QColor(Qt::white).rgb());
        }
    }

    // The ring runs from the hole of 36 pixels out by the section radius of 46, whole, in a place 150 pixels high.
    void chart_ringIsTheHoleAndTheSectionRadius()
    {
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        UsageDonutChart *chart = page->chart();
        // Photoshop's half runs from twelve o'clock clockwise to six, labelled at three: half past four is in it.
        const QColor photoshop = AdvancedStatisticsState::colorAt(0);
        const auto at = [chart](const QImage &ring, int radius, double degrees = 135) {
            const QPointF centre(chart->width() / 2.0, chart->height() / 2.0);
            const double angle = qDegreesToRadians(degrees);
            const QPointF point = centre + QPointF(std::sin(angle), -std::cos(angle)) * radius;
            return ring.pixelColor(int(point.x()), int(point.y())).rgb();
        };
        // Grown in: the half reaches six o'clock.
        QTRY_COMPARE(at(chart->grab().toImage(), 60, 175), photoshop.rgb());
        const QImage ring = chart->grab().toImage();
        for (int radius : {37, 46, 60, 72, 80})
            QVERIFY2(at(ring, radius) == photoshop.rgb(), qPrintable(QString::number(radius)));
        for (int radius : {30, 35, 84})
            QVERIFY2(at(ring, radius) != photoshop.rgb(), qPrintable(QString::number(radius)));
        // The page keeps 150 pixels for it between the filters and the list, as it keeps 8 between other parts.
        const QWidget *list = page->usageList();
        const int top = chart->y() + chart->height() / 2 - UsageDonutChart::kHeight / 2;
        QCOMPARE(list->geometry().top() - (top + UsageDonutChart::kHeight), 8);
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_ring.png")));
    }

    // Four hundred applications in a day beside the three of the register: the list holds them all, laid out once
    // for the rows it is given (the same rows again lay out nothing), draws only the rows in view and scrolls with the
    // page. A minute of a long day reads "<1%", never "0%"; the ring draws those minutes together as one slice after
    // the applications wide enough to show on their own, so that it is not left blank.
    void manyApplications_listAndRing()
    {
        QStringList values;
        for (int i = 0; i < 400; ++i)
            values << QStringLiteral("('2024-12-02', 'App%1', -1, %2, '2024-12-02T08:00:00.000')")
                          .arg(i)
                          .arg(i == 0 ? 36000 : 60);
        file().exec(
            QStringLiteral("INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) VALUES ") +
            values.join(QLatin1Char(',')));
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        const QStringList rows = page->rowTexts();
        QCOMPARE(rows.size(), 403);
        QCOMPARE(rows.first(), QStringLiteral("App0|10h 0m 0s|53%"));
        QVERIFY(rows.contains(QStringLiteral("App7|1m 0s|<1%")));
        QVERIFY(rows.contains(QStringLiteral("Other|59s|<1%")));
        QVERIFY(!rows.join(u'\n').contains(QStringLiteral("|0%")));

        // App0, Photoshop and Figma on their own; the 399 minutes and the other applications' 59 s as one slice.
        const QList<advanced_stats_rules::RingSlice> slices = page->chart()->slices();
        QCOMPARE(slices.size(), 4);
        QCOMPARE(slices.last().count, 400);
        QCOMPARE(page->chart()->labels(), (QStringList{"53%", "", "", "36%"}));
        UsageDonutChart *chart = page->chart();
        const auto at = [chart](const QImage &ring, double degrees) {
            const QPointF centre(chart->width() / 2.0, chart->height() / 2.0);
            const double angle = qDegreesToRadians(degrees);
            const QPointF point = centre + QPointF(std::sin(angle), -std::cos(angle)) * 60;
            return ring.pixelColor(int(point.x()), int(point.y())).rgb();
        };
        QTRY_COMPARE(at(chart->grab().toImage(), 300), UsageDonutChart::otherColor().rgb());
        QCOMPARE(at(chart->grab().toImage(), 30), AdvancedStatisticsState::colorAt(0).rgb());
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_400_top.png"), 200));

        // The same rows again: nothing is laid out anew.
        QSignalSpy resets(page->usageList()->model(), &QAbstractItemModel::modelReset);
        emit page->state().changed();
        QCOMPARE(resets.count(), 0);

        // Drawn: only the rows in view, of the 403.
        class CountingDelegate : public UsageRowDelegate {
        public:
            using UsageRowDelegate::UsageRowDelegate;
            mutable int painted = 0;
            void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
            {
                ++painted;
                UsageRowDelegate::paint(painter, option, index);
            }
        };
        QListView *list = page->usageList();
        auto *counting = new CountingDelegate(list);
        list->setItemDelegate(counting);
        auto *scroll = page->findChild<QScrollArea *>(QStringLiteral("advancedStatsScroll"));
        QVERIFY(scroll);
        list->viewport()->repaint();
        const int inView = scroll->viewport()->height() / counting->rowHeight() + 2;
        QVERIFY2(counting->painted > 0 && counting->painted <= inView, qPrintable(QString::number(counting->painted)));

        // The wheel over the list scrolls the page down the list.
        QScrollBar *bar = scroll->verticalScrollBar();
        QCOMPARE(bar->value(), 0);
        const QPointF over(50, 50);
        QWheelEvent wheel(over, list->viewport()->mapToGlobal(over), QPoint(), QPoint(0, -120 * 20), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(list->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
        counting->painted = 0;
        bar->setValue(bar->maximum());
        QTRY_VERIFY(counting->painted > 0);
        QVERIFY2(counting->painted <= inView, qPrintable(QString::number(counting->painted)));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_400_bottom.png"), 200));
        list->setItemDelegate(page->usageRowDelegate());
    }

    // One "other": the other applications, however large, are drawn on the ring with the applications too small for
    // a slice of their own, in one colour; the list shows each of those rows in that colour and puts the other
    // applications last, named as the report names them.
    void otherApplications_areTheRingsOther_inTheListAndTheReport()
    {
        S::load(QStringLiteral("pl"));
        QStringList values{QStringLiteral("('2024-12-02', '__other__', -1, 20000, '2024-12-02T08:00:00.000')")};
        for (int i = 0; i < 30; ++i)
            values << QStringLiteral("('2024-12-02', 'Tiny%1', -1, 60, '2024-12-02T08:00:00.000')").arg(i);
        file().exec(
            QStringLiteral("DELETE FROM app_usage_daily WHERE app_name = '__other__';"
                           "INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) VALUES ") +
            values.join(QLatin1Char(',')));
        QLocale::setDefault(QLocale(QStringLiteral("pl_PL")));
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        const QStringList rows = page->rowTexts();
        QCOMPARE(rows.size(), 33);
        QVERIFY2(rows.last().startsWith(QStringLiteral("Inne|")), qPrintable(rows.last()));

        // Photoshop and Figma on their own, then the other applications and the thirty small ones together.
        const QList<advanced_stats_rules::RingSlice> slices = page->chart()->slices();
        QCOMPARE(slices.size(), 3);
        QVERIFY(slices.last().together);
        QCOMPARE(slices.last().value, 20000.0 + 30 * 60);
        QAbstractItemModel *model = page->usageList()->model();
        const auto colour = [model](int row) {
            return model->data(model->index(row, 0), UsageListModel::ColorRole).value<QColor>();
        };
        QCOMPARE(colour(0), AdvancedStatisticsState::colorAt(0));
        for (const int row : {2, 20, 32})
            QCOMPARE(colour(row), UsageDonutChart::otherColor());
        UsageDonutChart *chart = page->chart();
        const QPointF centre(chart->width() / 2.0, chart->height() / 2.0);
        // The other slice runs from about 120 degrees to the top.
        const double angle = qDegreesToRadians(300.0);
        const QPoint inOther = (centre + QPointF(std::sin(angle), -std::cos(angle)) * 60).toPoint();
        QTRY_COMPARE(chart->grab().toImage().pixelColor(inOther).rgb(), UsageDonutChart::otherColor().rgb());
        QTRY_COMPARE(markColour(page, 32).rgb(), UsageDonutChart::otherColor().rgb());

        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        QTRY_COMPARE(m_exports, 1);
        QCOMPARE(m_exportedNames.size(), 33);
        QCOMPARE(m_exportedNames.last(), QStringLiteral("Inne"));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_other.png"), 200));
        QLocale::setDefault(QLocale::c());
        S::load(QStringLiteral("en"));
    }

    // A ring of four hundred equal applications: each is thinner than the gap between sections, so they are drawn
    // together all the way round, where every one of them alone would have left the ring blank.
    void ring_ofManyEqualApplications_isNotBlank()
    {
        UsageDonutChart chart;
        chart.resize(200, UsageDonutChart::kHeight + 2 * UsageDonutChart::kOverflow);
        QList<UsageDonutChart::Section> sections;
        for (int i = 0; i < 400; ++i)
            sections.append({60, AdvancedStatisticsState::colorAt(i)});
        chart.setSections(sections);
        chart.show();
        QCOMPARE(chart.labels(), QStringList{"100%"});
        const QPointF centre(chart.width() / 2.0, chart.height() / 2.0);
        const auto drawnAround = [&] {
            const QImage ring = chart.grab().toImage();
            int drawn = 0;
            for (int degrees = 5; degrees < 360; degrees += 10) {
                const double angle = qDegreesToRadians(double(degrees));
                const QPointF point = centre + QPointF(std::sin(angle), -std::cos(angle)) * 50;
                drawn += ring.pixelColor(point.toPoint()).rgb() == UsageDonutChart::otherColor().rgb();
            }
            return drawn;
        };
        QTRY_COMPARE(drawnAround(), 36);
    }

    // The icons come one at a time: each shows as soon as it arrives, while the next is still being fetched.
    void icons_showOneByOneAsTheyArrive()
    {
        Gate gate;
        QStringList asked;
        engine::MethodChannel(names::kActiveApp, *m_messenger)
            .setMethodCallHandler([&](engine::MethodCall call) -> QCoro::Task<QVariant> {
                const QString app = call.arguments.toMap().value(QStringLiteral("bundleId")).toString();
                asked << app;
                if (app == QStringLiteral("Figma"))
                    co_await qCoro(&gate, &Gate::opened);
                co_return QVariant(pngOf(app == QStringLiteral("Figma") ? Qt::blue : Qt::green));
            });
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        const auto legend = [page](int row) { return markColour(page, row); };
        QCOMPARE(legend(0), AdvancedStatisticsState::colorAt(0));
        m_timers.advance(AdvancedStatisticsScreen::kIconDelay);
        QTRY_COMPARE(asked, (QStringList{"Photoshop", "Figma"}));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_icons_first.png"), 100));
        QTRY_COMPARE(legend(0), QColor(Qt::green));
        QCOMPARE(legend(1), AdvancedStatisticsState::colorAt(1));
        emit gate.opened();
        QTRY_COMPARE(legend(1), QColor(Qt::blue));
        QCOMPARE(legend(0), QColor(Qt::green));
        // "Other" never gets an icon.
        QCOMPARE(legend(2), UsageDonutChart::otherColor());
        QCOMPARE(asked.size(), 2);
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_icons_all.png")));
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
        // The cause is told with the failure.
        QVERIFY2(notices.contains(QStringLiteral("Could not generate PDF: the disk is full")),
                 qPrintable(notices.join(QLatin1Char('|'))));
        QCOMPARE(m_exports, 0);
        const int flushes = m_flushes;
        await(page->exportPdf());
        QCOMPARE(m_flushes, flushes + 1);
        QVERIFY(page->exportButton()->isEnabled());
    }

    // While the report is made the export button is disabled and its ring turns in the icon's place; a second press
    // starts nothing. The button comes back, ring gone, once the report has been told.
    void export_showsItsProgress_andRunsOnce()
    {
        AdvancedStatisticsScreen *page = showPage();
        settle(page);
        m_exportGate = std::make_unique<Gate>();
        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        QTRY_COMPARE(m_exports, 1);
        QCOMPARE(m_exportedRows, 3);
        QVERIFY(page->isExporting());
        QVERIFY(!page->exportButton()->isEnabled());
        auto *ring = page->exportButton()->findChild<LoadingRing *>();
        QVERIFY(ring && ring->isVisible() && ring->isTurning());
        QVERIFY(page->exportButton()->icon().isNull());
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("advanced_stats_exporting.png"), 120));

        QTest::mouseClick(page->exportButton(), Qt::LeftButton);
        await(page->exportPdf());
        QCOMPARE(m_exports, 1);

        emit m_exportGate->opened();
        QTRY_VERIFY(!page->isExporting());
        QVERIFY(page->exportButton()->isEnabled());
        QVERIFY(!ring->isVisible());
        QVERIFY(!page->exportButton()->icon().isNull());
        QCOMPARE(m_exports, 1);
    }

    // Long names keep the page inside the panel: the drop-downs, the legend's times and shares and the ring stay in
    // view, each name cut with "…" and whole in its tool tip, and an open drop-down is no wider than the panel.
    void longNames_keepThePageInsideThePanel_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("10 kB") << QStringLiteral("Studio Nord ").repeated(850).trimmed();
        QTest::newRow("10 kB without a blank") << QString(10000, u'W');
        QTest::newRow("300 characters") << QString(300, u'n');
    }
    void longNames_keepThePageInsideThePanel()
    {
        QFETCH(QString, name);
        AdvancedStatisticsScreen *page = showOrderUsedBy(name, name, name);
        QVERIFY(page);
        QTRY_VERIFY(page->orderBox()->isVisible());

        const int panel = m_window->width();
        QVERIFY2(m_window->minimumSizeHint().width() <= panel,
                 qPrintable(QString::number(m_window->minimumSizeHint().width())));
        const auto *content = page->findChild<QWidget *>(QStringLiteral("advancedStatsContent"));
        QVERIFY(content);
        QTRY_VERIFY(content->width() <= content->parentWidget()->width());
        // Everything the page shows ends inside it.
        const auto inView = [page](const QWidget *widget) {
            return widget->mapTo(page, QPoint(widget->width() - 1, 0)).x() < page->width();
        };
        QVERIFY(inView(page->clientBox()));
        QVERIFY(inView(page->orderBox()));
        QVERIFY(inView(page->chart()));
        QListView *list = page->usageList();
        QVERIFY(inView(list));
        const QStyleOptionViewItem row = rowOption(page, 0);
        QVERIFY(row.rect.right() < list->width());
        // The time and the share keep their room at the row's end; the name takes what is left.
        QVERIFY(page->usageRowDelegate()->nameRect(row, list->model()->index(0, 0)).right() < row.rect.right() - 40);
        QCOMPARE(page->rowTexts().first().section(u'|', 1), QStringLiteral("2h 0m 0s|66%"));

        // The name in the legend, the chosen client and the chosen order are cut, and show whole as the tool tip.
        QCOMPARE(list->model()->index(0, 0).data().toString(), name);
        const ElidedTextTips::Lines legend = shownName(page, 0);
        QVERIFY(legend.cut);
        QVERIFY2(legend.lines.value(0).endsWith(u'…'), qPrintable(legend.lines.value(0).left(40)));
        auto *client = qobject_cast<NameComboBox *>(page->clientBox());
        auto *order = qobject_cast<NameComboBox *>(page->orderBox());
        QVERIFY(client && order);
        QCOMPARE(client->cutTextToolTip(), name);
        QCOMPARE(order->cutTextToolTip(), QStringLiteral("#12 ") + name);
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(),
                                               QStringLiteral("advanced_stats_long_%1.png").arg(name.size()), 200));

        for (NameComboBox *box : {client, order}) {
            box->showPopup();
            QWidget *popup = box->view()->window();
            QTRY_VERIFY(popup->isVisible());
            const QRect room(m_window->mapToGlobal(QPoint(0, 0)), m_window->size());
            QVERIFY2(popup->width() <= room.width(), qPrintable(QString::number(popup->width())));
            QVERIFY(popup->geometry().left() >= room.left() && popup->geometry().right() <= room.right());
            QVERIFY(quorvel::tests::savePngIfAsked(
                popup, QStringLiteral("advanced_stats_long_%1_%2_popup.png").arg(name.size()).arg(box->objectName())));
            box->hidePopup();
        }
    }

    // A direction override or embedding in a name from outside turns nothing wherever the page shows it: the legend,
    // the client's and the order's drop-downs and their lists.
    void names_readWithoutTheirDirectionControls_data()
    {
        QTest::addColumn<QString>("application");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("order");
        QTest::newRow("overrides") << QStringLiteral("App4 \u202Eevil") << QStringLiteral("Evil\u202Efdp.exe")
                                   << QStringLiteral("Poster \u202Eevil");
        QTest::newRow("embeddings") << QStringLiteral("App4 \u202Bevil") << QStringLiteral("Evil\u202Afdp.exe")
                                    << QStringLiteral("Poster \u202Bevil");
        QTest::newRow("an isolate closed early, then an override")
            << QStringLiteral("App4\u2069\u202Eevil") << QStringLiteral("Evil\u2069\u202Efdp.exe")
            << QStringLiteral("Poster\u2069\u202Eevil");
    }
    void names_readWithoutTheirDirectionControls()
    {
        QFETCH(QString, application);
        QFETCH(QString, client);
        QFETCH(QString, order);
        AdvancedStatisticsScreen *page = showOrderUsedBy(client, order, application);
        QVERIFY(page);

        QCOMPARE(page->usageList()->model()->index(0, 0).data().toString(), application);
        const QString legend = shownName(page, 0).lines.value(0);
        QVERIFY2(tests::readsAsItsFolder(legend), qPrintable(legend));
        auto *clientBox = qobject_cast<NameComboBox *>(page->clientBox());
        auto *orderBox = qobject_cast<NameComboBox *>(page->orderBox());
        QVERIFY2(tests::readsAsItsFolder(clientBox->shownText()), qPrintable(clientBox->shownText()));
        // The order's label is the program's "#12" and the description, which reads without its controls.
        const QString orderShown = orderBox->shownText();
        const qsizetype description = orderShown.indexOf(QStringLiteral("Poster"));
        QVERIFY2(description > 0 && tests::readsAsItsFolder(orderShown.mid(description - 1)),
                 qPrintable(orderShown));
        QVERIFY(orderShown.contains(QStringLiteral("#12")));
        QVERIFY(orderShown.indexOf(QStringLiteral("#12")) < description);
        clientBox->showPopup();
        QTRY_VERIFY(clientBox->view()->window()->isVisible());
        auto *delegate = qobject_cast<NameItemDelegate *>(clientBox->itemDelegate());
        QVERIFY(delegate);
        const QModelIndex row = clientBox->model()->index(clientBox->currentIndex(), 0);
        QStyleOptionViewItem option;
        option.initFrom(clientBox->view());
        option.rect = clientBox->view()->visualRect(row);
        option.widget = clientBox->view();
        const QString listed = delegate->shownText(option, row).lines.value(0);
        QVERIFY2(tests::readsAsItsFolder(listed), qPrintable(listed));
        clientBox->hidePopup();
        QVERIFY(quorvel::tests::savePngIfAsked(
            m_window.get(),
            QStringLiteral("advanced_stats_override_%1.png").arg(QTest::currentDataTag()).replace(u' ', u'_'), 200));
    }
};

QUORVEL_TEST_MAIN(TestAdvancedStatisticsScreen)

#include "tst_advanced_statistics_screen.moc"
