#pragma once

#include <QFuture>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel::app {

// Asks for a folder over `context`'s window: the platform's folder dialog titled `title`. The chosen folder, or
// nothing when the user cancels or the dialog goes with its screen. Never blocks: the answer is a future.
QFuture<std::optional<QString>> askForDirectory(QWidget *context, const QString &title);

} // namespace quorvel::app
