#include "app/tools/text_cleaner/placeholders.h"

#include "app/tools/text_cleaner/character_classes.h"
#include "app/tools/text_cleaner/rewriting.h"

#include <utility>

namespace quorvel::app::typography_rules {

namespace {

// Where the ">" of a placeholder of the kind `name` stands in `rest` (the text after a "<"): after the name and one
// digit or more; 0 when `rest` spells none.
qsizetype closingOfSpelling(QStringView rest, const QString &name)
{
    if (!rest.startsWith(name))
        return 0;
    qsizetype digitsEnd = name.size();
    while (digitsEnd < rest.size() && isAsciiDigit(rest[digitsEnd]))
        ++digitsEnd;
    if (digitsEnd == name.size() || digitsEnd >= rest.size() || rest[digitsEnd] != u'>')
        return 0;
    return digitsEnd;
}

} // namespace

Placeholders::Placeholders(QStringList kinds, qsizetype textLength)
    : m_kinds(std::move(kinds)), m_textLength(textLength)
{
}

void Placeholders::add(int kind, QString &out)
{
    if (m_entries.empty() && m_values.capacity() < m_textLength)
        m_values.reserve(m_textLength);
    out += u'<';
    out += m_kinds.at(kind);
    // The number's digits written straight into `out`, with no text of their own.
    char16_t digits[24];
    int count = 0;
    for (qsizetype number = qsizetype(m_entries.size()); count == 0 || number > 0; number /= 10)
        digits[count++] = char16_t(u'0' + number % 10);
    while (count > 0)
        out += QChar(digits[--count]);
    out += u'>';
    m_entries.push_back({kind, m_values.size()});
}

QStringView Placeholders::valueOf(qsizetype place) const
{
    const qsizetype start = m_entries[place].valueStart;
    const qsizetype end = place + 1 < qsizetype(m_entries.size()) ? m_entries[place + 1].valueStart : m_values.size();
    return QStringView(m_values).sliced(start, end - start);
}

qsizetype Placeholders::placeholderAt(QStringView text, qsizetype at, qsizetype &place) const
{
    const QStringView rest = text.sliced(at + 1);
    for (int kind = 0; kind < m_kinds.size(); ++kind) {
        const QString &name = m_kinds.at(kind);
        const qsizetype digitsEnd = closingOfSpelling(rest, name);
        if (digitsEnd == 0)
            continue; // no placeholder of this kind: only another kind may still be one
        const qsizetype digits = digitsEnd - name.size();
        // The number as add() writes it: no leading zero, and a place of the list with this kind.
        if (digits > 1 && rest[name.size()] == u'0')
            return 0;
        if (digits > 18)
            return 0;
        qsizetype number = 0;
        for (qsizetype i = name.size(); i < digitsEnd; ++i)
            number = number * 10 + (rest[i].unicode() - u'0');
        if (number >= qsizetype(m_entries.size()) || m_entries[number].kind != kind)
            return 0;
        place = number;
        return digitsEnd + 2;
    }
    return 0;
}

qsizetype Placeholders::spellingAt(QStringView text, qsizetype at) const
{
    const QStringView rest = text.sliced(at + 1);
    for (const QString &name : m_kinds) {
        if (const qsizetype digitsEnd = closingOfSpelling(rest, name))
            return digitsEnd + 2;
    }
    return 0;
}

void Placeholders::putBack(QString &text) const
{
    if (m_entries.empty())
        return;
    const QStringView whole(text);
    qsizetype last = 0;
    QString *out = nullptr;
    for (qsizetype at = whole.indexOf(u'<'); at >= 0; at = whole.indexOf(u'<', at + 1)) {
        qsizetype place = 0;
        const qsizetype length = placeholderAt(whole, at, place);
        if (length == 0)
            continue;
        if (!out)
            out = &rewriteBufferFor(text.size());
        *out += whole.sliced(last, at - last);
        *out += valueOf(place);
        last = at + length;
        at = last - 1;
    }
    if (!out)
        return;
    *out += whole.sliced(last);
    text.swap(*out);
}

} // namespace quorvel::app::typography_rules
