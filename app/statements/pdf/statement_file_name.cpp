#include "app/statements/pdf/statement_file_name.h"

#include "app/core/unicode_text.h"
#include "app/statements/pdf/file_name_text.h"

namespace quorvel::app {

QString StatementFileName::clientPart(const QString &clientName)
{
    return FileNameText::withUnsafeReplaced(UnicodeText::onOneLine(clientName).trimmed(), u'_');
}

QString StatementFileName::datePart(const QString &dateRange)
{
    return FileNameText::compactDate(dateRange);
}

QString StatementFileName::build(const QString &prefix, const QString &clientName, const QString &dateRange)
{
    return FileNameText::fitted(prefix + clientPart(clientName), u'_' + datePart(dateRange) + QStringLiteral(".pdf"));
}

QString StatementFileName::numbered(const QString &fileName, int number, const QString &dateRange)
{
    static const QString extension = QStringLiteral(".pdf");
    const QString stem =
        fileName.endsWith(extension, Qt::CaseInsensitive) ? fileName.chopped(extension.size()) : fileName;
    const QString ending = QStringLiteral(" (%1)").arg(number) + extension;
    const QString dates = u'_' + datePart(dateRange);
    if (!dateRange.isEmpty() && stem.size() > dates.size() && stem.endsWith(dates))
        return FileNameText::fitted(stem.chopped(dates.size()), dates + ending);
    return FileNameText::fitted(stem, ending);
}

} // namespace quorvel::app
