#pragma once

#include <QString>

namespace quorvel::app {

// The name a statement is saved under: the language's prefix, the client's name, "_", the date range, ".pdf". The
// nine characters a Windows file name cannot hold (\ / : * ? " < > |) become "_" in the client's name and "-" in the
// date range, whose spaces are dropped; control and format characters are dropped, and a name too long for a file
// has the client's name cut to fit (FileNameText::fitted). Every other character stays.
class StatementFileName {
public:
    static QString clientPart(const QString &clientName);
    static QString datePart(const QString &dateRange);
    static QString build(const QString &prefix, const QString &clientName, const QString &dateRange);
    // The name a second statement is kept under beside the first: "<name> (<number>).pdf" for the name without its
    // extension. Should the whole not fit (FileNameText::fitted), only the client's name is cut: a name that ends in
    // the statement's date range ("_" + datePart) keeps it whole, as it keeps the number; any other name is cut
    // at its end.
    static QString numbered(const QString &fileName, int number, const QString &dateRange);
};

} // namespace quorvel::app
