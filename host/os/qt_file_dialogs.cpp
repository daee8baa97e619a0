#include "host/os/qt_file_dialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFuture>
#include <QPointer>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace quorvel::host {

namespace {

QFileDialog *folderDialog(QWidget *owner)
{
    auto *dialog = new QFileDialog(owner);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    // The user's own folder, where their work is; the whole machine stays one click away in the side bar.
    dialog->setDirectory(QDir::homePath());
    return dialog;
}

QFileDialog *fileDialog(QWidget *owner, const QStringList &nameFilters)
{
    auto *dialog = new QFileDialog(owner);
    dialog->setFileMode(QFileDialog::ExistingFile);
    // The user's own folder, never the program's working folder.
    dialog->setDirectory(QDir::homePath());
    dialog->setNameFilters(nameFilters);
    if (!nameFilters.isEmpty())
        dialog->selectNameFilter(nameFilters.first());
    return dialog;
}

// How the dialog ended: its result, or rejected when it went away with its owner before closing.
QFuture<int> closing(QFileDialog *dialog)
{
    auto promise = std::make_shared<QPromise<int>>();
    auto settled = std::make_shared<bool>(false);
    const auto settle = [promise, settled](int result) {
        if (*settled)
            return;
        *settled = true;
        promise->addResult(result);
        promise->finish();
    };
    promise->start();
    QObject::connect(dialog, &QDialog::finished, dialog, settle);
    QObject::connect(dialog, &QObject::destroyed, [settle] { settle(QDialog::Rejected); });
    return promise->future();
}

// Shows the dialog and answers its one chosen path once it closes; the dialog is deleted afterwards.
QCoro::Task<std::optional<QString>> choose(QFileDialog *dialog)
{
    QPointer<QFileDialog> guard(dialog);
    dialog->setWindowModality(Qt::WindowModal);
    QFuture<int> closed = closing(dialog);
    dialog->open();
    const int result = co_await closed;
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
