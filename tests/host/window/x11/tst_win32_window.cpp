#include "app/platform/screenshot/method_channel_screenshot.h"
#include "app/settings/page/channel_settings_page_platform.h"
#include "app/ui/dialog/directory_dialog.h"
#include "app/ui/dialog/file_dialog.h"
#include "app/ui/dialog/save_file_dialog.h"
#include "host/os/qt_file_dialogs.h"
#include "host/os/qt_region_capture.h"
#include "host/os/region_selection_overlay.h"
#include "tests/host/host_panel.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QApplication>
#include <QFileDialog>
#include <QFuture>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <memory>
#include <optional>

using namespace quorvel;
using quorvel::tests::X11Program;

namespace {

// Opens a dialog or overlay from the panel's view; what it answers is kept until it has closed.
using Ask = std::function<std::shared_ptr<void>(tests::HostPanel &panel)>;
// The window that took the keyboard, once it is on the screen; null when none came.
using Taker = std::function<QWidget *(tests::HostPanel &panel)>;

QString decimal(const QWidget &window)
{
    return QString::number(window.winId());
}

QString xdotool(const QStringList &arguments)
{
    return X11Program::runTool(QStringLiteral("xdotool"), arguments);
}

// The window that holds the keyboard, as the X server tells it.
QString focusedWindow()
{
    return xdotool({QStringLiteral("getwindowfocus")});
}

// The dialog the panel opened, once it is on the screen.
QFileDialog *openDialog(QWidget &panel)
{
    QFileDialog *dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            dialog = panel.findChild<QFileDialog *>();
            return dialog && dialog->isVisible();
        },
        20000);
    return shown ? dialog : nullptr;
}

// The region capture's overlay, once it holds the keyboard and the mouse.
host::RegionSelectionOverlay *openOverlay()
{
    host::RegionSelectionOverlay *overlay = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            overlay = nullptr;
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (auto *found = qobject_cast<host::RegionSelectionOverlay *>(window); found && found->isVisible())
                    overlay = found;
            }
            return overlay && overlay->holdsInput();
        },
        20000);
    return shown ? overlay : nullptr;
}

} // namespace

Q_DECLARE_METATYPE(Ask)
Q_DECLARE_METATYPE(Taker)

// The panel on a virtual X server with openbox, beside another program's window.
class TestWin32Window : public QObject {
    Q_OBJECT

    QProcess m_otherProgram;

private slots:
    void initTestCase()
    {
        // Another program's window, which the window manager gives the keyboard to when nothing says otherwise.
        m_otherProgram.setProgram(QStringLiteral("xmessage"));
        m_otherProgram.setArguments(
            {QStringLiteral("-geometry"), QStringLiteral("+100+100"), QStringLiteral("another program")});
        m_otherProgram.start();
        QVERIFY(m_otherProgram.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                           QStringLiteral("--class"), QStringLiteral("Xmessage")})
                                      .isEmpty(),
                                 20000);
    }

    void cleanupTestCase()
    {
        m_otherProgram.kill();
        m_otherProgram.waitForFinished(5000);
    }

    // A file or folder dialog over the panel, or the region capture's overlay, takes the keyboard while it is open;
    // once it closes, however it closes, the keyboard is the panel's again, not the other program's.
    void closedDialog_givesTheKeyboardBackToThePanel_data()
    {
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<Taker>("taker");
        QTest::addColumn<QString>("closingKey");
        const QString title = QStringLiteral("Choose");
        const auto kept = [](auto answer) { return std::make_shared<decltype(answer)>(std::move(answer)); };
        const auto view = [](tests::HostPanel &panel) { return panel.window->childContent(); };
        const Ask folder = [=](tests::HostPanel &panel) { return kept(app::askForDirectory(view(panel), title)); };
        const Ask file = [=](tests::HostPanel &panel) {
            return kept(app::askForFile(view(panel), title, {QStringLiteral("*.db")}));
        };
        const Ask picture = [=](tests::HostPanel &panel) { return kept(app::askForImageFile(view(panel), title)); };
        const Ask save = [=](tests::HostPanel &panel) {
            return kept(app::askForSaveFile(view(panel), title, QStringLiteral("report.pdf"), QStringLiteral("pdf")));
        };
        // The set-up's own folder dialog, which the host opens over its window.
        const Ask setUpFolder = [=](tests::HostPanel &panel) {
            return kept(host::QtFileDialogs().pickFolder(panel.window.get()));
        };
        // The folder pickers of the settings page (the orders folder, the backup folder, the target of a move of
        // the orders folder): the host's picker first, which this host does not have, then the folder dialog.
        const auto settingsPicker = [=](const QString &pickerTitle) -> Ask {
            return [=](tests::HostPanel &panel) {
                auto platform = std::make_shared<app::ChannelSettingsPagePlatform>(view(panel));
                auto picked =
                    std::make_shared<QCoro::Task<std::optional<QString>>>(platform->pickDirectory(pickerTitle));
                return std::shared_ptr<void>(
                    std::make_shared<std::pair<decltype(platform), decltype(picked)>>(platform, picked));
            };
        };
        // A region capture asked for by the application over the host's channel.
        const Ask capture = [](tests::HostPanel &panel) {
            auto screenshot = std::make_shared<app::MethodChannelScreenshot>(panel.messenger);
            auto captured = std::make_shared<QCoro::Task<std::optional<app::CapturedData>>>(
                screenshot->capture(app::ScreenshotMode::region, false, std::nullopt));
            return std::shared_ptr<void>(
                std::make_shared<std::pair<decltype(screenshot), decltype(captured)>>(screenshot, captured));
        };
        const Taker dialog = [](tests::HostPanel &panel) -> QWidget * { return openDialog(*panel.window); };
        const Taker overlay = [](tests::HostPanel &) -> QWidget * { return openOverlay(); };
        QTest::newRow("folder, cancelled") << folder << dialog << QStringLiteral("Escape");
        QTest::newRow("folder, chosen") << folder << dialog << QStringLiteral("Return");
        QTest::newRow("file, cancelled") << file << dialog << QStringLiteral("Escape");
        QTest::newRow("picture, cancelled") << picture << dialog << QStringLiteral("Escape");
        QTest::newRow("save, cancelled") << save << dialog << QStringLiteral("Escape");
        QTest::newRow("save, chosen") << save << dialog << QStringLiteral("Return");
        QTest::newRow("set-up's folder, cancelled") << setUpFolder << dialog << QStringLiteral("Escape");
        QTest::newRow("orders folder picker, cancelled")
            << settingsPicker(QStringLiteral("Select path to Orders directory")) << dialog << QStringLiteral("Escape");
        QTest::newRow("orders folder picker, chosen")
            << settingsPicker(QStringLiteral("Select path to Orders directory")) << dialog << QStringLiteral("Return");
        QTest::newRow("backup folder picker, chosen")
            << settingsPicker(QStringLiteral("Backup folder")) << dialog << QStringLiteral("Return");
        QTest::newRow("folder move picker, cancelled")
            << settingsPicker(QStringLiteral("Move the orders folder")) << dialog << QStringLiteral("Escape");
        QTest::newRow("screen capture, cancelled") << capture << overlay << QStringLiteral("Escape");
    }

    void closedDialog_givesTheKeyboardBackToThePanel()
    {
        QFETCH(Ask, ask);
        QFETCH(Taker, taker);
        QFETCH(QString, closingKey);
        tests::HostPanel panel;
        panel.prepared.regionCapture = std::make_unique<host::QtRegionCapture>();
        panel.buildView = [](QWidget *view) {
            auto *layout = new QVBoxLayout(view);
            layout->addWidget(new QLineEdit(view));
        };
        QVERIFY(panel.create());
        const QString panelWindow = decimal(*panel.window);
        QVERIFY(QTest::qWaitForWindowExposed(panel.window.get()));
        panel.window->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), panelWindow, 20000);

        const std::shared_ptr<void> answer = ask(panel);
        QPointer<QWidget> holder = taker(panel);
        QVERIFY(holder);
        const QString holderWindow = decimal(*holder);
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), holderWindow, 20000);

        xdotool({QStringLiteral("key"), closingKey});
        QTRY_VERIFY_WITH_TIMEOUT(!holder || !holder->isVisible(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), panelWindow, 5000);
        // And it stays there: nothing hands it on once the window manager has had its say.
        QTest::qWait(500);
        QCOMPARE(focusedWindow(), panelWindow);
        QVERIFY(panel.window->isActiveWindow());
    }

    // The user went to the other program while the dialog stayed open: the dialog closing later takes nothing from it.
    void dialogClosedAfterTheUserLeftIt_leavesTheKeyboardWhereItIs()
    {
        tests::HostPanel panel;
        QVERIFY(panel.create());
        QVERIFY(QTest::qWaitForWindowExposed(panel.window.get()));
        const std::shared_ptr<void> answer = std::make_shared<QFuture<std::optional<QString>>>(
            app::askForDirectory(panel.window->childContent(), QStringLiteral("Choose")));
        QFileDialog *dialog = openDialog(*panel.window);
        QVERIFY(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), decimal(*dialog), 20000);
        const QString other = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--class"), QStringLiteral("Xmessage")})
                                  .section(QLatin1Char('\n'), 0, 0);
        xdotool({QStringLiteral("windowactivate"), other});
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), other, 20000);

        // The toolkit hears that the keyboard left it a moment later than the X server tells.
        QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::focusWindow() != dialog->windowHandle(), 20000);
        dialog->reject();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.window->findChild<QFileDialog *>(), 20000);
        QTest::qWait(500);
        QCOMPARE(focusedWindow(), other);
    }
};

QUORVEL_TEST_MAIN(TestWin32Window)
#include "tst_win32_window.moc"
