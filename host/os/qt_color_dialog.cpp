#include "host/os/qt_color_dialog.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QFuture>
#include <QPointer>
#include <QPromise>
#include <QSettings>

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

// Deletes the dialog without leaving its custom colours for a later run. Once any custom colour was set, Qt writes
// all of them into the settings file every Qt program of the user shares (QtProject.conf in the user's configuration
// folder) as a colour dialog goes, and reads them from there in the next run. While this dialog goes, that file is
// looked for in a folder that cannot exist, so the write fails and touches no disk; the setting is put back at once.
// Only the toolkit's own settings are looked up by organisation name in this program, all on this thread.
void deleteWithoutSaving(QColorDialog *dialog)
{
    const QSettings::Format format = QSettings::defaultFormat();
    const QString userFolder =
        QFileInfo(QSettings(format, QSettings::UserScope, QStringLiteral("QtProject")).fileName()).absolutePath();
    QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    delete dialog;
    QSettings::setPath(format, QSettings::UserScope, userFolder);
}

} // namespace

QtColorDialog::QtColorDialog()
{
    m_customColors.fill(qRgb(0, 0, 0));
}

QCoro::Task<std::optional<QColor>> QtColorDialog::pickColor(QWidget *owner)
{
    // Qt keeps one table of custom colours per process, which the dialog shows and edits: it gets ours, and ours
    // take back what the user made of it once the dialog has closed.
    for (int i = 0; i < kCustomColors; ++i)
        QColorDialog::setCustomColor(i, QColor::fromRgb(m_customColors.at(i)));
    const auto keepCustomColors = [this] {
        for (int i = 0; i < kCustomColors; ++i)
            m_customColors[i] = QColorDialog::customColor(i).rgb();
    };

    // White every time: the last chosen colour is not remembered, only the custom colours are.
    auto *dialog = new QColorDialog(QColor(Qt::white), owner);
    QPointer<QColorDialog> guard(dialog);
    dialog->setWindowModality(Qt::WindowModal);
    // An owner that goes first tells before it deletes its children, so the dialog still goes our way.
    if (owner) {
        QObject::connect(owner, &QObject::destroyed, dialog, [guard, keepCustomColors] {
            if (!guard)
                return;
            keepCustomColors();
            deleteWithoutSaving(guard);
        });
    }
    const QFuture<Choice> chosen = choosing(dialog);
    dialog->open();
    const Choice choice = co_await chosen;
    if (guard) {
        keepCustomColors();
        deleteWithoutSaving(guard);
    }
    if (!choice || !choice->isValid())
        co_return std::nullopt;
    co_return choice->toRgb();
}

} // namespace quorvel::host
