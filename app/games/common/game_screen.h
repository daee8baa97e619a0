#pragma once

#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace quorvel::app {

class GameTitleBar;

// A page of the hidden games (the menu and each game), opened over the whole panel with FullPage: the title bar with
// its back arrow, the body below it on the games' dark ground. The floating buttons stay hidden from the screen's
// construction to its destruction. The back arrow and (unless turned off) Escape close it; every other key stops here,
// so none reaches the pages below.
class GameScreen : public QWidget {
    Q_OBJECT
public:
    GameScreen(const QString &title, DragButtonsVisibilityNotifier *buttons, QWidget *parent = nullptr);
    ~GameScreen() override;

    // The body fills the space below the title bar and takes the keyboard focus when the screen gets it. Taken over;
    // a body set before is deleted.
    void setBody(QWidget *body);
    QWidget *body() const { return m_body; }
    GameTitleBar *titleBar() const { return m_titleBar; }

    // The screen's ground below the title bar; the games' dark grey unless set. Transparent paints nothing.
    void setBackground(const QColor &color);
    QColor background() const { return m_background; }

    bool hidesButtons() const { return m_buttons != nullptr; }

    // Whether Escape closes the screen; true for the games. The menu has no keys of its own.
    void setClosesOnEscape(bool closes) { m_closesOnEscape = closes; }

    // Closes the page: back to the page below (the menu, or the settings page for the menu).
    void closeScreen();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    GameTitleBar *m_titleBar;
    QPointer<QWidget> m_body;
    QPointer<DragButtonsVisibilityNotifier> m_buttons;
    QColor m_background;
    bool m_closesOnEscape = true;
    bool m_closing = false;
};

} // namespace quorvel::app
