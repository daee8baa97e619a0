#pragma once

#include "app/ui/folder_drop/file_conflict_answer.h"

#include <QFuture>
#include <QString>

class QWidget;

namespace quorvel::app {

// Asks, over the window of `context`, what to do with a dropped file whose name is already taken in the folder:
// replace it, save it under a prefix (the field starts with "copy_") or skip it. A click beside the dialog does not
// close it. Settles with cancel when the dialog goes without an answer (with the screen under it, for instance).
QFuture<FileConflictAnswer> askFileConflict(QWidget *context, const QString &fileName);

} // namespace quorvel::app
