#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/orders/command_center/command_center_order_card.h"
#include "app/orders/new_order/add_order_screen.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/orders/orders_screen/orders_card_screen.h"
#include "app/platform/finder_utils.h"
#include "app/orders/command_center/anonymous_blur_layer.h"
#include "app/orders/command_center/anonymous_mode_controller.h"
#include "app/orders/command_center/command_center.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/main_screen/dashboard_switcher.h"
#include "app/shell/main_screen/main_screen.h"
#include "app/stats/archive/statistics_archive_dialog.h"
#include "app/stats/dashboard/statistic_card.h"
#include "app/stats/dashboard/statistics_widget.h"
#include "app/stats/dashboard/statistics_widget_state.h"
#include "app/time/timer_bar/timer_widget.h"
#include "app/time/timer_bar/timer_widget_state.h"
#include "app/time/timer_service.h"
#include "app/ui/dialog/confirmation_dialog.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/state/flag_notifier.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/window_drag/window_drag_exclusion_registry.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>

using namespace quorvel;
using namespace quorvel::app;

namespace {

QCoro::Task<> countCall(int *calls)
{
    ++*calls;
    co_return;
}

// A main screen in a 428 by 700 window, with its own preference file and holders.
struct Screen {
    QTemporaryDir folder;
    engine::Preferences preferences{folder.filePath(QStringLiteral("preferences.ini"))};
    AppContext context{app::DatabaseHelper::instance()};
    int persists = 0;
    bool sessionRuns = true;
    int manageDialogs = 0;
    // The program's window, the main screen in its root; the screen goes first.
    std::unique_ptr<QWidget> window;
    std::unique_ptr<MainScreen> screen;

    explicit Screen(std::optional<bool> lastView = std::nullopt, QSize size = {428, 700}, bool runs = true)
        : sessionRuns(runs)
    {
        engine::Preferences::setInstanceForTests(&preferences);
        DropZoneManager::instance().resetForTests();
        if (lastView)
            preferences.setBool(MainScreenState::kLastViewKey, *lastView);
        MainScreen::Hooks hooks;
        hooks.persistInterval = std::chrono::milliseconds(20);
        hooks.persistActiveSession = [this] { return countCall(&persists); };
        hooks.hasTimeToSave = [this] { return sessionRuns; };
        hooks.showButtonListDialog = [this](QWidget *) { ++manageDialogs; };
        window = quorvel::tests::programWindow(size);
        screen = std::make_unique<MainScreen>(context, hooks);
        quorvel::tests::placeInRoot(window.get(), screen.get());
        QCoreApplication::processEvents(); // the page callback is taken over after the first frame
    }
    ~Screen()
    {
        screen.reset();
        engine::Preferences::setInstanceForTests(nullptr);
    }

    MainScreenState &state() const { return *screen->state(); }
    QWidget *view() const { return state().dashboards()->currentView(); }
    QString topZone() const
    {
        return DropZoneManager::instance().stack().value(DropZoneManager::instance().stack().size() - 1);
    }

    // A horizontal drag over the view area: press, moves of `step` pixels every `stepMs`, release.
    void swipe(int distance, int steps, int stepMs)
    {
        QWidget *area = state().dashboards();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(100, 100));
        for (int i = 1; i <= steps; ++i)
            QTest::mouseMove(area, QPoint(100 + distance * i / steps, 100), stepMs);
        QTest::mouseRelease(area, Qt::LeftButton, {}, QPoint(100 + distance, 100), 1);
    }
};

// How much detail a part of a picture shows: the mean difference in brightness between neighbouring pixels, from 0
// (an even colour) up.
double detailIn(const QImage &image, const QRect &part)
{
    double sum = 0;
    int count = 0;
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x < part.right(); ++x) {
            sum += std::abs(qGray(image.pixel(x, y)) - qGray(image.pixel(x + 1, y)));
            ++count;
        }
    return count ? sum / count : 0;
}

} // namespace

class TestMainScreen : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_database;

private slots:
    void firstStart_showsStatisticsAndItsZone()
    {
        Screen screen;
        QVERIFY(screen.state().isViewLoaded());
        QVERIFY(screen.state().isStatisticsView());
        QVERIFY(qobject_cast<StatisticsWidget *>(screen.view()));
        QCOMPARE(static_cast<StatisticsWidget *>(screen.view())->key(), QStringLiteral("StatisticsReload-0"));
        QCOMPARE(screen.topZone(), DropZoneManager::kOrdersCard);
    }

    void storedView_isShownAndSwitchingStoresIt()
    {
        Screen screen(false);
        QVERIFY(qobject_cast<CommandCenter *>(screen.view()));
        QCOMPARE(screen.topZone(), DropZoneManager::kCommandCenter);

        screen.preferences.remove(MainScreenState::kLastViewKey);
        screen.state().setView(false); // already shown: nothing happens, nothing is stored
        QVERIFY(!screen.preferences.contains(MainScreenState::kLastViewKey));
        QVERIFY(!screen.state().dashboards()->isAnimating());

        screen.state().setView(true);
        QVERIFY(screen.state().dashboards()->isAnimating());
        QCOMPARE(screen.preferences.getBool(MainScreenState::kLastViewKey), std::optional<bool>(true));
        QCOMPARE(screen.topZone(), DropZoneManager::kOrdersCard);
        QTRY_VERIFY(!screen.state().dashboards()->isAnimating());
        QVERIFY(qobject_cast<StatisticsWidget *>(screen.view()));
    }

    // Halfway through the 400 ms switch: the incoming statistics view comes from the left while the command
    // center leaves to the left; the incoming command center comes from the right while the statistics view leaves
    // to the right.
    void switch_slidesEachViewItsOwnWay_data()
    {
        QTest::addColumn<bool>("toStatistics");
        QTest::addColumn<int>("incomingSign");
        QTest::addColumn<int>("outgoingSign");
        QTest::newRow("to the statistics view") << true << -1 << -1;
        QTest::newRow("to the command center") << false << 1 << 1;
    }
    void switch_slidesEachViewItsOwnWay()
    {
        QFETCH(bool, toStatistics);
        QFETCH(int, incomingSign);
        QFETCH(int, outgoingSign);
        Screen screen(!toStatistics);
        DashboardSwitcher *switcher = screen.state().dashboards();
        QWidget *outgoing = screen.view();
        screen.state().setView(toStatistics);
        auto *animation = switcher->findChild<QVariantAnimation *>();
        QVERIFY(animation && switcher->isAnimating());
        animation->pause();
        animation->setCurrentTime(DashboardSwitcher::kSwitchMs / 2);
        const int halfWidth = switcher->width() / 2;
        // The ease-in-out curve is at one half at the midpoint: each view is half a width off.
        QCOMPARE(switcher->currentView()->x(), incomingSign * halfWidth);
        QCOMPARE(outgoing->x(), outgoingSign * halfWidth);
        animation->stop();
    }

    void swipe_switchesFromEightyPixelsOrAFastFlick_data()
    {
        QTest::addColumn<int>("distance");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("stepMs");
        QTest::addColumn<bool>("switches");
        QTest::newRow("slow 79 px") << 79 << 4 << 60 << false;
        QTest::newRow("slow 80 px") << 80 << 4 << 60 << true;
        QTest::newRow("slow 80 px to the left") << -80 << 4 << 60 << true;
        QTest::newRow("short fast flick") << 40 << 2 << 10 << true;
        QTest::newRow("a click with a twitch") << 3 << 1 << 1 << false;
    }
    void swipe_switchesFromEightyPixelsOrAFastFlick()
    {
        QFETCH(int, distance);
        QFETCH(int, steps);
        QFETCH(int, stepMs);
        QFETCH(bool, switches);
        Screen screen;
        screen.swipe(distance, steps, stepMs);
        QCOMPARE(!screen.state().isStatisticsView(), switches);
    }

    void pages_pointTheDropZonesAndReloadTheDashboardsWhenClosed()
    {
        Screen screen(false);
        screen.context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kClients);
        QCOMPARE(screen.topZone(), DropZoneManager::kAddClient);
        QVERIFY(screen.context.bottomSheet().isOpen());
        BottomSheet *sheet = BottomSheet::openOn(screen.screen->state());
        QVERIFY(sheet);
        QTRY_COMPARE(sheet->geometry(), QRect(0, 700 - 656, 428, 656));

        QVERIFY(screen.state().pop());
        QTRY_VERIFY(!screen.context.bottomSheet().isOpen());
        QCOMPARE(screen.state().statisticsReloadCount(), 1);
        QCOMPARE(screen.state().commandCenterReloadCount(), 1);
        QCOMPARE(static_cast<CommandCenter *>(screen.view())->key(), QStringLiteral("CommandCenterReload-1"));
        QCOMPARE(screen.topZone(), DropZoneManager::kCommandCenter);
    }

    // Any dialog closed over the main screen counts as coming back to it: both dashboards reload and the shown
    // one's drop zone is on top again. One closed over an open page does not.
    void closedDialogs_reloadTheDashboards()
    {
        Screen screen(false);
        DropZoneManager::instance().setActive(DropZoneManager::kAddClient); // as a dialog's own zone would be
        const QFuture<bool> answer =
            askForConfirmation(screen.view(), QStringLiteral("question"), QStringLiteral("?"), QStringLiteral("Sure?"),
                               QStringLiteral("No"), QStringLiteral("Yes"));
        auto *question = screen.screen->window()->findChild<QuorvelDialog *>(QStringLiteral("question"));
        QVERIFY(question);
        question->reject();
        QTRY_COMPARE(screen.state().commandCenterReloadCount(), 1);
        QCOMPARE(screen.state().statisticsReloadCount(), 1);
        QCOMPARE(screen.topZone(), DropZoneManager::kCommandCenter);
        QVERIFY(answer.isFinished());

        auto *plain = new QuorvelDialog(screen.screen.get());
        plain->setTitle(QStringLiteral("Manage"));
        plain->show();
        QTest::keyClick(plain, Qt::Key_Escape);
        QTRY_COMPARE(screen.state().commandCenterReloadCount(), 2);
        QCOMPARE(screen.state().statisticsReloadCount(), 2);
        delete plain;

        screen.context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kClients);
        QTRY_VERIFY(BottomSheet::openOn(screen.screen->state()));
        auto *overPage = new QuorvelDialog(screen.screen.get());
        overPage->show();
        overPage->reject();
        QCoreApplication::processEvents();
        QCOMPARE(screen.state().commandCenterReloadCount(), 2);
        delete overPage;
    }

    // The statistics archive is the one dialog whose close reloads nothing, however it is closed: the panel below
    // stays the same, with the periods the user chose, and its chart is not played again.
    void closedStatisticsArchive_reloadsNothing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("a tap outside") << false;
        QTest::newRow("Escape") << true;
    }
    void closedStatisticsArchive_reloadsNothing()
    {
        QFETCH(bool, escape);
        Screen screen;
        QPointer<StatisticsWidget> panel = qobject_cast<StatisticsWidget *>(screen.view());
        QVERIFY(panel);
        QTRY_VERIFY(panel->state().isLoaded());
        QLabel *period = panel->orderCountCard()->periodLabel();
        QTest::mouseClick(period, Qt::LeftButton, {}, QPoint(2, 2));
        QTRY_COMPARE(period->text(), QStringLiteral("To Date"));
        const int loads = panel->state().loadsStarted();

        QTest::mouseClick(panel->archiveButton(), Qt::LeftButton);
        QPointer<StatisticsArchiveDialog> archive = screen.screen->window()->findChild<StatisticsArchiveDialog *>();
        QVERIFY(archive);
        QTRY_VERIFY(archive->isVisible());
        if (escape)
            QTest::keyClick(archive, Qt::Key_Escape);
        else
            QTest::mouseClick(archive, Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(!archive);
        QCoreApplication::processEvents(); // what the close posted

        QCOMPARE(screen.state().statisticsReloadCount(), 0);
        QCOMPARE(screen.state().commandCenterReloadCount(), 0);
        QCOMPARE(screen.view(), panel.data());
        QCOMPARE(panel->key(), QStringLiteral("StatisticsReload-0"));
        QCOMPARE(panel->orderCountCard()->periodLabel()->text(), QStringLiteral("To Date"));
        QCOMPARE(panel->state().loadsStarted(), loads);
    }

    // However a page was opened (a request, the navigation bar), the back arrow shows, Escape that nothing else
    // takes closes it, and a press on the sheet's top, which lies in the window-drag strip, is the sheet's.
    void everyPage_hasTheWayBack_data()
    {
        QTest::addColumn<QString>("opener");
        QTest::newRow("request") << QString();
        QTest::newRow("clients button") << QStringLiteral("clientsButton");
        QTest::newRow("orders button") << QStringLiteral("ordersButton");
    }

    void everyPage_hasTheWayBack()
    {
        QFETCH(QString, opener);
        Screen screen;
        auto *back = screen.state().findChild<QAbstractButton *>(QStringLiteral("backButton"));
        QVERIFY(back);
        QVERIFY(!back->isVisible());
        QVERIFY(!WindowDragExclusionRegistry::instance().shouldBlock(QPoint(20, 48)));
        if (opener.isEmpty()) {
            screen.context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kClients);
        } else {
            auto *button = screen.state().findChild<QWidget *>(opener);
            QVERIFY(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        BottomSheet *sheet = BottomSheet::openOn(&screen.state());
        QVERIFY(sheet);
        QVERIFY(back->isVisible());
        QTRY_COMPARE(sheet->y(), 700 - 656);
        const QPoint grip = sheet->mapTo(screen.screen->window(), QPoint(20, 4));
        QVERIFY(grip.y() < 72);
        QVERIFY(WindowDragExclusionRegistry::instance().shouldBlock(grip));

        // A dialog over the page takes its own Escape.
        auto *dialog = new QuorvelDialog(screen.screen.get());
        dialog->show();
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(!dialog->isVisible());
        QCOMPARE(BottomSheet::openOn(&screen.state()), sheet);
        delete dialog;

        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : screen.screen->window(),
                        Qt::Key_Escape);
        QVERIFY(!BottomSheet::openOn(&screen.state()));
        QVERIFY(!back->isVisible());
        QTRY_VERIFY(!screen.context.bottomSheet().isOpen());
        QTRY_VERIFY(!WindowDragExclusionRegistry::instance().shouldBlock(grip));
    }

    // Folded to the timer bar's strip (the bar's up arrow, the host shrinking the window to 57 pixels), the window
    // shows the bar with its down arrow whatever page is open, also one asked for while folded (a floating button);
    // unfolded, the page is there again as it was.
    void fold_showsTheTimerStripWhateverPageIsOpen_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("openedWhileFolded");
        for (int page = 0; page < BottomSheetNotifier::kPageCount; ++page)
            QTest::addRow("page %d", page) << page << false;
        QTest::newRow("orders page opened while folded") << int(BottomSheetNotifier::kOrders) << true;
        QTest::newRow("clients page opened while folded") << int(BottomSheetNotifier::kClients) << true;
    }
    void fold_showsTheTimerStripWhateverPageIsOpen()
    {
        QFETCH(int, page);
        QFETCH(bool, openedWhileFolded);
        Screen screen;
        TimerWidget *bar = screen.state().timerBar();
        QToolButton *fold = bar->compactButton();
        const auto open = [&] {
            screen.context.bottomSheet().openBottomSheetWithIndex(page);
            QVERIFY(BottomSheet::openOn(&screen.state()));
        };
        if (!openedWhileFolded) {
            open();
            QTRY_COMPARE(BottomSheet::openOn(&screen.state())->y(), 700 - 656);
        }
        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(bar->state().isCompact());
        screen.window->resize(428, 57); // as the host does when the bar asks
        if (openedWhileFolded)
            open();
        QPointer<BottomSheet> sheet = BottomSheet::openOn(&screen.state());
        QVERIFY(sheet);

        QVERIFY(tests::savePngIfAsked(
            screen.screen.get(),
            QStringLiteral("fold_page_%1%2.png").arg(page).arg(openedWhileFolded ? "_later" : "")));
        // The strip is the timer bar's: its down arrow is what lies under the pointer there.
        QCOMPARE(bar->compactIcon(), AppIcon::ArrowDownward);
        QVERIFY(fold->isVisible());
        const QPoint arrow = fold->mapTo(screen.screen.get(), fold->rect().center());
        QCOMPARE(screen.screen->childAt(arrow), fold);
        for (int y = 2; y < 57; y += 9) {
            for (int x = 2; x < 428; x += 13) {
                QWidget *at = screen.screen->childAt(QPoint(x, y));
                QVERIFY2(!at || !BottomSheet::of(at), qPrintable(QStringLiteral("the page at %1, %2").arg(x).arg(y)));
            }
        }

        QTest::mouseClick(fold, Qt::LeftButton);
        QVERIFY(!bar->state().isCompact());
        QCOMPARE(bar->compactIcon(), AppIcon::ArrowUpward);
        screen.window->resize(428, 700);
        QCOMPARE(BottomSheet::openOn(&screen.state()), sheet.data());
        QVERIFY(sheet->isVisible());
        QTRY_COMPARE(sheet->geometry(), QRect(0, 700 - 656, 428, 656));
        QWidget *middle = screen.screen->childAt(QPoint(214, 300));
        QVERIFY(middle == sheet || sheet->isAncestorOf(middle));
    }

    void replacingAnOpenPage_keepsTheNewPagesZone()
    {
        Screen screen;
        screen.context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kOrders);
        screen.context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kClients);
        QCOMPARE(screen.topZone(), DropZoneManager::kAddClient);
        QVERIFY(screen.context.bottomSheet().isOpen());
        QTRY_COMPARE(screen.state().findChildren<BottomSheet *>().size(), 1);
    }

    void lowWindow_showsOnlyTheHeader_data()
    {
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("body");
        QTest::newRow("100 px") << 100 << false;
        QTest::newRow("101 px") << 101 << true;
        QTest::newRow("57 px, the compact panel") << 57 << false;
    }
    void lowWindow_showsOnlyTheHeader()
    {
        QFETCH(int, height);
        QFETCH(bool, body);
        Screen screen(std::nullopt, QSize(428, height));
        QCOMPARE(screen.state().findChild<QWidget *>(QStringLiteral("mainBody"))->isVisible(), body);
        QVERIFY(screen.state().findChild<QWidget *>(QStringLiteral("mainHeader"))->isVisible());
    }

    void optionsMenu_closesAHundredFiftyMillisecondsAfterThePointerLeaves()
    {
        Screen screen;
        auto *button = screen.state().findChild<QWidget *>(QStringLiteral("optionsButton"));
        auto *menu = screen.state().findChild<QWidget *>(QStringLiteral("optionsMenu"));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(screen.state().isOptionsMenuOpen());

        // From the button into the menu within 150 ms: it stays open.
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(menu, &enter);
        QTest::qWait(MainScreenState::kOptionsMenuCloseMs + 50);
        QVERIFY(screen.state().isOptionsMenuOpen());

        QCoreApplication::sendEvent(menu, &leave);
        QTest::qWait(MainScreenState::kOptionsMenuCloseMs - 100);
        QVERIFY(screen.state().isOptionsMenuOpen());
        QTRY_VERIFY(!screen.state().isOptionsMenuOpen());
    }

    void optionsMenu_entries()
    {
        Screen screen;
        screen.state().openOptionsMenu();
        screen.state().handleMainMenuSelection(OptionsMenu::MainMenuAction::ManageButtons);
        QCOMPARE(screen.manageDialogs, 1);
        QVERIFY(!screen.state().isOptionsMenuOpen());

        QVERIFY(!screen.state().advancedStatsMenuEnabled());
        screen.preferences.setBool(MainScreenState::kAdvancedStatsEnabledKey, true);
        screen.state().handleMainMenuSelection(OptionsMenu::MainMenuAction::Options);
        QCOMPARE(screen.context.bottomSheet().requestedIndex(), int(BottomSheetNotifier::kOptions));
        QVERIFY(screen.state().pop());
        QTRY_VERIFY(screen.state().advancedStatsMenuEnabled()); // read again when the page closed
    }

    void runningSession_isWrittenOnEveryTick()
    {
        Screen screen;
        QTRY_VERIFY(screen.persists >= 2);
    }

    // Without a running session the persist timer does not wake the program; a session wakes it, and the tick
    // after its end writes the last seconds and puts it to sleep again.
    void persistTimer_sleepsWhileNoSessionRuns()
    {
        Screen screen(std::nullopt, {428, 700}, false);
        QTest::qWait(120); // six intervals
        QCOMPARE(screen.persists, 0);
        QVERIFY(!screen.state().isSessionPersistAwake());

        screen.sessionRuns = true;
        emit screen.context.timer().changed();
        QVERIFY(screen.state().isSessionPersistAwake());
        QTRY_VERIFY(screen.persists >= 2);

        screen.sessionRuns = false;
        const int before = screen.persists;
        QTRY_VERIFY(!screen.state().isSessionPersistAwake());
        QCOMPARE(screen.persists, before + 1);
        QTest::qWait(120);
        QCOMPARE(screen.persists, before + 1);
    }

    // The eye blurs the dashboard in view at once, and the whole of it: every part of the view that showed detail
    // before shows it smoothed once the cover has faded in, on the statistics panel and on the command center alike
    // (the eye itself stays sharp above the cover).
    void eye_blursTheWholeDashboardInView_data()
    {
        QTest::addColumn<bool>("statistics");
        QTest::newRow("statistics panel") << true;
        QTest::newRow("command center") << false;
    }
    void eye_blursTheWholeDashboardInView()
    {
        QFETCH(bool, statistics);
        engine::FontLoader::loadBundledFonts();
        AnonymousModeController::notifier().setValue(false);
        Screen screen(statistics);
        QWidget *view = screen.view();
        QVERIFY(view);
        if (auto *panel = qobject_cast<StatisticsWidget *>(view))
            QTRY_VERIFY(panel->state().isLoaded());
        const QRect area(view->mapTo(screen.screen.get(), QPoint()), view->size());
        const QImage before = screen.screen->grab(area).toImage().convertToFormat(QImage::Format_RGB32);

        auto *eye = view->findChild<QToolButton *>(QStringLiteral("anonymousToggle"));
        QVERIFY(eye && eye->isVisible());
        eye->click();
        auto *blur = view->findChild<AnonymousBlurLayer *>();
        QVERIFY(blur);
        QTRY_VERIFY(blur->isVisible() && blur->opacity() == 1.0);
        const QImage after = screen.screen->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR")) {
            const QString name = statistics ? QStringLiteral("statistics") : QStringLiteral("command_center");
            QVERIFY(before.save(tests::pngPath(QStringLiteral("eye_%1_before.png").arg(name))));
            QVERIFY(after.save(tests::pngPath(QStringLiteral("eye_%1_after.png").arg(name))));
        }

        // The view in cells of 40 by 40 pixels; the eye's own corner is left out.
        const QRect eyeArea = QRect(eye->mapTo(view, QPoint()), eye->size()).adjusted(-8, -8, 8, 8);
        int detailed = 0;
        for (int top = 0; top + 40 <= area.height(); top += 40) {
            for (int left = 0; left + 40 <= area.width(); left += 40) {
                const QRect cell(left, top, 40, 40);
                if (cell.intersects(eyeArea))
                    continue;
                const double sharp = detailIn(before, cell);
                if (sharp < 2.0)
                    continue; // an even ground, before and after alike
                ++detailed;
                const double shown = detailIn(after, cell);
                QVERIFY2(shown < sharp / 3, qPrintable(QStringLiteral("the cell at %1, %2 keeps its detail: %3 of %4")
                                                           .arg(left)
                                                           .arg(top)
                                                           .arg(shown, 0, 'f', 2)
                                                           .arg(sharp, 0, 'f', 2)));
            }
        }
        QVERIFY(detailed >= 4); // the view showed something to hide
        eye->click();
        QTRY_VERIFY(!blur->isVisible());
        AnonymousModeController::notifier().setValue(false);
    }

    // However the orders page is reached with the command center in view, its cards take the files dropped on them
    // once the page has come up, also after a page that slid away beneath it (the form of a created order) is gone.
    void ordersPage_takesDropsWhicheverWayItIsReached_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("the list icon") << QStringLiteral("list icon");
        QTest::newRow("a created order") << QStringLiteral("created order");
        QTest::newRow("an order's notification") << QStringLiteral("notification");
        QTest::newRow("the command center's order") << QStringLiteral("command center");
    }
    void ordersPage_takesDropsWhicheverWayItIsReached()
    {
        QFETCH(QString, way);
        tests::FreshDatabase &database = m_database;
        database.open(QStringLiteral("ordersway"));
        DatabaseHelper &db = DatabaseHelper::instance();
        tests::await(db.settings().insertOrUpdateSetting(QStringLiteral("directory_path"),
                                                         database.folder() + QStringLiteral("/root")));
        tests::await(db.settings().insertOrUpdateSetting(QStringLiteral("open_folder_after_order_creation"),
                                                         QStringLiteral("false")));
        FinderUtils::setFolderOpenerForTests([](const QString &) { return true; });
        database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier Nowak')"));
        database.file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, "
                                            "opis_zlecenia, is_closed) VALUES (1, 1, 1, '2026-03-01T10:00:00.000', "
                                            "'Plakat', 0)"));
        tests::await(db.clients().upsertOrderer(QStringLiteral("Bob"), 1));

        Screen screen(false);
        auto *center = qobject_cast<CommandCenter *>(screen.view());
        QVERIFY(center);
        QCOMPARE(screen.topZone(), DropZoneManager::kCommandCenter);
        if (way == QLatin1String("list icon")) {
            QTest::mouseClick(screen.state().findChild<QWidget *>(QStringLiteral("ordersButton")), Qt::LeftButton);
        } else if (way == QLatin1String("created order")) {
            screen.context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kAddOrder);
            auto *form = screen.state().findChild<AddOrderScreen *>();
            QVERIFY(form);
            tests::await(form->whenLoaded());
            QTest::keyClick(form->findChild<QLineEdit *>(QStringLiteral("priceField")), Qt::Key_Return);
            QTRY_VERIFY(screen.state().findChild<OrdersCardScreen *>());
            QCOMPARE(database.file().scalar(QStringLiteral("SELECT COUNT(*) FROM zlecenie")), QStringLiteral("2"));
        } else if (way == QLatin1String("notification")) {
            screen.context.orderNavigation().setRequest(OrderNavigationRequest{1, 1, false, false});
            screen.context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kOrders);
        } else {
            QTRY_COMPARE(center->cards().size(), 1);
            auto *card = center->cards().constFirst()->findChild<CommandCenterOrderCard *>();
            QTest::mouseClick(card, Qt::LeftButton, {}, QPoint(60, 20));
        }
        // Every page that slid away is gone; the orders page is the one open, and its cards' zone is on top.
        QTRY_COMPARE(screen.state().findChildren<BottomSheet *>().size(), 1);
        BottomSheet *page = BottomSheet::openOn(&screen.state());
        QVERIFY(page && page->findChild<OrdersCardScreen *>());
        QTRY_COMPARE(page->y(), 700 - 656);
        QVERIFY(screen.context.bottomSheet().isOpen());
        QCOMPARE(screen.topZone(), DropZoneManager::kOrdersCard);
        QVERIFY(screen.context.dropZones().isActive(DropZoneManager::kOrdersCard));
        FinderUtils::setFolderOpenerForTests({});
    }

    // Renders the screen, and the screen with its options menu, for a look.
    void render()
    {
        engine::FontLoader::loadBundledFonts();
        Screen screen;
        // QUORVEL_SHOTS names a folder to keep the pictures in.
        const QDir out(qEnvironmentVariable("QUORVEL_SHOTS", QDir::tempPath()));
        QVERIFY(screen.screen->grab().save(out.filePath(QStringLiteral("main_screen.png"))));
        screen.state().openOptionsMenu();
        QVERIFY(screen.screen->grab().save(out.filePath(QStringLiteral("main_screen_menu.png"))));
    }
};

QUORVEL_TEST_MAIN(TestMainScreen)
#include "tst_main_screen.moc"
