#include "app/statements/pdf/file_name_text.h"

namespace quorvel::app {

QString FileNameText::withUnsafeReplaced(const QString &text, QChar replacement)
{
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    QString safe = text;
    for (QChar &c : safe) {
        if (unsafe.contains(c))
            c = replacement;
    }
    return safe;
}

QString FileNameText::compactDate(const QString &dateText)
{
    QString compact = dateText;
    compact.remove(u' ');
    return withUnsafeReplaced(compact, u'-');
}

} // namespace quorvel::app
