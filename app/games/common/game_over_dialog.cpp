#include "app/games/common/game_over_dialog.h"

#include "app/games/common/game_colors.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QPointer>

namespace quorvel::app {

namespace {

constexpr int kTitlePixels = 22;
constexpr int kBodyPixels = 15;
constexpr int kActionPixels = 15;

QLabel *gameLabel(const QString &text, int pixelSize, const QColor &color)
{
    auto *label = new PlainLabel(text);
    label->setFont(AppFonts::pixelifySans(pixelSize));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

QuorvelDialog *showGameOverDialog(QWidget *screen, const QString &content, const QList<GameOverAction> &actions)
{
    auto *dialog = new QuorvelDialog(screen);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setBarrierDismissible(false);
    dialog->setTitle(gameLabel(QStringLiteral("Game Over!"), kTitlePixels, GameColors::dialogTitle()));
    dialog->setContent(gameLabel(content, kBodyPixels, GameColors::dialogBody()));
    QList<QWidget *> buttons;
    for (const GameOverAction &action : actions) {
        QPointer<QuorvelDialog> owner(dialog);
        QPointer<QWidget> game(screen);
        auto *button = new QuorvelDialogAction(
            action.label,
            [owner, game, chosen = action.onChosen] {
                if (owner)
                    owner->accept();
                // The closed dialog hands the focus to whatever follows it on the window: the game takes it back.
                if (game)
                    game->setFocus(Qt::OtherFocusReason);
                if (chosen)
                    chosen();
            },
            action.color);
        button->setFont(AppFonts::pixelifySans(kActionPixels));
        buttons.append(button);
    }
    dialog->setActions(buttons);
    dialog->open();
    return dialog;
}

} // namespace quorvel::app
