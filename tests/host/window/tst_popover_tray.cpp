#include "host/window/popover_tray.h"
#include "tests/host/host_panel.h"
#include "tests/support/test_environment.h"

#include <QDir>

#include <QAction>
#include <QMenu>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace quorvel;
using namespace quorvel::host;
using quorvel::tests::HostPanel;
using Value = RegistryStore::Value;

namespace {

QString snapshot(const QString &name)
{
    return qEnvironmentVariable("QUORVEL_TEST_SNAPSHOTS", QDir::tempPath()) + QLatin1Char('/') + name;
}

QStringList texts(const QMenu *menu)
{
    QStringList items;
    for (const QAction *action : menu->actions())
        items.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return items;
}

// The relative luminance of an opaque colour, as the contrast ratio of the web's accessibility guidelines reads it.
double luminance(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color.redF()) + 0.7152 * linear(color.greenF()) + 0.0722 * linear(color.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The share of the pixels the mark's bowl covers (at least half opaque) that stand out from the ground by at least
// 3:1 once the icon is laid on it. The bowl is the upper left part of the icon, away from the alert dot, which
// stands out on its own.
double standingOutShare(const QIcon &icon, int size, const QColor &ground)
{
    const int bowl = size * 17 / 32;
    const QImage mark = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
    QImage shown(mark.size(), QImage::Format_ARGB32);
    shown.fill(ground);
    QPainter painter(&shown);
    painter.drawImage(0, 0, mark);
    painter.end();
    int covered = 0;
    int standing = 0;
    for (int y = 0; y < bowl; ++y) {
        for (int x = 0; x < bowl; ++x) {
            if (mark.pixelColor(x, y).alpha() < 128)
                continue;
            ++covered;
            if (contrast(shown.pixelColor(x, y), ground) >= 3.0)
                ++standing;
        }
    }
    return covered ? double(standing) / covered : 0.0;
}

} // namespace

class TestPopoverTray : public QObject {
    Q_OBJECT

private slots:
    void normalStart_addsTheIconWithItsMenu()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        QVERIFY(panel.tray->isShown());
        QCOMPARE(panel.tray->toolTip(), QStringLiteral("Quorvel"));
        QCOMPARE(panel.tray->icon().pixmap(32).toImage(), PopoverTray::normalIcon().pixmap(32).toImage());
        QMenu *menu = panel.tray->menu();
        QVERIFY(menu);
        QCOMPARE(texts(menu), (QStringList{QStringLiteral("Hide Quorvel"), QStringLiteral("Enable Alt+F Hotkey"),
                                           QStringLiteral("Position"), QStringLiteral("About..."), QStringLiteral("-"),
                                           QStringLiteral("Exit")}));
        QCOMPARE(texts(menu->actions().at(2)->menu()),
                 (QStringList{QStringLiteral("Top Right"), QStringLiteral("Bottom Right"), QStringLiteral("Top Left"),
                              QStringLiteral("Bottom Left")}));
        QVERIFY(panel.window->tray()->action(PopoverTray::kHotKey)->isChecked());
        QVERIFY(panel.hotKey->isRegistered());
    }

    // Until the application has drawn its first frame there is no tray, and the answer to the hot key's request is
    // not read; Alt+F works from the panel's first showing all the same. An alert asked for meanwhile is kept.
    void tray_comesWithTheApplicationsFirstFrame()
    {
        HostPanel panel;
        panel.trayWithoutFrameMs = 600000; // the frame comes first, however slow the machine
        QVERIFY(panel.create(false));
        QVERIFY(!panel.window->tray());
        QVERIFY(panel.hotKey->isRegistered());
        QVERIFY(!panel.hotKey->isAnswered());
        panel.hotKey->press();
        QVERIFY(!panel.window->isVisible());
        panel.hotKey->press();
        QVERIFY(panel.window->isVisible());
        QVERIFY(!panel.window->tray());
        panel.invoke(engine::channel_names::kMenubar, engine::channel_names::kSetAlertDot,
                     QVariantMap{{engine::channel_names::kActiveArgument, true}});

        panel.invoke(engine::channel_names::kSplash, engine::channel_names::kHideSplash);
        QTRY_VERIFY(panel.tray->isShown());
        QCOMPARE(panel.tray->icon().pixmap(32).toImage(), PopoverTray::alertIcon().pixmap(32).toImage());
        QVERIFY(panel.hotKey->isRegistered());
        QVERIFY(panel.hotKey->isAnswered());
        QCOMPARE(panel.tray->addCount(), 1);
    }

    // Alt+F pressed before the application has started hides the panel for good: the start does not show it again,
    // and the application hears that the panel is hidden.
    void hotKey_beforeTheApplicationStarts_keepsThePanelHidden()
    {
        HostPanel panel;
        QVERIFY(panel.create(false, [&panel] {
            QCOMPARE(panel.started, 0);
            panel.hotKey->press();
        }));
        QTRY_COMPARE(panel.started, 1);
        QTRY_COMPARE(panel.visibility, (QList<bool>{false, false}));
        QVERIFY(!panel.window->isVisible());
        panel.hotKey->press();
        QVERIFY(panel.window->isVisible());
        QTRY_COMPARE(panel.visibility, (QList<bool>{false, false, true}));
    }

    void tray_comesWithoutTheApplicationsFrameAfterAWhile()
    {
        HostPanel panel;
        QVERIFY(panel.create(false));
        QVERIFY(!panel.window->tray());
        QVERIFY(panel.hotKey->isRegistered());
        QTRY_VERIFY_WITH_TIMEOUT(panel.tray->isShown(), PopoverWindow::kTrayWithoutFrameMs + 2000);
        QVERIFY(panel.hotKey->isRegistered());
        QVERIFY(panel.hotKey->isAnswered());
    }

    void configurator_hasNoTrayAndNoHotKey()
    {
        HostPanel panel(false);
        QVERIFY(panel.create());
        QVERIFY(!panel.window->tray());
        QCOMPARE(panel.tray->addCount(), 0);
        QVERIFY(!panel.hotKey->isRegistered());
    }

    void menu_readsHideWhileThePanelIsVisible()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        QAction *showHide = panel.window->tray()->action(PopoverTray::kShowHide);
        panel.tray->openMenu();
        QCOMPARE(showHide->text(), QStringLiteral("Hide Quorvel"));
        showHide->trigger();
        QVERIFY(!panel.window->isVisible());
        QTRY_COMPARE(panel.visibility, (QList<bool>{true, false}));

        panel.tray->openMenu();
        QCOMPARE(showHide->text(), QStringLiteral("Show Quorvel"));
        showHide->trigger();
        QVERIFY(panel.window->isVisible());
        QTRY_COMPARE(panel.visibility, (QList<bool>{true, false, true}));
    }

    void click_togglesOnceHoweverLongItIsHeld()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        qint64 now = 1000;
        panel.window->tray()->setClock([&now] { return now; });
        panel.tray->click();
        QVERIFY(!panel.window->isVisible());
        // Holding the button longer than any wait brings nothing further.
        QTest::qWait(300);
        QVERIFY(!panel.window->isVisible());
        // A double click's second report, close behind the first, is the same click.
        now += 40;
        panel.tray->doubleClick();
        QVERIFY(!panel.window->isVisible());
        now += 200;
        panel.tray->click();
        QVERIFY(panel.window->isVisible());
        QTRY_COMPARE(panel.visibility, (QList<bool>{true, false, true}));
    }

    void hotKey_offAtStart_canBeSwitchedOnFromTheMenu()
    {
        HostPanel panel;
        panel.registry.write(registry_names::kHostKey, registry_names::kHotkeyEnabled, Value::dword(0));
        QVERIFY(panel.create());
        QVERIFY(!panel.hotKey->isRegistered());
        QAction *hotKey = panel.window->tray()->action(PopoverTray::kHotKey);
        QVERIFY(!hotKey->isChecked());
        panel.hotKey->press();
        QVERIFY(panel.window->isVisible());

        hotKey->trigger();
        QVERIFY(panel.hotKey->isRegistered());
        QVERIFY(hotKey->isChecked());
        QCOMPARE(panel.registry.readDWord(registry_names::kHostKey, registry_names::kHotkeyEnabled),
                 std::optional<quint32>(1));
        panel.hotKey->press();
        QVERIFY(!panel.window->isVisible());
        panel.hotKey->press();
        QVERIFY(panel.window->isVisible());

        hotKey->trigger();
        QVERIFY(!panel.hotKey->isRegistered());
        QVERIFY(!hotKey->isChecked());
        QCOMPARE(panel.registry.readDWord(registry_names::kHostKey, registry_names::kHotkeyEnabled),
                 std::optional<quint32>(0));
    }

    void hotKey_heldByAnotherProgram_isSilent()
    {
        HostPanel panel;
        panel.hotKey->setTaken(true);
        QVERIFY(panel.create());
        QVERIFY(!panel.hotKey->isRegistered());
        // The menu still shows the hot key on; the key does nothing.
        QVERIFY(panel.window->tray()->action(PopoverTray::kHotKey)->isChecked());
        panel.hotKey->press();
        QVERIFY(panel.window->isVisible());
    }

    void positionItems_moveThePanel()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        panel.window->tray()->action(PopoverGeometry::kBottomLeft)->trigger();
        QCOMPARE(panel.window->geometry(), QRect(10, 330, 428, 700));
    }

    void alertDot_switchesTheIconAndBack()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        const QImage normal = PopoverTray::normalIcon().pixmap(32).toImage();
        const QImage alert = PopoverTray::alertIcon().pixmap(32).toImage();
        QVERIFY(normal != alert);
        panel.window->setAlertDot(true);
        QCOMPARE(panel.tray->icon().pixmap(32).toImage(), alert);
        panel.window->setAlertDot(false);
        QCOMPARE(panel.tray->icon().pixmap(32).toImage(), normal);
        QCOMPARE(panel.tray->toolTip(), QStringLiteral("Quorvel"));
    }

    void icons_areDrawnAtEverySize()
    {
        for (const QIcon &icon : {PopoverTray::normalIcon(), PopoverTray::alertIcon()}) {
            QCOMPARE(icon.availableSizes(),
                     (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}, {128, 128}, {256, 256}}));
        }
        // Both icons at their largest and smallest sizes on a dark notification area.
        QImage area(560, 300, QImage::Format_ARGB32);
        area.fill(QColor(0x30, 0x30, 0x30));
        QPainter painter(&area);
        painter.drawPixmap(16, 8, PopoverTray::normalIcon().pixmap(256));
        painter.drawPixmap(288, 8, PopoverTray::alertIcon().pixmap(256));
        painter.drawPixmap(16, 276, PopoverTray::normalIcon().pixmap(16));
        painter.drawPixmap(40, 276, PopoverTray::alertIcon().pixmap(16));
        painter.end();
        QVERIFY(area.save(snapshot(QStringLiteral("tray_icons.png"))));
        // The alert dot is red at the lower right; the mark is white.
        const QImage alert = PopoverTray::alertIcon().pixmap(32).toImage();
        QCOMPARE(alert.pixelColor(25, 25).red(), 0xE5);
        QCOMPARE(PopoverTray::normalIcon().pixmap(32).toImage().pixelColor(21, 20), QColor(Qt::white));
    }

    // The mark can be read on a light notification area as on a dark one: at the sizes trays ask for, a good part of
    // what the mark covers stands out from a white and from a black ground (a white mark alone vanishes on white).
    void icons_standOutOnLightAndDarkTrays_data()
    {
        QTest::addColumn<bool>("alert");
        QTest::addColumn<int>("size");
        for (const bool alert : {false, true}) {
            for (const int size : {16, 22, 24, 32, 48})
                QTest::addRow("%s %d", alert ? "alert" : "normal", size) << alert << size;
        }
    }
    void icons_standOutOnLightAndDarkTrays()
    {
        QFETCH(bool, alert);
        QFETCH(int, size);
        const QIcon icon = alert ? PopoverTray::alertIcon() : PopoverTray::normalIcon();
        const double onWhite = standingOutShare(icon, size, Qt::white);
        const double onBlack = standingOutShare(icon, size, Qt::black);
        qInfo("stands out on white: %.2f, on black: %.2f", onWhite, onBlack);
        QVERIFY2(onWhite >= 0.35, qPrintable(QString::number(onWhite)));
        QVERIFY2(onBlack >= 0.35, qPrintable(QString::number(onBlack)));
    }

    // Both icons at tray size on a light and on a dark notification area, for a person to look at.
    void icons_onLightAndDarkTrays_picture()
    {
        const int scale = 8; // each pixel of the icons as a block, so the picture can be looked at
        const QList<int> sizes{16, 24, 32};
        QImage area(2 * (16 + 24 + 32 + 4 * 8) * scale, 2 * (32 + 16) * scale, QImage::Format_ARGB32);
        QPainter painter(&area);
        const QColor grounds[] = {QColor(0xF3, 0xF3, 0xF3), QColor(0x20, 0x20, 0x20)};
        for (int row = 0; row < 2; ++row) {
            painter.fillRect(0, row * area.height() / 2, area.width(), area.height() / 2, grounds[row]);
            int x = 8;
            for (const QIcon &icon : {PopoverTray::normalIcon(), PopoverTray::alertIcon()}) {
                for (const int size : sizes) {
                    const QImage mark = icon.pixmap(size).toImage();
                    painter.drawImage(QRect(x * scale, (row * 48 + 8) * scale, size * scale, size * scale), mark);
                    x += size + 8;
                }
            }
        }
        painter.end();
        QVERIFY(area.save(snapshot(QStringLiteral("tray_icons_light_dark.png"))));
    }

    void exit_releasesTheHotKeyAndTheIconThenEnds()
    {
        HostPanel panel;
        QVERIFY(panel.create());
        panel.window->tray()->action(PopoverTray::kExit)->trigger();
        QVERIFY(!panel.hotKey->isRegistered());
        QVERIFY(!panel.tray->isShown());
        QVERIFY(!panel.window->hasWindow());
        QCOMPARE(panel.quits, QList<int>{0});
    }

    void noNotificationArea_leavesTheHotKeyWorking()
    {
        HostPanel panel;
        panel.tray->setAvailable(false);
        QVERIFY(panel.create());
        QVERIFY(!panel.tray->isShown());
        // The icon keeps following the alert dot, for when a notification area appears.
        panel.window->setAlertDot(true);
        QCOMPARE(panel.tray->icon().pixmap(32).toImage(), PopoverTray::alertIcon().pixmap(32).toImage());
        panel.hotKey->press();
        QVERIFY(!panel.window->isVisible());
    }
};

QUORVEL_TEST_MAIN(TestPopoverTray)
#include "tst_popover_tray.moc"
