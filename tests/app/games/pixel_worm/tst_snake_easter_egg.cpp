// The Pixel Worm screen over scripted food: its timer and the speed-ups, the keys, the pause, the end of a game and
// what the board shows (pictures for a person to look at when QUORVEL_PNG_DIR is set).
#include "app/games/common/game_services.h"
#include "app/games/pixel_worm/pixel_worm_board.h"
#include "app/games/pixel_worm/pixel_worm_game.h"
#include "app/games/pixel_worm/snake_easter_egg.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/page/full_page.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/app/games/scripted_random.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::app::test::ScriptedRandom;
using Direction = PixelWormGame::Direction;

namespace {

constexpr int kGrid = PixelWormGame::kGridSize;

void queueCell(ScriptedRandom &random, QPoint cell)
{
    random.queueInt(cell.x(), kGrid);
    random.queueInt(cell.y(), kGrid);
}

// The screen laid over a panel-sized window as the menu opens it, with a field of the page below that could take
// the keys, its first food where the test wants it.
struct Fixture {
    ScriptedRandom random;
    std::unique_ptr<QWidget> window;
    QPointer<SnakeEasterEgg> screen;

    explicit Fixture(QPoint firstFood = {0, 0})
    {
        queueCell(random, firstFood);
        window = tests::programWindow(QSize(428, 720));
        auto *below = new QLineEdit(window.get());
        below->show();
        below->setFocus();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window was not activated");
        GameServices services;
        services.random = &random;
        screen = new SnakeEasterEgg(services);
        FullPage::push(window.get(), screen);
        QCoreApplication::processEvents();
    }

    PixelWormGame &game() { return screen->game(); }
    QTimer &timer() { return screen->gameTimer(); }
    // One timeout of the game's timer, as the event loop would deliver it.
    void tick() { QMetaObject::invokeMethod(&timer(), "timeout", Qt::DirectConnection); }
    void press(int key, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
        QApplication::sendEvent(screen->board(), &event);
        QVERIFY(event.isAccepted());
    }
    QuorvelDialog *dialog() const
    {
        const auto dialogs = window->findChildren<QuorvelDialog *>();
        for (QuorvelDialog *found : dialogs) {
            if (found->isVisible())
                return found;
        }
        return nullptr;
    }
    QuorvelDialogAction *action(const QString &label) const
    {
        QuorvelDialog *shown = dialog();
        if (!shown)
            return nullptr;
        for (QWidget *widget : shown->actions()) {
            auto *button = qobject_cast<QuorvelDialogAction *>(widget);
            if (button && button->text() == label)
                return button;
        }
        return nullptr;
    }
    // The colour at the centre of a cell of the board.
    QColor cellColor(const QImage &image, QPoint cell) const
    {
        const QRectF board = screen->board()->boardRect();
        const qreal side = (board.width() - 2 * PixelWormBoard::kBorderWidth) / kGrid;
        const QPointF centre = board.topLeft() + QPointF(PixelWormBoard::kBorderWidth, PixelWormBoard::kBorderWidth) +
                               QPointF((cell.x() + 0.5) * side, (cell.y() + 0.5) * side);
        const QPoint at = screen->board()->mapTo(screen.data(), centre.toPoint());
        return image.pixelColor(at);
    }
};

} // namespace

class TestSnakeEasterEgg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void startsAGameAtOnceOnAThreeHundredMillisecondTimer()
    {
        Fixture fixture({5, 5});
        QVERIFY(fixture.game().isRunning());
        QCOMPARE(fixture.game().food(), QPoint(5, 5));
        QVERIFY(fixture.timer().isActive());
        QCOMPARE(fixture.timer().interval(), 300);
        QCOMPARE(fixture.screen->board()->scoreTexts(),
                 (QStringList{QStringLiteral("Score: 0"), QStringLiteral("Length: 1"), QStringLiteral("Speed: 10")}));
        fixture.tick();
        QCOMPARE(fixture.game().head(), QPoint(13, 12));
    }

    void keysSteerAndRepeatsDoNothing()
    {
        Fixture fixture;
        fixture.press(Qt::Key_Up, true);
        QCOMPARE(fixture.game().direction(), Direction::Right);
        fixture.press(Qt::Key_Up);
        QCOMPARE(fixture.game().direction(), Direction::Up);
        // A key the game has no use for is taken all the same.
        fixture.press(Qt::Key_Q);
        fixture.tick();
        QCOMPARE(fixture.game().head(), QPoint(12, 11));
    }

    void spacePausesWithoutStoppingTheTimer()
    {
        Fixture fixture;
        fixture.press(Qt::Key_Space);
        QVERIFY(fixture.game().isPaused());
        QVERIFY(fixture.timer().isActive());
        QCOMPARE(fixture.timer().interval(), 300);
        fixture.tick();
        fixture.tick();
        QCOMPARE(fixture.game().head(), QPoint(12, 12));
        fixture.press(Qt::Key_Space);
        QVERIFY(!fixture.game().isPaused());
        QVERIFY(fixture.timer().isActive());
        QCOMPARE(fixture.timer().interval(), 300);
        fixture.tick();
        QCOMPARE(fixture.game().head(), QPoint(13, 12));
    }

    void theTimerFollowsTheSpeedUps()
    {
        // Five foods in a row along row 12: the fifth meal brings 50 points and a 280 ms timer.
        Fixture fixture({13, 12});
        for (int x = 14; x <= 18; ++x) {
            QCOMPARE(fixture.timer().interval(), 300);
            queueCell(fixture.random, {x, 12});
            fixture.tick();
        }
        QCOMPARE(fixture.game().score(), 50);
        QVERIFY(fixture.timer().isActive());
        QCOMPARE(fixture.timer().interval(), 280);
        QCOMPARE(fixture.screen->board()->scoreTexts().constLast(), QStringLiteral("Speed: 12"));
    }

    void theEndOffersAnotherGameOrTheWayOut()
    {
        Fixture fixture;
        QSignalSpy closed(fixture.screen.data(), &GameScreen::closed);
        for (int tick = 0; tick < 13; ++tick)
            fixture.tick();
        QVERIFY(!fixture.game().isRunning());
        QVERIFY(!fixture.timer().isActive());
        QVERIFY(fixture.dialog());
        QTRY_VERIFY(fixture.dialog()->isActiveWindow());
        auto *content = qobject_cast<QLabel *>(fixture.dialog()->content());
        QVERIFY(content);
        QCOMPARE(content->text(), QStringLiteral("Final Score: 0\nWorm Length: 1"));
        QVERIFY(fixture.action(QStringLiteral("Exit")));
        QuorvelDialogAction *again = fixture.action(QStringLiteral("Play Again"));
        QVERIFY(again);
        QCOMPARE(again->textColor(), QColor(0xFF4CAF50));

        queueCell(fixture.random, {3, 3});
        again->click();
        QTRY_VERIFY(!fixture.dialog());
        // The keys reach the new game.
        QTRY_VERIFY(fixture.screen->board()->hasFocus());
        QVERIFY(fixture.game().isRunning());
        QCOMPARE(fixture.game().body(), QList<QPoint>{QPoint(12, 12)});
        QCOMPARE(fixture.game().food(), QPoint(3, 3));
        QVERIFY(fixture.timer().isActive());
        QCOMPARE(fixture.timer().interval(), 300);
        QCOMPARE(closed.count(), 0);

        for (int tick = 0; tick < 13; ++tick)
            fixture.tick();
        QuorvelDialogAction *exit = fixture.action(QStringLiteral("Exit"));
        QVERIFY(exit);
        QCOMPARE(exit->textColor(), QColor(Qt::white));
        exit->click();
        QTRY_COMPARE(closed.count(), 1);
        QTRY_VERIFY(!fixture.screen);
    }

    void drawsTheBoardMidGame()
    {
        Fixture fixture;
        PixelWormGame &game = fixture.game();
        game.setPosition({{6, 8}, {5, 8}, {4, 8}, {4, 9}, {4, 10}, {5, 10}}, Direction::Right, {15, 4});
        fixture.screen->board()->update();
        const QRectF board = fixture.screen->board()->boardRect();
        // The largest square that fits: here the body's whole width.
        QCOMPARE(board.width(), qreal(fixture.screen->board()->width()));
        QCOMPARE(board.height(), board.width());

        QImage image = fixture.screen->grab().toImage();
        QCOMPARE(fixture.cellColor(image, {6, 8}), PixelWormBoard::kHeadColor);
        QCOMPARE(fixture.cellColor(image, {5, 10}), PixelWormBoard::kBodyColor);
        QCOMPARE(fixture.cellColor(image, {15, 4}), PixelWormBoard::kFoodColor);
        QCOMPARE(fixture.cellColor(image, {20, 20}), QColor(Qt::black));
        const QPoint border = fixture.screen->board()->mapTo(fixture.screen.data(),
                                                             QPoint(int(board.center().x()), int(board.top()) + 1));
        QCOMPARE(image.pixelColor(border), QColor(Qt::white));
        // The head's glow lies over the cell above it, which is drawn before the head.
        const QRectF rect = board.adjusted(2, 2, -2, -2);
        const qreal side = rect.width() / kGrid;
        const QPoint gap = fixture.screen->board()->mapTo(
            fixture.screen.data(), QPointF(rect.left() + 6.5 * side, rect.top() + 8 * side - 1).toPoint());
        const QColor glow = image.pixelColor(gap);
        QVERIFY2(glow.green() > glow.red() && glow.green() > 20, qPrintable(glow.name()));
        QVERIFY(tests::savePngIfAsked(fixture.screen.data(), QStringLiteral("pixel-worm-playing.png")));

        // At twice the pixels the cells keep their colours and places.
        PixelWormBoard *body = fixture.screen->board();
        QImage sharp(body->size() * 2, QImage::Format_ARGB32_Premultiplied);
        sharp.setDevicePixelRatio(2);
        sharp.fill(Qt::transparent);
        body->render(&sharp);
        auto sharpCell = [&](QPoint cell) {
            const QPointF centre(rect.left() + (cell.x() + 0.5) * side, rect.top() + (cell.y() + 0.5) * side);
            return sharp.pixelColor((centre * 2).toPoint());
        };
        QCOMPARE(sharpCell({6, 8}), PixelWormBoard::kHeadColor);
        QCOMPARE(sharpCell({4, 9}), PixelWormBoard::kBodyColor);
        QCOMPARE(sharpCell({15, 4}), PixelWormBoard::kFoodColor);
        QCOMPARE(sharpCell({5, 9}), QColor(Qt::black));

        fixture.press(Qt::Key_Space);
        image = fixture.screen->grab().toImage();
        // Black at 54 % over the head's light green.
        const QColor shaded = fixture.cellColor(image, {6, 8});
        QVERIFY2(qAbs(shaded.green() - qRound(0xC3 * 0.46)) <= 2, qPrintable(shaded.name()));
        QVERIFY(tests::savePngIfAsked(fixture.screen.data(), QStringLiteral("pixel-worm-paused.png")));
    }
};

QUORVEL_TEST_MAIN(TestSnakeEasterEgg)
#include "tst_snake_easter_egg.moc"
