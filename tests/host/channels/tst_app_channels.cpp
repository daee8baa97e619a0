#include "engine/channels/platform_exception.h"
#include "engine/platform/user_temp_folder.h"
#include "host/channels/app_restart.h"
#include "host/channels/startup_channel.h"
#include "host/host_log.h"
#include "host/window/popover_tray.h"
#include "tests/host/host_panel.h"
#include "tests/support/test_environment.h"

#include <QFile>
#include <QImage>

using namespace quorvel;
using namespace quorvel::host;
using quorvel::tests::HostPanel;

namespace {

QString hostLog()
{
    QFile file(engine::UserTempFolder::filePath(HostLog::kFileName));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QVariantMap map(const QString &key, const QVariant &value)
{
    QVariantMap arguments;
    arguments.insert(key, value);
    return arguments;
}

} // namespace

// "com.quorvel/app", "com.quorvel/startup" and "com.quorvel/menubar", and the capture plug-in the window registers.
class TestAppChannels : public QObject {
    Q_OBJECT

private slots:
    void isConfigurator_answersTheModeAndLogsEachCall_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::newRow("normal") << true;
        QTest::newRow("configurator") << false;
    }

    void isConfigurator_answersTheModeAndLogsEachCall()
    {
        QFETCH(bool, configured);
        HostPanel panel(configured);
        QVERIFY(panel.create());
        const qsizetype before = hostLog().count(QStringLiteral("isConfigurator method called"));
        QCOMPARE(panel.invoke(engine::channel_names::kApp, engine::channel_names::kIsConfigurator),
                 QVariant(!configured));
        QCOMPARE(panel.invoke(engine::channel_names::kApp, engine::channel_names::kIsConfigurator),
                 QVariant(!configured));
        QVERIFY(hostLog().contains(QStringLiteral("[Quorvel][Bootstrap] isConfigurator method called\n")));
        QCOMPARE(hostLog().count(QStringLiteral("isConfigurator method called")), before + 2);
    }

    void restartApp_startsOneNewProcessThenEnds_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<bool>("configured");
        QTest::newRow("app channel") << engine::channel_names::kApp << true;
        QTest::newRow("configurator channel") << engine::channel_names::kConfigurator << false;
    }

    void restartApp_startsOneNewProcessThenEnds()
    {
        QFETCH(QString, channel);
        QFETCH(bool, configured);
        HostPanel panel(configured);
        QVERIFY(panel.create());
        panel.processes->setProgramPath(QStringLiteral("/opt/Quorvel Beta/quorvel"));
        // The program stops answering later starts before the new one exists: else it could ask this one and end.
        qsizetype startsWhenHandedOver = -1;
        QObject::connect(panel.window.get(), &host::Win32Window::handingOver,
                         [&] { startsWhenHandedOver = panel.processes->starts().size(); });
        QCOMPARE(panel.invoke(channel, engine::channel_names::kRestartApp), QVariant());
        QCOMPARE(startsWhenHandedOver, 0);
        const QList<MemoryProcessLauncher::Start> expected{{QStringLiteral("/opt/Quorvel Beta/quorvel"), {}}};
        QCOMPARE(panel.processes->starts(), expected);
        QVERIFY(!panel.window->hasWindow());
        QCOMPARE(panel.quits, QList<int>{0});
    }

    void restartApp_keepsRunningWhenTheProgramCannotStart_data()
    {
        QTest::addColumn<bool>("pathKnown");
        QTest::newRow("start fails") << true;
        QTest::newRow("path unknown") << false;
    }

    void restartApp_keepsRunningWhenTheProgramCannotStart()
    {
        QFETCH(bool, pathKnown);
        HostPanel panel;
        QVERIFY(panel.create());
        panel.processes->setStartFails(true);
        if (!pathKnown)
            panel.processes->setProgramPath(QString());
        try {
            panel.invoke(engine::channel_names::kApp, engine::channel_names::kRestartApp);
            QFAIL("restartApp answered success");
        } catch (const engine::PlatformException &error) {
            QCOMPARE(error.code(), QString::fromLatin1(AppRestart::kErrorCode));
            QCOMPARE(error.message(), QString::fromLatin1(AppRestart::kErrorMessage));
        }
        QVERIFY(panel.window->hasWindow());
        QVERIFY(panel.window->isVisible());
        QVERIFY(panel.quits.isEmpty());
        QVERIFY(panel.tray->isShown());
    }

    void closeApp_endsTheProcess()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        QCOMPARE(panel.invoke(engine::channel_names::kApp, engine::channel_names::kCloseApp), QVariant());
        QVERIFY(!panel.window->hasWindow());
        QCOMPARE(panel.quits, QList<int>{0});
        QVERIFY(panel.processes->starts().isEmpty());
        QVERIFY(!panel.tray->isShown());
    }

    void isLaunchAtLoginEnabled_readsTheStoredCommand_data()
    {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("enabled");
        const QString program = QStringLiteral("/opt/Quorvel/quorvel");
        QTest::newRow("quoted") << std::optional<QString>(QStringLiteral("\"/opt/Quorvel/quorvel\"")) << program
                                << true;
        QTest::newRow("bare") << std::optional<QString>(program) << program << true;
        QTest::newRow("with arguments") << std::optional<QString>(QStringLiteral("\"/opt/Quorvel/quorvel\" --tray"))
                                        << program << true;
        QTest::newRow("other letter case")
            << std::optional<QString>(QStringLiteral("\"/OPT/quorvel/QUORVEL\"")) << program << true;
        QTest::newRow("another program") << std::optional<QString>(QStringLiteral("\"/usr/bin/quorvel\"")) << program
                                         << false;
        QTest::newRow("no entry") << std::optional<QString>() << program << false;
        QTest::newRow("empty command") << std::optional<QString>(QString()) << program << false;
        QTest::newRow("escaped quote in the path")
            << std::optional<QString>(QStringLiteral("\"/opt/Q \\\"1\\\"/quorvel\""))
            << QStringLiteral("/opt/Q \"1\"/quorvel") << true;
        QTest::newRow("program path unknown")
            << std::optional<QString>(QStringLiteral("anything")) << QString() << true;
    }

    void isLaunchAtLoginEnabled_readsTheStoredCommand()
    {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, program);
        QFETCH(bool, enabled);
        HostPanel panel;
        QVERIFY(panel.create());
        panel.launchAtLogin->setStored(stored);
        panel.processes->setProgramPath(program);
        QCOMPARE(panel.invoke(engine::channel_names::kStartup, engine::channel_names::kIsLaunchAtLoginEnabled),
                 QVariant(enabled));
    }

    void setLaunchAtLoginEnabled_storesTheQuotedProgram()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        panel.processes->setProgramPath(QStringLiteral("/opt/Quorvel 100%/quorvel"));
        panel.launchAtLogin->setStored(QStringLiteral("\"/usr/bin/quorvel\""));
        QCOMPARE(panel.invoke(engine::channel_names::kStartup, engine::channel_names::kIsLaunchAtLoginEnabled),
                 QVariant(false));
        QCOMPARE(panel.invoke(engine::channel_names::kStartup, engine::channel_names::kSetLaunchAtLoginEnabled,
                              map(engine::channel_names::kEnabledArgument, true)),
                 QVariant(true));
        QCOMPARE(panel.launchAtLogin->command(),
                 std::optional<QString>(QStringLiteral("\"/opt/Quorvel 100%%/quorvel\"")));
        QCOMPARE(panel.invoke(engine::channel_names::kStartup, engine::channel_names::kIsLaunchAtLoginEnabled),
                 QVariant(true));

        QCOMPARE(panel.invoke(engine::channel_names::kStartup, engine::channel_names::kSetLaunchAtLoginEnabled,
                              map(engine::channel_names::kEnabledArgument, false)),
                 QVariant(true));
        QVERIFY(!panel.launchAtLogin->command());
        // Off when nothing is stored is no failure.
        QCOMPARE(panel.invoke(engine::channel_names::kStartup, engine::channel_names::kSetLaunchAtLoginEnabled,
                              map(engine::channel_names::kEnabledArgument, false)),
                 QVariant(true));
    }

    void setLaunchAtLoginEnabled_answersFalseWhenNothingChanged()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        panel.launchAtLogin->setStored(QStringLiteral("\"/opt/Quorvel/quorvel\""));
        panel.launchAtLogin->setWritable(false);
        // The entry is still there: turning it off did not happen.
        QCOMPARE(panel.invoke(engine::channel_names::kStartup, engine::channel_names::kSetLaunchAtLoginEnabled,
                              map(engine::channel_names::kEnabledArgument, false)),
                 QVariant(false));
        QCOMPARE(panel.invoke(engine::channel_names::kStartup, engine::channel_names::kSetLaunchAtLoginEnabled,
                              map(engine::channel_names::kEnabledArgument, true)),
                 QVariant(false));
        panel.launchAtLogin->setWritable(true);
        panel.processes->setProgramPath(QString());
        QCOMPARE(panel.invoke(engine::channel_names::kStartup, engine::channel_names::kSetLaunchAtLoginEnabled,
                              map(engine::channel_names::kEnabledArgument, true)),
                 QVariant(false));
        QCOMPARE(panel.launchAtLogin->command(), std::optional<QString>(QStringLiteral("\"/opt/Quorvel/quorvel\"")));
    }

    void setLaunchAtLoginEnabled_refusesMalformedArguments_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("null") << QVariant() << StartupChannel::kMissingArguments;
        QTest::newRow("a list") << QVariant(QVariantList{true}) << StartupChannel::kMissingArguments;
        QTest::newRow("no enabled") << QVariant(map(QStringLiteral("on"), true)) << StartupChannel::kMissingEnabled;
        QTest::newRow("enabled as a text")
            << QVariant(map(engine::channel_names::kEnabledArgument, QStringLiteral("true")))
            << StartupChannel::kMissingEnabled;
        QTest::newRow("enabled as a number")
            << QVariant(map(engine::channel_names::kEnabledArgument, 1)) << StartupChannel::kMissingEnabled;
    }

    void setLaunchAtLoginEnabled_refusesMalformedArguments()
    {
        QFETCH(QVariant, arguments);
        QFETCH(QString, message);
        HostPanel panel;
        QVERIFY(panel.create());
        try {
            panel.invoke(engine::channel_names::kStartup, engine::channel_names::kSetLaunchAtLoginEnabled, arguments);
            QFAIL("no error");
        } catch (const engine::PlatformException &error) {
            QCOMPARE(error.code(), QStringLiteral("INVALID_ARGUMENTS"));
            QCOMPARE(error.message(), message);
            QVERIFY(error.details().isNull());
        }
        QVERIFY(!panel.launchAtLogin->command());
    }

    void setAlertDot_followsOnlyAWellFormedTrue_data()
    {
        QTest::addColumn<QVariant>("arguments");
        QTest::addColumn<bool>("on");
        QTest::newRow("true") << QVariant(map(engine::channel_names::kActiveArgument, true)) << true;
        QTest::newRow("false") << QVariant(map(engine::channel_names::kActiveArgument, false)) << false;
        QTest::newRow("no arguments") << QVariant() << false;
        QTest::newRow("no active") << QVariant(map(QStringLiteral("on"), true)) << false;
        QTest::newRow("active as a text")
            << QVariant(map(engine::channel_names::kActiveArgument, QStringLiteral("true"))) << false;
        QTest::newRow("active as a number") << QVariant(map(engine::channel_names::kActiveArgument, 1)) << false;
        QTest::newRow("a bare bool") << QVariant(true) << false;
    }

    void setAlertDot_followsOnlyAWellFormedTrue()
    {
        QFETCH(QVariant, arguments);
        QFETCH(bool, on);
        HostPanel panel;
        QVERIFY(panel.create());
        panel.invoke(engine::channel_names::kMenubar, engine::channel_names::kSetAlertDot,
                     map(engine::channel_names::kActiveArgument, true));
        QCOMPARE(panel.invoke(engine::channel_names::kMenubar, engine::channel_names::kSetAlertDot, arguments),
                 QVariant());
        QCOMPARE(panel.window->alertDot(), on);
        QCOMPARE(panel.window->tray()->alertDot(), on);
        QCOMPARE(panel.tray->icon().pixmap(32).toImage(),
                 (on ? PopoverTray::alertIcon() : PopoverTray::normalIcon()).pixmap(32).toImage());
        QCOMPARE(panel.tray->toolTip(), QStringLiteral("Quorvel"));
    }

    void setAlertDot_inConfiguratorMode_onlySetsTheFlag()
    {
        HostPanel panel(false);
        QVERIFY(panel.create());
        QCOMPARE(panel.invoke(engine::channel_names::kMenubar, engine::channel_names::kSetAlertDot,
                              map(engine::channel_names::kActiveArgument, true)),
                 QVariant());
        QVERIFY(panel.window->alertDot());
        QVERIFY(!panel.window->tray());
        QCOMPARE(panel.tray->addCount(), 0);
    }

    // The capture plug-in is there in both modes; a pick still running when the window goes is answered with null.
    void capture_isServedInBothModes_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::newRow("normal") << true;
        QTest::newRow("configurator") << false;
    }
    void capture_isServedInBothModes()
    {
        QFETCH(bool, configured);
        HostPanel panel(configured);
        QVERIFY(panel.create());
        const engine::MethodChannel screenshot(engine::channel_names::kScreenshot, panel.messenger);
        const QVariantMap region = map(engine::channel_names::kModeArgument, engine::channel_names::kRegionMode);
        auto call = screenshot.invokeMethod(engine::channel_names::kCapture, region);
        QTRY_VERIFY(panel.regionCapture->isActive());
        QImage pixels(30, 20, QImage::Format_RGB32);
        pixels.fill(Qt::green);
        panel.regionCapture->finish(pixels);
        const QVariantMap answer = tests::await(std::move(call)).toMap();
        QCOMPARE(answer.value(engine::channel_names::kWidthAnswer), QVariant(30));
        QCOMPARE(answer.value(engine::channel_names::kHeightAnswer), QVariant(20));

        auto pending = screenshot.invokeMethod(engine::channel_names::kCapture, region);
        QTRY_VERIFY(panel.regionCapture->isActive());
        panel.window.reset();
        QCOMPARE(tests::await(std::move(pending)), QVariant());
    }

    // The eyedropper and the colour dialog are served in both modes, the dialog modal to the window; a pick still
    // running when the window goes is answered with null.
    void eyedropperAndColorDialog_areServedInBothModes_data()
    {
        QTest::addColumn<bool>("configured");
        QTest::newRow("normal") << true;
        QTest::newRow("configurator") << false;
    }
    void eyedropperAndColorDialog_areServedInBothModes()
    {
        QFETCH(bool, configured);
        HostPanel panel(configured);
        QVERIFY(panel.create());
        const engine::MethodChannel eyedropper(engine::channel_names::kEyedropper, panel.messenger);
        auto call = eyedropper.invokeMethod(engine::channel_names::kStartEyedropper);
        QTRY_VERIFY(panel.eyedropper->isActive());
        panel.eyedropper->finish(QColor(0x12, 0xAB, 0xEF));
        QCOMPARE(tests::await(std::move(call)), QVariant(QStringLiteral("#12ABEF")));

        panel.colorDialog->addChoice(QColor(Qt::blue));
        const QVariantMap chosen =
            panel.invoke(engine::channel_names::kColorPicker, engine::channel_names::kPickScreenColor).toMap();
        QCOMPARE(chosen.value(engine::channel_names::kBlueAnswer), QVariant(255));
        QCOMPARE(panel.colorDialog->lastOwner(), static_cast<QWidget *>(panel.window.get()));

        auto pending = eyedropper.invokeMethod(engine::channel_names::kStartEyedropper);
        QTRY_VERIFY(panel.eyedropper->isActive());
        panel.window.reset();
        QCOMPARE(tests::await(std::move(pending)), QVariant());
    }

    void unknownMethods_areNotImplemented()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        for (const QString &channel :
             {engine::channel_names::kApp, engine::channel_names::kStartup, engine::channel_names::kMenubar})
            QVERIFY_THROWS_EXCEPTION(engine::MethodNotImplementedException,
                                     panel.invoke(channel, QStringLiteral("reboot")));
    }
};

QUORVEL_TEST_MAIN(TestAppChannels)
#include "tst_app_channels.moc"
