#include "app/ui/dialog/existing_file_dialog.h"

#include "app/core/unicode_text.h"
#include "app/l10n/s.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/text_label.h"

#include <QFontMetrics>

#include <QPointer>

namespace quorvel::app {

namespace {
constexpr int kNameLines = 2;
} // namespace

QFuture<ExistingFileChoice> askAboutExistingFile(QWidget *context, const QString &fileName, const QString &keptName)
{
    const S s = S::current();
    auto *dialog = new QuorvelDialog(context);
    dialog->setObjectName(QStringLiteral("existingFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setBarrierDismissible(false);
    dialog->setTitle(s.existing_file_title());
    // Each name on about two lines at most, wrapping at its "_", "-" and "." and cut in its middle beyond them: its
    // end (the dates, the number, the extension) and the question after it always show; the tool tip holds them
    // whole.
    const QFontMetrics metrics(AppFonts::dmSans(AppFonts::kBodyPixels));
    const int width = kNameLines * dialog->widestContentLine() - metrics.horizontalAdvance(QStringLiteral("“”?"));
    const auto shown = [&](const QString &name) {
        return UnicodeText::shownIsolated(
            withNameBreaks(metrics.elidedText(UnicodeText::onOneLine(name), Qt::ElideMiddle, width)));
    };
    const QString question = s.existing_file_question(shown(fileName), shown(keptName));
    dialog->setContent(question);
    const QString whole =
        s.existing_file_question(UnicodeText::shownIsolated(fileName), UnicodeText::shownIsolated(keptName));
    if (QString(question).remove(QChar(0x200B)) != whole && dialog->content())
        dialog->content()->setToolTip(plainToolTip(whole));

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
