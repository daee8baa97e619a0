#include "app/ui/dialog/existing_file_dialog.h"

#include "app/core/unicode_text.h"
#include "app/l10n/s.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"

#include <QPointer>

namespace quorvel::app {

QFuture<ExistingFileChoice> askAboutExistingFile(QWidget *context, const QString &fileName, const QString &keptName)
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("existingFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setBarrierDismissible(false);
    dialog->setTitle(s.existing_file_title());
    dialog->setContent(
        s.existing_file_question(UnicodeText::shownIsolated(fileName), UnicodeText::shownIsolated(keptName)));

    const DialogAnswer<ExistingFileChoice> settle(dialog, ExistingFileChoice::cancel);
    QPointer<QuorvelDialog> guard(dialog);
    auto answer = [guard, settle](ExistingFileChoice choice) {
        return [guard, settle, choice] {
            settle(choice);
            if (guard)
                guard->accept();
        };
    };
    auto *cancel =
        new QuorvelDialogAction(s.cancel(), answer(ExistingFileChoice::cancel), AppColors::quietTextButton());
    cancel->setObjectName(QStringLiteral("existingFileCancel"));
    auto *replace = new QuorvelDialogAction(s.existing_file_replace(), answer(ExistingFileChoice::replace),
                                            AppColors::textOnDark());
    replace->setObjectName(QStringLiteral("existingFileReplace"));
    // Keeping both loses nothing: it is the main choice.
    auto *keepBoth =
        new QuorvelDialogAction(s.existing_file_keep_both(), answer(ExistingFileChoice::keepBoth), std::nullopt, true);
    keepBoth->setObjectName(QStringLiteral("existingFileKeepBoth"));
    dialog->setActions({cancel, replace, keepBoth});
    dialog->open();
    return settle.future();
}

} // namespace quorvel::app
