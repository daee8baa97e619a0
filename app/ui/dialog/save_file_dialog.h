#pragma once

#include <QFuture>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel::app {

// Asks where to save a file, over `context`'s window: the platform's save dialog titled `title`, opening on the
// user's documents folder with `suggestedName` filled in and only files ending in ".<extension>" offered (a name
// typed without it gets it). The chosen path, or nothing when the user cancels or the dialog goes with its screen.
// Never blocks: the answer is a future.
QFuture<std::optional<QString>> askForSaveFile(QWidget *context, const QString &title, const QString &suggestedName,
                                               const QString &extension);

} // namespace quorvel::app
