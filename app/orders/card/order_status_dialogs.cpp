#include "app/orders/card/order_status_dialogs.h"

#include "app/core/unicode_text.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/file_system_error_text.h"
#include "app/l10n/s.h"
#include "app/orders/card/order_status_transitions.h"
#include "app/ui/dialog/action_dialog.h"
#include "app/ui/dialog/confirmation_dialog.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/widgets/text_label.h"

#include <QFileInfo>
#include <QLabel>
#include <QPointer>

#include <qcoro/qcorofuture.h>

namespace quorvel::app::order_status_dialogs {

namespace {
QCoro::Task<bool> deleteAndReport(QPointer<QWidget> window, QPointer<OrderStatusTransitions> transitions,
                                  qint64 orderId)
{
    if (!transitions)
        co_return true;
    std::optional<FileSystemError> failure;
    try {
        co_await transitions->deleteOrder(orderId);
    } catch (const FileSystemError &error) {
        failure = error;
    }
    const S s = S::current();
    if (failure) {
        // The order stays as it was; the dialog closes and the notice says why.
        if (window)
            showCustomTopSnackBar(
                window,
                s.delete_order_folder_error(UnicodeText::shownIsolated(QFileInfo(failure->path()).fileName()),
                                            FileSystemErrorText::causeOf(*failure)),
                s.common_error_title(), SnackBarType::error);
        co_return true;
    }
    if (window)
        showCustomTopSnackBar(window, s.delete_order_success_message(), s.delete_order_success_title(),
                              SnackBarType::success);
    co_return true;
}
} // namespace

QCoro::Task<> confirmRemoveStatementInclusion(QWidget *context, OrderStatusTransitions &transitions, qint64 orderId)
{
    if (orderId <= 0)
        co_return;
    QPointer<OrderStatusTransitions> alive(&transitions);
    const S s = S::current();
    const QFuture<bool> answer = askForConfirmation(
        context, QStringLiteral("removeSettledDialog"), s.order_remove_statement_inclusion_action(),
        s.order_remove_statement_inclusion_prompt(), s.cancel(), s.order_remove_statement_inclusion_action());
    const bool yes = co_await answer;
    if (yes && alive)
        co_await alive->removeStatementInclusion(orderId);
}

void confirmOrderDeletion(QWidget *context, OrderStatusTransitions &transitions, qint64 orderId)
{
    const S s = S::current();
    QPointer<QWidget> window(context->window());
    QPointer<OrderStatusTransitions> alive(&transitions);
    openActionDialog(context, QStringLiteral("deleteOrderDialog"), s.delete_order_title(),
                     paragraphLabel(s.delete_order_message(), QStringLiteral("deleteOrderQuestion")), s.cancel(),
                     s.delete_(), [window, alive, orderId] { return deleteAndReport(window, alive, orderId); });
}

} // namespace quorvel::app::order_status_dialogs
