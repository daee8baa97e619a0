#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/platform/window_visibility_service.h"
#include "app/shell/app_context.h"
#include "app/shell/main_screen/main_screen.h"
#include "app/time/chip_list.h"
#include "app/time/timer_bar/time_text_label.h"
#include "app/time/timer_bar/timer_widget.h"
#include "app/time/timer_service.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/animated_pie_chart.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <qcoro/qcorosignal.h>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;
using quorvel::tests::await;

namespace {

namespace names = engine::channel_names;
namespace keys = preference_keys;

const QString kPhotoshop = QStringLiteral("Adobe Photoshop 2024");
const QString kBrowser = QStringLiteral("Firefox");
const QString kOwnWindow = QStringLiteral("Quorvel");
// The host cannot tell which application is in front.
const QString kHostError;
const QDateTime kSessionStart(QDate(2026, 3, 2), QTime(9, 0));

class SilentPlayer final : public SoundPlayer {
public:
    QCoro::Task<> play(QString) override { co_return; }
};

QVariantMap appInfo(const QString &name)
{
    QVariantMap info;
    info.insert(names::kAppNameKey, name);
    info.insert(names::kBundleIdKey, QStringLiteral("/opt/apps/") + name.toLower());
    return info;
}

// The desktop as the host reports it on the active-application channel: the application in front (`app`), an
// error when it is kHostError; with `holding` set, each question waits for release().
class FakeForeground : public QObject {
    Q_OBJECT
public:
    explicit FakeForeground(engine::BinaryMessenger &messenger)
    {
        QPointer<FakeForeground> self(this);
        engine::MethodChannel(names::kActiveApp, messenger).setMethodCallHandler([self](engine::MethodCall call) {
            return answer(self, std::move(call));
        });
    }

    QString app = kPhotoshop;
    bool holding = false;
    int questions = 0;

    void release() { emit released(); }

signals:
    void released();

private:
    static QCoro::Task<QVariant> answer(QPointer<FakeForeground> self, engine::MethodCall call)
    {
        if (!self)
            co_return QVariant();
        const bool asksForInfo = call.method == names::kGetActiveAppInfo;
        if (asksForInfo)
            ++self->questions;
        if (asksForInfo && self->holding) {
            auto released = qCoro(self.data(), &FakeForeground::released);
            co_await std::move(released);
        }
        if (!self)
            co_return QVariant();
        if (self->app == kHostError)
            throw engine::PlatformException(QStringLiteral("error"), QStringLiteral("no window in front"));
        if (asksForInfo)
            co_return appInfo(self->app);
        co_return QVariant(self->app);
    }
};

// The host's side of the panel's height: answers, fails, or is not there; the methods called, in order.
struct ResizeHost {
    QString mode = QStringLiteral("answers");
    QStringList calls;
};

QCoro::Task<QVariant> answerResize(std::shared_ptr<ResizeHost> host, engine::MethodCall call)
{
    host->calls.append(call.method);
    if (host->mode == QLatin1String("fails"))
        throw engine::PlatformException(QStringLiteral("no_window"), QStringLiteral("the panel is gone"));
    co_return QVariant();
}

qint64 secondsOf(std::chrono::microseconds elapsed)
{
    return std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
}

// A timer bar over its own timer, preferences, window visibility and host, on hand-moved time. Pause by application
// is on with "photoshop" tracked unless told otherwise; Photoshop is in front.
struct Bar {
    tests::ManualTimerSource source;
    engine::BinaryMessenger messenger;
    QTemporaryDir folder;
    engine::Preferences preferences{folder.filePath(QStringLiteral("preferences.ini"))};
    WindowVisibilityService visibility{messenger};
    FakeForeground foreground{messenger};
    std::shared_ptr<ResizeHost> resize = std::make_shared<ResizeHost>();
    TimerService timer{&source, std::make_unique<SilentPlayer>()};
    ChipList chips{DatabaseHelper::instance().sessions(), DatabaseHelper::instance().settings(), timer};
    std::unique_ptr<TimerWidget> widget;

    explicit Bar(bool sync = true, const QStringList &tracked = {QStringLiteral("photoshop")},
                 const QString &resizeMode = QStringLiteral("answers"))
    {
        preferences.setBool(keys::kSyncWithApps, sync);
        preferences.setStringList(keys::kTrackedApps, tracked);
        visibility.initialize();
        resize->mode = resizeMode;
        if (resizeMode != QLatin1String("missing")) {
            std::shared_ptr<ResizeHost> host = resize;
            engine::MethodChannel(names::kResize, messenger).setMethodCallHandler([host](engine::MethodCall call) {
                return answerResize(host, std::move(call));
            });
        }
        ChipList *list = &chips;
        widget = std::make_unique<TimerWidget>(TimerWidgetState::Services{
            timer, [list] { return list->stopActiveSession(); }, preferences, visibility, messenger, &source});
    }

    TimerWidgetState &state() const { return widget->state(); }
    QString text() const { return widget->timeLabel()->text(); }
    qint64 seconds() const { return secondsOf(timer.elapsed()); }
    bool showsRed() const
    {
        return widget->timeLabel()->styleSheet().contains(AppColors::css(AppColors::timerBlink()));
    }

    void click(QToolButton *button)
    {
        QTest::mouseClick(button, Qt::LeftButton);
        drain();
    }
    void play() { click(widget->playPauseButton()); }
    void stop() { click(widget->stopButton()); }

    // Lets every call to the host and its answer through (a held question stays open).
    void drain()
    {
        for (int round = 0; round < 200; ++round) {
            QCoreApplication::processEvents();
            if (round >= 3 && (!state().isAskingForeground() || foreground.holding))
                return;
        }
    }
    // Moves time on in steps of 100 ms, each followed by the answers it brought.
    void pass(std::chrono::milliseconds span)
    {
        for (std::chrono::milliseconds done{0}; done < span; done += 100ms) {
            source.advance(std::min(100ms, span - done));
            drain();
        }
    }
    void bindSession(qint64 sessionId = 7)
    {
        timer.startChipSession(0, 0, 1, std::nullopt, sessionId, QStringLiteral("Logo"), ChipList::kWorkType,
                               kSessionStart);
    }
    void setVisible(bool visible)
    {
        await(engine::MethodChannel(names::kWindowVisibility, messenger).invokeMethod(names::kSetVisible, visible));
        drain();
    }
};

// Counts the requests to lay a widget out again.
struct LayoutRequests : QObject {
    explicit LayoutRequests(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::LayoutRequest)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

// The timer bar of the main screen: its buttons, and the timer that counts only while work is in front.
class TestTimerWidget : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_database;

    tests::SqliteFile file() const { return m_database.file(); }

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        S::load(QStringLiteral("en"));
        m_database.open(QStringLiteral("timerbar"));
    }

    void followsTheApplicationInFront_data()
    {
        QTest::addColumn<QStringList>("tracked");
        QTest::addColumn<bool>("session");
        QTest::addColumn<QString>("front");
        QTest::addColumn<bool>("counts");
        const QStringList photoshop{QStringLiteral("photoshop")};
        QTest::newRow("photoshop tracked, Photoshop 2024 in front") << photoshop << false << kPhotoshop << true;
        QTest::newRow("a browser in front") << photoshop << false << kBrowser << false;
        QTest::newRow("bound session, Photoshop 2024 in front") << photoshop << true << kPhotoshop << true;
        QTest::newRow("bound session, a browser in front") << photoshop << true << kBrowser << false;
        QTest::newRow("our own window, nothing tracked") << QStringList() << false << kOwnWindow << true;
        QTest::newRow("our own window, session, nothing tracked") << QStringList() << true << kOwnWindow << true;
        QTest::newRow("the host cannot tell") << photoshop << false << kHostError << false;
        QTest::newRow("entry with spaces and capitals")
            << QStringList{QStringLiteral("  PhotoShop "), QString()} << false << kPhotoshop << true;
        QTest::newRow("only empty entries")
            << QStringList{QString(), QStringLiteral("  ")} << false << kBrowser << false;
    }
    void followsTheApplicationInFront()
    {
        QFETCH(QStringList, tracked);
        QFETCH(bool, session);
        QFETCH(QString, front);
        QFETCH(bool, counts);
        Bar bar(true, tracked);
        bar.foreground.app = kOwnWindow;
        if (session)
            bar.bindSession();
        else
            bar.play();
        bar.pass(2000ms);
        QVERIFY(bar.timer.isRunning());

        bar.foreground.app = front;
        bar.pass(1000ms); // the next look at the application in front
        QCOMPARE(bar.timer.isRunning(), counts);
        QCOMPARE(bar.state().isBlinking(), !counts);
        bar.pass(3000ms);
        QCOMPARE(bar.seconds(), counts ? 6 : 3);
        QCOMPARE(bar.timer.activeSessionId().has_value(), session);
    }

    void browserPausesAndBlinks_switchingBackResumes()
    {
        Bar bar;
        bar.play();
        bar.pass(2000ms);
        QVERIFY(bar.timer.isRunning());
        QCOMPARE(bar.text(), QStringLiteral("00:00:02"));

        bar.foreground.app = kBrowser;
        bar.pass(1000ms);
        QVERIFY(!bar.timer.isRunning());
        QVERIFY(bar.state().pausedByApp());
        QCOMPARE(bar.text(), QStringLiteral("00:00:03"));

        // Red and white in turn, 500 ms each, while the time stands.
        QList<bool> red;
        for (int i = 0; i < 4; ++i) {
            bar.pass(i == 0 ? 250ms : 500ms);
            QCOMPARE(bar.state().blinkOn(), bar.showsRed());
            red << bar.state().blinkOn();
        }
        QCOMPARE(red, (QList<bool>{false, true, false, true}));
        QCOMPARE(bar.text(), QStringLiteral("00:00:03"));

        bar.foreground.app = kPhotoshop;
        bar.pass(250ms); // to the next check, at 5 s
        QVERIFY(bar.timer.isRunning());
        QVERIFY(!bar.state().isBlinking());
        QVERIFY(!bar.showsRed());
        bar.pass(2000ms);
        QCOMPARE(bar.text(), QStringLiteral("00:00:05"));
    }

    void userPauseOrStopIsNeverUndone_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("session");
        QTest::addColumn<bool>("whileAsking");
        QTest::newRow("paused on the bar") << QStringLiteral("pause") << false << false;
        QTest::newRow("session paused on the bar") << QStringLiteral("pause") << true << false;
        QTest::newRow("paused on the bar while the host is asked") << QStringLiteral("pause") << false << true;
        QTest::newRow("first stop") << QStringLiteral("stop") << false << false;
        QTest::newRow("first stop while the host is asked") << QStringLiteral("stop") << false << true;
        // Paused by a tap on its session chip: the bar did not pause it, so it does not resume it.
        QTest::newRow("session paused on its chip") << QStringLiteral("chip pause") << true << false;
        // The plain timer was running before a chip took the stopwatch and was then completed on the chip: the
        // stopwatch stands at zero and stays there.
        QTest::newRow("session completed on its chip") << QStringLiteral("chip completed") << false << false;
    }
    void userPauseOrStopIsNeverUndone()
    {
        QFETCH(QString, action);
        QFETCH(bool, session);
        QFETCH(bool, whileAsking);
        Bar bar;
        bar.foreground.app = kOwnWindow;
        if (session)
            bar.bindSession();
        else
            bar.play();
        bar.pass(1500ms);
        QVERIFY(bar.timer.isRunning());
        if (whileAsking) {
            bar.foreground.holding = true;
            bar.pass(500ms);
            QVERIFY(bar.state().isAskingForeground());
        }

        if (action == QLatin1String("pause")) {
            bar.play();
        } else if (action == QLatin1String("stop")) {
            bar.stop();
        } else if (action == QLatin1String("chip pause")) {
            bar.timer.pauseChipSession();
        } else {
            bar.bindSession();
            bar.pass(1000ms);
            await(bar.chips.completeActiveSession());
        }
        QVERIFY(!bar.timer.isRunning());
        const QString standing = bar.text();

        bar.foreground.app = kPhotoshop;
        if (whileAsking) {
            bar.foreground.holding = false;
            bar.foreground.release();
            bar.drain();
        }
        bar.pass(3000ms);
        QVERIFY(!bar.timer.isRunning());
        QVERIFY(!bar.state().isBlinking());
        QCOMPARE(bar.text(), standing);
    }

    void stopTwice_keepsTheTimeThenResetsIt()
    {
        Bar bar;
        bar.play();
        bar.pass(5000ms);
        bar.stop();
        QVERIFY(!bar.timer.isRunning());
        QVERIFY(bar.state().stopped());
        QCOMPARE(bar.text(), QStringLiteral("00:00:05"));
        bar.pass(2000ms);
        QCOMPARE(bar.text(), QStringLiteral("00:00:05"));

        bar.stop();
        QCOMPARE(bar.text(), QStringLiteral("00:00:00"));
        QVERIFY(!bar.state().stopped());
        QVERIFY(!bar.state().started());
        QVERIFY(!bar.state().isMonitoring());
        QCOMPARE(bar.widget->playPauseIcon(), AppIcon::PlayArrow);
    }

    void stopWithBoundSession_writesItsSecondsAndUnbindsIt()
    {
        file().exec(QStringLiteral(
            "DELETE FROM sesje_pracy; DELETE FROM zlecenie;"
            "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, total_cost) VALUES (1, 4, 12, 0);"
            "INSERT INTO sesje_pracy (id, zlecenie_id, czas_trwania, czas_trwania_sekundy, cena_sesji, counted) "
            "VALUES (7, 1, 0, 0, 0, 1)"));
        Bar bar;
        bar.bindSession(7);
        bar.pass(42000ms);
        QCOMPARE(bar.text(), QStringLiteral("00:00:42"));
        QCOMPARE(bar.widget->playPauseIcon(), AppIcon::Pause);

        bar.stop();
        QTRY_COMPARE(file().scalar(QStringLiteral("SELECT czas_trwania_sekundy FROM sesje_pracy WHERE id = 7")),
                     QStringLiteral("42"));
        QVERIFY(!bar.timer.activeSessionId());
        QVERIFY(!bar.timer.isRunning());
        QCOMPARE(bar.text(), QStringLiteral("00:00:00"));
        bar.pass(2000ms);
        QCOMPARE(bar.text(), QStringLiteral("00:00:00"));
    }

    void sessionBoundAfterAStop_isFollowedAtOnce()
    {
        Bar bar;
        bar.play();
        bar.pass(1000ms);
        bar.stop();
        QVERIFY(bar.state().stopped());
        bar.foreground.app = kBrowser;
        bar.bindSession();
        bar.pass(2000ms); // the refresh sees the new session, then the check pauses it
        QVERIFY(!bar.state().stopped());
        QVERIFY(!bar.timer.isRunning());
        QVERIFY(bar.state().isBlinking());
    }

    void compactMode_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QStringList>("calls");
        const QStringList both{names::kResizePopoverToTimerHeight, names::kResetPopoverSize};
        QTest::newRow("host answers") << QStringLiteral("answers") << both + both;
        QTest::newRow("host fails") << QStringLiteral("fails") << both + both;
        QTest::newRow("no host") << QStringLiteral("missing") << QStringList();
    }
    void compactMode()
    {
        QFETCH(QString, host);
        QFETCH(QStringList, calls);
        Bar bar(true, {QStringLiteral("photoshop")}, host);
        bar.click(bar.widget->compactButton());
        QVERIFY(bar.state().isCompact());
        QCOMPARE(bar.widget->compactIcon(), AppIcon::ArrowDownward);
        bar.click(bar.widget->compactButton());
        QVERIFY(!bar.state().isCompact());
        QCOMPARE(bar.widget->compactIcon(), AppIcon::ArrowUpward);

        // Stop while compact gives the window its full height back.
        bar.click(bar.widget->compactButton());
        bar.play();
        bar.stop();
        QVERIFY(!bar.state().isCompact());
        QCOMPARE(bar.widget->compactIcon(), AppIcon::ArrowUpward);
        bar.drain();
        QCOMPARE(bar.resize->calls, calls);
    }

    void hiddenWindow_stopsTheChecksNotTheTime()
    {
        Bar bar;
        bar.play();
        bar.pass(1000ms);
        bar.foreground.app = kBrowser;
        bar.pass(1000ms);
        QVERIFY(bar.state().isBlinking());
        bar.foreground.app = kPhotoshop;
        bar.pass(1000ms);
        QVERIFY(bar.timer.isRunning());

        bar.setVisible(false);
        QVERIFY(!bar.state().isRefreshing());
        QVERIFY(!bar.state().isMonitoring());
        const int questions = bar.foreground.questions;
        bar.foreground.app = kBrowser;
        bar.pass(10000ms);
        QVERIFY(bar.timer.isRunning());
        QCOMPARE(bar.text(), QStringLiteral("00:00:12"));
        QCOMPARE(bar.foreground.questions, questions);
        QVERIFY(!bar.state().isBlinking());

        // Shown again: the refresh restarts the checks within a second, and the next check pauses.
        bar.setVisible(true);
        bar.pass(1000ms);
        QVERIFY(bar.state().isMonitoring());
        bar.pass(1000ms);
        QVERIFY(!bar.timer.isRunning());
        QVERIFY(bar.state().isBlinking());
    }

    void hidingWhilePausedByApp_stopsTheBlinking()
    {
        Bar bar;
        bar.play();
        bar.foreground.app = kBrowser;
        bar.pass(1000ms);
        QVERIFY(bar.state().isBlinking());
        bar.setVisible(false);
        QVERIFY(!bar.state().isBlinking());
        QVERIFY(!bar.showsRed());
        QVERIFY(!bar.timer.isRunning());
    }

    // Turning pause by application on and listing the applications in the settings take effect while the bar is
    // shown, not only when it is next built.
    void settingsChanges_reachTheRunningBar()
    {
        Bar bar(false, {});
        bar.foreground.app = kBrowser;
        bar.play();
        bar.pass(2000ms);
        QVERIFY(bar.timer.isRunning());

        bar.preferences.setStringList(keys::kTrackedApps, {QStringLiteral("photoshop")});
        bar.preferences.setBool(keys::kSyncWithApps, true);
        bar.pass(2000ms);
        QVERIFY(!bar.timer.isRunning());
        bar.foreground.app = kPhotoshop;
        bar.pass(1000ms);
        QVERIFY(bar.timer.isRunning());

        bar.preferences.setBool(keys::kSyncWithApps, false);
        bar.foreground.app = kBrowser;
        bar.pass(2000ms);
        QVERIFY(bar.timer.isRunning());
        QVERIFY(!bar.state().isMonitoring());
    }

    // A check that answers late, in the white half of a blink, leaves the blink's 500-ms rhythm as it was.
    void lateAnswer_keepsTheBlinkRhythm()
    {
        Bar bar;
        bar.foreground.app = kBrowser;
        bar.play();
        bar.pass(1000ms); // paused at 1 s; red at 1.5 s, white at 2 s
        QVERIFY(bar.state().isBlinking());
        bar.foreground.holding = true;
        bar.pass(1000ms); // the check of 2 s waits
        QVERIFY(bar.state().isAskingForeground());
        QVERIFY(!bar.state().blinkOn());
        bar.pass(200ms);
        bar.foreground.holding = false;
        bar.foreground.release();
        bar.drain();
        QVERIFY(!bar.state().blinkOn());
        bar.pass(300ms); // 2.5 s
        QVERIFY(bar.state().blinkOn());
        bar.pass(500ms);
        QVERIFY(!bar.state().blinkOn());
    }

    void pomodoro_showsThePhaseCountdownAndItsColours()
    {
        Bar bar;
        bar.click(bar.widget->pomodoroButton());
        QVERIFY(bar.timer.isPomodoroActive());
        QCOMPARE(bar.text(), QStringLiteral("00:20:00"));
        QCOMPARE(bar.widget->timeLabel()->toolTip(), QStringLiteral("Pomodoro session: 1"));
        QVERIFY(bar.widget->timeLabel()->styleSheet().contains(AppColors::css(AppColors::pomodoroWork())));
        QCOMPARE(bar.widget->pomodoroButton()->toolTip(), QStringLiteral("Pomodoro"));

        bar.source.advance(std::chrono::seconds(600));
        bar.drain();
        QCOMPARE(bar.text(), QStringLiteral("00:10:00"));
        QCOMPARE(bar.widget->pomodoroPie()->progress(), 0.5);

        bar.source.advance(std::chrono::seconds(601));
        bar.drain();
        QCOMPARE(bar.timer.pomodoroState(), PomodoroState::ShortBreak);
        QCOMPARE(bar.widget->timeLabel()->toolTip(), QStringLiteral("Break time :)"));
        QVERIFY(bar.widget->timeLabel()->styleSheet().contains(
            AppColors::css(AppColors::primaryTextOn(AppColors::screenGradientTop()))));

        bar.click(bar.widget->pomodoroButton());
        QVERIFY(!bar.timer.isPomodoroActive());
        QCOMPARE(bar.widget->timeLabel()->toolTip(), QStringLiteral("Timer"));
        QCOMPARE(bar.text(), QStringLiteral("00:00:00"));
    }

    // A tick repaints the time alone; the bar is laid out again only when the text gets longer or shorter, and the
    // longer text still fits.
    void tick_repaintsWithoutLayingOutTheBar()
    {
        Bar bar;
        bar.widget->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar.widget.get()));
        bar.play();
        bar.pass(1000ms);
        LayoutRequests requests(bar.widget.get());
        bar.pass(3000ms);
        QCOMPARE(bar.text(), QStringLiteral("00:00:04"));
        QCOMPARE(requests.count, 0);

        bar.timer.startChipSession(0, 0, 1, 5, 7, QStringLiteral("Logo"), ChipList::kWorkType, kSessionStart);
        bar.drain();
        QCOMPARE(bar.text(), QStringLiteral("-00:05:00"));
        QCoreApplication::processEvents();
        QVERIFY(requests.count > 0);
        const TimeTextLabel *label = bar.widget->timeLabel();
        QVERIFY(label->width() >= label->fontMetrics().horizontalAdvance(label->text()));
    }

    // Pictures of the bar for a look by eye, written when QUORVEL_PNG_DIR names a folder.
    void render_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("normal") << QStringLiteral("normal");
        QTest::newRow("compact") << QStringLiteral("compact");
        QTest::newRow("paused by application") << QStringLiteral("paused-by-app");
        QTest::newRow("pomodoro") << QStringLiteral("pomodoro");
    }
    void render()
    {
        QFETCH(QString, state);
        QWidget header; // destroyed after the bar, which leaves it first
        Bar bar;
        header.setObjectName(QStringLiteral("header"));
        QPalette palette = header.palette();
        palette.setColor(QPalette::Window, AppColors::screenBackground());
        header.setPalette(palette);
        header.setAutoFillBackground(true);
        bar.widget->setParent(&header);
        header.resize(bar.widget->sizeHint().width() + 24, 56);
        bar.widget->setGeometry(12, (56 - bar.widget->sizeHint().height()) / 2, bar.widget->sizeHint().width(),
                                bar.widget->sizeHint().height());
        header.show();
        QVERIFY(QTest::qWaitForWindowExposed(&header));

        bar.play();
        bar.pass(4000ms);
        bar.source.advance(std::chrono::seconds(12 * 60 + 30));
        bar.drain();
        if (state == QLatin1String("compact")) {
            bar.click(bar.widget->compactButton());
        } else if (state == QLatin1String("paused-by-app")) {
            bar.foreground.app = kBrowser;
            bar.pass(1600ms); // in the red half of the blink
            QVERIFY(bar.state().blinkOn());
        } else if (state == QLatin1String("pomodoro")) {
            bar.click(bar.widget->pomodoroButton());
            bar.source.advance(std::chrono::seconds(400));
            bar.drain();
            QTest::qWait(TimerWidget::kCrossFadeMs + AnimatedPieChart::kAnimationMs + 100);
        }
        QCoreApplication::processEvents();
        const QImage picture = header.grab().toImage();
        QVERIFY(!picture.isNull());
        if (qEnvironmentVariableIsSet("QUORVEL_PNG_DIR")) {
            const QString path = QDir(qEnvironmentVariable("QUORVEL_PNG_DIR")).filePath(state + ".png");
            QVERIFY(picture.save(path));
        }
    }

    // The bar in the main screen's header, at the full height and at the compact one (the header alone).
    void renderInTheMainScreen_data()
    {
        QTest::addColumn<int>("height");
        QTest::newRow("full") << 700;
        QTest::newRow("compact") << 57;
    }
    void renderInTheMainScreen()
    {
        QFETCH(int, height);
        QTemporaryDir folder;
        engine::Preferences preferences(folder.filePath(QStringLiteral("preferences.ini")));
        engine::Preferences::setInstanceForTests(&preferences);
        {
            AppContext context(DatabaseHelper::instance());
            MainScreen screen(context, MainScreen::Hooks());
            screen.resize(428, height);
            screen.show();
            QVERIFY(QTest::qWaitForWindowExposed(&screen));
            TimerWidget *bar = screen.state()->timerBar();
            QVERIFY(bar);
            QVERIFY(bar->isVisible());
            QCOMPARE(bar->timeLabel()->text(), QStringLiteral("00:00:00"));
            if (height < 100)
                QTest::mouseClick(bar->compactButton(), Qt::LeftButton);
            QCoreApplication::processEvents();
            const QRect barArea = bar->rect().translated(bar->mapTo(&screen, QPoint(0, 0)));
            QVERIFY(screen.rect().contains(barArea));
            QVERIFY(barArea.bottom() < 57);
            if (qEnvironmentVariableIsSet("QUORVEL_PNG_DIR")) {
                const QString name =
                    height < 100 ? QStringLiteral("main-screen-compact.png") : QStringLiteral("main-screen-header.png");
                const QImage picture = screen.grab(QRect(0, 0, 428, std::min(height, 140))).toImage();
                QVERIFY(picture.save(QDir(qEnvironmentVariable("QUORVEL_PNG_DIR")).filePath(name)));
            }
        }
        engine::Preferences::setInstanceForTests(nullptr);
    }
};

QUORVEL_TEST_MAIN(TestTimerWidget)
#include "tst_timer_widget.moc"
