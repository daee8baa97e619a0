#include "app/ui/dialog/directory_dialog.h"
#include "app/ui/dialog/file_dialog.h"
#include "app/ui/dialog/save_file_dialog.h"
#include "host/os/qt_file_dialogs.h"
#include "tests/host/host_panel.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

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

// Opens a dialog over the view's window; what it answers is kept until the dialog has closed.
using Ask = std::function<std::shared_ptr<void>(QWidget *view)>;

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

} // namespace

Q_DECLARE_METATYPE(Ask)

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

    // A file or folder dialog over the panel takes the keyboard while it is open; once it closes, however it
    // closes, the keyboard is the panel's again, not the other program's.
    void closedDialog_givesTheKeyboardBackToThePanel_data()
    {
        QTest::addColumn<Ask>("ask");
        QTest::addColumn<QString>("closingKey");
        const QString title = QStringLiteral("Choose");
        const auto kept = [](auto answer) { return std::make_shared<decltype(answer)>(std::move(answer)); };
        const Ask folder = [=](QWidget *view) { return kept(app::askForDirectory(view, title)); };
        const Ask file = [=](QWidget *view) { return kept(app::askForFile(view, title, {QStringLiteral("*.db")})); };
        const Ask picture = [=](QWidget *view) { return kept(app::askForImageFile(view, title)); };
        const Ask save = [=](QWidget *view) {
            return kept(app::askForSaveFile(view, title, QStringLiteral("report.pdf"), QStringLiteral("pdf")));
        };
        // The set-up's own folder dialog, which the host opens over its window.
        const Ask setUpFolder = [=](QWidget *view) { return kept(host::QtFileDialogs().pickFolder(view->window())); };
        QTest::newRow("folder, cancelled") << folder << QStringLiteral("Escape");
        QTest::newRow("folder, chosen") << folder << QStringLiteral("Return");
        QTest::newRow("file, cancelled") << file << QStringLiteral("Escape");
        QTest::newRow("picture, cancelled") << picture << QStringLiteral("Escape");
        QTest::newRow("save, cancelled") << save << QStringLiteral("Escape");
        QTest::newRow("save, chosen") << save << QStringLiteral("Return");
        QTest::newRow("set-up's folder, cancelled") << setUpFolder << QStringLiteral("Escape");
    }

    void closedDialog_givesTheKeyboardBackToThePanel()
    {
        QFETCH(Ask, ask);
        QFETCH(QString, closingKey);
        tests::HostPanel panel;
        panel.buildView = [](QWidget *view) {
            auto *layout = new QVBoxLayout(view);
            layout->addWidget(new QLineEdit(view));
        };
        QVERIFY(panel.create());
        const QString panelWindow = decimal(*panel.window);
        QVERIFY(QTest::qWaitForWindowExposed(panel.window.get()));
        panel.window->activateWindow();
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), panelWindow, 20000);

        const std::shared_ptr<void> answer = ask(panel.window->childContent());
        QFileDialog *dialog = openDialog(*panel.window);
        QVERIFY(dialog);
        const QString dialogWindow = decimal(*dialog);
        QTRY_COMPARE_WITH_TIMEOUT(focusedWindow(), dialogWindow, 20000);

        xdotool({QStringLiteral("key"), closingKey});
        QTRY_VERIFY_WITH_TIMEOUT(!panel.window->findChild<QFileDialog *>(), 20000);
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
