#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/floating_buttons/button_state_notifier.h"
#include "app/shell/floating_buttons/drag_button.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/shell/floating_buttons/floating_buttons_layer.h"
#include "app/shell/hide_popover_button.h"
#include "app/shell/main_screen/main_screen.h"
#include "app/shell/main_screen/main_screen_state.h"
#include "app/shell/my_app.h"
#include "app/ui/sheet/bottom_sheet.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/window_drag/window_drag_exclusion_registry.h"
#include "app/ui/window_drag/window_drag_overlay.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>

using namespace quorvel;
using app::DragButton;
using app::FloatingButtonsLayer;

namespace {

const QSizeF kWindow(428, 700);

// The holders and the preferences of one root, with the floating layer over a 428 x 700 window.
struct Fixture {
    explicit Fixture(engine::Preferences &preferences) : state(preferences)
    {
        window.resize(kWindow.toSize());
        page = new QPushButton(&window);
        page->setGeometry(window.rect());
        layer = new FloatingButtonsLayer(state, visibility, bottomSheet, preferences, &window);
        layer->setGeometry(window.rect());
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the window was not exposed");
    }

    app::ButtonStateNotifier state;
    app::DragButtonsVisibilityNotifier visibility;
    app::BottomSheetNotifier bottomSheet;
    QWidget window;
    QPushButton *page;
    FloatingButtonsLayer *layer;
};

QPoint centreOf(const QWidget *widget)
{
    return widget->geometry().center();
}

} // namespace

class TestDragButton : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    std::unique_ptr<engine::Preferences> m_preferences;

private slots:
    void init()
    {
        m_preferences = std::make_unique<engine::Preferences>(m_dir.filePath(QStringLiteral("prefs.ini")));
        m_preferences->clear();
        app::S::load(QStringLiteral("en"));
    }

    void cleanup()
    {
        engine::Preferences::setInstanceForTests(nullptr);
        m_preferences.reset();
        app::WindowDragExclusionRegistry::instance().clearForTests();
        app::S::load(QStringLiteral("en"));
    }

    void clamp_data()
    {
        QTest::addColumn<QPointF>("position");
        QTest::addColumn<QPointF>("clamped");
        QTest::newRow("inside") << QPointF(100, 200) << QPointF(100, 200);
        QTest::newRow("past the left and top") << QPointF(-80, -30) << QPointF(-22.5, -22.5);
        QTest::newRow("past the right and bottom") << QPointF(500, 900) << QPointF(405.5, 677.5);
        QTest::newRow("exactly half out") << QPointF(-22.5, 677.5) << QPointF(-22.5, 677.5);
    }

    void clamp()
    {
        QFETCH(QPointF, position);
        QFETCH(QPointF, clamped);
        QCOMPARE(DragButton::clampPosition(position, kWindow), clamped);
    }

    void defaultPosition_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("0: 24 px from the top-right corner") << 0 << QPointF(359, 24);
        QTest::newRow("2") << 2 << QPointF(359, 79);
        QTest::newRow("5") << 5 << QPointF(359, 134);
        QTest::newRow("6") << 6 << QPointF(359, 189);
        QTest::newRow("7") << 7 << QPointF(359, 244);
        QTest::newRow("8") << 8 << QPointF(359, 299);
        QTest::newRow("9") << 9 << QPointF(359, 354);
        QTest::newRow("10") << 10 << QPointF(359, 409);
    }

    void defaultPosition()
    {
        QFETCH(int, id);
        QFETCH(QPointF, position);
        const QPointF place = DragButton::defaultPosition(id, kWindow);
        QCOMPARE(place, position);
        // Wholly inside the standard window.
        QVERIFY(QRectF(QPointF(0, 0), kWindow).contains(QRectF(place, QSizeF(DragButton::kSize, DragButton::kSize))));
        // A low window keeps it half inside, like a drag.
        QCOMPARE(DragButton::defaultPosition(id, QSizeF(428, 100)).y(), std::min(position.y(), 100 - 22.5));
    }

    // Where the corner place would cover a control, the row starts at the nearest place 6 px clear of every control.
    void defaultPosition_keepsClearOfControls_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QList<QRectF>>("controls");
        QTest::addColumn<QPointF>("plus");
        const QRectF timerBar(187, 13, 229, 30);
        const QRectF options(390, 62, 32, 32);
        QTest::newRow("nothing beneath") << kWindow << QList<QRectF>{} << QPointF(359, 24);
        QTest::newRow("a control elsewhere") << kWindow << QList<QRectF>{QRectF(20, 300, 100, 40)} << QPointF(359, 24);
        // In its own row first (below the header it would sit on the pages' first fields): left of the bar.
        QTest::newRow("left of the timer bar") << kWindow << QList<QRectF>{timerBar} << QPointF(136, 24);
        QTest::newRow("left of the timer bar, the options button below")
            << kWindow << QList<QRectF>{timerBar, options} << QPointF(136, 24);
        QTest::newRow("compact: left of the timer bar")
            << QSizeF(428, 57) << QList<QRectF>{timerBar} << QPointF(136, 24);
        // With the whole row taken, the nearest place off it.
        QTest::newRow("row taken: below it") << kWindow << QList<QRectF>{QRectF(0, 13, 428, 30)} << QPointF(359, 49);
        QTest::newRow("no clear place: the corner")
            << QSizeF(428, 57) << QList<QRectF>{QRectF(0, 0, 428, 57)} << QPointF(359, 24);
    }

    void defaultPosition_keepsClearOfControls()
    {
        QFETCH(QSizeF, window);
        QFETCH(QList<QRectF>, controls);
        QFETCH(QPointF, plus);
        QCOMPARE(DragButton::defaultPosition(0, window, 0.0, controls), plus);
        // The rest of the row follows the new-order button down.
        QCOMPARE(DragButton::defaultPosition(2, window, 0.0, controls),
                 DragButton::clampPosition(plus + QPointF(0, DragButton::kStackSpacing), window));
    }

    // In the program's own window, full and compact, the new-order button at its default place leaves the timer
    // bar's pomodoro button and compact arrow, and the options button, free to see and to click.
    void root_newOrderButtonLeavesTheTimerBarFree_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("full") << QSize(428, 700);
        QTest::newRow("compact") << QSize(428, 57);
    }

    void root_newOrderButtonLeavesTheTimerBarFree()
    {
        QFETCH(QSize, size);
        engine::Preferences::setInstanceForTests(m_preferences.get());
        app::DropZoneManager::instance().resetForTests();
        app::AppContext context{app::DatabaseHelper::instance()};
        engine::BinaryMessenger messenger;
        app::MyApp root(new app::MainScreen(context), std::nullopt, messenger);
        root.resize(size);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        DragButton *plus = root.floatingButtons()->button(0);
        QVERIFY(plus && plus->isVisible());
        const auto inRoot = [&root](const char *name) {
            const auto *widget = root.findChild<QWidget *>(QLatin1String(name));
            return widget && widget->isVisible() ? QRect(widget->mapTo(&root, QPoint(0, 0)), widget->size()) : QRect();
        };
        const QRect pomodoro = inRoot("timerPomodoro");
        const QRect compact = inRoot("timerCompact");
        QVERIFY(!pomodoro.isEmpty() && !compact.isEmpty());
        QTRY_VERIFY(!plus->geometry().intersects(pomodoro));
        QVERIFY(!plus->geometry().intersects(compact));
        QVERIFY(!plus->geometry().intersects(inRoot("optionsButton")));
        // At least half of it in the window, as everywhere.
        const QRect inside = plus->geometry().intersected(root.rect());
        QVERIFY(2 * inside.width() >= plus->width() && 2 * inside.height() >= plus->height());
        if (size.height() < 100)
            return;
        // A page opened under it leaves it where it is: the buttons float over pages.
        const QRect before = plus->geometry();
        context.bottomSheet().openBottomSheetWithIndex(app::BottomSheetNotifier::kClients);
        QTRY_VERIFY(app::BottomSheet::openOn(root.findChild<app::MainScreenState *>()));
        QTest::qWait(300);
        QCOMPARE(plus->geometry(), before);
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            root.grab().save(qEnvironmentVariable("QUORVEL_PNG_DIR") +
                             QStringLiteral("/floating_plus_%1.png").arg(QTest::currentDataTag()));
    }

    void layer_holdsTheRowAndShowsTheVisibleButtons()
    {
        Fixture fixture(*m_preferences);
        QList<int> ids;
        for (const DragButton *button : fixture.layer->buttons())
            ids.append(button->id());
        QCOMPARE(ids, (QList<int>{0, 2, 5, 7, 8, 9, 10}));
        // First start: only the new-order button, 24 px from the top-right corner.
        QVERIFY(fixture.layer->isVisible());
        for (const DragButton *button : fixture.layer->buttons())
            QCOMPARE(button->isVisible(), button->id() == 0);
        QCOMPARE(fixture.layer->button(0)->geometry(), QRect(359, 24, 45, 45));

        // Ticked on in the dialog: shown at once at its default place, inside the window.
        fixture.state.toggleButtonVisibility(10, true);
        QVERIFY(fixture.layer->button(10)->isVisible());
        QCOMPARE(fixture.layer->button(10)->geometry(), QRect(359, 409, 45, 45));
        fixture.state.toggleButtonVisibility(10, false);
        QVERIFY(!fixture.layer->button(10)->isVisible());
    }

    // The new-order button over the top edge of a white sheet: the arms of its "+" stand out at 3 to 1 from what lies
    // beside them, over the dark screen above the edge and over the sheet below it.
    void icon_standsOutOverTheEdgeOfAWhiteSheet()
    {
        Fixture fixture(*m_preferences);
        const auto ground = [&](const QColor &colour, const QRect &place) {
            auto *widget = new QWidget(&fixture.window);
            QPalette palette = widget->palette();
            palette.setColor(QPalette::Window, colour);
            widget->setPalette(palette);
            widget->setAutoFillBackground(true);
            widget->setGeometry(place);
            widget->stackUnder(fixture.layer);
            widget->show();
        };
        DragButton *button = fixture.layer->button(0);
        const QRect at = button->geometry();
        ground(app::AppColors::screenBackground(), fixture.window.rect());
        ground(app::AppColors::sheetBackground(), QRect(0, at.center().y() + 2, int(kWindow.width()), 600));
        const QPointF centre = QRectF(at).center();
        const qreal arm = DragButton::kIconSize * 0.2;
        const auto standsOut = [&](qreal dy) {
            // Across the arm, the pixel that stands out most from the glass beside it (its edges are smoothed).
            const QImage shot = fixture.window.grab().toImage();
            const QColor beside = shot.pixelColor((centre + QPointF(arm, dy)).toPoint());
            double most = 1.0;
            for (int dx = -2; dx <= 2; ++dx)
                most = std::max(
                    most, app::AppColors::contrastRatio(shot.pixelColor((centre + QPointF(dx, dy)).toPoint()), beside));
            return most;
        };
        QTRY_VERIFY2(standsOut(arm) >= app::AppColors::kMarkContrast, qPrintable(QString::number(standsOut(arm))));
        QVERIFY2(standsOut(-arm) >= app::AppColors::kMarkContrast, qPrintable(QString::number(standsOut(-arm))));
        QVERIFY(tests::savePngIfAsked(&fixture.window, QStringLiteral("new_order_button_over_sheet.png")));
    }

    void layer_passesOtherClicksToThePage()
    {
        Fixture fixture(*m_preferences);
        QSignalSpy pageClicks(fixture.page, &QPushButton::clicked);
        QTest::mouseClick(fixture.window.windowHandle(), Qt::LeftButton, {}, QPoint(100, 300));
        QCOMPARE(pageClicks.size(), 1);
        // A click on the button opens its page and does not reach the page beneath.
        QTest::mouseClick(fixture.window.windowHandle(), Qt::LeftButton, {}, centreOf(fixture.layer->button(0)));
        QCOMPARE(pageClicks.size(), 1);
        QCOMPARE(fixture.bottomSheet.requestedIndex(), 0);
        QVERIFY(fixture.bottomSheet.isOpen());
        QVERIFY(!fixture.layer->button(0)->position());
    }

    void drag_data()
    {
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<QPointF>("position");
        QTest::newRow("within") << QPoint(-100, 200) << QPointF(259, 224);
        QTest::newRow("against the right and top") << QPoint(300, -300) << QPointF(405.5, -22.5);
        QTest::newRow("against the left and bottom") << QPoint(-600, 900) << QPointF(-22.5, 677.5);
    }

    void drag()
    {
        QFETCH(QPoint, by);
        QFETCH(QPointF, position);
        Fixture fixture(*m_preferences);
        DragButton *button = fixture.layer->button(0);
        QWindow *window = fixture.window.windowHandle();
        const QPoint start = centreOf(button);
        QTest::mousePress(window, Qt::LeftButton, {}, start);
        QVERIFY(button->isPressed());
        QCOMPARE(button->width(), 47); // stretched while pressed
        for (int step = 1; step <= 4; ++step)
            QTest::mouseMove(window, start + by * step / 4);
        QCOMPARE(*button->position(), position);
        QTest::mouseRelease(window, Qt::LeftButton, {}, start + by);
        QVERIFY(!button->isPressed());
        QCOMPARE(button->width(), 45);
        QVERIFY(!fixture.bottomSheet.isOpen());
        QCOMPARE(m_preferences->getDouble(QStringLiteral("button_x_0")), std::optional(position.x()));
        QCOMPARE(m_preferences->getDouble(QStringLiteral("button_y_0")), std::optional(position.y()));

        // The next start puts it where it was left.
        Fixture again(*m_preferences);
        QCOMPARE(*again.layer->button(0)->position(), position);
    }

    void positionNeedsBothCoordinates()
    {
        m_preferences->setDouble(QStringLiteral("button_x_2"), 10.0);
        m_preferences->setDouble(QStringLiteral("button_x_5"), 20.0);
        m_preferences->setDouble(QStringLiteral("button_y_5"), 30.0);
        Fixture fixture(*m_preferences);
        QVERIFY(!fixture.layer->button(2)->position());
        QCOMPARE(*fixture.layer->button(5)->position(), QPointF(20, 30));
    }

    void hidingOwners_emptyTheLayer()
    {
        Fixture fixture(*m_preferences);
        QObject game;
        QObject menu;
        fixture.visibility.hide(&menu);
        fixture.visibility.hide(&game);
        QTRY_VERIFY(!fixture.layer->isVisible());
        fixture.visibility.show(&game);
        QCoreApplication::processEvents();
        QVERIFY(!fixture.layer->isVisible());
        fixture.visibility.show(&menu);
        QTRY_VERIFY(fixture.layer->isVisible());
        QVERIFY(fixture.layer->button(0)->isVisible());
    }

    void root_placesTheLayersAndTheTextCleanerInPolish()
    {
        engine::Preferences::setInstanceForTests(m_preferences.get());
        app::AppContext context{app::DatabaseHelper::instance()};
        engine::BinaryMessenger messenger;
        context.buttonState().toggleButtonVisibility(2, true);
        context.buttonState().toggleButtonVisibility(6, true);
        context.buttonState().toggleButtonVisibility(9, true);
        auto *home = new QWidget;
        home->setStyleSheet(QStringLiteral("background: #1b1d22;"));
        app::MyApp root(home, std::nullopt, messenger);
        root.resize(428, 700);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));

        FloatingButtonsLayer *layer = root.floatingButtons();
        QVERIFY(layer);
        QCOMPARE(layer->buttons().size(), 7);
        QVERIFY(!layer->button(6));
        QCOMPARE(root.dragOverlay()->geometry(), QRect(0, 0, 428, 72));
        QCOMPARE(root.dragOverlay()->dragThreshold(), 6.0);
        // Stacked in order above the page: the drag strip, the hide handle, the floating buttons.
        const QObjectList children = root.children();
        const auto place = [&children](QObject *child) { return children.indexOf(child); };
        QVERIFY(place(home) < place(root.dragOverlay()));
        QVERIFY(place(root.dragOverlay()) < place(root.hideHandle()));
        QVERIFY(place(root.hideHandle()) < place(layer));

        root.setLocale(QStringLiteral("pl"));
        QCOMPARE(root.floatingButtons()->buttons().size(), 8);
        QVERIFY(root.floatingButtons()->button(6)->isVisible());
        QTest::qWait(50);
        root.grab().save(QDir::tempPath() + QStringLiteral("/root_floating_buttons.png"));

        // A press on the new-order button in the drag strip drags the button, not the window.
        QVERIFY(app::WindowDragExclusionRegistry::instance().shouldBlock(QPointF(380, 40)));
        root.setLocale(QStringLiteral("en"));
        QVERIFY(!root.floatingButtons()->button(6));
    }
};

QUORVEL_TEST_MAIN(TestDragButton)
#include "tst_drag_button.moc"
