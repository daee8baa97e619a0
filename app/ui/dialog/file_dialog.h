#pragma once

#include <QFuture>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel::app {

// Asks for one picture file over `context`'s window: the platform's file dialog titled `title`, showing the picture
// formats the program reads. The chosen file, or nothing when the user cancels or the dialog goes with its screen.
QFuture<std::optional<QString>> askForImageFile(QWidget *context, const QString &title);
// Asks for one file with one of the name filters (for example "*.db *.enc") over `context`'s window, titled `title`,
// opened in `folder` when one is given.
QFuture<std::optional<QString>> askForFile(QWidget *context, const QString &title, const QStringList &patterns,
                                           const QString &folder = QString());

} // namespace quorvel::app
