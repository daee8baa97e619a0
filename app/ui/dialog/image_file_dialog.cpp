#include "app/ui/dialog/image_file_dialog.h"

#include "app/ui/dialog/dialog_answer.h"

#include <QFileDialog>
#include <QImageReader>

namespace quorvel::app {

QFuture<std::optional<QString>> askForImageFile(QWidget *context, const QString &title)
{
    auto *dialog = new QFileDialog(context ? context->window() : nullptr, title);
    dialog->setObjectName(QStringLiteral("imageFileDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    QStringList patterns;
    for (const QByteArray &format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    dialog->setNameFilter(QStringLiteral("(%1)").arg(patterns.join(QLatin1Char(' '))));
    const DialogAnswer<std::optional<QString>> answer(dialog, std::nullopt);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [answer](const QString &path) { answer(path); });
    dialog->open();
    return answer.future();
}

} // namespace quorvel::app
