#include "app/shell/update_dialog.h"

#include "app/l10n/s.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {
constexpr int kNotesGap = 12;
constexpr int kNotesFontSize = 13;
constexpr qreal kNotesOpacity = 0.8;

QLabel *wrapped(const QString &text, const QString &objectName)
{
    auto *label = new PlainLabel(text);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

QWidget *content(const UpdateInfo &info)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kNotesGap);
    column->addWidget(wrapped(S::current().update_dialog_message(), QStringLiteral("updateMessage")));
    const QString notes = info.notes.trimmed();
    if (!notes.isEmpty()) {
        QLabel *label = wrapped(notes, QStringLiteral("updateNotes"));
        label->setFont(AppFonts::dmSans(kNotesFontSize));
        label->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::faintWhite(kNotesOpacity))));
        column->addWidget(label);
    }
    return body;
}
} // namespace

QFuture<UpdateChoice> showUpdateDialog(QWidget *context, const UpdateInfo &info,
                                       std::function<QFuture<bool>()> confirmHide)
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("updateDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setBarrierDismissible(false);
    dialog->setTitle(s.update_dialog_title(info.version));
    dialog->setContent(content(info));
    const DialogAnswer<UpdateChoice> answer(dialog, UpdateChoice::later);
    QPointer<QuorvelDialog> guard(dialog);
    const auto choose = [guard, answer](UpdateChoice choice) {
        answer(choice);
        if (guard)
            guard->accept();
    };
    auto *later = new QuorvelDialogAction(s.update_dialog_later(), [choose] { choose(UpdateChoice::later); });
    later->setObjectName(QStringLiteral("laterAction"));
    auto *never = new QuorvelDialogAction(s.update_dialog_never_remind(), [guard, choose, confirmHide] {
        confirmHide().then(guard.data(), [choose](bool hide) {
            if (hide)
                choose(UpdateChoice::neverRemind);
        });
    });
    never->setObjectName(QStringLiteral("neverRemindAction"));
    auto *download = new QuorvelDialogAction(
        s.update_dialog_download(), [choose] { choose(UpdateChoice::download); }, std::nullopt, true);
    download->setObjectName(QStringLiteral("downloadAction"));
    dialog->setActions({later, never, download});
    dialog->open();
    return answer.future();
}

} // namespace quorvel::app
