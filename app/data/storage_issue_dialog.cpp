#include "app/data/storage_issue_dialog.h"

#include "app/data/storage_health_presentation.h"
#include "app/data/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/shell/app_fonts.h"
#include "app/shell/quorvel_dialog.h"
#include "app/shell/quorvel_dialog_action.h"

#include <QLabel>
#include <QPointer>

#include <QFuture>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace quorvel::app {

namespace {
// The description is dimmer than the dialog's usual body text.
constexpr int kDescriptionAlpha = 179;

QLabel *descriptionLabel(const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(QStringLiteral("storageIssueDescription"));
    label->setWordWrap(true);
    label->setFont(AppFonts::dmSans(14));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(255, 255, 255, kDescriptionAlpha));
    label->setPalette(palette);
    return label;
}

// Settles when the dialog has been closed, or deleted with the screen under it.
QFuture<void> closedFuture(QDialog *dialog)
{
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    auto settle = [promise] {
        if (!promise->future().isFinished())
            promise->finish();
    };
    QObject::connect(dialog, &QDialog::finished, dialog, settle);
    QObject::connect(dialog, &QObject::destroyed, settle);
    return promise->future();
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
    const QFuture<void> closed = closedFuture(dialog);
    dialog->open();
    co_await closed;
}

QCoro::Task<bool> ensureStorageReadyOrDialog(QWidget *context, StorageHealthService *service)
{
    QPointer<QWidget> screen(context);
    StorageHealthService &health = service ? *service : StorageHealthService::instance();
    const StorageHealthResult result = co_await health.ensureHealthy(false);
    if (result.state == StorageHealthState::ok)
        co_return true;
    if (screen && screen->isVisible())
        co_await showStorageIssueDialog(screen.data(), result);
    co_return false;
}

} // namespace quorvel::app
