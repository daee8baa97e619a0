#include "app/storage_health/storage_issue_dialog.h"

#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/storage_health/storage_health_presentation.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QPointer>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {
// The description is dimmer than the dialog's usual body text.
QLabel *descriptionLabel(const QString &text)
{
    auto *label = new PlainLabel(text);
    label->setObjectName(QStringLiteral("storageIssueDescription"));
    label->setWordWrap(true);
    label->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, AppColors::secondaryTextOnDark());
    label->setPalette(palette);
    return label;
}

} // namespace

QuorvelDialog *buildStorageIssueDialog(QWidget *context, const StorageHealthResult &result)
{
    const StorageHealthPresentation presentation = describeStorageState(result);
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("storageIssueDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setBarrierDismissible(true);
    dialog->setTitle(presentation.title);
    dialog->setContent(descriptionLabel(presentation.description));
    QPointer<QuorvelDialog> guard(dialog);
    QList<QWidget *> actions;
    actions.append(new QuorvelDialogAction(
        S::current().buttonmanageclose(),
        [guard] {
            if (guard)
                guard->accept();
        },
        std::nullopt, true));
    dialog->setActions(actions);
    return dialog;
}

QCoro::Task<> showStorageIssueDialog(QWidget *context, StorageHealthResult result)
{
    QuorvelDialog *dialog = buildStorageIssueDialog(context, result);
    // Settles when the dialog has been closed, or deleted with the screen under it.
    const QFuture<bool> closed = DialogAnswer<bool>(dialog, true).future();
    dialog->open();
    co_await closed;
}

QCoro::Task<bool> ensureStorageReadyOrDialog(StorageHealthService &health, QWidget *context)
{
    QPointer<QWidget> screen(context);
    const StorageHealthResult result = co_await health.ensureHealthy(false);
    if (result.state == StorageHealthState::ok)
        co_return true;
    if (screen && screen->isVisible())
        co_await showStorageIssueDialog(screen.data(), result);
    co_return false;
}

} // namespace quorvel::app
