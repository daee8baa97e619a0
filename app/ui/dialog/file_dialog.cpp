#include "app/ui/dialog/file_dialog.h"

#include "app/ui/dialog/dialog_answer.h"

#include <QFileDialog>
#include <QImageReader>

namespace quorvel::app {

QFuture<std::optional<QString>> askForImageFile(QWidget *context, const QString &title)
{
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return askForFile(context, title, patterns);
}

QFuture<std::optional<QString>> askForFile(QWidget *context, const QString &title, const QStringList &patterns,
                                           const QString &folder)
{
    auto *dialog = new QFileDialog(context ? context->window() : nullptr, title, folder);
    dialog->setObjectName(QStringLiteral("fileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setNameFilter(QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
    const DialogAnswer<std::optional<QString>> answer(dialog, std::nullopt);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString &path) { answer(path); });
    dialog->open();
    return answer.future();
}

} // namespace quorvel::app
