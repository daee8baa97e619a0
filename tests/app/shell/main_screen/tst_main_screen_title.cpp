#include "app/data/db/database_helper.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/main_screen/main_screen.h"
#include "app/time/timer_service.h"
#include "app/ui/snack/scaffold_messenger.h"
#include "app/ui/widgets/clamped_label.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"
#include "tests/support/await.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;

namespace {

QCoro::Task<> nothing()
{
    co_return;
}

// A main screen in a 428 by 700 window whose root timer runs on a hand-moved clock.
struct Screen {
    QTemporaryDir folder;
    engine::Preferences preferences{folder.filePath(QStringLiteral("preferences.ini"))};
    tests::ManualTimerSource source;
    std::unique_ptr<AppContext> context;
    std::unique_ptr<MainScreen> screen;

    Screen()
    {
        engine::Preferences::setInstanceForTests(&preferences);
        engine::TimerSource::setInstance(&source);
        DropZoneManager::instance().resetForTests();
        context = std::make_unique<AppContext>(app::DatabaseHelper::instance());
        MainScreen::Hooks hooks;
        hooks.persistActiveSession = [] { return nothing(); };
        screen = std::make_unique<MainScreen>(*context, hooks);
        screen->resize(428, 700);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
    }
    ~Screen()
    {
        screen.reset();
        context.reset();
        engine::TimerSource::setInstance(nullptr);
        engine::Preferences::setInstanceForTests(nullptr);
    }

    TimerService &timer() const { return context->timer(); }
    QWidget *workingOn() const { return screen->findChild<QWidget *>(QStringLiteral("workingOnLabel")); }
    QLabel *description() const { return screen->findChild<QLabel *>(QStringLiteral("workingOnDescription")); }
    QWidget *logo() const
    {
        for (QWidget *child : screen->findChildren<QWidget *>())
            if (child->inherits("quorvel::app::AdaptiveLogo"))
                return child;
        return nullptr;
    }
    void bind(const QString &description, qint64 orderId = 1)
    {
        timer().startChipSession(0, 0, orderId, std::nullopt, 3, description, QStringLiteral("work"),
                                 QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    }
};

} // namespace

class TestMainScreenTitle : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        DatabaseHelper::instance().resetForTests();
        DatabaseHelper::instance().setDatabasePath(QDir::tempPath() + QStringLiteral("/title"));
        tests::await(DatabaseHelper::instance().database());
        tests::SqliteFile(QDir::tempPath() + QStringLiteral("/title/Quorvel_DB.db"))
            .exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (4, 'Bakery');"
                                 "INSERT INTO zlecenie (id, klient_id, numer_zlecenia) VALUES (1, 4, 12);"
                                 "INSERT INTO zlecenie (id, klient_id) VALUES (2, 4);"));
    }

    void title_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("working");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing bound") << false << QString() << false << QString();
        QTest::newRow("a description") << true << "Poster" << true << "Poster";
        QTest::newRow("blanks removed") << true << "  Poster for the fair \n" << true << "Poster for the fair";
        QTest::newRow("empty description") << true << "" << false << QString();
        QTest::newRow("blanks only: an empty second line") << true << "   " << true << "";
    }
    void title()
    {
        QFETCH(bool, bound);
        QFETCH(QString, description);
        QFETCH(bool, working);
        QFETCH(QString, shown);
        Screen screen;
        if (bound)
            screen.bind(description);
        QCOMPARE(screen.workingOn()->isVisible(), working);
        QCOMPARE(screen.logo()->isVisible(), !working);
        if (working)
            QCOMPARE(screen.description()->text(), shown);
    }

    void title_followsTheTimer()
    {
        Screen screen;
        screen.bind(QStringLiteral("Logo for the bakery"));
        QVERIFY(screen.workingOn()->isVisible());
        screen.source.advance(5s); // the ticks keep it shown
        QVERIFY(screen.workingOn()->isVisible());
        screen.timer().stopChipSession();
        QVERIFY(!screen.workingOn()->isVisible());
        QVERIFY(screen.logo()->isVisible());
        screen.timer().start(); // the plain timer has no session
        QVERIFY(!screen.workingOn()->isVisible());
    }

    // A description longer than its line ends in "…" (whole in the tool tip) and never widens the header past the
    // panel; an override in it turns only the description, never the "…" after it.
    void longDescription_endsInAnEllipsis_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QTest::newRow("a long description")
            << QStringLiteral("A very long description of a poster for the spring fair in the old town square") << true;
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("10 kB") << QStringLiteral("Plakat A2 ").repeated(1000) << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("an override, then a name") << QStringLiteral("App4 \u202Eevil") << false;
        QTest::newRow("300 characters with overrides") << QStringLiteral("App4 \u202Eevil ").repeated(28) << true;
    }
    void longDescription_endsInAnEllipsis()
    {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        Screen screen;
        screen.bind(text);
        QCoreApplication::processEvents(); // the header lays itself out again
        QCOMPARE(screen.workingOn()->x(), screen.logo()->x());
        auto *label = qobject_cast<ClampedLabel *>(screen.description());
        QVERIFY(label);
        QCOMPARE(label->text(), text.trimmed());
        const QString shown = label->shownText();
        QVERIFY2(!shown.contains(u'\n'), qPrintable(shown.left(60)));
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown.left(60)));
        QVERIFY(screen.workingOn()->geometry().right() <= screen.screen->width());
        QVERIFY2(screen.screen->minimumSizeHint().width() <= 428,
                 qPrintable(QString::number(screen.screen->minimumSizeHint().width())));
        const QString png =
            qEnvironmentVariable("QUORVEL_TEST_SNAPSHOTS", QDir::tempPath()) +
            QStringLiteral("/main_screen_title_%1.png")
                .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').replace(u',', u'_'));
        QVERIFY(screen.screen->grab(QRect(0, 0, 428, 56)).save(png));
        qInfo() << "header drawn to" << png;
    }

    void click_opensTheOrdersPageAtTheSessionsOrder()
    {
        Screen screen;
        screen.bind(QStringLiteral("Poster"), 1);
        // The request as it is posted: the orders page, once open, carries it out and clears it.
        std::optional<OrderNavigationRequest> posted;
        OrderNavigationNotifier &navigation = screen.context->orderNavigation();
        QObject::connect(&navigation, &OrderNavigationNotifier::changed, &navigation, [&] {
            if (!posted)
                posted = navigation.pendingRequest();
        });
        QTest::mouseClick(screen.workingOn(), Qt::LeftButton);
        QTRY_VERIFY(posted.has_value());
        const OrderNavigationRequest request = *posted;
        QCOMPARE(request.clientId, 4);
        QCOMPARE(request.orderNumber, 12);
        QVERIFY(!request.showInList);
        QVERIFY(!request.onlyNotInStatement);
        QCOMPARE(screen.context->bottomSheet().requestedIndex(), int(BottomSheetNotifier::kOrders));
    }

    // The session's order has no number: the red notice, and no page is asked for.
    void click_onAnOrderWithoutNumber_saysDataIsMissing()
    {
        Screen screen;
        auto *messenger = new ScaffoldMessenger(screen.screen.get());
        messenger->installAsRoot();
        screen.bind(QStringLiteral("Poster"), 2);
        QTest::mouseClick(screen.workingOn(), Qt::LeftButton);
        QTRY_VERIFY(messenger->currentSnackBar());
        QCOMPARE(messenger->currentSnackBar()->text(),
                 QStringLiteral("Cannot open the order - missing client or order number."));
        QVERIFY(!screen.context->orderNavigation().pendingRequest());
        QVERIFY(!screen.context->bottomSheet().isOpen());
    }
};

QUORVEL_TEST_MAIN(TestMainScreenTitle)
#include "tst_main_screen_title.moc"
