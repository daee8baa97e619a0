#pragma once

#include <QFuture>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel::app {

// Asks for one picture file over `context`'s window: the platform's file dialog titled `title`, showing the picture
// formats the program reads. The chosen file, or nothing when the user cancels or the dialog goes with its screen.
QFuture<std::optional<QString>> askForImageFile(QWidget *context, const QString &title);

} // namespace quorvel::app
