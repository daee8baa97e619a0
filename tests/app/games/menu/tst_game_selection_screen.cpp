#include "app/games/common/game_over_dialog.h"
#include "app/games/common/game_screen.h"
#include "app/games/common/game_title_bar.h"
#include "app/games/menu/game_selection_screen.h"
#include "app/games/menu/game_title_entry.h"
#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/page/full_page.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>

using namespace quorvel::app;

namespace {

// A game that only counts the keys it gets.
class KeyCountingBody : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keys;
        event->accept();
    }
};

GameScreen *countingGame(const GameServices &services)
{
    auto *screen = new GameScreen(QStringLiteral("Counting"), services.buttons);
    screen->setBody(new KeyCountingBody);
    return screen;
}

QList<GameEntry> fiveGames()
{
    QList<GameEntry> entries;
    for (const char *title : {"Blocks", "Block Breaker", "Pixel Worm", "Cosmic Void", "Mars Invider"})
        entries.append(GameEntry{QString::fromUtf8(title), countingGame});
    return entries;
}

KeyCountingBody *bodyOf(GameScreen *screen)
{
    return static_cast<KeyCountingBody *>(screen->body());
}

} // namespace

class TestGameSelectionScreen : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        quorvel::engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void init()
    {
        m_window = quorvel::tests::programWindow(QSize(428, 700));
        m_buttons = std::make_unique<DragButtonsVisibilityNotifier>();
    }

    void cleanup()
    {
        m_window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        m_buttons.reset();
    }

    // The buttons hide while the menu is open, stay hidden while a game opened from it comes and goes, and come
    // back when the menu closes.
    void floatingButtons_hiddenWhileTheMenuOrAGameIsOpen()
    {
        auto *menu = openMenu();
        QVERIFY(!m_buttons->areVisible());
        QPointer<GameScreen> game = menu->openGame(2);
        QVERIFY(game);
        QTRY_VERIFY(game->isVisible());
        QVERIFY(!m_buttons->areVisible());
        QTest::keyClick(game->body(), Qt::Key_Escape);
        QTRY_VERIFY(!game);
        QVERIFY(!m_buttons->areVisible());
        QVERIFY(menu->isVisible());

        QPointer<GameScreen> closing(menu);
        QTest::mouseClick(menu->titleBar(), Qt::LeftButton, {}, menu->titleBar()->backArea().center());
        QTRY_VERIFY(!closing);
        QVERIFY(m_buttons->areVisible());
    }

    // The menu lists the five games in their order, at least 200 pixels below the top of its body; a click on a
    // title opens that game over the menu, filling the window, with the keyboard focus.
    void titles_inOrderAndEachOpensItsGame()
    {
        auto *menu = openMenu();
        QCOMPARE(menu->titleBar()->title(), QString::fromUtf8("Quorvel Games \U0001F3AE"));
        QStringList shown;
        for (GameTitleEntry *title : menu->titles()) {
            shown.append(title->title());
            QVERIFY(title->mapTo(menu->body(), QPoint(0, 0)).y() >= GameSelectionScreen::kInsetTop);
        }
        QCOMPARE(shown, QStringList({"Blocks", "Block Breaker", "Pixel Worm", "Cosmic Void", "Mars Invider"}));

        QTest::mouseClick(menu->titles().at(3), Qt::LeftButton);
        auto *game = m_window->findChildren<GameScreen *>().last();
        QVERIFY(game != menu);
        QTRY_VERIFY(game->isVisible());
        QCOMPARE(game->geometry(), m_window->rect());
        QTRY_VERIFY(game->body()->hasFocus());
        m_window->resize(428, 600);
        QTRY_COMPARE(game->geometry(), m_window->rect());
        QVERIFY(quorvel::tests::savePngIfAsked(menu, QStringLiteral("game-menu.png")));
    }

    // The program's menu: the five games in their order, each title opening its own game over the menu, which
    // comes back when the game closes.
    void programMenu_opensEachGame()
    {
        auto *menu = new GameSelectionScreen(GameServices{m_buttons.get()});
        FullPage::push(m_window.get(), menu);
        QTRY_VERIFY(menu->isVisible());
        QStringList shown;
        for (GameTitleEntry *title : menu->titles())
            shown.append(title->title());
        QCOMPARE(shown, QStringList({"Blocks", "Block Breaker", "Pixel Worm", "Cosmic Void", "Mars Invider"}));
        const QList<const char *> screens{"quorvel::app::TetrisEasterEgg", "quorvel::app::ArkanoidEasterEgg",
                                          "quorvel::app::SnakeEasterEgg", "quorvel::app::AsteroidsEasterEgg",
                                          "quorvel::app::LunarPatrolEasterEgg"};
        for (int i = 0; i < screens.size(); ++i) {
            QTest::mouseClick(menu->titles().at(i), Qt::LeftButton);
            QPointer<GameScreen> game = m_window->findChildren<GameScreen *>().last();
            QCOMPARE(game->metaObject()->className(), screens.at(i));
            QTRY_VERIFY(game->isVisible());
            QVERIFY(!m_buttons->areVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QTRY_VERIFY(!game);
            QVERIFY(menu->isVisible());
        }
        QVERIFY(!m_buttons->areVisible());
    }

    // On a short window the titles scroll.
    void shortWindow_scrolls()
    {
        m_window->resize(428, 300);
        auto *menu = openMenu();
        auto *scroll = menu->findChild<QScrollArea *>();
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 0);
    }

    // A key reaches the game, never the pages below; Escape closes the game, and the focus goes back to the menu.
    void keys_stayInTheGameAndEscapeCloses()
    {
        auto *below = new QWidget(m_window.get());
        below->setFocusPolicy(Qt::StrongFocus);
        below->show();
        below->setFocus();
        int keysBelow = 0;
        below->installEventFilter(this);
        m_keysBelow = &keysBelow;
        auto *menu = openMenu();
        QPointer<GameScreen> game = menu->openGame(0);
        QTRY_VERIFY(game->body()->hasFocus());
        QTest::keyClick(game->body(), Qt::Key_Left);
        QTest::keyClick(game, Qt::Key_Q);
        QCOMPARE(bodyOf(game)->keys, 1);
        QTest::keyClick(game->body(), Qt::Key_Escape);
        QTRY_VERIFY(!game);
        QTRY_VERIFY(menu->hasFocus() || menu->isAncestorOf(QApplication::focusWidget()));
        QCOMPARE(keysBelow, 0);
        m_keysBelow = nullptr;
    }

    // The game-over dialog: neither a click beside it nor Escape closes it, the keys go to it and not to the game,
    // and a button closes it before its callback runs.
    void gameOverDialog_closesOnlyThroughItsButtons()
    {
        auto *menu = openMenu();
        QPointer<GameScreen> game = menu->openGame(0);
        QTRY_VERIFY(game->isVisible());
        bool dialogOpenInCallback = true;
        QPointer<QuorvelDialog> dialog;
        dialog = showGameOverDialog(game, QStringLiteral("Final Score: 40"),
                                    {GameOverAction{QStringLiteral("Play Again"), QColor(0xFF2196F3), {}},
                                     GameOverAction{QStringLiteral("Exit"), Qt::white, [&] {
                                                        dialogOpenInCallback = dialog && dialog->isVisible();
                                                        game->closeScreen();
                                                    }}});
        QTRY_VERIFY(dialog->isVisible());
        QVERIFY(!dialog->isBarrierDismissible());
        QCOMPARE(dialog->geometry(), game->rect());
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QVERIFY(dialog->isVisible());
        QVERIFY(game);
        QCOMPARE(bodyOf(game)->keys, 0);
        QCOMPARE(static_cast<QLabel *>(dialog->title())->text(), QStringLiteral("Game Over!"));
        QVERIFY(quorvel::tests::savePngIfAsked(dialog, QStringLiteral("game-over-dialog.png"), 300));

        const auto buttons = dialog->findChildren<QuorvelDialogAction *>();
        QCOMPARE(buttons.size(), 2);
        QCOMPARE(buttons.at(0)->textColor(), QColor(0xFF2196F3));
        // "Play Again": the game has the keys again.
        QTest::mouseClick(buttons.at(0), Qt::LeftButton);
        QTRY_VERIFY(!dialog);
        QTRY_VERIFY(game->body()->hasFocus());

        dialog = showGameOverDialog(game, QStringLiteral("Final Score: 0"),
                                    {GameOverAction{QStringLiteral("Exit"), Qt::white, [&] {
                                                        dialogOpenInCallback = dialog && dialog->isVisible();
                                                        game->closeScreen();
                                                    }}});
        QTRY_VERIFY(dialog->isVisible());
        QTest::mouseClick(dialog->findChild<QuorvelDialogAction *>(), Qt::LeftButton);
        QVERIFY(!dialogOpenInCallback);
        QTRY_VERIFY(!game);
        QTRY_VERIFY(!dialog);
        QVERIFY(menu->isVisible());
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_keysBelow && event->type() == QEvent::KeyPress)
            ++*m_keysBelow;
        return QObject::eventFilter(watched, event);
    }

private:
    GameSelectionScreen *openMenu()
    {
        auto *menu = new GameSelectionScreen(GameServices{m_buttons.get()}, fiveGames());
        FullPage::push(m_window.get(), menu);
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
            qWarning("the menu did not show");
        return menu;
    }

    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<DragButtonsVisibilityNotifier> m_buttons;
    int *m_keysBelow = nullptr;
};

QUORVEL_TEST_MAIN(TestGameSelectionScreen)
#include "tst_game_selection_screen.moc"
