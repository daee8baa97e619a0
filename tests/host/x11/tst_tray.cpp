#include "app/data/db/database_helper.h"
#include "app/ui/theme/app_colors.h"
#include "host/os/file_registry_store.h"
#include "host/os/qt_tray_icon.h"
#include "host/registry_names.h"
#include "host/window/popover_tray.h"
#include "tests/host/host_panel.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"
#include "tests/support/x11_server.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QProcess>
#include <QScreen>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

using namespace quorvel;
using quorvel::tests::TestEnvironment;
using quorvel::tests::X11Program;
using quorvel::tests::XServer;

namespace {

// A click toggles the panel within the tray's click wait (220 ms) and its double-report guard (80 ms); a second
// toggle from the same click would come within this time.
constexpr int kSettleMs = 800;
// How long the session runs before Exit.
constexpr int kRunMs = 3000;

// Places on the shown panel (428 by 700 at 96 DPI), from its top-left corner: the navigation bar's orders button, the
// first order card's expand arrow in the orders list, and its first work-session chip once the card is expanded.
const QPoint kOrdersButton(214, 665);
const QPoint kCardExpander(212, 321);
const QPoint kFirstChip(108, 457);

QString xdotool(const QStringList &arguments)
{
    return X11Program::runTool(QStringLiteral("xdotool"), arguments);
}

void click(const QPoint &at, int button)
{
    xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()), QStringLiteral("click"),
             QString::number(button)});
}

QColor pixel(const QPoint &at)
{
    return X11Program::screenPixel(at);
}

QString databasePath()
{
    return TestEnvironment::current()->home() + QStringLiteral("/.local/share/Quorvel/Quorvel_DB.db");
}

// A register with one client, one open order and one work session of no time yet, made by the data layer in the
// program's data folder before the program starts.
void seedRegister()
{
    app::DatabaseHelper &helper = app::DatabaseHelper::instance();
    helper.resetForTests();
    helper.setDatabasePath(QFileInfo(databasePath()).absolutePath());
    tests::await(helper.database());
    tests::await(helper.closeConnection());
    tests::SqliteFile(databasePath())
        .exec(QStringLiteral(
            "INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier');"
            "INSERT INTO zlecenie (id, klient_id, data_zlecenia, numer_zlecenia, is_deleted, is_closed, opis_zlecenia) "
            "VALUES (1, 1, '2026-12-01T10:00:00.000', 1, 0, 0, 'Logo');"
            "INSERT INTO sesje_pracy (id, zlecenie_id, czas_trwania, czas_trwania_sekundy, stawka, cena_sesji, "
            "typ_wyceny, counted) VALUES (1, 1, 0, 0, '100', 0, 'special_hourly', 1);"));
}

// The menu's entries as they read: a separator as "-", a check mark as "[x] " or "[ ] ", a submenu as its title and
// its entries after a colon.
QStringList entries(const QMenu *menu)
{
    QStringList lines;
    for (const QAction *action : menu->actions()) {
        if (action->isSeparator()) {
            lines.append(QStringLiteral("-"));
        } else if (action->menu()) {
            QStringList inner;
            for (const QAction *item : action->menu()->actions())
                inner.append(item->text());
            lines.append(action->text() + QStringLiteral(": ") + inner.join(QStringLiteral(", ")));
        } else if (action->isCheckable()) {
            lines.append((action->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) + action->text());
        } else {
            lines.append(action->text());
        }
    }
    return lines;
}

} // namespace

// The program's icon in a real notification area: trayer on the test's virtual X server docks it through the XEmbed
// protocol, and the pointer clicks on it through XTest.
class TestTray : public QObject {
    Q_OBJECT

    QProcess m_trayer;
    std::unique_ptr<XServer> m_x;

    // The icon of the process, once the notification area has docked it.
    std::optional<xcb_window_t> dockedIcon(qint64 pid)
    {
        std::optional<xcb_window_t> icon;
        if (!QTest::qWaitFor([&] { return (icon = m_x->embeddedWindow(pid, m_trayer.processId())).has_value(); },
                             20000))
            return std::nullopt;
        return icon;
    }

    // Right-clicks the icon until its menu opens: a click that reaches no icon does nothing, and the menu's window
    // comes back.
    std::optional<xcb_window_t> openMenu(xcb_window_t icon, qint64 pid)
    {
        std::optional<xcb_window_t> menu;
        const bool opened = QTest::qWaitFor(
            [&] {
                click(m_x->geometry(icon).center(), 3);
                return QTest::qWaitFor([&] { return (menu = m_x->popupOf(pid)).has_value(); }, 2000);
            },
            20000);
        return opened ? menu : std::nullopt;
    }

private slots:
    void initTestCase()
    {
        m_x = std::make_unique<XServer>();
        QVERIFY(m_x->isValid());
        m_trayer.setProgram(QStringLiteral("trayer"));
        m_trayer.setArguments({QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                               QStringLiteral("left"), QStringLiteral("--widthtype"), QStringLiteral("pixel"),
                               QStringLiteral("--width"), QStringLiteral("120"), QStringLiteral("--height"),
                               QStringLiteral("32"), QStringLiteral("--SetDockType"), QStringLiteral("true"),
                               QStringLiteral("--transparent"), QStringLiteral("false")});
        m_trayer.setStandardOutputFile(QProcess::nullDevice());
        m_trayer.setStandardErrorFile(QProcess::nullDevice());
        m_trayer.start();
        QVERIFY(m_trayer.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(m_x->hasNotificationArea(), 20000);
    }

    void cleanupTestCase()
    {
        m_trayer.kill();
        m_trayer.waitForFinished(5000);
    }

    // The real program: its icon docks, each click on it hides or shows the panel once, and Exit from its menu ends
    // the program with the running session's seconds written.
    void program_docksTogglesOnEachClickAndExitsWithTheSessionWritten()
    {
        QVERIFY(host::FileRegistryStore(X11Program::registryPath())
                    .write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                           host::RegistryStore::Value::dword(1)));
        seedRegister();
        X11Program program;
        QVERIFY(program.start());
        QString panel;
        QTRY_VERIFY_WITH_TIMEOUT(!(panel = X11Program::panelWindow()).isEmpty(), 20000);
        const std::optional<xcb_window_t> icon = dockedIcon(program.pid());
        QVERIFY2(icon, "the icon never docked in the notification area");
        // The icon answers once the menu opens on it (a docked icon can miss a click of its first moments).
        QVERIFY(openMenu(*icon, program.pid()));
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY_WITH_TIMEOUT(!m_x->popupOf(program.pid()), 20000);
        const QPoint iconCentre = m_x->geometry(*icon).center();

        m_x->watch(panel.toUInt());
        QElapsedTimer sinceClick;
        click(iconCentre, 1);
        sinceClick.start();
        QTRY_COMPARE_WITH_TIMEOUT(m_x->unmaps(), 1, 20000);
        QTest::qWait(int(std::max<qint64>(0, kSettleMs - sinceClick.elapsed())));
        QCOMPARE(m_x->unmaps(), 1);
        QCOMPARE(m_x->maps(), 0);
        QVERIFY(X11Program::panelWindow().isEmpty());

        click(iconCentre, 1);
        sinceClick.restart();
        QTRY_COMPARE_WITH_TIMEOUT(m_x->maps(), 1, 20000);
        QTest::qWait(int(std::max<qint64>(0, kSettleMs - sinceClick.elapsed())));
        QCOMPARE(m_x->maps(), 1);
        QCOMPARE(m_x->unmaps(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::panelWindow(), panel, 20000);

        // A session started as a user starts it: the orders list, the order's card opened, a click on its session.
        QRect frame;
        QTRY_VERIFY_WITH_TIMEOUT((frame = X11Program::geometryOf(panel)).width() > 0, 20000);
        const QPoint origin = frame.topLeft();
        // Each click is given again only while its screen has not come: a second click on the card's arrow would
        // close the card again.
        const QColor sheet = app::AppColors::sheetBackground();
        const QPoint sheetSpot = origin + QPoint(kOrdersButton.x(), 600);
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (pixel(sheetSpot) != sheet)
                    click(origin + kOrdersButton, 1);
                return QTest::qWaitFor([&] { return pixel(sheetSpot) == sheet; }, 2000);
            },
            20000));
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (pixel(origin + kFirstChip) == sheet && pixel(origin + kCardExpander) == app::AppColors::orderCard())
                    click(origin + kCardExpander, 1);
                return QTest::qWaitFor([&] { return pixel(origin + kFirstChip) == app::AppColors::chipIdle(); }, 2000);
            },
            20000));
        click(origin + kFirstChip, 1);
        // The chip of the running session is tinted.
        QTRY_VERIFY_WITH_TIMEOUT(pixel(origin + kFirstChip) != app::AppColors::chipIdle(), 20000);
        QElapsedTimer running;
        running.start();
        QTest::qWait(kRunMs);

        const std::optional<xcb_window_t> menu = openMenu(*icon, program.pid());
        QVERIFY(menu);
        // Exit is the menu's last entry.
        const QRect menuFrame = m_x->geometry(*menu);
        const qint64 ran = running.elapsed();
        click(QPoint(menuFrame.center().x(), menuFrame.bottom() - 10), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!program.isRunning(), 20000);
        QCOMPARE(program.exitCode(), 0);

        const int seconds =
            tests::SqliteFile(databasePath())
                .scalar(QStringLiteral("SELECT czas_trwania * 60 + czas_trwania_sekundy FROM sesje_pracy WHERE id = 1"))
                .toInt();
        QVERIFY2(seconds >= ran / 1000, qPrintable(QStringLiteral("%1 s stored after %2 ms").arg(seconds).arg(ran)));
    }

    // The menu the desktop opens on a right click on the docked icon, read in the process that owns it.
    void menu_readsAsThePanelAndHotKeyStand_data()
    {
        QTest::addColumn<bool>("shown");
        QTest::addColumn<bool>("hotKey");
        QTest::addColumn<QStringList>("expected");
        const QString position = QStringLiteral("Position: Top Right, Bottom Right, Top Left, Bottom Left");
        QTest::newRow("panel shown, hot key on") << true << true
                                                 << QStringList{QStringLiteral("Hide Quorvel"),
                                                                QStringLiteral("[x] Enable Alt+F Hotkey"),
                                                                position,
                                                                QStringLiteral("About..."),
                                                                QStringLiteral("-"),
                                                                QStringLiteral("Exit")};
        QTest::newRow("panel hidden, hot key off") << false << false
                                                   << QStringList{QStringLiteral("Show Quorvel"),
                                                                  QStringLiteral("[ ] Enable Alt+F Hotkey"),
                                                                  position,
                                                                  QStringLiteral("About..."),
                                                                  QStringLiteral("-"),
                                                                  QStringLiteral("Exit")};
    }
    void menu_readsAsThePanelAndHotKeyStand()
    {
        QFETCH(bool, shown);
        QFETCH(bool, hotKey);
        QFETCH(QStringList, expected);
        tests::HostPanel panel;
        panel.prepared.tray = std::make_unique<host::QtTrayIcon>();
        panel.tray = nullptr;
        panel.registry.write(host::registry_names::kHostKey, host::registry_names::kHotkeyEnabled,
                             host::RegistryStore::Value::dword(hotKey ? 1 : 0));
        QVERIFY(panel.create());
        QTRY_VERIFY_WITH_TIMEOUT(panel.window->tray(), 20000);
        const std::optional<xcb_window_t> icon = dockedIcon(QCoreApplication::applicationPid());
        QVERIFY2(icon, "the icon never docked in the notification area");
        if (!shown) {
            panel.window->hidePopover();
            QTRY_VERIFY(!panel.window->isVisible());
        }

        QVERIFY(openMenu(*icon, QCoreApplication::applicationPid()));
        QCOMPARE(QApplication::activePopupWidget(), panel.window->tray()->menu());
        QCOMPARE(entries(panel.window->tray()->menu()), expected);
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activePopupWidget(), 20000);
    }
};

QUORVEL_TEST_MAIN(TestTray)
#include "tst_tray.moc"
