#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/orders/deadlines/calendar_widget.h"
#include "app/orders/deadlines/deadline_list_item.h"
#include "app/orders/deadlines/deadlines_widget.h"
#include "app/shell/app_context.h"
#include "app/stats/dashboard/statistics_widget.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QTest>
#include <QToolButton>

using namespace quorvel;
using namespace quorvel::app;

class TestStatisticsWidget : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_database;
    tests::ManualClock m_clock{QDateTime(QDate(2026, 3, 10), QTime(13, 0))};
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;

    StatisticsWidget *open()
    {
        auto *view = new StatisticsWidget(QStringLiteral("StatisticsReload-0"), *m_context, DatabaseHelper::instance(),
                                          m_window.get());
        view->setGeometry(m_window->rect());
        view->show();
        return view;
    }

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("statistics"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_context = std::make_unique<AppContext>(DatabaseHelper::instance());
        m_window = tests::shownWindow({428, 560});
        QPalette dark = m_window->palette();
        dark.setColor(QPalette::Window, AppColors::screenBackground());
        m_window->setPalette(dark);
        m_window->setAutoFillBackground(true);
        m_window->setStyleSheet(AppStyleSheets::root(AppColors::primary())); // as the application's root sets it
    }
    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        engine::Clock::setInstance(nullptr);
        S::load(QStringLiteral("en"));
    }

    // The list tile shows what calendar_view_mode names: the list for 1, the calendar for anything else.
    void listTileFollowsThePreference_data()
    {
        QTest::addColumn<int>("stored"); // -1: nothing stored
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("label");
        QTest::newRow("nothing stored") << -1 << false << "Calendar";
        QTest::newRow("calendar") << 0 << false << "Calendar";
        QTest::newRow("deadlines list") << 1 << true << "Deadlines";
        QTest::newRow("a mode without its panel yet") << 2 << false << "Calendar";
    }
    void listTileFollowsThePreference()
    {
        QFETCH(int, stored);
        QFETCH(bool, list);
        QFETCH(QString, label);
        if (stored >= 0)
            engine::Preferences::instance().setInt(preference_keys::kCalendarViewMode, stored);
        StatisticsWidget *view = open();
        QCOMPARE(bool(qobject_cast<DeadlinesWidget *>(view->listPanel())), list);
        QCOMPARE(bool(qobject_cast<CalendarWidget *>(view->listPanel())), !list);
        QCOMPARE(view->listLabel()->text(), label);
    }

    // A click on the label shows the other panel and stores the choice.
    void labelSwitchesThePanel()
    {
        StatisticsWidget *view = open();
        QTest::mouseClick(view->listLabel(), Qt::LeftButton);
        QVERIFY(qobject_cast<DeadlinesWidget *>(view->listPanel()));
        QCOMPARE(view->listLabel()->text(), QStringLiteral("Deadlines"));
        QCOMPARE(engine::Preferences::instance().getInt(preference_keys::kCalendarViewMode), std::optional(1));
        QTest::mouseClick(view->listLabel(), Qt::LeftButton);
        QVERIFY(qobject_cast<CalendarWidget *>(view->listPanel()));
        QCOMPARE(engine::Preferences::instance().getInt(preference_keys::kCalendarViewMode), std::optional(0));
    }

    // Both panels, with and without deadlines, in English and Polish, for the eye.
    void pictures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void pictures()
    {
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        QFETCH(QString, language);
        S::load(language);
        const auto save = [&](const QString &name) {
            QTest::qWait(1200); // the slogans have faded in; a row of today pulses
            QVERIFY(m_window->grab().save(QDir(qEnvironmentVariable("QUORVEL_PNG_DIR")).filePath(name.arg(language))));
        };

        StatisticsWidget *view = open();
        save(QStringLiteral("statistics_calendar_empty_%1.png"));
        QTest::mouseClick(view->listLabel(), Qt::LeftButton);
        save(QStringLiteral("statistics_deadlines_empty_%1.png"));
        delete view;

        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier Nowak'), "
                                              "(2, 'Studio Kwadrat'), (3, 'Wydawnictwo Zielona Łąka i Synowie')"));
        m_database.file().exec(
            QStringLiteral("INSERT INTO zlecenie (klient_id, numer_zlecenia, deadline, opis_zlecenia) VALUES "
                           "(1, 1, '2026-03-10T14:00:00.000', 'Plakat A2 na wystawę'), "
                           "(2, 1, '2026-03-10T12:45:00.000', 'Logo'), "
                           "(1, 2, '2026-03-11T00:05:00.000', 'Ulotki DL'), "
                           "(3, 1, '2026-03-13T09:00:00.000', 'Okładka książki'), "
                           "(2, 2, '2026-03-09T18:00:00.000', 'Wizytówki'), "
                           "(1, 3, '2026-03-24T10:00:00.000', 'Baner 3x1 m'), "
                           "(2, 3, '2026-03-24T16:00:00.000', 'Roll-up')"));
        engine::Preferences::instance().setInt(preference_keys::kCalendarViewMode, 0);
        view = open();
        QTRY_VERIFY(static_cast<CalendarWidget *>(view->listPanel())->isMarked(QDate(2026, 3, 24)));
        save(QStringLiteral("statistics_calendar_%1.png"));
        QTest::mouseClick(view->listLabel(), Qt::LeftButton);
        QTRY_COMPARE(static_cast<DeadlinesWidget *>(view->listPanel())->rows().size(), 7);
        save(QStringLiteral("statistics_deadlines_%1.png"));
    }
};

QUORVEL_TEST_MAIN(TestStatisticsWidget)
#include "tst_statistics_widget.moc"
