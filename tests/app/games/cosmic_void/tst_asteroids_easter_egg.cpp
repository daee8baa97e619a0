#include "app/games/cosmic_void/asteroids_easter_egg.h"
#include "app/games/cosmic_void/cosmic_void_colors.h"
#include "app/games/cosmic_void/cosmic_void_field.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/page/full_page.h"
#include "engine/widgets/font_loader.h"
#include "tests/app/games/cosmic_void/cosmic_void_test_world.h"
#include "tests/app/games/scripted_random.h"
#include "tests/support/dialog_actions.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QPointer>
#include <QSignalSpy>

using namespace quorvel::app;
using quorvel::app::test::lettersOf;
using quorvel::app::test::ScriptedRandom;
using quorvel::tests::dialogAction;
namespace colors = quorvel::app::cosmic_void_colors;
using Control = CosmicVoidGame::Control;

namespace {

// An enemy shot that sits on the ship after the next step.
Projectile shotOnShip(double shipX)
{
    return {shipX + 17, 445 - 140.0 / 60, 140, 4, 14};
}

QString textOf(QWidget *widget)
{
    auto *label = qobject_cast<QLabel *>(widget);
    return label ? label->text() : QString();
}

} // namespace

class TestAsteroidsEasterEgg : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { quorvel::engine::FontLoader::loadBundledFonts(); }
    void init()
    {
        m_random = std::make_unique<ScriptedRandom>();
        m_window = quorvel::tests::programWindow(QSize(428, 700));
        m_screen = new AsteroidsEasterEgg(GameServices{&m_buttons, m_random.get()});
        FullPage::push(m_window.get(), m_screen);
        QTRY_VERIFY(m_screen->isVisible());
    }
    void cleanup()
    {
        m_window.reset();
        m_random.reset();
    }

    void openingStartsAGameAndHidesTheButtons();
    void theLoopStepsTheGameAndTheStatusLineFollows();
    void keysHoldAndReleaseTheShip_data();
    void keysHoldAndReleaseTheShip();
    void pauseStopsTheStepsAndShowsTheOverlay();
    void escapeClosesTheScreen_data();
    void escapeClosesTheScreen();
    void gameOverOffersPlayAgainAndExit();
    void badgesShowShieldAndWings();
    void theFieldBoxShrinksWithTheRoom_data();
    void theFieldBoxShrinksWithTheRoom();
    void midPlayPicture();

private:
    DragButtonsVisibilityNotifier m_buttons;
    std::unique_ptr<ScriptedRandom> m_random;
    std::unique_ptr<QWidget> m_window;
    QPointer<AsteroidsEasterEgg> m_screen;
};

void TestAsteroidsEasterEgg::openingStartsAGameAndHidesTheButtons()
{
    CosmicVoidGame &game = m_screen->game();
    QVERIFY(game.running());
    QVERIFY(m_screen->loopActive());
    QCOMPARE(lettersOf(game.aliens()), QStringLiteral("LOREMIPSUMDOLORSITAME"));
    QCOMPARE(m_screen->statusTexts(), (QStringList{"Score: 0", "Lives: 3", "Level: 1"}));
    QVERIFY(m_screen->hidesButtons());
    QVERIFY(!m_buttons.areVisible());
    QCOMPARE(m_screen->background(), QColor::fromRgba(colors::kPage));
    QVERIFY(m_screen->body()->hasFocus() || QTest::qWaitFor([this] { return m_screen->body()->hasFocus(); }));
    // The hint under the field.
    const auto labels = m_screen->body()->findChildren<QLabel *>();
    QVERIFY(std::any_of(labels.cbegin(), labels.cend(), [](QLabel *label) {
        return label->text() == QStringLiteral("←/→ Move • SPACE Shoot • P Pause • ESC Back");
    }));
}

void TestAsteroidsEasterEgg::theLoopStepsTheGameAndTheStatusLineFollows()
{
    CosmicVoidGame &game = m_screen->game();
    const double x = game.aliens().first().x;
    QTRY_VERIFY(game.aliens().first().x > x + 1);

    game.aliensForTest() = {game.aliens().first()};
    game.aliensForTest().first().hitPoints = 0.5;
    const Alien target = game.aliens().first();
    m_screen->game().playerShotsForTest().append(
        {target.x + 15, target.y + 10, 0, 4, 12}); // still, so it waits for the tile
    QTRY_COMPARE(m_screen->statusTexts().first(), QStringLiteral("Score: 44"));
    QTRY_VERIFY(game.boss());
}

void TestAsteroidsEasterEgg::keysHoldAndReleaseTheShip_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("control");
    QTest::newRow("left arrow") << int(Qt::Key_Left) << int(Control::Left);
    QTest::newRow("A") << int(Qt::Key_A) << int(Control::Left);
    QTest::newRow("right arrow") << int(Qt::Key_Right) << int(Control::Right);
    QTest::newRow("D") << int(Qt::Key_D) << int(Control::Right);
    QTest::newRow("space") << int(Qt::Key_Space) << int(Control::Fire);
}

void TestAsteroidsEasterEgg::keysHoldAndReleaseTheShip()
{
    QFETCH(int, key);
    QFETCH(int, control);
    CosmicVoidGame &game = m_screen->game();
    QWidget *body = m_screen->body();
    QTest::keyPress(body, Qt::Key(key));
    QVERIFY(game.held(Control(control)));
    QTest::keyRelease(body, Qt::Key(key));
    QVERIFY(!game.held(Control(control)));
    // A repeat changes nothing.
    QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(body, &repeat);
    QVERIFY(!game.held(Control(control)));
    QVERIFY(m_screen);
}

void TestAsteroidsEasterEgg::pauseStopsTheStepsAndShowsTheOverlay()
{
    CosmicVoidGame &game = m_screen->game();
    QWidget *body = m_screen->body();
    QTest::keyClick(body, Qt::Key_P);
    QVERIFY(game.paused());
    // Paused, nothing ticks: the loop stands as the other games' do.
    QVERIFY(!m_screen->loopActive());
    const double x = game.aliens().first().x;
    QTest::qWait(80);
    QCOMPARE(game.aliens().first().x, x);
    // Keys still set their flags while paused.
    QTest::keyPress(body, Qt::Key_Right);
    QVERIFY(game.held(Control::Right));
    QTest::keyRelease(body, Qt::Key_Right);
    const QImage paused = m_screen->field()->grab().toImage();
    const QRectF box = m_screen->field()->boxRect();
    int white = 0;
    for (int y = int(box.center().y()) - 30; y < int(box.center().y()) + 30; ++y)
        for (int x2 = int(box.center().x()) - 100; x2 < int(box.center().x()) + 100; ++x2)
            white += paused.pixel(x2, y) == 0xFFFFFFFF ? 1 : 0;
    QVERIFY(white > 100);

    QTest::keyClick(body, Qt::Key_P);
    QVERIFY(!game.paused());
    QVERIFY(m_screen->loopActive());
    QTRY_VERIFY(game.aliens().first().x > x);
}

void TestAsteroidsEasterEgg::escapeClosesTheScreen_data()
{
    QTest::addColumn<bool>("paused");
    QTest::newRow("running") << false;
    QTest::newRow("paused") << true;
}

void TestAsteroidsEasterEgg::escapeClosesTheScreen()
{
    QFETCH(bool, paused);
    if (paused)
        QTest::keyClick(m_screen->body(), Qt::Key_P);
    QSignalSpy closed(m_screen.data(), &GameScreen::closed);
    QTest::keyClick(m_screen->body(), Qt::Key_Escape);
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(!m_screen);
    QVERIFY(m_buttons.areVisible());
}

void TestAsteroidsEasterEgg::gameOverOffersPlayAgainAndExit()
{
    CosmicVoidGame &game = m_screen->game();
    game.setLivesForTest(1);
    game.enemyShotsForTest().append(shotOnShip(game.playerX()));
    QTRY_VERIFY(!game.running());
    QVERIFY(!m_screen->loopActive());
    QuorvelDialog *dialog = m_screen->gameOverDialog();
    QVERIFY(dialog);
    QTRY_VERIFY(dialog->isVisible());
    QCOMPARE(textOf(dialog->title()), QStringLiteral("Game Over!"));
    QCOMPARE(textOf(dialog->content()), QStringLiteral("Final Score: 0\nLevel Reached: 1"));
    QCOMPARE(m_screen->statusTexts().at(1), QStringLiteral("Lives: 0"));
    QuorvelDialogAction *playAgain = dialogAction(dialog, QStringLiteral("Play Again"));
    QuorvelDialogAction *exit = dialogAction(dialog, QStringLiteral("Exit"));
    QVERIFY(playAgain && exit);
    QCOMPARE(playAgain->textColor(), QColor::fromRgba(colors::kCyan));
    QCOMPARE(exit->textColor(), QColor(Qt::white));
    // P does nothing once the game is over.
    game.togglePause();
    QVERIFY(!game.paused());

    // Where the focus lands when the dialog goes depends on the window system: take it away from the body.
    m_window->setFocusPolicy(Qt::StrongFocus);
    m_window->setFocus();
    QTest::mouseClick(playAgain, Qt::LeftButton);
    QTRY_VERIFY(!dialog->isVisible() || !m_screen->gameOverDialog());
    QVERIFY(game.running());
    QVERIFY(m_screen->loopActive());
    QCOMPARE(game.level(), 1);
    QCOMPARE(game.lives(), 3);
    QCOMPARE(lettersOf(game.aliens()), QStringLiteral("TLOREMIPSUMDOLORSITAM"));
    QTRY_COMPARE(m_screen->statusTexts(), (QStringList{"Score: 0", "Lives: 3", "Level: 1"}));
    // The keys reach the game again.
    QTRY_VERIFY(m_screen->body()->hasFocus());
    QTest::keyPress(QApplication::focusWidget(), Qt::Key_Space);
    QVERIFY(game.held(Control::Fire));
    QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Space);

    game.setLivesForTest(1);
    game.enemyShotsForTest().append(shotOnShip(game.playerX()));
    QTRY_VERIFY(m_screen->gameOverDialog() && m_screen->gameOverDialog()->isVisible());
    QSignalSpy closed(m_screen.data(), &GameScreen::closed);
    QTest::mouseClick(dialogAction(m_screen->gameOverDialog(), QStringLiteral("Exit")), Qt::LeftButton);
    QCOMPARE(closed.count(), 1);
    QTRY_VERIFY(!m_screen);
}

void TestAsteroidsEasterEgg::badgesShowShieldAndWings()
{
    CosmicVoidGame &game = m_screen->game();
    QTest::keyClick(m_screen->body(), Qt::Key_P);
    game.setWingsTimeForTest(8.96);
    m_screen->refresh();
    QCOMPARE(m_screen->field()->badgeTexts(), QStringList{"WINGS 9.0s"});
    game.setShieldTimeForTest(6.52);
    QCOMPARE(m_screen->field()->badgeTexts(), (QStringList{"SHIELD 6.5s", "WINGS 9.0s"}));

    // The shield's badge 8 below the field's top, the wings' 40 below it.
    const QImage image = m_screen->field()->grab().toImage();
    const QRectF box = m_screen->field()->boxRect();
    const auto colourRows = [&](QRgb colour) {
        QList<int> rows;
        for (int y = int(box.top()); y < int(box.top()) + 80; ++y)
            for (int x = int(box.center().x()) - 60; x < int(box.center().x()) + 60; ++x)
                if (image.pixel(x, y) == colour) {
                    rows.append(y - int(box.top()));
                    break;
                }
        return rows;
    };
    const QList<int> cyan = colourRows(colors::kCyanAccent);
    const QList<int> orange = colourRows(colors::kDeepOrangeAccent);
    QVERIFY(!cyan.isEmpty() && !orange.isEmpty());
    QVERIFY2(cyan.first() >= 8 && cyan.first() <= 10, QByteArray::number(cyan.first()));
    QVERIFY2(orange.first() >= 40 && orange.first() <= 42, QByteArray::number(orange.first()));
}

void TestAsteroidsEasterEgg::theFieldBoxShrinksWithTheRoom_data()
{
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QSizeF>("box");
    QTest::newRow("roomy") << QSize(600, 900) << QSizeF(400, 500);
    QTest::newRow("narrow") << QSize(300, 900) << QSizeF(300, 500);
    QTest::newRow("short") << QSize(428, 500) << QSizeF(400, 0);
}

void TestAsteroidsEasterEgg::theFieldBoxShrinksWithTheRoom()
{
    QFETCH(QSize, window);
    QFETCH(QSizeF, box);
    m_window->resize(window);
    CosmicVoidField *field = m_screen->field();
    QTRY_COMPARE(m_screen->size(), window);
    QTRY_COMPARE(field->width(), m_screen->body()->width());
    const QRectF actual = field->boxRect();
    QCOMPARE(actual.width(), box.width());
    if (box.height() > 0)
        QCOMPARE(actual.height(), box.height());
    else
        QVERIFY(actual.height() < 500 && actual.height() == field->height());
    // Centred.
    QVERIFY(qAbs(actual.center().x() - field->width() / 2.0) <= 1);
    QVERIFY(qAbs(actual.center().y() - field->height() / 2.0) <= 1);
}

void TestAsteroidsEasterEgg::midPlayPicture()
{
    CosmicVoidGame &game = m_screen->game();
    QTest::keyClick(m_screen->body(), Qt::Key_P);
    for (int step = 0; step < 40; ++step) {
        game.togglePause();
        game.step();
        game.togglePause();
    }
    game.aliensForTest().removeAt(9);
    game.aliensForTest().removeAt(3);
    game.playerShotsForTest() = {{190, 300, -460, 4, 12}, {120, 220, -460, 4, 12}};
    game.enemyShotsForTest() = {{100, 330, 148, 4, 14}, {260, 380, 148, 4, 14}};
    game.giftsForTest() = {{80, 260, GiftType::Life, false}, {300, 200, GiftType::Shield, false}};
    game.setShieldTimeForTest(5.3);
    game.setWingsTimeForTest(7.8);
    game.applyGift(GiftType::Life);
    game.togglePause();
    m_screen->refresh();
    QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("cosmic-void-midplay.png")));

    game.aliensForTest().clear();
    game.spawnBoss();
    game.bossForTest()->hitPoints = 100;
    game.togglePause();
    m_screen->refresh();
    QVERIFY(quorvel::tests::savePngIfAsked(m_window.get(), QStringLiteral("cosmic-void-paused-boss.png")));
}

QUORVEL_TEST_MAIN(TestAsteroidsEasterEgg)
#include "tst_asteroids_easter_egg.moc"
