#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/navigation/nav_bar_button.h"
#include "app/shell/navigation/navigation_geometry.h"
#include "app/shell/navigation/navigation_widget.h"
#include "app/shell/navigation/tools_menu.h"
#include "app/shell/page_registry.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QEnterEvent>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <memory>

using namespace quorvel::app;
using G = NavigationGeometry;

namespace {

constexpr QSize kWindowSize(428, 700);
const QColor kWindowColor(0x12, 0x13, 0x16);

// A dark 428 x 700 window that is the scaffold, with the bar along its bottom edge.
class Scaffold : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), kWindowColor); }
};

struct Fixture {
    explicit Fixture(int barWidth = kWindowSize.width())
    {
        DropZoneManager::instance().resetForTests();
        window->resize(kWindowSize);
        bar = new NavigationWidget(
            context, window.get(), [this] { ++closedCount; }, window.get());
        bar->setGeometry(0, kWindowSize.height() - G::kHeight, barWidth, G::kHeight);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qWarning("the test window was not exposed");
    }

    NavBarButton *button(const char *name) const { return bar->findChild<NavBarButton *>(QLatin1String(name)); }
    NavBarButton *tools() const { return button("toolsButton"); }
    BottomSheet *openSheet() const { return BottomSheet::openOn(window.get()); }
    // Clicks at a point of the window as the pointer would: the window decides which widget takes it.
    void clickWindowAt(QPoint point) const { QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, point); }
    void openMenuAndSettle() const
    {
        QTest::mouseClick(tools(), Qt::LeftButton);
        QVERIFY(bar->isMenuOpen());
        QTRY_COMPARE(bar->toolsMenu()->progress(), 1.0);
    }

    AppContext context{DatabaseHelper::instance()};
    std::unique_ptr<QWidget> window = std::make_unique<Scaffold>();
    NavigationWidget *bar = nullptr;
    int closedCount = 0;
};

QString topZone()
{
    const QStringList &stack = DropZoneManager::instance().stack();
    return stack.isEmpty() ? QString() : stack.last();
}

void sendEnter(QWidget *widget, QPointF at)
{
    QEnterEvent event(at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

void sendEnter(QWidget *widget)
{
    sendEnter(widget, QRectF(widget->rect()).center());
}

void sendLeave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

// The page that the page table builds for an index, told apart by its class and object name.
QString pageIdentity(const QWidget *page)
{
    return QString::fromLatin1(page->metaObject()->className()) + u'/' + page->objectName();
}

QString pageIdentity(AppContext &context, int index)
{
    const std::unique_ptr<QWidget> page(
        PageRegistry::builtIn().createPage(index, PageServices{context, DatabaseHelper::instance()}));
    return pageIdentity(page.get());
}

} // namespace

class TestNavigationWidget : public QObject {
    Q_OBJECT

private slots:
    void init() { S::load(QStringLiteral("en")); }
    void cleanup() { S::load(QStringLiteral("en")); }

    void menuWidth_data()
    {
        QTest::addColumn<int>("bubbles");
        QTest::addColumn<double>("width");
        QTest::newRow("none") << 0 << 0.0;
        QTest::newRow("one") << 1 << 40.0;
        QTest::newRow("four") << 4 << 196.0;
        QTest::newRow("five") << 5 << 248.0;
    }
    void menuWidth()
    {
        QFETCH(int, bubbles);
        QFETCH(double, width);
        QCOMPARE(G::menuWidth(bubbles), width);
    }

    void menuLeft_data()
    {
        QTest::addColumn<double>("anchorX");
        QTest::addColumn<double>("menuWidth");
        QTest::addColumn<double>("barWidth");
        QTest::addColumn<double>("left");
        QTest::newRow("centred over the anchor") << 293.0 << 196.0 << 428.0 << 195.0;
        QTest::newRow("near the left edge") << 40.0 << 196.0 << 428.0 << 0.0;
        QTest::newRow("near the right edge") << 420.0 << 248.0 << 428.0 << 180.0;
        QTest::newRow("bar narrower than the menu") << 150.0 << 248.0 << 200.0 << 0.0;
    }
    void menuLeft()
    {
        QFETCH(double, anchorX);
        QFETCH(double, menuWidth);
        QFETCH(double, barWidth);
        QFETCH(double, left);
        QCOMPARE(G::menuLeft(anchorX, menuWidth, barWidth), left);
    }

    void layout()
    {
        // Three 37 px buttons 42 px apart, centred in the strip; the menu's box 60 px above the bar's bottom.
        QCOMPARE(G::buttonRect(0, 428), QRectF(116.5, 43.5, 37, 37));
        QCOMPARE(G::buttonRect(2, 428).center(), QPointF(293, 62));
        QCOMPARE(G::menuRect(293, 4, 428), QRectF(195, -10, 196, 50));
        QCOMPARE(G::bubbleRect(1), QRectF(52, 5, 40, 40));
    }

    void bubbleValue_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<double>("controller");
        QTest::addColumn<double>("value");
        QTest::newRow("first, closed") << 0 << 0.0 << 0.0;
        QTest::newRow("first, end of its interval") << 0 << 0.6 << 1.0;
        QTest::newRow("second, start of its interval") << 1 << 0.15 << 0.0;
        QTest::newRow("third, half way") << 2 << 0.6 << G::elasticOut(0.5);
        QTest::newRow("fifth, start of its interval") << 4 << 0.6 << 0.0;
        QTest::newRow("fifth, interval clamped at 1") << 4 << 0.8 << G::elasticOut(0.5);
        QTest::newRow("past the fifth uses the fifth") << 7 << 0.8 << G::elasticOut(0.5);
        QTest::newRow("fifth, open") << 4 << 1.0 << 1.0;
    }
    void bubbleValue()
    {
        QFETCH(int, position);
        QFETCH(double, controller);
        QFETCH(double, value);
        QCOMPARE(G::bubbleValue(position, controller), value);
    }

    void elasticCurve()
    {
        QCOMPARE(G::bubbleInterval(4).begin, 0.6);
        QCOMPARE(G::bubbleInterval(4).end, 1.0);
        double peak = 0;
        for (int step = 0; step <= 1000; ++step) {
            const double value = G::elasticOut(step / 1000.0);
            QVERIFY(value >= 0);
            peak = std::max(peak, value);
        }
        // The bubbles overshoot, and the overshoot fits the room drawn around the menu's box.
        QVERIFY(peak > 1.2);
        QVERIFY((peak - 1) * G::kBubbleSize / 2 + 5 < (G::kMenuHeight - G::kBubbleSize) / 2 + ToolsMenu::kOverhang);
        QCOMPARE(G::bubbleOpacity(peak), 1.0);
        QCOMPARE(G::bubbleOpacity(0.4), 0.4);
    }

    void bubblesFollowLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<AppIcon>>("icons");
        const QList<AppIcon> tools{AppIcon::Image, AppIcon::FormatShapes, AppIcon::Colorize, AppIcon::Dashboard};
        for (const char *language : {"en", "de", "es", "fr"})
            QTest::newRow(language) << QString::fromLatin1(language) << tools;
        QTest::newRow("pl") << QStringLiteral("pl") << (QList<AppIcon>{AppIcon::TextFields} + tools);
        QTest::newRow("pl_PL") << QStringLiteral("pl_PL") << (QList<AppIcon>{AppIcon::TextFields} + tools);
    }
    void bubblesFollowLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QList<AppIcon>, icons);
        S::load(language);
        Fixture f;
        f.openMenuAndSettle();
        ToolsMenu *menu = f.bar->toolsMenu();
        QCOMPARE(menu->icons(), icons);
        QCOMPARE(menu->menuRect().width(), int(G::menuWidth(icons.size())));
        QCOMPARE(menu->menuRect().height(), G::kMenuHeight);
        // Centred over the tools button, 60 px above the bar's bottom, above the bar's other widgets.
        const QRectF inBar(f.bar->mapFrom(f.window.get(), menu->menuRect().topLeft()), menu->menuRect().size());
        QVERIFY(qAbs(inBar.center().x() - QRectF(f.tools()->geometry()).center().x()) <= 1);
        QCOMPARE(inBar.bottom(), double(G::kHeight - G::kMenuBottom));
        QCOMPARE(menu->parentWidget(), f.window.get());
        QVERIFY(menu->isVisible());
    }

    void bubblesNameTheirTools_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("en") << QStringLiteral("en")
                            << QStringList{QStringLiteral("DPI Calculator"), QStringLiteral("Popular Formats"),
                                           QStringLiteral("Color Sampler"), QStringLiteral("Reference Board")};
        QTest::newRow("pl: the cleaner first, the board by its name")
            << QStringLiteral("pl") << QStringList{QStringLiteral("Czyściciel tekstu"), QString(), QString(), QString(),
                                                   QStringLiteral("Tablica inspiracji")};
    }

    // Resting the pointer on a bubble shows the tool's name (blank rows: any name).
    void bubblesNameTheirTools()
    {
        QFETCH(QString, language);
        QFETCH(QStringList, names);
        S::load(language);
        Fixture f;
        f.openMenuAndSettle();
        ToolsMenu *menu = f.bar->toolsMenu();
        QCOMPARE(menu->bubbleCount(), names.size());
        for (int position = 0; position < names.size(); ++position) {
            const QPoint at = menu->bubbleCentre(position).toPoint();
            QHelpEvent help(QEvent::ToolTip, at, menu->mapToGlobal(at));
            QApplication::sendEvent(menu, &help);
            QVERIFY(QToolTip::isVisible());
            QVERIFY(!QToolTip::text().isEmpty());
            if (!names[position].isEmpty())
                QCOMPARE(QToolTip::text(), names[position]);
        }
        QToolTip::hideText();
    }

    void menuStaysInsideNarrowBar()
    {
        Fixture f(250);
        f.openMenuAndSettle();
        const QRect menu = f.bar->toolsMenu()->menuRect();
        QCOMPARE(menu.left(), 250 - 196);
        QCOMPARE(menu.right() + 1, 250);
    }

    void hoverOpensAndLeavingClosesLater()
    {
        Fixture f;
        sendEnter(f.tools());
        QVERIFY(f.bar->isMenuOpen());
        sendLeave(f.tools());
        QTest::qWait(60);
        QVERIFY(f.bar->isMenuOpen());
        QTRY_VERIFY(!f.bar->isMenuOpen());
        // Drawn until the bubbles have gone back in.
        QVERIFY(f.bar->toolsMenu()->isVisible());
        QTRY_VERIFY(!f.bar->toolsMenu()->isVisible());
    }

    void pointerTravelsToBubblesAndBack()
    {
        Fixture f;
        sendEnter(f.tools());
        ToolsMenu *menu = f.bar->toolsMenu();
        sendLeave(f.tools());
        sendEnter(menu, menu->bubbleCentre(1));
        QTest::qWait(2 * G::kCloseDelayMs);
        QVERIFY(f.bar->isMenuOpen());

        // Back onto the button, then out of both.
        sendLeave(menu);
        sendEnter(f.tools());
        QTest::qWait(2 * G::kCloseDelayMs);
        QVERIFY(f.bar->isMenuOpen());
        sendLeave(f.tools());
        QTRY_VERIFY(!f.bar->isMenuOpen());
    }

    void overhangIsNotPartOfTheMenu()
    {
        Fixture f;
        sendEnter(f.tools());
        ToolsMenu *menu = f.bar->toolsMenu();
        sendLeave(f.tools());
        sendEnter(menu, QPointF(2, 2));
        QTRY_VERIFY(!f.bar->isMenuOpen());
    }

    // A bubble's click closes the menu under the pointer; the next visit of the tools button still ends with a close.
    void closingUnderThePointerForgetsTheHover()
    {
        Fixture f;
        sendEnter(f.tools());
        ToolsMenu *menu = f.bar->toolsMenu();
        sendLeave(f.tools());
        sendEnter(menu, menu->bubbleCentre(0));
        QTRY_COMPARE(menu->progress(), 1.0);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->bubbleCentre(0).toPoint());
        QVERIFY(!f.bar->isMenuOpen());
        QVERIFY(f.openSheet());
        f.openSheet()->dismissNow();

        sendEnter(f.tools());
        QVERIFY(f.bar->isMenuOpen());
        sendLeave(f.tools());
        QTRY_VERIFY(!f.bar->isMenuOpen());
    }

    // The pointer comes onto the tools button and clicks at once (after a sheet has closed, the usual way to reach
    // the menu): the hover starts bringing the menu out and the click keeps it, instead of closing it again.
    void clickRightAfterTheHoverKeepsTheMenu()
    {
        Fixture f;
        const QPoint tools = f.tools()->geometry().center() + f.bar->pos();
        f.clickWindowAt(f.button("ordersButton")->geometry().center() + f.bar->pos());
        QVERIFY(f.openSheet());
        f.openSheet()->dismissNow();
        QVERIFY(!f.bar->isMenuOpen());

        QTest::mouseMove(f.window->windowHandle(), tools);
        QVERIFY(f.bar->isMenuOpen());
        f.clickWindowAt(tools);
        QVERIFY(f.bar->isMenuOpen());
        QTRY_COMPARE(f.bar->toolsMenu()->progress(), 1.0);
        // Once out, the next click closes it as usual.
        f.clickWindowAt(tools);
        QVERIFY(!f.bar->isMenuOpen());
    }

    void clickingToolsWhileOpenCloses()
    {
        Fixture f;
        sendEnter(f.tools());
        QVERIFY(f.bar->isMenuOpen());
        QTRY_COMPARE(f.bar->toolsMenu()->progress(), 1.0); // the pointer rests on the button before the click
        QTest::mouseClick(f.tools(), Qt::LeftButton);
        QVERIFY(!f.bar->isMenuOpen());
        // The pointer stays over the button: the menu stays closed and at once ignores the pointer.
        QVERIFY(!f.bar->toolsMenu()->isInteractive());
        QTest::qWait(2 * G::kCloseDelayMs);
        QVERIFY(!f.bar->isMenuOpen());
        QTest::mouseClick(f.tools(), Qt::LeftButton);
        QVERIFY(f.bar->isMenuOpen());
    }

    void closedMenuIgnoresPointer()
    {
        Fixture f;
        f.openMenuAndSettle();
        ToolsMenu *menu = f.bar->toolsMenu();
        const QPoint bubble = menu->mapTo(f.window.get(), menu->bubbleCentre(0).toPoint());
        QTest::mouseClick(f.tools(), Qt::LeftButton);
        QVERIFY(menu->isVisible());
        f.clickWindowAt(bubble);
        QVERIFY(!f.openSheet());
        QVERIFY(!f.bar->isMenuOpen());
    }

    void controlsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("bubble");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("zone");
        const QString en = QStringLiteral("en");
        const QString pl = QStringLiteral("pl");
        QTest::newRow("clients") << en << QStringLiteral("clientsButton") << -1 << 5 << DropZoneManager::kAddClient;
        QTest::newRow("orders") << en << QStringLiteral("ordersButton") << -1 << 2 << DropZoneManager::kOrdersCard;
        QTest::newRow("image") << en << QString() << 0 << 7 << DropZoneManager::kOrdersCard;
        QTest::newRow("format shapes") << en << QString() << 1 << 8 << DropZoneManager::kOrdersCard;
        QTest::newRow("colour pipette") << en << QString() << 2 << 10 << DropZoneManager::kOrdersCard;
        // The reference board puts its own zone on top of the one the sheet chose.
        QTest::newRow("dashboard") << en << QString() << 3 << 9 << DropZoneManager::kReferenceBoard;
        QTest::newRow("pl text fields") << pl << QString() << 0 << 6 << DropZoneManager::kOrdersCard;
        QTest::newRow("pl dashboard") << pl << QString() << 4 << 9 << DropZoneManager::kReferenceBoard;
    }
    void controlsOpenTheirPages()
    {
        QFETCH(QString, language);
        QFETCH(QString, button);
        QFETCH(int, bubble);
        QFETCH(int, page);
        QFETCH(QString, zone);
        S::load(language);
        Fixture f;
        DropZoneManager::instance().setActive(DropZoneManager::kOrdersCard);
        DropZoneManager::instance().setActive(DropZoneManager::kCommandCenter);

        // The zone on top when the sheet with its page shows up on the scaffold.
        QString zoneAtArrival;
        struct Arrival : QObject {
            QString *seen = nullptr;
            bool eventFilter(QObject *watched, QEvent *event) override
            {
                if (event->type() == QEvent::Show && qobject_cast<BottomSheet *>(watched))
                    *seen = topZone();
                return false;
            }
        } arrival;
        arrival.seen = &zoneAtArrival;
        qApp->installEventFilter(&arrival);

        if (bubble < 0) {
            f.clickWindowAt(f.button(button.toLatin1().constData())->geometry().center() + f.bar->pos());
        } else {
            f.openMenuAndSettle();
            ToolsMenu *menu = f.bar->toolsMenu();
            f.clickWindowAt(menu->mapTo(f.window.get(), menu->bubbleCentre(bubble).toPoint()));
            QVERIFY(!f.bar->isMenuOpen());
        }
        QVERIFY(f.openSheet());
        QCOMPARE(pageIdentity(f.openSheet()->page()), pageIdentity(f.context, page));
        QCOMPARE(zoneAtArrival, zone);
        QCOMPARE(topZone(), zone);
        QVERIFY(f.context.bottomSheet().isOpen());
        // The bar opens pages directly: the requested index stays as it was.
        QCOMPARE(f.context.bottomSheet().requestedIndex(), 0);

        f.openSheet()->dismissNow();
        QTRY_COMPARE(f.closedCount, 1);
        QVERIFY(!f.context.bottomSheet().isOpen());
    }

    // The bar with its menu open, as drawn in the window; saved for a look when QUORVEL_SHOTS names a folder.
    void drawsOpenMenu()
    {
        S::load(QStringLiteral("pl"));
        Fixture f;
        f.openMenuAndSettle();
        const QImage shot = f.window->grab().toImage();
        const QString folder = qEnvironmentVariable("QUORVEL_SHOTS", QDir::tempPath());
        QVERIFY(shot.save(folder + QStringLiteral("/navigation_widget_open.png")));

        ToolsMenu *menu = f.bar->toolsMenu();
        const qreal ratio = shot.devicePixelRatio();
        const auto pixel = [&](QPointF at) { return shot.pixelColor((at * ratio).toPoint()); };
        for (int position = 0; position < menu->bubbleCount(); ++position) {
            const QPointF centre = menu->mapTo(f.window.get(), menu->bubbleCentre(position));
            // The bubble's dark fill below its icon, lighter than the window; its top reaches above the bar.
            const QColor fill = pixel(centre + QPointF(0, 14));
            QVERIFY2(fill.lightness() > kWindowColor.lightness(), qPrintable(fill.name()));
            QVERIFY(pixel(centre - QPointF(0, 17)).lightness() > kWindowColor.lightness());
            QVERIFY(centre.y() - 17 < f.bar->y());
        }
        // Nothing drawn left of the menu.
        const QRect box = menu->menuRect();
        QCOMPARE(pixel(QPointF(box.left() - 12, box.center().y())).rgb(), kWindowColor.rgb());
    }
};

QUORVEL_TEST_MAIN(TestNavigationWidget)
#include "tst_navigation_widget.moc"
