#include "app/statements/pdf/file_name_text.h"

#include "app/core/unicode_text.h"
#include "app/statements/pdf/replacing_file_writer.h"

namespace quorvel::app {

QString FileNameText::withUnsafeReplaced(const QString &text, QChar replacement)
{
    static const QString unsafe = QStringLiteral("\\/:*?\"<>|");
    // A line break between two words leaves a blank, as a screen shows the name on one line; one at an end leaves
    // nothing.
    QString safe = UnicodeText::withoutControls(UnicodeText::onOneLine(text).trimmed());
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

QString FileNameText::fitted(const QString &text, const QString &suffix)
{
    return UnicodeText::fittedName(UnicodeText::withoutControls(text), UnicodeText::withoutControls(suffix),
                                   ReplacingFileWriter::maxNameBytes())
        .name;
}

} // namespace quorvel::app
