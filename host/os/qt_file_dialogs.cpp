#include "host/os/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QPointer>

#include <qcoro/qcorosignal.h>

namespace quorvel::host {

namespace {

QFileDialog *folderDialog(QWidget *owner)
{
    auto *dialog = new QFileDialog(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose, false);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // The whole machine, as the desktop shows its drives.
    dialog->setDirectory(QDir::rootPath());
    return dialog;
}

QFileDialog *fileDialog(QWidget *owner, const QStringList &nameFilters)
{
    auto *dialog = new QFileDialog(owner);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilters(nameFilters);
    if (!nameFilters.isEmpty())
        dialog->selectNameFilter(nameFilters.first());
    return dialog;
}

// Shows the dialog and answers its one chosen path once it closes; the dialog is deleted afterwards.
QCoro::Task<std::optional<QString>> choose(QFileDialog *dialog)
{
    QPointer<QFileDialog> guard(dialog);
    dialog->setWindowModality(Qt::WindowModal);
    dialog->open();
    const auto result = co_await qCoro(dialog, &QFileDialog::finished);
    if (!guard)
        co_return std::nullopt;
    std::optional<QString> chosen;
    const QStringList files = dialog->selectedFiles();
    if (result == QDialog::Accepted && !files.isEmpty() && !files.first().isEmpty())
        chosen = QDir::cleanPath(files.first());
    dialog->deleteLater();
    co_return chosen;
}

} // namespace

QCoro::Task<std::optional<QString>> QtFileDialogs::pickFolder(QWidget *owner)
{
    return choose(folderDialog(owner));
}

QCoro::Task<std::optional<QString>> QtFileDialogs::pickFile(QWidget *owner, QStringList nameFilters)
{
    return choose(fileDialog(owner, nameFilters));
}

} // namespace quorvel::host
