#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <functional>

class QWidget;

namespace quorvel::app {

class QuorvelDialog;

// A button of the game-over dialog: a text button in its colour.
struct GameOverAction {
    QString label;
    QColor color;
    std::function<void()> onChosen;
};

// "Game Over!" over a game screen, with the game's figures, which neither a click beside it nor Escape closes: each
// button closes the dialog, then runs its callback. While it is open the keys go to it, not to the game.
QuorvelDialog *showGameOverDialog(QWidget *screen, const QString &content, const QList<GameOverAction> &actions);

} // namespace quorvel::app
