#pragma once

#include "app/statements/pdf/statement_document.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app {

// The preview pictures of a statement, shrunk to 380 pixels wide and encoded as JPEG in background workers. The
// shrunk pictures are kept by path for the following statements until clear() (the orders screen clears them when it
// closes), so a repeated export does no picture work. The cache is used on the UI thread only.
class StatementPreviews {
public:
    // The pictures of every distinct preview path of the rows, prepared ten at a time in the order first seen,
    // whether or not the preview column is printed. A path whose picture is missing or cannot be read has no entry.
    // `onProgress` gets k / B after each batch k of B, or 1.0 once when there is no path.
    static QCoro::Task<QHash<QString, QImage>> prepare(QList<StatementRow> rows,
                                                       std::function<void(double)> onProgress);

    static void clear();
    static qsizetype cachedCount();
    // How many background workers have been started since the program began.
    static int workersStarted();

private:
    static QHash<QString, QByteArray> &cache();
};

} // namespace quorvel::app
