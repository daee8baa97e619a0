// The Mars Invider screen: its keys and pointer gestures, the pause, the game-over dialog and how a frame looks.
#include "app/games/mars_invider/lunar_patrol_easter_egg.h"
#include "app/games/mars_invider/mars_invider_field.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/page/full_page.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/app/games/scripted_random.h"
#include "tests/support/dialog_actions.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QPointer>
#include <QRandomGenerator>
#include <QSignalSpy>

using namespace quorvel::app;
using quorvel::tests::dialogAction;
using namespace quorvel::app::mars_invider;
using quorvel::app::test::ScriptedRandom;

namespace {

void silence(State &s)
{
    s.obstacleTimer = s.enemyTimer = s.crateTimer = s.shieldCapsuleTimer = s.lifeCapsuleTimer = 1e9;
}

void sendKey(QWidget *to, QEvent::Type type, Qt::Key key, bool autoRepeat = false)
{
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}

} // namespace

class TestLunarPatrolEasterEgg : public QObject {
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
        // A page below the game that takes the keyboard focus when it can, as the settings page does.
        auto *below = new QWidget(m_window.get());
        below->setFocusPolicy(Qt::StrongFocus);
        below->setGeometry(m_window->rect());
        below->show();
        below->setFocus();
        m_buttons = std::make_unique<DragButtonsVisibilityNotifier>();
        // Stars spread as a real run spreads them, the same in every run of the test.
        QRandomGenerator stars(7);
        QList<double> draws;
        for (int i = 0; i < 320; ++i)
            draws.append(stars.generateDouble());
        m_random = std::make_unique<ScriptedRandom>(draws, 0.5);
        m_screen = new LunarPatrolEasterEgg(GameServices{m_buttons.get(), m_random.get()});
        FullPage::push(m_window.get(), m_screen);
        QTRY_VERIFY(m_screen->isVisible());
        silence(state());
    }

    void cleanup()
    {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_buttons.reset();
    }

    // The screen opens running, with the floating buttons hidden and the focus in its body.
    void opensRunning()
    {
        QVERIFY(m_screen->loopTimer().isActive());
        QCOMPARE(m_screen->loopTimer().interval(), 16);
        QVERIFY(!m_buttons->areVisible());
        QTRY_VERIFY(m_screen->body()->hasFocus());
        QTRY_VERIFY(state().distance > 0);
        const QStringList texts = labelTexts();
        QVERIFY(texts.contains(QStringLiteral("Lives: 3")));
        QVERIFY(texts.contains(QStringLiteral("Level: 1")));
        QVERIFY(texts.contains(QStringLiteral("Tip: Click to jump • Double-click to shoot")));
    }

    // The movement keys hold their flag until released; a key repeat changes nothing.
    void movementKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("flag"); // 0 forward, 1 backward, 2 drop
        QTest::newRow("right arrow") << int(Qt::Key_Right) << 0;
        QTest::newRow("D") << int(Qt::Key_D) << 0;
        QTest::newRow("left arrow") << int(Qt::Key_Left) << 1;
        QTest::newRow("A") << int(Qt::Key_A) << 1;
        QTest::newRow("down arrow") << int(Qt::Key_Down) << 2;
    }
    void movementKeys()
    {
        QFETCH(int, key);
        QFETCH(int, flag);
        auto held = [&] {
            const State &s = state();
            return flag == 0 ? s.forwardHeld : flag == 1 ? s.backwardHeld : s.dropHeld;
        };
        QWidget *body = m_screen->body();
        sendKey(body, QEvent::KeyPress, Qt::Key(key));
        QVERIFY(held());
        sendKey(body, QEvent::KeyRelease, Qt::Key(key), true);
        sendKey(body, QEvent::KeyPress, Qt::Key(key), true);
        QVERIFY(held());
        sendKey(body, QEvent::KeyRelease, Qt::Key(key));
        QVERIFY(!held());
    }

    // Jump and fire keys act once per press, not on key repeats, and not while paused.
    void actionKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("shoots");
        QTest::newRow("up arrow") << int(Qt::Key_Up) << false;
        QTest::newRow("W") << int(Qt::Key_W) << false;
        QTest::newRow("space") << int(Qt::Key_Space) << true;
        QTest::newRow("S") << int(Qt::Key_S) << true;
        QTest::newRow("Z") << int(Qt::Key_Z) << true;
        QTest::newRow("X") << int(Qt::Key_X) << true;
        QTest::newRow("control") << int(Qt::Key_Control) << true;
    }
    void actionKeys()
    {
        QFETCH(int, key);
        QFETCH(bool, shoots);
        QWidget *body = m_screen->body();
        sendKey(body, QEvent::KeyPress, Qt::Key(key));
        if (shoots) {
            QCOMPARE(state().bullets.size(), 1);
            state().bullets.clear();
            state().shotCooldown = 0;
        } else {
            QCOMPARE(state().verticalSpeed, -520.0);
            state().verticalSpeed = 0;
            state().roverY = 280;
        }
        sendKey(body, QEvent::KeyPress, Qt::Key(key), true);
        QVERIFY(state().bullets.isEmpty());
        QCOMPARE(state().verticalSpeed, 0.0);

        sendKey(body, QEvent::KeyRelease, Qt::Key(key));
        sendKey(body, QEvent::KeyPress, Qt::Key_P);
        sendKey(body, QEvent::KeyRelease, Qt::Key_P);
        QVERIFY(state().paused);
        sendKey(body, QEvent::KeyPress, Qt::Key(key));
        QVERIFY(state().bullets.isEmpty());
        QCOMPARE(state().verticalSpeed, 0.0);
    }

    // P pauses (no steps, the cover drawn) and resumes, giving the keyboard focus back to the game.
    void pauseAndResume()
    {
        QWidget *body = m_screen->body();
        QTest::keyClick(body, Qt::Key_P);
        QVERIFY(state().paused);
        // Paused, nothing ticks: the loop stands as the other games' do.
        QVERIFY(!m_screen->loopTimer().isActive());
        const double distance = state().distance;
        m_screen->tick();
        QTest::qWait(50);
        QCOMPARE(state().distance, distance);
        // The cover darkens the field.
        MarsInviderField *field = m_screen->field();
        const QPoint ground =
            (field->fieldRect().topLeft() + QPointF(5, 350) * field->fieldRect().width() / 640).toPoint();
        QVERIFY(field->grab().toImage().pixelColor(ground).lightness() < 0x20);
        state().paused = false;
        QCOMPARE(field->grab().toImage().pixelColor(ground), QColor(0x2B, 0x2B, 0x2B));
        state().paused = true;

        // The movement keys still follow while paused.
        sendKey(body, QEvent::KeyPress, Qt::Key_Right);
        QVERIFY(state().forwardHeld);
        sendKey(body, QEvent::KeyRelease, Qt::Key_Right);

        body->clearFocus();
        QVERIFY(!body->hasFocus());
        QTest::keyClick(body, Qt::Key_P);
        QVERIFY(!state().paused);
        QVERIFY(m_screen->loopTimer().isActive());
        QTRY_VERIFY(body->hasFocus());
        QTRY_VERIFY(state().distance > distance);
    }

    // A run without hits ends with its score equal to the distance shown; the dialog neither closes beside it nor on
    // Escape, and P does nothing behind it. "Play Again" starts a fresh run.
    void gameOverAndPlayAgain()
    {
        QTRY_VERIFY(state().distance > 300);
        state().lives = 1;
        state().obstacles.append({ObstacleType::Rock, 120, 20, 20});
        m_screen->tick();
        QVERIFY(state().over);
        QVERIFY(!m_screen->loopTimer().isActive());
        QPointer<QuorvelDialog> dialog = m_screen->gameOverDialog();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(!dialog->isBarrierDismissible());
        const int metres = m_screen->game().distanceMetres();
        QCOMPARE(state().score, metres);
        QCOMPARE(qobject_cast<QLabel *>(dialog->content())->text(),
                 QStringLiteral("Final Score: %1\nLevel: 1\nDistance: %1m").arg(metres));
        QCOMPARE(qobject_cast<QLabel *>(dialog->title())->text(), QStringLiteral("Game Over!"));

        QTest::keyClick(m_screen->body(), Qt::Key_P);
        QVERIFY(!state().paused);
        QTest::keyClick(dialog, Qt::Key_Escape);
        QVERIFY(dialog->isVisible());

        QuorvelDialogAction *again = dialogAction(dialog, QStringLiteral("Play Again"));
        QVERIFY(again);
        QCOMPARE(again->textColor(), QColor(0x4C, 0xAF, 0x50));
        QTest::mouseClick(again, Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QVERIFY(!state().over);
        QCOMPARE(state().lives, 3);
        QCOMPARE(state().score, 0);
        QVERIFY(m_screen->loopTimer().isActive());
        QTRY_VERIFY(state().distance > 0);
        // The keys reach the game again.
        QTRY_VERIFY(m_screen->body()->hasFocus());
        QTest::qWait(50);
        QVERIFY(m_screen->body()->hasFocus());
    }

    void gameOverExitClosesTheScreen()
    {
        QPointer<LunarPatrolEasterEgg> screen(m_screen);
        QSignalSpy closed(m_screen, &GameScreen::closed);
        state().lives = 1;
        state().enemies.append({130, 265, 14, 0});
        m_screen->tick();
        QPointer<QuorvelDialog> dialog = m_screen->gameOverDialog();
        QVERIFY(dialog);
        QTest::mouseClick(dialogAction(dialog, QStringLiteral("Exit")), Qt::LeftButton);
        QCOMPARE(closed.count(), 1);
        QTRY_VERIFY(!screen);
        QTRY_VERIFY(!dialog);
        QVERIFY(m_buttons->areVisible());
    }

    void escapeClosesTheScreen()
    {
        QPointer<LunarPatrolEasterEgg> screen(m_screen);
        QTest::keyClick(m_screen->body(), Qt::Key_Escape);
        QTRY_VERIFY(!screen);
        QVERIFY(m_buttons->areVisible());
    }

    // On the field: a tap jumps (once no second tap follows), a double tap, a long press and a right-button tap shoot.
    void pointerGestures()
    {
        MarsInviderField *field = m_screen->field();
        const QPoint inside = field->fieldRect().center().toPoint();

        QTest::mouseClick(field, Qt::RightButton, {}, inside);
        QCOMPARE(state().bullets.size(), 1);
        state().bullets.clear();
        state().shotCooldown = 0;

        QTest::mouseClick(field, Qt::LeftButton, {}, inside);
        QCOMPARE(state().verticalSpeed, 0.0); // not yet: a second tap may follow
        QTRY_VERIFY(state().roverY < 280);
        QVERIFY(state().bullets.isEmpty());
        QTRY_VERIFY(m_screen->game().isOnGround());

        QTest::mouseClick(field, Qt::LeftButton, {}, inside);
        QTest::mouseClick(field, Qt::LeftButton, {}, inside, 50);
        QCOMPARE(state().bullets.size(), 1);
        QTest::qWait(400);
        QVERIFY(m_screen->game().isOnGround()); // the double tap did not jump
        state().bullets.clear();
        state().shotCooldown = 0;

        QTest::mousePress(field, Qt::LeftButton, {}, inside);
        QTRY_COMPARE(state().bullets.size(), 1);
        QTest::mouseRelease(field, Qt::LeftButton, {}, inside, 10);
        QTest::qWait(400);
        QVERIFY(m_screen->game().isOnGround());
    }

    // A frame mid-play with every kind of object, the pills and the banners: the field keeps its 16:9 shape, the
    // ground, a rock and the crate show in their colours, and the picture is saved for a person to look at.
    void frameMidPlay()
    {
        State &s = state();
        s.score = 4820;
        s.level = 3;
        s.lives = 4;
        s.distance = 5500;
        s.roverX = 150;
        s.roverY = 240;
        s.shieldTime = 3.2;
        s.verticalFireTime = 4.4;
        s.obstacles = {{ObstacleType::Rock, 330, 26, 24}, {ObstacleType::Crater, 430, 80, 0}};
        s.enemies = {{360, 110, 16, 0}, {520, 150, 13, 0}};
        s.bullets = {{220, 226, 560, 0}, {171, 150, 0, -420}};
        s.ammoCrates = {{560, 266, 0, true}};
        s.shieldCapsules = {{600, 120, -40, false}};
        s.lifeCapsules = {{250, 254, 0, true}};
        s.bases = {BaseStructure{40}};
        s.crashBanner = {3, 1.2};
        s.extraLifeBanner = {4, 0.4};
        s.levelBanner = {3, 2.0};
        m_screen->field()->setClock([] { return qint64(0); }); // the rover shown, not blinked away
        s.safeTime = 0.5;
        m_screen->tick(); // the status line follows
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);

        MarsInviderField *field = m_screen->field();
        const QRectF rect = field->fieldRect();
        QVERIFY(qAbs(rect.width() / rect.height() - 640.0 / 360) < 0.01);
        QVERIFY(rect.width() >= 380); // the panel's width, less the sides
        const QImage image = field->grab().toImage();
        const double scale = rect.width() / 640;
        auto at = [&](double x, double y) {
            return image.pixelColor(QPointF(rect.left() + x * scale, rect.top() + y * scale).toPoint());
        };
        QCOMPARE(at(620, 330), QColor(0x2B, 0x2B, 0x2B)); // the ground
        const double rockX = s.obstacles.first().x;
        QCOMPARE(at(rockX + 13, 268), QColor(0x9E, 0x9E, 0x9E));
        const double crateX = s.ammoCrates.first().x;
        QCOMPARE(at(crateX + 12, 270), QColor(0xCC, 0x77, 0x22));
        QVERIFY(labelTexts().contains(QStringLiteral("Lives: 4")));
        QVERIFY(quorvel::tests::savePngIfAsked(m_screen, QStringLiteral("mars-invider-midplay.png")));

        s.paused = true;
        QVERIFY(quorvel::tests::savePngIfAsked(m_screen, QStringLiteral("mars-invider-paused.png")));
    }

private:
    State &state() { return m_screen->game().mutableState(); }
    QStringList labelTexts() const
    {
        QStringList texts;
        for (QLabel *label : m_screen->findChildren<QLabel *>())
            texts.append(label->text());
        return texts;
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<DragButtonsVisibilityNotifier> m_buttons;
    std::unique_ptr<ScriptedRandom> m_random;
    LunarPatrolEasterEgg *m_screen = nullptr;
};

QUORVEL_TEST_MAIN(TestLunarPatrolEasterEgg)
#include "tst_lunar_patrol_easter_egg.moc"
