#include "app/orders/new_order/orderer_dialogs.h"

#include "app/core/error_only_logger.h"
#include "app/data/db/write_failure_text.h"
#include "app/l10n/s.h"
#include "app/ui/dialog/confirmation_dialog.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::app {

QFuture<bool> askDeleteOrderer(QWidget *context, const QString &name)
{
    const S s = S::current();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppFonts::kBodyPixels);
    auto *question = new PlainLabel(s.delete_orderer_confirm());
    question->setWordWrap(true);
    column->addWidget(question);
    // A long name shows its start on up to three lines, cut with "…", whole in its tool tip.
    auto *shownName = new ClampedLabel(3);
    shownName->setObjectName(QStringLiteral("deleteOrdererName"));
    shownName->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Bold));
    shownName->setText(name);
    column->addWidget(shownName);
    return askForConfirmation(context, QStringLiteral("deleteOrdererDialog"), s.delete_orderer_title(), content,
                              s.cancel(), s.delete_());
}

QFuture<std::optional<QString>> askNewOrderer(QWidget *context)
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("addOrdererDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setTitle(s.ordereditordererplaceholder());
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("newOrdererName"));
    field->setPlaceholderText(s.ordereditordererplaceholder_name());
    dialog->setContent(field);
    const DialogAnswer<std::optional<QString>> settle(dialog, std::nullopt);
    QPointer<QuorvelDialog> guard(dialog);
    QPointer<QLineEdit> input(field);
    QPointer<QWidget> where(context);
    auto add = [guard, input, where, settle] {
        if (!guard || !input)
            return;
        if (input->text().trimmed().isEmpty()) {
            showCustomTopSnackBar(where, S::current().ordereditordererplaceholder_nameerror(), QStringLiteral("Error"),
                                  SnackBarType::error);
            return;
        }
        settle(input->text());
        guard->accept();
    };
    dialog->setActions({new QuorvelDialogAction(s.add_clienttitle(), add, std::nullopt, true)});
    QObject::connect(field, &QLineEdit::returnPressed, dialog, add);
    dialog->open();
    field->setFocus();
    return settle.future();
}

void showOrdererNotSaved(QWidget *context, const std::exception &error)
{
    ErrorOnlyLogger::instance().logError(QStringLiteral("[AddOrder] The orderer was not saved"),
                                         QString::fromUtf8(error.what()));
    const S s = S::current();
    showCustomTopSnackBar(context, s.add_orderer_save_failed(WriteFailureText::causeOf(error)), s.snackbarerrortitle(),
                          SnackBarType::error);
}

} // namespace quorvel::app
