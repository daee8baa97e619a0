#pragma once

#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"

#include <QTest>

namespace quorvel::tests {

// The dialog's action that reads `label`; null when it has none.
inline app::QuorvelDialogAction *dialogAction(app::QuorvelDialog *dialog, const QString &label)
{
    for (QWidget *widget : dialog->actions()) {
        auto *action = qobject_cast<app::QuorvelDialogAction *>(widget);
        if (action && action->text() == label)
            return action;
    }
    return nullptr;
}

// Clicks the dialog's action that reads `label`, when it has one.
inline void pressDialogAction(app::QuorvelDialog *dialog, const QString &label)
{
    if (app::QuorvelDialogAction *action = dialogAction(dialog, label))
        QTest::mouseClick(action, Qt::LeftButton);
}

} // namespace quorvel::tests
