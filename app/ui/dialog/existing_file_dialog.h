#pragma once

#include <QFuture>
#include <QString>

class QWidget;

namespace quorvel::app {

// What the user chose for a document about to be saved where a file of its name already is.
enum class ExistingFileChoice { replace, keepBoth, cancel };

// Asks, over the window of `context`, whether the document replaces the file `fileName` or is saved beside it as
// `keptName`. A click beside the dialog or Escape leaves it open; it settles with cancel when the user cancels or
// the dialog goes without an answer (with the screen under it, for instance).
QFuture<ExistingFileChoice> askAboutExistingFile(QWidget *context, const QString &fileName, const QString &keptName);

} // namespace quorvel::app
