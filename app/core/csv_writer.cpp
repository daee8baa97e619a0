#include "app/core/csv_writer.h"

#include <QStringList>

namespace quorvel::app {

namespace {

bool isLeadingBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

bool startsAFormula(QChar c)
{
    return c == u'=' || c == u'+' || c == u'-' || c == u'@';
}

} // namespace

QString CsvWriter::defused(const QString &text)
{
    for (const QChar c : text) {
        if (isLeadingBlank(c))
            continue;
        return startsAFormula(c) ? QLatin1Char('\'') + text : text;
    }
    return text;
}

QString CsvWriter::field(const CsvCell &cell) const
{
    QString text = cell.origin == CsvCell::Origin::userText ? defused(cell.text) : cell.text;
    if (m_dialect.lineFeedsAsBlanks)
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const bool quoted = m_dialect.quoting == Quoting::always || text.contains(m_dialect.separator) ||
                        text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n')) ||
                        text.contains(QLatin1Char('\r'));
    if (!quoted)
        return text;
    text.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString CsvWriter::line(const QList<CsvCell> &cells) const
{
    QStringList written;
    written.reserve(cells.size());
    for (const CsvCell &cell : cells)
        written << field(cell);
    return written.join(m_dialect.separator) + QLatin1Char('\n');
}

} // namespace quorvel::app
