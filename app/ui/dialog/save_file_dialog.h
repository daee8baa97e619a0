#pragma once

#include <QFuture>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel::app {

// The folder a save dialog opens on: the user's documents folder, made when the platform names one that does not
// exist yet, else the home folder.
QString proposedSaveFolder();

// Asks where to save a file, over `context`'s window: the platform's save dialog titled `title`, opening on the
// proposed folder with `suggestedName` filled in and only files ending in ".<extension>" offered (a name
// typed without it gets it). The chosen path, or nothing when the user cancels or the dialog goes with its screen.
// A file picked that exists is first confirmed in the dialog, unless the caller asks about it itself
// (`confirmOverwrite` false: the path is answered as picked). Never blocks: the answer is a future.
QFuture<std::optional<QString>> askForSaveFile(QWidget *context, const QString &title, const QString &suggestedName,
                                               const QString &extension, bool confirmOverwrite = true);

} // namespace quorvel::app
