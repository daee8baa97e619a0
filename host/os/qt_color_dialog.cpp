#include "host/os/qt_color_dialog.h"

#include <QColorDialog>
#include <QFuture>
#include <QPointer>
#include <QPromise>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace quorvel::host {

namespace {

using Choice = std::optional<QColor>;

// The colour chosen, or nothing once the dialog closes (or goes away with its owner) without one.
QFuture<Choice> choosing(QColorDialog *dialog)
{
    auto promise = std::make_shared<QPromise<Choice>>();
    promise->start();
    const auto settle = [promise](Choice choice) {
        if (promise->future().isFinished())
            return;
        promise->addResult(std::move(choice));
        promise->finish();
    };
    QObject::connect(dialog, &QColorDialog::colorSelected, dialog, [settle](const QColor &color) { settle(color); });
    QObject::connect(dialog, &QDialog::finished, dialog, [settle] { settle(std::nullopt); });
    QObject::connect(dialog, &QObject::destroyed, [settle] { settle(std::nullopt); });
    return promise->future();
}

} // namespace

QCoro::Task<std::optional<QColor>> QtColorDialog::pickColor(QWidget *owner)
{
    // White every time: the last chosen colour is not remembered, only the custom colours are.
    auto *dialog = new QColorDialog(QColor(Qt::white), owner);
    QPointer<QColorDialog> guard(dialog);
    dialog->setWindowModality(Qt::WindowModal);
    const QFuture<Choice> chosen = choosing(dialog);
    dialog->open();
    const Choice choice = co_await chosen;
    if (guard)
        guard->deleteLater();
    if (!choice || !choice->isValid())
        co_return std::nullopt;
    co_return choice->toRgb();
}

} // namespace quorvel::host
