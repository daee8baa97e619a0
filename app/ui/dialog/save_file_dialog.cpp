#include "app/ui/dialog/save_file_dialog.h"

#include "app/ui/dialog/dialog_answer.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace quorvel::app {

QString proposedSaveFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir().mkpath(documents))
        return documents;
    return QDir::homePath();
}

QFuture<std::optional<QString>> askForSaveFile(QWidget *context, const QString &title, const QString &suggestedName,
                                               const QString &extension, bool confirmOverwrite)
{
    auto *dialog = new QFileDialog(context ? context->window() : nullptr, title);
    dialog->setObjectName(QStringLiteral("saveFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(QStringLiteral("*.") + extension);
    dialog->setDefaultSuffix(extension);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !confirmOverwrite);
    const QString folder = proposedSaveFolder();
    dialog->setDirectory(folder);
    dialog->selectFile(QDir(folder).filePath(suggestedName));
    const DialogAnswer<std::optional<QString>> answer(dialog, std::nullopt);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString &path) { answer(path); });
    dialog->open();
    return answer.future();
}

} // namespace quorvel::app
