// The screen of Blocks: a game runs as soon as it opens, the keys of the table (repeats do nothing, Down even while
// paused), the gravity timer following the game (paused, the new interval after a pass), the clear animation and
// the follow-up driving the clearing sequence in real time, the control button, the game-over dialog, and the
// screen drawn mid-play.
#include "app/games/blocks/blocks_canvas.h"
#include "app/games/blocks/blocks_layout.h"
#include "app/games/blocks/blocks_painter.h"
#include "app/games/blocks/tetris_easter_egg.h"
#include "app/games/common/game_services.h"
#include "app/games/common/game_title_bar.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/page/full_page.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/app/games/blocks/blocks_test_world.h"
#include "tests/app/games/scripted_random.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace quorvel::app;
using quorvel::app::test::fillRows;
using quorvel::app::test::pieceAt;
using quorvel::app::test::ScriptedRandom;

namespace {

const QColor kGrey = QColor::fromRgba(0xFF9E9E9E);

void sendKey(QWidget *target, int key, bool autoRepeat = false)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(target, &release);
}

} // namespace

class TestTetrisEasterEgg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        quorvel::engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void init()
    {
        m_window = quorvel::tests::programWindow(QSize(428, 650));
        m_buttons = std::make_unique<DragButtonsVisibilityNotifier>();
        m_random = std::make_unique<ScriptedRandom>();
    }

    void cleanup()
    {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_buttons.reset();
        m_random.reset();
    }

    // Opened, the screen runs a game with the gravity timer at 800 ms, the canvas has the keys, and the narrow
    // layout of the panel scrolls the few pixels the well is taller than the body.
    void opensWithAGameRunning()
    {
        auto *screen = open();
        QCOMPARE(screen->titleBar()->title(), QStringLiteral("Blocks"));
        QVERIFY(screen->game().isRunning());
        QVERIFY(screen->gravityTimer().isActive());
        QCOMPARE(screen->gravityTimer().interval(), 800);
        QTRY_VERIFY(screen->canvas()->hasFocus());
        QVERIFY(!screen->canvas()->layout().wide);
        auto *scroll = screen->findChild<QScrollArea *>();
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
        QVERIFY(!m_buttons->areVisible());
    }

    // The key table: each key once, then the same key as a repeat, which does nothing.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("rotation");
        QTest::newRow("Left") << int(Qt::Key_Left) << 3 << 5 << 0;
        QTest::newRow("A") << int(Qt::Key_A) << 3 << 5 << 0;
        QTest::newRow("Right") << int(Qt::Key_Right) << 5 << 5 << 0;
        QTest::newRow("D") << int(Qt::Key_D) << 5 << 5 << 0;
        QTest::newRow("Down") << int(Qt::Key_Down) << 4 << 6 << 0;
        QTest::newRow("S") << int(Qt::Key_S) << 4 << 6 << 0;
        QTest::newRow("Up") << int(Qt::Key_Up) << 4 << 5 << 1;
        QTest::newRow("W") << int(Qt::Key_W) << 4 << 5 << 1;
        QTest::newRow("other key") << int(Qt::Key_Q) << 4 << 5 << 0;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, rotation);
        auto *screen = open();
        BlocksGame &game = screen->game();
        game.setCurrentPiece(pieceAt(TetrominoType::T, 0, 4, 5));
        sendKey(screen->canvas(), key);
        sendKey(screen->canvas(), key, true);
        QCOMPARE(game.currentPiece()->column, column);
        QCOMPARE(game.currentPiece()->row, row);
        QCOMPARE(game.currentPiece()->rotation, rotation);
        QVERIFY(screen->isVisible());
    }

    // Space drops the piece to the floor and the next one spawns.
    void spaceHardDrops()
    {
        auto *screen = open();
        BlocksGame &game = screen->game();
        sendKey(screen->canvas(), Qt::Key_Space);
        QVERIFY(game.board().at(23).at(4).has_value());
        QCOMPARE(game.currentPiece()->row, 0);
    }

    // P pauses and resumes (the gravity timer stops and starts again, the button follows); while paused Down still
    // moves the piece, and Left, Right, Up and Space do nothing.
    void pauseKeepsOnlyDown()
    {
        auto *screen = open();
        BlocksGame &game = screen->game();
        game.setCurrentPiece(pieceAt(TetrominoType::T, 0, 4, 5));
        sendKey(screen->canvas(), Qt::Key_P);
        QVERIFY(game.isPaused());
        QVERIFY(!screen->gravityTimer().isActive());
        QCOMPARE(BlocksPainter::buttonLabel(game), QStringLiteral("Resume"));
        for (int key : {Qt::Key_Left, Qt::Key_Right, Qt::Key_Up, Qt::Key_Space})
            sendKey(screen->canvas(), key);
        QCOMPARE(game.currentPiece()->column, 4);
        QCOMPARE(game.currentPiece()->row, 5);
        QCOMPARE(game.currentPiece()->rotation, 0);
        sendKey(screen->canvas(), Qt::Key_Down);
        QCOMPARE(game.currentPiece()->row, 6);
        QVERIFY(quorvel::tests::savePngIfAsked(screen, QStringLiteral("blocks-paused.png")));

        sendKey(screen->canvas(), Qt::Key_P);
        QVERIFY(!game.isPaused());
        QVERIFY(screen->gravityTimer().isActive());
        QCOMPARE(BlocksPainter::buttonLabel(game), QStringLiteral("Pause"));
    }

    // The control button pauses, resumes, and starts a game when none runs.
    void controlButton()
    {
        auto *screen = open();
        BlocksGame &game = screen->game();
        const QPoint button = screen->canvas()->layout().button.center().toPoint();
        QTest::mouseClick(screen->canvas(), Qt::LeftButton, {}, button);
        QVERIFY(game.isPaused());
        QTest::mouseClick(screen->canvas(), Qt::LeftButton, {}, button);
        QVERIFY(!game.isPaused());
        QTRY_VERIFY(screen->canvas()->hasFocus());
        QTest::mouseClick(screen->canvas(), Qt::LeftButton, {}, button + QPoint(0, 60));
        QVERIFY(!game.isPaused());
    }

    // In real time: the clear animation runs, then the rows go and the pass is scored, and 50 ms later the gravity
    // timer starts again — at 750 ms once the lines reach 10, with level 2 shown as soon as the pass ends.
    void clearingSequenceInRealTime()
    {
        auto *screen = open();
        BlocksGame &game = screen->game();
        for (int pass = 0; pass < 2; ++pass) {
            fillRows(game, 20, 23, 9, kGrey);
            game.setCurrentPiece(pieceAt(TetrominoType::I, 1, 9, 0));
            game.hardDrop();
            game.finishClearAnimation();
            game.checkAndClearNewLines();
        }
        QCOMPARE(game.lines(), 8);
        fillRows(game, 22, 23, 9, kGrey);
        game.setCurrentPiece(pieceAt(TetrominoType::I, 1, 9, 0));
        sendKey(screen->canvas(), Qt::Key_Space);
        QVERIFY(game.isClearing());
        // The flash runs on the clock: it is caught part way unless a busy machine lets the test look only after it.
        QTRY_VERIFY(screen->motion().clear > 0.0 || !game.isClearing());
        if (game.isClearing()) {
            const double clear = screen->motion().clear;
            QVERIFY2(clear > 0.0 && clear <= 1.0, qPrintable(QString::number(clear)));
            QVERIFY(quorvel::tests::savePngIfAsked(screen, QStringLiteral("blocks-clearing.png")));
        }
        QTRY_VERIFY(!game.isClearing());
        QCOMPARE(game.lines(), 10);
        QCOMPARE(game.level(), 2);
        QCOMPARE(game.score(), 1600 + 300);
        QTRY_COMPARE(screen->gravityTimer().interval(), 750);
        QVERIFY(screen->gravityTimer().isActive());
    }

    // Game over shows the figures; "Play Again" starts a new game whose first piece is the preview, with the keys
    // back on the game; "Back to Menu" closes the screen.
    void gameOverDialog()
    {
        m_random->queueInt(int(TetrominoType::I), 7);
        m_random->queueInt(int(TetrominoType::T), 7);
        m_random->queueInt(int(TetrominoType::S), 7);
        QPointer<TetrisEasterEgg> screen = open();
        BlocksGame &game = screen->game();
        game.setCell(1, 4, kGrey);
        sendKey(screen->canvas(), Qt::Key_Down);
        QVERIFY(!game.isRunning());
        QVERIFY(!screen->gravityTimer().isActive());
        QPointer<QuorvelDialog> dialog = screen->findChild<QuorvelDialog *>();
        if (!dialog)
            dialog = m_window->findChild<QuorvelDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QCOMPARE(static_cast<QLabel *>(dialog->content())->text(),
                 QStringLiteral("Final Score: 0\nLines Cleared: 0\nLevel Reached: 1"));
        QCOMPARE(BlocksPainter::buttonLabel(game), QStringLiteral("Start Game"));
        QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("blocks-game-over.png"), 300));
        auto buttons = dialog->findChildren<QuorvelDialogAction *>();
        QCOMPARE(buttons.size(), 2);
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        QVERIFY(game.isRunning());
        QCOMPARE(game.currentPiece()->type, TetrominoType::S);
        QTRY_VERIFY(!dialog);
        // The keys are the game's again.
        QTRY_VERIFY(screen->canvas()->hasFocus());

        game.setCell(1, 4, kGrey);
        game.setCurrentPiece(pieceAt(TetrominoType::I, 0, 4, 0));
        sendKey(screen->canvas(), Qt::Key_Down);
        dialog = m_window->findChild<QuorvelDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QSignalSpy closed(screen.data(), &GameScreen::closed);
        QTest::mouseClick(dialog->findChildren<QuorvelDialogAction *>().at(1), Qt::LeftButton);
        QCOMPARE(closed.size(), 1);
        QTRY_VERIFY(!screen);
    }

    // Escape closes the screen.
    void escapeCloses()
    {
        QPointer<TetrisEasterEgg> screen = open();
        QTest::keyClick(screen->canvas(), Qt::Key_Escape);
        QTRY_VERIFY(!screen);
        QVERIFY(m_buttons->areVisible());
    }

    // The layout by width: narrow below 600 (well, 15 pixels, a panel 120 wide, centred together), wide from 600.
    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<double>("wellLeft");
        QTest::addColumn<double>("panelLeft");
        QTest::addColumn<double>("panelWidth");
        QTest::newRow("panel 428") << 428 << false << 21.5 << 286.5 << 120.0;
        QTest::newRow("599") << 599 << false << 107.0 << 372.0 << 120.0;
        QTest::newRow("600") << 600 << true << 175.0 << 460.0 << 140.0;
        QTest::newRow("1000") << 1000 << true << 375.0 << 860.0 << 140.0;
    }
    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(double, wellLeft);
        QFETCH(double, panelLeft);
        QFETCH(double, panelWidth);
        const BlocksLayout layout = BlocksLayout::forWidth(width);
        QCOMPARE(layout.wide, wide);
        QCOMPARE(layout.well.left(), wellLeft);
        QCOMPARE(layout.well.size(), QSizeF(250, 600));
        QCOMPARE(layout.stats.left(), panelLeft);
        QCOMPARE(layout.stats.width(), panelWidth);
        QCOMPARE(layout.next.top() - layout.stats.bottom(), wide ? 20.0 : 15.0);
        QCOMPARE(layout.button.top() - layout.next.bottom(), wide ? 20.0 : 15.0);
        QCOMPARE(layout.well.top(), layout.stats.top());
    }

    // Mid-play, drawn for a person to look at: a well with cells of every colour, the falling piece, the stats and
    // the next piece; the wide layout too.
    void midPlayPicture()
    {
        auto *screen = open();
        BlocksGame &game = screen->game();
        fillBoard(game);
        game.setCurrentPiece(pieceAt(TetrominoType::T, 1, 4, 6));
        QVERIFY(quorvel::tests::savePngIfAsked(screen, QStringLiteral("blocks-midplay.png"), 100));
        // The well's cells show their colours where the canvas draws them.
        const QImage picture = screen->canvas()->grab().toImage();
        const QRectF cell = screen->canvas()->layout().cell(23, 0);
        const QColor drawn = picture.pixelColor(cell.center().toPoint() - QPoint(4, 4));
        const QColor expected = *game.board().at(23).at(0);
        const int distance =
            std::max({std::abs(drawn.red() - expected.red()), std::abs(drawn.green() - expected.green()),
                      std::abs(drawn.blue() - expected.blue())});
        QVERIFY2(distance < 50, qPrintable(drawn.name() + QLatin1Char(' ') + expected.name()));
        m_window->resize(800, 700);
        QTRY_VERIFY(screen->canvas()->layout().wide);
        QVERIFY(quorvel::tests::savePngIfAsked(screen, QStringLiteral("blocks-wide.png"), 100));
    }

private:
    TetrisEasterEgg *open()
    {
        auto *screen = new TetrisEasterEgg(GameServices{m_buttons.get(), m_random.get()});
        FullPage::push(m_window.get(), screen);
        if (!QTest::qWaitFor([screen] { return screen->isVisible(); }))
            qWarning("the game did not show");
        return screen;
    }

    static void fillBoard(BlocksGame &game)
    {
        const TetrominoType types[] = {TetrominoType::Z, TetrominoType::O, TetrominoType::S, TetrominoType::I,
                                       TetrominoType::J, TetrominoType::L, TetrominoType::T};
        for (int row = 12; row < BlocksGame::kRows; ++row)
            for (int column = 0; column < BlocksGame::kColumns; ++column)
                if ((row * 3 + column) % 7 != 0)
                    game.setCell(row, column, Tetromino::colorOf(types[(column + row / 2) % 7]));
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<DragButtonsVisibilityNotifier> m_buttons;
    std::unique_ptr<ScriptedRandom> m_random;
};

QUORVEL_TEST_MAIN(TestTetrisEasterEgg)
#include "tst_tetris_easter_egg.moc"
