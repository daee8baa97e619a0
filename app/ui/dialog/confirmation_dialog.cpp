#include "app/ui/dialog/confirmation_dialog.h"

#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"

#include <QPointer>

namespace quorvel::app {

namespace {
QuorvelDialog *confirmationDialog(QWidget *context, const QString &objectName, const QString &title)
{
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(title);
    return dialog;
}

QFuture<bool> ask(QuorvelDialog *dialog, const QString &cancelText, const QString &confirmText)
{
    const DialogAnswer<bool> settle(dialog, false);
    QPointer<QuorvelDialog> guard(dialog);
    dialog->setActions({new QuorvelDialogAction(cancelText,
                                                [guard, settle] {
                                                    settle(false);
                                                    if (guard)
                                                        guard->reject();
                                                }),
                        new QuorvelDialogAction(
                            confirmText,
                            [guard, settle] {
                                settle(true);
                                if (guard)
                                    guard->accept();
                            },
                            std::nullopt, true)});
    dialog->open();
    return settle.future();
}
} // namespace

QFuture<bool> askForConfirmation(QWidget *context, const QString &objectName, const QString &title, QWidget *content,
                                 const QString &cancelText, const QString &confirmText)
{
    QuorvelDialog *dialog = confirmationDialog(context, objectName, title);
    dialog->setContent(content);
    return ask(dialog, cancelText, confirmText);
}

QFuture<bool> askForConfirmation(QWidget *context, const QString &objectName, const QString &title,
                                 const QString &question, const QString &cancelText, const QString &confirmText,
                                 bool barrierDismissible)
{
    QuorvelDialog *dialog = confirmationDialog(context, objectName, title);
    dialog->setBarrierDismissible(barrierDismissible);
    dialog->setContent(question);
    return ask(dialog, cancelText, confirmText);
}

} // namespace quorvel::app
