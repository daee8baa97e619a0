#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/platform/user_temp_folder.h"
#include "host/host_log.h"
#include "host/os/memory_display_info.h"
#include "host/os/memory_registry_store.h"
#include "host/os/memory_single_instance.h"
#include "host/registry_names.h"
#include "host/window/popover_tray.h"
#include "host/window/popover_window.h"
#include "host/window/splash_window.h"
#include "tests/host/host_panel.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QCloseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace quorvel;
using namespace quorvel::host;
using quorvel::tests::await;
using Value = RegistryStore::Value;
using Values = QHash<QString, Value>;
using quorvel::tests::HostPanel;

namespace {

QCoro::Task<QVariant> answerNothing()
{
    co_return QVariant();
}

quint32 dword(qint32 value)
{
    return static_cast<quint32>(value);
}

// An application that runs `atEnd` as it is taken down, as the real one writes its last work then.
struct EndingApplication : QObject {
    std::function<void()> atEnd;
    ~EndingApplication() override
    {
        if (atEnd)
            atEnd();
    }
};

QRect edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// A registry in memory that counts the writes of the window's rectangle.
struct CountingRegistry : MemoryRegistryStore {
    int rectangleWrites = 0;
    bool writeAll(const QString &key, const NamedValues &values) override
    {
        if (key == registry_names::kHostKey)
            ++rectangleWrites;
        return MemoryRegistryStore::writeAll(key, values);
    }
};

// A window on made-up screens and registry, whose application is an empty view.
struct Panel {
    CountingRegistry registry;
    MemoryDisplayInfo display;
    engine::BinaryMessenger messenger;
    QList<bool> visibility;
    qint64 now = 0;
    QList<int> quits;
    // What the project's start gives; by default an application that does nothing.
    std::function<std::unique_ptr<QObject>()> application = [] { return std::make_unique<QObject>(); };
    std::function<void()> prepare = [] {};
    std::unique_ptr<PopoverWindow> window;

    explicit Panel(bool configured = true)
    {
        if (configured)
            registry.write(registry_names::kBootstrapKey, registry_names::kConfigComplete, Value::dword(1));
        engine::MethodChannel(engine::channel_names::kWindowVisibility, messenger)
            .setMethodCallHandler([this](const engine::MethodCall &call) {
                if (call.method == engine::channel_names::kSetVisible)
                    visibility.append(call.arguments.toBool());
                return answerNothing();
            });
    }

    void saveLogical(int left, int top, int right, int bottom)
    {
        registry.writeAll(registry_names::kHostKey, {{registry_names::kWindowLeft, Value::dword(dword(left))},
                                                     {registry_names::kWindowTop, Value::dword(dword(top))},
                                                     {registry_names::kWindowRight, Value::dword(dword(right))},
                                                     {registry_names::kWindowBottom, Value::dword(dword(bottom))},
                                                     {registry_names::kWindowDpi, Value::dword(96)},
                                                     {registry_names::kWindowRectLogical, Value::dword(1)}});
    }

    // Holds the left button on the grip (in the window) and asks the host to drag the window along.
    QCoro::Task<QVariant> startDrag(QPoint grip)
    {
        QWindow *native = window->windowHandle();
        if (!QTest::qWaitForWindowExposed(native))
            qWarning("the panel was not exposed");
        display.setCursorPosition(QPoint(1482, 10) + grip);
        QTest::mousePress(native, Qt::LeftButton, {}, grip);
        return engine::MethodChannel(engine::channel_names::kWindowDrag, messenger)
            .invokeMethod(engine::channel_names::kStartDrag);
    }

    // Creates the window and, unless told not to, lets its first frame come.
    bool create(bool waitForFirstFrame = true)
    {
        auto start = [this](QWidget *, const QStringList &) { return application(); };
        window = std::make_unique<PopoverWindow>(EngineProject{{}, start, {}, [this] { prepare(); }}, registry, display,
                                                 messenger);
        window->setClock([this] { return now; });
        window->setQuitHandler([this](int exitCode) { quits.append(exitCode); });
        if (!window->create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)))
            return false;
        return !waitForFirstFrame || QTest::qWaitFor([this] { return !visibility.isEmpty(); });
    }

    QVariant invoke(const QString &channel, const QString &method)
    {
        return await(engine::MethodChannel(channel, messenger).invokeMethod(method));
    }

    std::optional<quint32> saved(const QString &name) const
    {
        return registry.readDWord(registry_names::kHostKey, name);
    }
};

} // namespace

class TestPopoverWindow : public QObject {
    Q_OBJECT

private slots:
    void normalStart_placesThePanelTopRightAndSaysItIsVisible()
    {
        Panel panel;
        QVERIFY(panel.create());
        QVERIFY(!panel.window->isConfiguratorMode());
        QCOMPARE(panel.window->geometry(), edges(1482, 10, 1910, 710));
        QVERIFY(panel.window->isVisible());
        QVERIFY(panel.window->windowFlags().testFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
        QCOMPARE(panel.visibility, QList<bool>{true});
        QCOMPARE(panel.saved(registry_names::kWindowLeft), std::optional<quint32>(1482));
        QCOMPARE(panel.saved(registry_names::kWindowBottom), std::optional<quint32>(710));
        QCOMPARE(panel.saved(registry_names::kWindowRectLogical), std::optional<quint32>(1));
    }

    void savedRectangle_isShownAtTheTableSize_data()
    {
        QTest::addColumn<QRect>("saved");
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("shown");
        const QRect screen(0, 0, 1920, 1040);
        QTest::newRow("compact near the bottom stays compact")
            << edges(1482, 973, 1910, 1030) << 96u << screen << edges(1482, 973, 1910, 1030);
        QTest::newRow("logical, read at 144 DPI")
            << edges(1482, 973, 1910, 1030) << 144u << QRect(0, 0, 2880, 1560) << edges(2223, 1460, 2863, 1545);
        QTest::newRow("full, width from the table")
            << edges(100, 100, 300, 800) << 96u << screen << edges(100, 100, 528, 800);
        QTest::newRow("off every monitor") << edges(3000, 10, 3428, 710) << 96u << screen << edges(1482, 10, 1910, 710);
        QTest::newRow("right not past left") << edges(500, 10, 500, 710) << 96u << screen << edges(1482, 10, 1910, 710);
        QTest::newRow("43 x 6: full, moved inside")
            << edges(1500, 300, 1543, 306) << 96u << screen << edges(1492, 300, 1920, 1000);
    }

    void savedRectangle_isShownAtTheTableSize()
    {
        QFETCH(QRect, saved);
        QFETCH(unsigned, dpi);
        QFETCH(QRect, workArea);
        QFETCH(QRect, shown);
        Panel panel;
        panel.display.setDpi(dpi);
        panel.display.setWorkAreas({workArea});
        panel.saveLogical(saved.left(), saved.top(), saved.x() + saved.width(), saved.y() + saved.height());
        QVERIFY(panel.create());
        QCOMPARE(panel.window->geometry(), shown);
    }

    // A remembered rectangle far smaller than the panel: the panel stands at its own size from its first frame, and
    // that is what it remembers.
    void tinySavedRectangle_isNeitherShownNorSavedBack()
    {
        Panel panel;
        panel.saveLogical(1500, 300, 1543, 306);
        QVERIFY(panel.create(false));
        QCOMPARE(panel.window->geometry(), edges(1492, 300, 1920, 1000));
        QTRY_COMPARE(panel.visibility, QList<bool>{true});
        QCOMPARE(panel.window->geometry(), edges(1492, 300, 1920, 1000));
        QCOMPARE(panel.saved(registry_names::kWindowLeft), std::optional<quint32>(1492));
        QCOMPARE(panel.saved(registry_names::kWindowTop), std::optional<quint32>(300));
        QCOMPARE(panel.saved(registry_names::kWindowRight), std::optional<quint32>(1920));
        QCOMPARE(panel.saved(registry_names::kWindowBottom), std::optional<quint32>(1000));
    }

    // Every showing asks for the DPI again: an unchanged answer is logged once, not once a showing.
    void unchangedDpi_isLoggedOnce()
    {
        const QString log = engine::UserTempFolder::filePath(HostLog::kFileName);
        QFile::remove(log);
        Panel panel;
        QVERIFY(panel.create());
        for (int i = 0; i < 3; ++i) {
            panel.window->hidePopover();
            panel.window->showPopover();
        }
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()).count(QStringLiteral("[Quorvel][DPI] no change dpi=")), 1);
    }

    // The application's word that its start dashboard drew its figures goes into the log once, after the splash's,
    // however often it comes (a main screen built again).
    void startFiguresDrawn_isLoggedOnce()
    {
        const QString log = engine::UserTempFolder::filePath(HostLog::kFileName);
        QFile::remove(log);
        Panel panel;
        QVERIFY(panel.create());
        QCOMPARE(panel.invoke(engine::channel_names::kSplash, engine::channel_names::kHideSplash), QVariant());
        for (int i = 0; i < 2; ++i) {
            QCOMPARE(panel.invoke(engine::channel_names::kSplash, engine::channel_names::kStartFiguresDrawn),
                     QVariant());
        }
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QCOMPARE(text.count(QStringLiteral("[Quorvel][Bootstrap] figures drawn")), 1);
        QVERIFY(text.indexOf(QStringLiteral("splash hidden")) < text.indexOf(QStringLiteral("figures drawn")));
    }

    void dpiChange_appliesTheNewTableRowAtOnce()
    {
        Panel panel;
        panel.display.setWorkAreas({QRect(0, 0, 2880, 1560)});
        panel.saveLogical(1482, 973, 1910, 1030);
        QVERIFY(panel.create());

        panel.display.setDpi(144);
        panel.window->windowDpiChanged();
        QCOMPARE(panel.window->geometry(), edges(1482, 945, 2122, 1030)); // compact, bottom edge kept
        QCOMPARE(panel.window->currentDpi(), 144u);
        QCOMPARE(panel.saved(registry_names::kWindowTop), std::optional<quint32>(630));
        QCOMPARE(panel.saved(registry_names::kWindowDpi), std::optional<quint32>(144));

        panel.display.setDpi(96);
        panel.window->displaySettingsChanged();
        QCOMPARE(panel.window->geometry(), edges(1482, 973, 1910, 1030));
    }

    void hideAndToggle_tellTheApplicationOnlyOfChanges()
    {
        Panel panel;
        QVERIFY(panel.create());
        QCOMPARE(panel.invoke(engine::channel_names::kHidePopover, engine::channel_names::kHidePopoverMethod),
                 QVariant());
        QVERIFY(!panel.window->isVisible());
        QCOMPARE(panel.invoke(engine::channel_names::kHidePopover, engine::channel_names::kHidePopoverMethod),
                 QVariant());
        panel.window->togglePopover();
        QVERIFY(panel.window->isVisible());
        panel.window->togglePopover();
        QTRY_COMPARE(panel.visibility, (QList<bool>{true, false, true, false}));
    }

    void close_hidesInNormalMode()
    {
        Panel panel;
        QVERIFY(panel.create());
        QVERIFY(!panel.window->close());
        QVERIFY(panel.window->hasWindow());
        QVERIFY(panel.quits.isEmpty());
        QVERIFY(!panel.window->isVisible());
        QTRY_COMPARE(panel.visibility, (QList<bool>{true, false}));
    }

    // The panel is on the screen, splash drawn, before the application's start holds up the event loop.
    // The application's early work is begun once, before the splash's first frame.
    void normalStart_startsTheApplicationOnceTheSplashIsDrawn()
    {
        Panel panel;
        int framesAtStart = -1;
        int frames = 0;
        QList<int> framesAtPrepare;
        panel.application = [&] {
            framesAtStart = frames;
            return std::make_unique<QObject>();
        };
        panel.prepare = [&] { framesAtPrepare.append(frames); };
        QVERIFY(panel.create(false));
        QCOMPARE(framesAtStart, -1);
        QCOMPARE(framesAtPrepare, QList<int>{0});
        connect(panel.window->splash(), &SplashWindow::firstPainted, this, [&] { ++frames; });
        QTRY_COMPARE(panel.visibility, QList<bool>{true});
        QCOMPARE(framesAtStart, 1);
        QCOMPARE(frames, 1);
        QCOMPARE(framesAtPrepare, QList<int>{0});
    }

    void normalStart_withoutAnApplication_endsTheProcessWithAFailure()
    {
        Panel panel;
        panel.application = [] { return std::unique_ptr<QObject>(); };
        QVERIFY(panel.create(false));
        QTRY_COMPARE(panel.quits, QList<int>{1});
        QVERIFY(panel.visibility.isEmpty());
    }

    // The configurator stands first at 900 by 1200 logical pixels, centred and fitted to the work area (on 1920 by
    // 1040 it is clamped to the top); at the first frame it takes its row's size, centred on the work area again.
    void configurator_isCentredFittedAndEndsTheProcessWhenClosed_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("1920 by 1040 at 96") << QRect(0, 0, 1920, 1040) << 96u << QRect(610, 70, 700, 900);
        QTest::newRow("1920 by 1080 at 96") << QRect(0, 0, 1920, 1080) << 96u << QRect(610, 90, 700, 900);
        QTest::newRow("offset work area at 144") << QRect(100, 40, 2880, 1560) << 144u << QRect(1090, 170, 900, 1300);
        QTest::newRow("lower than the row") << QRect(0, 0, 1280, 800) << 96u << QRect(290, 0, 700, 800);
    }
    void configurator_isCentredFittedAndEndsTheProcessWhenClosed()
    {
        QFETCH(QRect, workArea);
        QFETCH(unsigned, dpi);
        QFETCH(QRect, shown);
        Panel panel(false);
        panel.display.setWorkAreas({workArea});
        panel.display.setDpi(dpi);
        bool prepared = false;
        panel.prepare = [&] { prepared = true; };
        QVERIFY(panel.create());
        QVERIFY(!prepared); // the set-up touches no database
        QVERIFY(panel.window->isConfiguratorMode());
        const QRect rect = panel.window->geometry();
        QCOMPARE(rect, shown);
        // As far from the left as from the right edge of the work area, and from the top as from the bottom.
        QVERIFY(std::abs((rect.left() - workArea.left()) - (workArea.right() - rect.right())) <= 1);
        QVERIFY(std::abs((rect.top() - workArea.top()) - (workArea.bottom() - rect.bottom())) <= 1);
        QCOMPARE(panel.registry.readDWord(registry_names::kBootstrapKey, registry_names::kConfigComplete),
                 std::optional<quint32>(0));
        QVERIFY(!panel.saved(registry_names::kWindowLeft));

        QVERIFY(panel.window->close());
        QVERIFY(!panel.window->hasWindow());
        QCOMPARE(panel.quits, QList<int>{0});
    }

    void resize_animatesFromTheCurrentRectangle()
    {
        Panel panel;
        panel.saveLogical(1482, 973, 1910, 1030); // compact, in the lower half
        QVERIFY(panel.create());

        QCOMPARE(panel.invoke(engine::channel_names::kResize, engine::channel_names::kResetPopoverSize), QVariant());
        QVERIFY(panel.window->isAnimating());
        panel.now = 225;
        QTRY_COMPARE(panel.window->geometry(), QRect(1482, 410, 428, 619)); // growing upward

        // A new request starts from where the panel is now and lasts the whole duration again.
        QCOMPARE(panel.invoke(engine::channel_names::kResize, engine::channel_names::kResizePopoverToTimerHeight),
                 QVariant());
        panel.now = 225 + 449;
        QTRY_VERIFY(panel.window->geometry().height() < 619);
        QVERIFY(panel.window->isAnimating());
        panel.now = 225 + 450;
        QTRY_VERIFY(!panel.window->isAnimating());
        QCOMPARE(panel.window->geometry(), QRect(1482, 972, 428, 57));
        QCOMPARE(panel.saved(registry_names::kWindowTop), std::optional<quint32>(972));
        QVERIFY(panel.window->isShown());
    }

    void resize_whileHidden_changesTheSizeWithoutShowing()
    {
        Panel panel;
        QVERIFY(panel.create());
        panel.window->hidePopover();
        QCOMPARE(panel.invoke(engine::channel_names::kResize, engine::channel_names::kResizePopoverToTimerHeight),
                 QVariant());
        panel.now = 450;
        QTRY_VERIFY(!panel.window->isAnimating());
        QVERIFY(!panel.window->isVisible());
        QVERIFY(panel.window->isShown());
        panel.window->togglePopover();
        QVERIFY(panel.window->isVisible());
        QCOMPARE(panel.window->geometry(), QRect(1482, 10, 428, 57));
    }

    void unknownMethods_areNotImplemented()
    {
        Panel panel;
        QVERIFY(panel.create());
        QVERIFY_THROWS_EXCEPTION(engine::MethodNotImplementedException,
                                 panel.invoke(engine::channel_names::kResize, QStringLiteral("grow")));
        QVERIFY_THROWS_EXCEPTION(engine::MethodNotImplementedException,
                                 panel.invoke(engine::channel_names::kWindowDrag, QStringLiteral("drag")));
    }

    void drag_followsThePointerAndSnapsWhenReleased_data()
    {
        QTest::addColumn<QPoint>("dropped");
        QTest::addColumn<QPoint>("kept");
        QTest::newRow("within reach of the top-right corner") << QPoint(1469, 15) << QPoint(1482, 10);
        QTest::newRow("too far to snap") << QPoint(1449, 15) << QPoint(1450, 15);
    }

    void drag_followsThePointerAndSnapsWhenReleased()
    {
        QFETCH(QPoint, dropped);
        QFETCH(QPoint, kept);
        Panel panel;
        QVERIFY(panel.create());
        QWindow *native = panel.window->windowHandle();
        const QPoint grip(100, 30);
        auto drag = panel.startDrag(grip);
        QTRY_VERIFY(panel.window->isDragging());
        // The pointer stays on the grip while the window follows it; the toolkit drops a move that
        // does not move, so the grip is nudged by one pixel.
        const QPoint nudged = grip + QPoint(1, 0);
        panel.display.setCursorPosition(dropped + nudged);
        QTest::mouseMove(native, nudged);
        QCOMPARE(panel.window->geometry().topLeft(), dropped + QPoint(1, 0));
        QTest::mouseRelease(native, Qt::LeftButton, {}, nudged);

        QCOMPARE(await(std::move(drag)), QVariant());
        QCOMPARE(panel.window->geometry(), QRect(kept, QSize(428, 700)));
        QCOMPARE(panel.saved(registry_names::kWindowLeft), std::optional<quint32>(dword(kept.x())));
    }

    // Moving the panel writes its place once: when our drag ends, or once the window manager's moves have stopped.
    void moving_writesTheRectangleOnce()
    {
        Panel panel;
        QVERIFY(panel.create());
        QWindow *native = panel.window->windowHandle();
        const QPoint grip(100, 30);
        auto drag = panel.startDrag(grip);
        QTRY_VERIFY(panel.window->isDragging());
        const int before = panel.registry.rectangleWrites;
        for (int step = 1; step <= 20; ++step) {
            const QPoint at = grip + QPoint(step % 2, 0);
            panel.display.setCursorPosition(QPoint(1000 - 20 * step, 200 + 10 * step) + at);
            QTest::mouseMove(native, at);
        }
        QCOMPARE(panel.registry.rectangleWrites, before);
        QTest::mouseRelease(native, Qt::LeftButton, {}, grip);
        QCOMPARE(await(std::move(drag)), QVariant());
        QCOMPARE(panel.registry.rectangleWrites, before + 1);

        // Moves that are not ours (the window manager's) are saved after the window has stood still.
        for (int step = 1; step <= 10; ++step)
            panel.window->move(panel.window->pos() + QPoint(-5, 5));
        QCOMPARE(panel.registry.rectangleWrites, before + 1);
        QTRY_COMPARE(panel.registry.rectangleWrites, before + 2);
    }

    void drag_withoutAHeldButton_answersAtOnce()
    {
        Panel panel;
        QVERIFY(panel.create());
        QCOMPARE(panel.invoke(engine::channel_names::kWindowDrag, engine::channel_names::kStartDrag), QVariant());
        QVERIFY(!panel.window->isDragging());
        QCOMPARE(panel.window->geometry().topLeft(), QPoint(1482, 10));
    }

    void moveToCorner_whileHidden_savesAndShowsThereLater()
    {
        Panel panel;
        QVERIFY(panel.create());
        panel.window->hidePopover();
        panel.window->moveToCorner(PopoverGeometry::kBottomLeft);
        QCOMPARE(panel.saved(registry_names::kWindowLeft), std::optional<quint32>(10));
        QCOMPARE(panel.saved(registry_names::kWindowTop), std::optional<quint32>(330));
        panel.window->showPopover();
        QCOMPARE(panel.window->geometry(), QRect(10, 330, 428, 700));
    }

    // A later start of the program asks the running one for its panel, wired as the program wires it: the panel
    // shows whatever the running one is doing, the splash still up or the configurator open included.
    void laterStart_showsThePanel_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::addColumn<bool>("splashUp");
        QTest::newRow("running, panel hidden") << true << false;
        QTest::newRow("the splash up, the application not started") << true << true;
        QTest::newRow("the configurator, hidden") << false << false;
    }
    void laterStart_showsThePanel()
    {
        QFETCH(bool, configured);
        QFETCH(bool, splashUp);
        Panel panel(configured);
        int applications = 0;
        panel.application = [&applications] {
            ++applications;
            return std::make_unique<QObject>();
        };
        QVERIFY(panel.create(!splashUp));
        MemorySingleInstance running(QStringLiteral("/home/user/.local/share/Quorvel"));
        QCOMPARE(running.claim(), SingleInstance::Claim::First);
        connect(&running, &SingleInstance::showRequested, panel.window.get(), &PopoverWindow::showPopover);
        if (!splashUp) {
            panel.window->hidePopover();
            QVERIFY(!panel.window->isVisible());
        }

        QSignalSpy asked(&running, &SingleInstance::showRequested);
        MemorySingleInstance later(QStringLiteral("/home/user/.local/share/Quorvel"));
        QCOMPARE(later.claim(), SingleInstance::Claim::AskedOther);
        QTRY_COMPARE(asked.size(), 1);
        QVERIFY(panel.window->isVisible());
        QVERIFY(panel.window->isShown());
        QCOMPARE(panel.window->isConfiguratorMode(), !configured);
        // The start goes on as it would have: one application, the panel said to be visible last.
        QTRY_VERIFY(!panel.visibility.isEmpty() && panel.visibility.last());
        QCOMPARE(applications, 1);
        QVERIFY(panel.quits.isEmpty());
    }

    // From the moment the window begins to go down, a later start is not answered (it waits for the lock instead),
    // and nothing shows the panel again while the application writes its last work.
    void laterStart_whileTheWindowGoesDown_isNotAnswered()
    {
        Panel panel;
        MemorySingleInstance running(QStringLiteral("/data"));
        MemorySingleInstance later(QStringLiteral("/data"));
        std::optional<SingleInstance::Claim> claimAtEnd;
        panel.application = [&] {
            auto application = std::make_unique<EndingApplication>();
            application->atEnd = [&] {
                claimAtEnd = later.claim();
                QCoreApplication::processEvents();
            };
            return application;
        };
        QVERIFY(panel.create());
        QCOMPARE(running.claim(), SingleInstance::Claim::First);
        connect(&running, &SingleInstance::showRequested, panel.window.get(), &PopoverWindow::showPopover);
        connect(panel.window.get(), &Win32Window::destroying, &running, &SingleInstance::stopListening);

        panel.window->exitProgram();
        QCOMPARE(claimAtEnd, std::optional(SingleInstance::Claim::OtherSilent));
        QTest::qWait(50);
        QVERIFY(!panel.window->hasWindow());
        QVERIFY(!panel.window->isVisible());
        QCOMPARE(panel.visibility, QList<bool>{true});
        QCOMPARE(panel.quits, QList<int>{0});
    }

    // The tray sits at the top right, and the panel's own icon in it: the panel stands below the icon, one margin
    // from it, in every way it comes to that corner; that is where it is remembered.
    void trayIcon_atTheTopRight_isNeverCoveredByThePanel_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("the icon docks under the shown panel") << QStringLiteral("docks");
        QTest::newRow("the panel shows again") << QStringLiteral("shows");
        QTest::newRow("Position > Top Right") << QStringLiteral("position");
    }
    void trayIcon_atTheTopRight_isNeverCoveredByThePanel()
    {
        QFETCH(QString, way);
        HostPanel panel;
        QVERIFY(panel.create());
        QVERIFY(panel.window->tray());
        QCOMPARE(panel.window->geometry(), edges(1482, 10, 1910, 710));
        const QRect icon(1897, 1, 22, 30);
        if (way == QLatin1String("docks")) {
            panel.tray->setGeometry(icon);
        } else if (way == QLatin1String("shows")) {
            panel.window->hidePopover();
            panel.tray->setGeometry(icon);
            QCOMPARE(panel.window->geometry(), edges(1482, 10, 1910, 710));
            panel.window->showPopover();
        } else {
            panel.window->tray()->action(PopoverGeometry::kBottomLeft)->trigger();
            panel.tray->setGeometry(icon);
            QCOMPARE(panel.window->geometry(), QRect(10, 330, 428, 700));
            panel.window->tray()->action(PopoverGeometry::kTopRight)->trigger();
        }
        QCOMPARE(panel.window->geometry(), QRect(1482, 41, 428, 700));
        QCOMPARE(panel.registry.readDWord(registry_names::kHostKey, registry_names::kWindowTop),
                 std::optional<quint32>(41));
    }

    // A panel or dock that reserves an edge of the screen while the panel is shown: the panel moves inside the new
    // work area, back into its corner.
    void workArea_shrinking_movesThePanelInsideIntoItsCorner_data()
    {
        QTest::addColumn<QRect>("workArea");
        QTest::addColumn<QRect>("shown");
        QTest::newRow("a bar along the top") << QRect(0, 32, 1920, 1008) << QRect(1482, 42, 428, 700);
        QTest::newRow("a dock along the right") << QRect(0, 0, 1856, 1040) << QRect(1418, 10, 428, 700);
        QTest::newRow("a bar along the bottom: room enough") << QRect(0, 0, 1920, 1000) << QRect(1482, 10, 428, 700);
    }
    void workArea_shrinking_movesThePanelInsideIntoItsCorner()
    {
        QFETCH(QRect, workArea);
        QFETCH(QRect, shown);
        HostPanel panel;
        QVERIFY(panel.create());
        QCOMPARE(panel.window->geometry(), edges(1482, 10, 1910, 710));
        panel.display.setWorkAreas({workArea});
        panel.window->displaySettingsChanged();
        QCOMPARE(panel.window->geometry(), shown);
        QCOMPARE(panel.registry.readDWord(registry_names::kHostKey, registry_names::kWindowTop),
                 std::optional<quint32>(shown.y()));
    }
};

QUORVEL_TEST_MAIN(TestPopoverWindow)
#include "tst_popover_window.moc"
