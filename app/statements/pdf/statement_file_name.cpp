#include "app/statements/pdf/statement_file_name.h"

#include "app/statements/pdf/file_name_text.h"

namespace quorvel::app {

QString StatementFileName::clientPart(const QString &clientName)
{
    return FileNameText::withUnsafeReplaced(clientName, u'_');
}

QString StatementFileName::datePart(const QString &dateRange)
{
    return FileNameText::compactDate(dateRange);
}

QString StatementFileName::build(const QString &prefix, const QString &clientName, const QString &dateRange)
{
    return FileNameText::fitted(prefix + clientPart(clientName), u'_' + datePart(dateRange) + QStringLiteral(".pdf"));
}

QString StatementFileName::numbered(const QString &fileName, int number)
{
    static const QString extension = QStringLiteral(".pdf");
    const QString stem =
        fileName.endsWith(extension, Qt::CaseInsensitive) ? fileName.chopped(extension.size()) : fileName;
    return FileNameText::fitted(stem, QStringLiteral(" (%1)").arg(number) + extension);
}

} // namespace quorvel::app
