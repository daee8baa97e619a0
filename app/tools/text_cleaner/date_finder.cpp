#include "app/tools/text_cleaner/date_finder.h"

#include "app/tools/text_cleaner/character_classes.h"

namespace quorvel::app::typography_rules {

DateFinder::DateFinder(const QString &text, Shape shape) : m_data(text.constData()), m_size(text.size()), m_shape(shape)
{
}

std::optional<FoundDate> DateFinder::next(qsizetype from) const
{
    for (qsizetype at = from; at < m_size; ++at) {
        if (!isAsciiDigit(m_data[at]) || (at > 0 && isWordCharacter(m_data[at - 1])))
            continue;
        if (const std::optional<FoundDate> date = dateAt(at))
            return date;
        // No later digit of this run starts a date: each stands after a digit.
        at += digitsAt(at) - 1;
    }
    return std::nullopt;
}

qsizetype DateFinder::dayAndMonthEnd(qsizetype at) const
{
    for (int part = 0; part < 2; ++part) {
        const qsizetype digits = digitsAt(at);
        if (digits < 1 || digits > 2 || at + digits >= m_size || m_data[at + digits] != u'.')
            return -1;
        at += digits + 1;
    }
    return at;
}

qsizetype DateFinder::hyphenEnd(qsizetype at) const
{
    while (at < m_size && isBlank(m_data[at]))
        ++at;
    if (at >= m_size || m_data[at] != u'-')
        return -1;
    ++at;
    while (at < m_size && isBlank(m_data[at]))
        ++at;
    return at;
}

std::optional<FoundDate> DateFinder::dateAt(qsizetype at) const
{
    if (m_shape == Shape::ShortRange) {
        // d.d, the hyphen, d.d: the second and fourth runs are whole runs of one or two digits.
        const qsizetype day = digitsAt(at);
        if (day < 1 || day > 2 || at + day >= m_size || m_data[at + day] != u'.')
            return std::nullopt;
        const qsizetype month = digitsAt(at + day + 1);
        const qsizetype gapStart = at + day + 1 + month;
        if (month < 1 || month > 2)
            return std::nullopt;
        const qsizetype gapEnd = hyphenEnd(gapStart);
        if (gapEnd < 0)
            return std::nullopt;
        const qsizetype endDay = digitsAt(gapEnd);
        if (endDay < 1 || endDay > 2 || gapEnd + endDay >= m_size || m_data[gapEnd + endDay] != u'.')
            return std::nullopt;
        const qsizetype endMonthStart = gapEnd + endDay + 1;
        const qsizetype endMonth = digitsAt(endMonthStart);
        if (endMonth < 1 || endMonth > 2 || !wordEndsAt(endMonthStart + endMonth))
            return std::nullopt;
        return FoundDate{{at, endMonthStart + endMonth}, {gapStart, gapEnd}};
    }
    // d.d.dddd: the year a whole run of four digits.
    const qsizetype yearStart = dayAndMonthEnd(at);
    if (yearStart < 0 || digitsAt(yearStart) != 4)
        return std::nullopt;
    const qsizetype yearEnd = yearStart + 4;
    if (m_shape == Shape::Date) {
        if (!wordEndsAt(yearEnd))
            return std::nullopt;
        return FoundDate{{at, yearEnd}, {yearEnd, yearEnd}};
    }
    const qsizetype gapEnd = hyphenEnd(yearEnd);
    if (gapEnd < 0)
        return std::nullopt;
    const qsizetype endYearStart = dayAndMonthEnd(gapEnd);
    if (endYearStart < 0 || endYearStart + 4 > m_size || digitsAt(endYearStart) < 4 || !wordEndsAt(endYearStart + 4))
        return std::nullopt;
    return FoundDate{{at, endYearStart + 4}, {yearEnd, gapEnd}};
}

} // namespace quorvel::app::typography_rules
