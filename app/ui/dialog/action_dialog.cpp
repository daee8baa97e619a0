#include "app/ui/dialog/action_dialog.h"

#include "app/core/detached_task.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"

#include <QPointer>

#include <memory>

namespace quorvel::app {

namespace {
QCoro::Task<> runAction(QPointer<QuorvelDialog> dialog, std::function<QCoro::Task<bool>()> work,
                        std::shared_ptr<bool> running)
{
    *running = true;
    bool close = false;
    try {
        close = co_await work();
    } catch (...) {
        *running = false;
        throw;
    }
    *running = false;
    if (close && dialog)
        dialog->accept();
}
} // namespace

QuorvelDialog *openActionDialog(QWidget *context, const QString &objectName, const QString &title, QWidget *content,
                                const QString &cancelText, const QString &actionText,
                                std::function<QCoro::Task<bool>()> work)
{
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(objectName);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(title);
    dialog->setContent(content);
    QPointer<QuorvelDialog> guard(dialog);
    auto running = std::make_shared<bool>(false);
    auto *cancel = new QuorvelDialogAction(cancelText, [guard] {
        if (guard)
            guard->reject();
    });
    cancel->setObjectName(QStringLiteral("cancelAction"));
    auto *action = new QuorvelDialogAction(
        actionText,
        [guard, work, running] {
            if (!*running)
                runDetached(runAction(guard, work, running));
        },
        std::nullopt, true);
    action->setObjectName(QStringLiteral("mainAction"));
    dialog->setActions({cancel, action});
    dialog->open();
    return dialog;
}

} // namespace quorvel::app
