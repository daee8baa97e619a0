#include "app/games/block_breaker/arkanoid_easter_egg.h"
#include "app/games/block_breaker/block_breaker_board.h"
#include "app/games/block_breaker/block_breaker_painter.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/page/full_page.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/app/games/scripted_random.h"
#include "tests/support/paint_log.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QSignalSpy>

using namespace quorvel::app;
using quorvel::app::test::ScriptedRandom;
using Game = BlockBreakerGame;
using Type = BlockBreakerGame::PowerUpType;

class TestArkanoidEasterEgg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        quorvel::engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void init()
    {
        m_random = std::make_unique<ScriptedRandom>(QList<double>{}, 0.99);
        m_window = quorvel::tests::programWindow(QSize(428, 700));
        GameServices services;
        services.random = m_random.get();
        m_screen = new ArkanoidEasterEgg(services);
        FullPage::push(m_window.get(), m_screen);
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        QTRY_VERIFY(m_screen->board()->hasFocus());
    }

    void cleanup()
    {
        delete m_screen;
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void fieldScale_followsTheWindow_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("428 wide: fitted to the width") << QSizeF(428, 700) << 0.97;
        QTest::newRow("499 wide") << QSizeF(499, 300) << 1.1475;
        QTest::newRow("500 wide: fitted to the height") << QSizeF(500, 770) << 1.0;
        QTest::newRow("short and wide") << QSizeF(900, 485) << 0.5;
        QTest::newRow("tall: at most 1.2") << QSizeF(900, 2000) << 1.2;
    }
    void fieldScale_followsTheWindow()
    {
        QFETCH(QSizeF, window);
        QFETCH(qreal, scale);
        QCOMPARE(BlockBreakerBoard::fieldScale(window), scale);
    }

    // On the 428-pixel panel the field is 388 by 552.9, centred under the score row and the 30-pixel gap.
    void field_drawnAtTheWindowsScale()
    {
        BlockBreakerBoard *board = m_screen->board();
        QCOMPARE(board->scale(), 0.97);
        const QRectF field = board->fieldRect();
        QCOMPARE(field.width(), 388.0);
        QCOMPARE(field.height(), 552.9);
        QCOMPARE(field.center().x(), board->width() / 2.0);
        QVERIFY(field.top() >= BlockBreakerBoard::kGap + 14);

        m_window->resize(900, 770);
        QTRY_COMPARE(board->scale(), 1.0);
        QTRY_COMPARE(board->fieldRect().width(), 400.0);
    }

    // At the start the ball rests on the middle of the paddle, painted white on the blue paddle, and the launch hint
    // darkens the field.
    void start_ballOnThePaddle()
    {
        Game &game = m_screen->game();
        QVERIFY(game.isRunning());
        QVERIFY(game.isBallAttached());
        QCOMPARE(game.ballX(), 200.0);
        QCOMPARE(game.ballY(), 502.0);
        QCOMPARE(game.paddleX(), 160.0);
        QCOMPARE(game.levelBanner().number, std::optional<int>(1));
        QVERIFY(m_screen->loopTimer().isActive());
        QCOMPARE(m_screen->loopTimer().interval(), 16);
        QVERIFY(quorvel::tests::savePngIfAsked(m_screen, QStringLiteral("breaker-start.png")));

        const QImage image = m_screen->board()->grab().toImage();
        const QColor ball = pixelAt(image, 200, 502); // under the hint and the paddle's glow
        QVERIFY2(ball.red() > 190 && ball.green() > 190 && ball.blue() > 190, qPrintable(ball.name()));
        QVERIFY(isBlue(pixelAt(image, 170, 514)));
        // The first and the fourth row's colours, under the hint's 15 % of black.
        QVERIFY(isNear(pixelAt(image, 30, 90), darkened(BlockBreakerPainter::brickColor(0), 0.85)));
        QVERIFY(isNear(pixelAt(image, 30, 162), darkened(BlockBreakerPainter::brickColor(3), 0.85)));
    }

    // The paddle is blue, green while wider than 80 and red while the laser is on.
    void paddle_colouredByItsState()
    {
        Game &game = m_screen->game();
        game.setBall(380, 300, 0, 0); // launched: no hint over the field
        const auto paddleColour = [&] { return pixelAt(m_screen->board()->grab().toImage(), 165, 514); };
        QVERIFY(isBlue(paddleColour()));
        game.activatePowerUp(Type::ExtendPaddle);
        const QColor green = paddleColour();
        QVERIFY2(green.green() > 150 && green.red() < 120 && green.blue() < 120, qPrintable(green.name()));
        game.activatePowerUp(Type::Laser);
        const QColor red = paddleColour();
        QVERIFY2(red.red() > 200 && red.green() < 100, qPrintable(red.name()));
    }

    // Hovering over the field aims the paddle under the pointer; a click on the field launches the ball, and a click
    // beside it does nothing.
    void pointer_aimsAndLaunches()
    {
        BlockBreakerBoard *board = m_screen->board();
        Game &game = m_screen->game();
        const QRectF field = board->fieldRect();
        QTest::mouseClick(board, Qt::LeftButton, {}, QPoint(2, int(field.top()) - 10));
        QVERIFY(game.isBallAttached());

        const QPoint over = (field.topLeft() + QPointF(300 * 0.97, 400 * 0.97)).toPoint();
        QTest::mouseMove(board, over);
        QTRY_COMPARE(qRound(game.paddleTargetX()), 260);

        m_random->queueInt(1, 2);
        QTest::mouseClick(board, Qt::LeftButton, {}, over);
        QVERIFY(!game.isBallAttached());
        QCOMPARE(game.ballDx(), 1.8);
        QCOMPARE(game.ballDy(), -3.0);

        // With the laser on, a click fires.
        game.activatePowerUp(Type::Laser);
        QTest::mouseClick(board, Qt::LeftButton, {}, over);
        QCOMPARE(game.bullets().size(), 1);
    }

    void keys_moveLaunchPauseAndClose()
    {
        BlockBreakerBoard *board = m_screen->board();
        Game &game = m_screen->game();
        QTest::keyClick(board, Qt::Key_Left);
        QCOMPARE(game.paddleX(), 152.0);
        QTest::keyClick(board, Qt::Key_Right);
        QTest::keyClick(board, Qt::Key_Right);
        QCOMPARE(game.paddleX(), 168.0);
        // A held key's repeats do nothing.
        QTest::keyPress(board, Qt::Key_Right);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(board, &repeat);
        QTest::keyRelease(board, Qt::Key_Right);
        QCOMPARE(game.paddleX(), 176.0);

        QTest::keyClick(board, Qt::Key_Space);
        QVERIFY(!game.isBallAttached());
        QTest::keyClick(board, Qt::Key_Space);
        QVERIFY(game.isPaused());
        QVERIFY(quorvel::tests::savePngIfAsked(m_screen, QStringLiteral("breaker-paused.png")));
        const double y = game.ballY();
        m_screen->tick();
        QCOMPARE(game.ballY(), y);
        QTest::keyClick(board, Qt::Key_Left);
        QCOMPARE(game.paddleX(), 176.0);

        QPointer<ArkanoidEasterEgg> screen(m_screen);
        QTest::keyClick(board, Qt::Key_Escape);
        QTRY_VERIFY(!screen);
        m_screen = nullptr;
    }

    // The power-up timers run on the clock, also while the game is paused.
    void powerUpTimers_runWhilePaused()
    {
        Game &game = m_screen->game();
        game.setBall(200, 300, 0, -3);
        game.activatePowerUp(Type::Laser);
        game.pauseGame();
        m_screen->tick(14990);
        QVERIFY(game.isLaserActive());
        m_screen->tick(10);
        QVERIFY(!game.isLaserActive());
    }

    // A field that stands still costs no ticks and no drawing: the loop stops while the ball rests on the paddle
    // with nothing left to move ("Tap to launch!") and while the game is paused, and the player's next move starts it
    // again. While it stands, only an effect's end wakes the screen, at the time the effect has left.
    void loop_standsWhileTheFieldStandsStill()
    {
        Game &game = m_screen->game();
        BlockBreakerBoard *board = m_screen->board();
        const QTimer &loop = m_screen->loopTimer();
        // The level banner fades over 144 ticks, and the loop runs until it has gone.
        for (int i = 0; i < 143; ++i)
            m_screen->tick();
        QVERIFY(loop.isActive());
        m_screen->tick();
        QVERIFY(!game.levelBanner().showing());
        QVERIFY(!loop.isActive());
        QVERIFY(!m_screen->effectTimer().isActive());
        quorvel::tests::PaintLog paints(*board);
        QTRY_VERIFY(!paints.regions.isEmpty()); // the last tick's frame
        paints.regions.clear();
        QCoreApplication::processEvents();
        QCOMPARE(paints.regions.size(), 0);

        // The paddle aimed elsewhere glides there, and the loop stops again once it stands under the pointer.
        const QRectF field = board->fieldRect();
        const QPointF over = field.topLeft() + QPointF(300 * 0.97, 400 * 0.97);
        QMouseEvent move(QEvent::MouseMove, over, board->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(board, &move);
        QCOMPARE(qRound(game.paddleTargetX()), 260);
        QVERIFY(loop.isActive());
        for (int i = 0; i < 100 && loop.isActive(); ++i)
            m_screen->tick();
        QCOMPARE(game.paddleX(), game.paddleTargetX());
        QVERIFY(!loop.isActive());

        // Launched, the ball moves on every tick; paused, it stands and so does the loop; resumed, both go on.
        m_random->queueInt(1, 2);
        QTest::keyClick(board, Qt::Key_Space);
        QVERIFY(!game.isBallAttached());
        QVERIFY(loop.isActive());
        double y = game.ballY();
        m_screen->tick();
        QVERIFY(game.ballY() < y);
        game.activatePowerUp(Type::Laser);
        QTest::keyClick(board, Qt::Key_Space);
        QVERIFY(game.isPaused());
        QVERIFY(!loop.isActive());
        // The laser's time runs on while paused: the screen wakes when it is over, and draws the paddle blue.
        const std::optional<int> laser = game.powerUpTimeLeft(Type::Laser);
        QVERIFY(laser && *laser > 14000);
        QVERIFY(m_screen->effectTimer().isActive());
        QCOMPARE(m_screen->effectTimer().interval(), *laser);
        paints.regions.clear();
        m_screen->tick(*laser);
        QVERIFY(!game.isLaserActive());
        QTRY_VERIFY(!paints.regions.isEmpty());
        QVERIFY(!m_screen->effectTimer().isActive());
        QVERIFY(!loop.isActive());
        QTest::keyClick(board, Qt::Key_Space);
        QVERIFY(!game.isPaused());
        QVERIFY(loop.isActive());
        y = game.ballY();
        m_screen->tick();
        QVERIFY(game.ballY() < y);
    }

    // Losing the last ball stops the loop and opens "Game Over!" with the score and the level; "Play Again" starts
    // a new game and "Exit" closes the screen.
    void gameOver_offersPlayAgainAndExit()
    {
        // A page below the game that could take the focus when the dialog closes.
        auto *below = new QLineEdit(m_window.get());
        below->show();
        below->lower();
        Game &game = m_screen->game();
        game.setLevel(3, 6);
        game.setLives(1);
        game.setBall(100, 568, 0, 4);
        m_screen->tick();
        QVERIFY(!game.isRunning());
        QVERIFY(!m_screen->loopTimer().isActive());
        QPointer<QuorvelDialog> dialog = m_screen->gameOverDialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(static_cast<QLabel *>(dialog->title())->text(), QStringLiteral("Game Over!"));
        QCOMPARE(static_cast<QLabel *>(dialog->content())->text(), QStringLiteral("Final Score: 0\nLevel Reached: 3"));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("breaker-game-over.png"), 300));
        auto buttons = dialog->findChildren<QuorvelDialogAction *>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->text(), QStringLiteral("Play Again"));
        QCOMPARE(buttons.at(0)->textColor(), QColor(0xFF2196F3));
        QCOMPARE(buttons.at(1)->text(), QStringLiteral("Exit"));
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QVERIFY(game.isRunning());
        QCOMPARE(game.lives(), 3);
        QCOMPARE(game.level(), 1);
        QVERIFY(m_screen->loopTimer().isActive());
        QTRY_VERIFY(m_screen->board()->hasFocus());
        QTest::keyClick(m_screen->board(), Qt::Key_Left);
        QCOMPARE(game.paddleX(), 152.0);

        game.setLives(1);
        game.setBall(100, 568, 0, 4);
        m_screen->tick();
        dialog = m_screen->gameOverDialog();
        QTRY_VERIFY(dialog && dialog->isVisible());
        QPointer<ArkanoidEasterEgg> screen(m_screen);
        QTest::mouseClick(dialog->findChildren<QuorvelDialogAction *>().at(1), Qt::LeftButton);
        QTRY_VERIFY(!screen);
        m_screen = nullptr;
    }

    // Losing a ball shows the red banner with the lives left over the field.
    void lifeLost_bannerOverTheField()
    {
        Game &game = m_screen->game();
        for (int i = 0; i < 144; ++i)
            m_screen->tick(); // the level banner is gone
        game.setBall(100, 568, 0, 4);
        m_screen->tick();
        QCOMPARE(game.lifeLostBanner().number, std::optional<int>(2));
        QVERIFY(quorvel::tests::savePngIfAsked(m_screen, QStringLiteral("breaker-life-lost.png")));
        const QImage image = m_screen->board()->grab().toImage();
        int red = 0;
        for (int x = 60; x < 340; ++x) {
            const QColor pixel = pixelAt(image, x, 285);
            red += pixel.red() > 200 && pixel.green() < 120 ? 1 : 0;
        }
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
    }

    // A picture of a game under way, with every kind of object on the field, for a person to look at.
    void midPlay_picture()
    {
        Game &game = m_screen->game();
        game.setLevel(9, 12);
        for (int column = 0; column < Game::kColumns; column += 2)
            game.setBrick(11, column, false);
        for (int column = 3; column < 6; ++column)
            game.setBrick(10, column, false);
        game.setBall(230, 395, 2, -4);
        game.activatePowerUp(Type::Laser);
        game.activatePowerUp(Type::ExtendPaddle);
        game.setPaddle(150, 110);
        game.addPowerUp({80, 400, Type::ExtendPaddle});
        game.addPowerUp({150, 440, Type::Laser});
        game.addPowerUp({260, 380, Type::SlowBall});
        game.addPowerUp({330, 460, Type::FastBall});
        game.addBullet({205, 420});
        game.addBullet({205, 360});
        game.addBullet({160, 450});
        QVERIFY(quorvel::tests::savePngIfAsked(m_screen, QStringLiteral("breaker-midplay.png")));

        // The power-ups' circles in their colours.
        const QImage image = m_screen->board()->grab().toImage();
        QVERIFY(isNear(pixelAt(image, 80 - 9, 400), QColor(0xFF4CAF50)));
        QVERIFY(isNear(pixelAt(image, 330 - 9, 460), QColor(0xFFFF9800)));
        QVERIFY(isNear(pixelAt(image, 205, 420), QColor(0xFFFFEB3B)));
    }

private:
    QColor pixelAt(const QImage &image, qreal x, qreal y) const
    {
        const QRectF field = m_screen->board()->fieldRect();
        const qreal s = m_screen->board()->scale();
        return image.pixelColor((field.topLeft() + QPointF(x * s, y * s)).toPoint());
    }
    static bool isBlue(const QColor &color) { return color.blue() > 200 && color.red() < 80; }
    static QColor darkened(const QColor &color, qreal factor)
    {
        return QColor(qRound(color.red() * factor), qRound(color.green() * factor), qRound(color.blue() * factor));
    }
    static bool isNear(const QColor &actual, const QColor &expected)
    {
        const bool near = std::abs(actual.red() - expected.red()) <= 6 &&
                          std::abs(actual.green() - expected.green()) <= 6 &&
                          std::abs(actual.blue() - expected.blue()) <= 6;
        if (!near)
            qWarning("%s is not near %s", qPrintable(actual.name()), qPrintable(expected.name()));
        return near;
    }

    std::unique_ptr<ScriptedRandom> m_random;
    std::unique_ptr<QWidget> m_window;
    QPointer<ArkanoidEasterEgg> m_screen;
};

QUORVEL_TEST_MAIN(TestArkanoidEasterEgg)
#include "tst_arkanoid_easter_egg.moc"
