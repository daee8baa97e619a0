#include "app/ui/folder_drop/file_conflict_dialog.h"

#include "app/core/unicode_text.h"
#include "app/l10n/s.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/folder_drop/drop_file_names.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
QWidget *conflictContent(const S &s, const QString &fileName, QLineEdit *&field)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *description =
        new PlainLabel(s.drop_files_conflict_description(UnicodeText::shownIsolated(fileName)), content);
    description->setObjectName(QStringLiteral("conflictDescription"));
    description->setWordWrap(true);
    column->addWidget(description);

    auto *label = new PlainLabel(s.drop_files_conflict_prefix_label(), content);
    label->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::secondaryTextOnDark())));
    field = new QLineEdit(DropFileNames::kDefaultPrefix, content);
    field->setObjectName(QStringLiteral("conflictPrefix"));
    field->setPlaceholderText(s.drop_files_conflict_prefix_hint());
    field->setStyleSheet(QStringLiteral("QLineEdit { background: %1; color: %2; border: none; border-radius: %3px;"
                                        " padding: 8px 10px; }")
                             .arg(AppColors::css(AppColors::faintWhite(0.08)), AppColors::css(AppColors::dialogText()))
                             .arg(AppMetrics::kMediumRadius));
    column->addWidget(label);
    column->addWidget(field);
    return content;
}
} // namespace

QFuture<FileConflictAnswer> askFileConflict(QWidget *context, const QString &fileName)
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("fileConflictDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setBarrierDismissible(false);
    dialog->setTitle(s.drop_files_conflict_title());
    QLineEdit *field = nullptr;
    dialog->setContent(conflictContent(s, fileName, field));

    const DialogAnswer<FileConflictAnswer> settle(dialog, FileConflictAnswer{});
    QPointer<QuorvelDialog> guard(dialog);
    QPointer<QLineEdit> prefix(field);
    auto answer = [guard, prefix, settle](ConflictResolution resolution) {
        return [guard, prefix, settle, resolution] {
            settle(FileConflictAnswer{resolution, prefix ? prefix->text() : QString()});
            if (guard)
                guard->accept();
        };
    };
    auto *replace = new QuorvelDialogAction(s.drop_files_conflict_replace(), answer(ConflictResolution::replace),
                                            AppColors::textOnDark());
    replace->setObjectName(QStringLiteral("conflictReplace"));
    auto *withPrefix = new QuorvelDialogAction(s.drop_files_conflict_prefix(), answer(ConflictResolution::prefix),
                                               AppColors::primary());
    withPrefix->setObjectName(QStringLiteral("conflictPrefixButton"));
    auto *cancel = new QuorvelDialogAction(s.drop_files_conflict_cancel(), answer(ConflictResolution::cancel),
                                           AppColors::quietTextButton());
    cancel->setObjectName(QStringLiteral("conflictCancel"));
    dialog->setActions({replace, withPrefix, cancel});
    dialog->open();
    return settle.future();
}

} // namespace quorvel::app
