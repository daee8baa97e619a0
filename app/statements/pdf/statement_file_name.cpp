#include "app/statements/pdf/statement_file_name.h"

namespace quorvel::app {

namespace {

QString replaceUnsafe(QString text, QChar replacement)
{
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    for (QChar &c : text) {
        if (unsafe.contains(c))
            c = replacement;
    }
    return text;
}

} // namespace

QString StatementFileName::clientPart(const QString &clientName)
{
    return replaceUnsafe(clientName, u'_');
}

QString StatementFileName::datePart(const QString &dateRange)
{
    QString compact = dateRange;
    compact.remove(u' ');
    return replaceUnsafe(compact, u'-');
}

QString StatementFileName::build(const QString &prefix, const QString &clientName, const QString &dateRange)
{
    return prefix + clientPart(clientName) + u'_' + datePart(dateRange) + QStringLiteral(".pdf");
}

} // namespace quorvel::app
