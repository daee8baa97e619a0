#include "app/ui/dialog/directory_dialog.h"

#include "app/ui/dialog/dialog_answer.h"

#include <QFileDialog>

namespace quorvel::app {

QFuture<std::optional<QString>> askForDirectory(QWidget *context, const QString &title)
{
    auto *dialog = new QFileDialog(context ? context->window() : nullptr, title);
    dialog->setObjectName(QStringLiteral("directoryDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    const DialogAnswer<std::optional<QString>> answer(dialog, std::nullopt);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString &path) { answer(path); });
    dialog->open();
    return answer.future();
}

} // namespace quorvel::app
