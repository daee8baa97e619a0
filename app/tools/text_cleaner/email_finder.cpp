#include "app/tools/text_cleaner/email_finder.h"

#include "app/tools/text_cleaner/character_classes.h"

#include <QStringView>

#include <algorithm>
#include <array>

namespace quorvel::app::typography_rules {

namespace {

// What each ASCII character may be in an address, a bit per class.
enum AddressClass : quint8 { kName = 1, kLowerName = 2, kDomain = 4, kLowerDomain = 8 };

constexpr std::array<quint8, 128> kAddressClasses = [] {
    std::array<quint8, 128> classes{};
    for (char16_t c = 'a'; c <= 'z'; ++c)
        classes[c] = kName | kLowerName | kDomain | kLowerDomain;
    for (char16_t c = 'A'; c <= 'Z'; ++c)
        classes[c] = kName | kDomain;
    for (char16_t c = '0'; c <= '9'; ++c)
        classes[c] = kName | kLowerName | kDomain | kLowerDomain;
    classes['.'] = classes['-'] = kName | kLowerName | kDomain | kLowerDomain;
    classes['_'] = classes['%'] = classes['+'] = kName | kLowerName;
    return classes;
}();

bool isPolishLetter(QChar c)
{
    // All of them lie between "Ó" (U+00D3) and "ż" (U+017C).
    static constexpr QStringView letters = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    return c.unicode() >= 0xD3 && c.unicode() <= 0x17C && letters.contains(c);
}

} // namespace

EmailFinder::EmailFinder(const QString &text, Form form, Letters letters)
    : m_text(text), m_data(text.constData()), m_size(text.size()), m_form(form), m_letters(letters),
      m_nameClass(letters == Letters::Lowercase ? kLowerName : kName),
      m_domainClass(letters == Letters::Lowercase ? kLowerDomain : kDomain)
{
}

inline bool EmailFinder::isName(qsizetype at) const
{
    if (at >= m_size)
        return false;
    const char16_t u = m_data[at].unicode();
    if (u >= kAddressClasses.size())
        return m_letters == Letters::Polish && isPolishLetter(m_data[at]);
    return kAddressClasses[u] & m_nameClass;
}

inline bool EmailFinder::isDomain(qsizetype at) const
{
    if (at >= m_size)
        return false;
    const char16_t u = m_data[at].unicode();
    return u < kAddressClasses.size() && (kAddressClasses[u] & m_domainClass);
}

inline bool EmailFinder::isBoundary(qsizetype at) const
{
    const bool wordBefore = at > 0 && isWordCharacter(m_data[at - 1]);
    const bool wordAfter = at < m_size && isWordCharacter(m_data[at]);
    return wordBefore != wordAfter;
}

inline qsizetype EmailFinder::nameEnd(qsizetype at) const
{
    while (isName(at))
        ++at;
    return at;
}

inline qsizetype EmailFinder::blanksEnd(qsizetype at) const
{
    while (at < m_size && isBlank(m_data[at]))
        ++at;
    return at;
}

qsizetype EmailFinder::atSignFrom(qsizetype at) const
{
    // The next few characters one by one (in a run of names and "@" signs the next one is near), then the rest of the
    // text in one search.
    constexpr qsizetype kNear = 32;
    const qsizetype near = std::min(m_size, at + kNear);
    for (; at < near; ++at) {
        if (m_data[at] == u'@')
            return at;
    }
    return at < m_size ? m_text.indexOf(u'@', at) : -1;
}

std::optional<FoundEmail> EmailFinder::next(qsizetype from) const
{
    qsizetype at = from;
    qsizetype nextAt = -1; // the first "@" at or after `at`, once looked for
    while (at < m_size) {
        if (nextAt < at) {
            nextAt = atSignFrom(at);
            if (nextAt < 0)
                return std::nullopt;
            // An address reaches its "@" through name characters and blanks alone: no run before that stretch is
            // the name of this address or of a later one.
            qsizetype stretch = nextAt;
            while (stretch > at && (isName(stretch - 1) || isBlank(m_data[stretch - 1])))
                --stretch;
            at = stretch;
        }
        if (!isName(at)) {
            ++at;
            continue;
        }
        const qsizetype runEnd = nameEnd(at);
        // A name starts at the run's first word boundary. A name starting later in the run runs to the same end (no
        // part of a pattern that follows a name takes a name character), so it leaves the same text to match and, with
        // fewer dots of its own to split at, matches only where the first one does.
        qsizetype start = at;
        while (start < runEnd && !isBoundary(start))
            ++start;
        if (start < runEnd) {
            if (std::optional<FoundEmail> found = addressAt(start, runEnd))
                return found;
        }
        at = runEnd;
    }
    return std::nullopt;
}

std::optional<FoundEmail> EmailFinder::addressAt(qsizetype start, qsizetype runEnd) const
{
    const auto found = [start](qsizetype nameEnd, TextSpan afterDot, TextSpan domain) {
        return FoundEmail{{start, domain.end}, {start, nameEnd}, afterDot, domain};
    };
    if (m_form != Form::SpacedDot) {
        const std::optional<TextSpan> domain = domainAfter(runEnd);
        if (!domain)
            return std::nullopt;
        return found(runEnd, {}, *domain);
    }

    // The pattern's name is greedy: it first takes the whole run, then gives back one character at a time, and the
    // first way the rest matches wins. Whole run: blanks, the dot, blanks and the rest of the name after them.
    const qsizetype gap = blanksEnd(runEnd);
    if (gap < m_size && m_data[gap] == u'.') {
        const qsizetype rest = blanksEnd(gap + 1);
        if (isName(rest)) {
            const TextSpan afterDot{rest, nameEnd(rest)};
            if (const std::optional<TextSpan> domain = domainAfter(afterDot.end))
                return found(runEnd, afterDot, *domain);
        }
    }
    // The run's last character as the dot leaves no name after it: a blank typed after a dot ends the word before
    // the address ("np. jan@firma.pl"). A dot inside the run: the rest of the name is the rest of the run, so any such
    // dot leaves the same text to match, and the last one is taken.
    qsizetype dot = runEnd - 2;
    while (dot > start && m_data[dot] != u'.')
        --dot;
    if (dot > start) {
        if (const std::optional<TextSpan> domain = domainAfter(runEnd))
            return found(dot, {dot + 1, runEnd}, *domain);
    }
    return std::nullopt;
}

std::optional<TextSpan> EmailFinder::domainAfter(qsizetype nameEnd) const
{
    const bool blanks = m_form != Form::Written;
    const qsizetype at = blanks ? blanksEnd(nameEnd) : nameEnd;
    if (at >= m_size || m_data[at] != u'@')
        return std::nullopt;
    return domainAt(blanks ? blanksEnd(at + 1) : at + 1);
}

std::optional<TextSpan> EmailFinder::domainAt(qsizetype at) const
{
    if (!isDomain(at))
        return std::nullopt;
    qsizetype runEnd = at;
    while (isDomain(runEnd))
        ++runEnd;
    // The greedy part before the ending's dot gives back as little as it can: the last dot of the run that two
    // letters follow (then a word boundary, for the written form) begins the ending, and the ending takes every
    // letter after its dot.
    for (qsizetype dot = runEnd - 1; dot > at; --dot) {
        if (m_data[dot] != u'.')
            continue;
        qsizetype end = dot + 1;
        while (end < m_size && isAsciiLetter(m_data[end]))
            ++end;
        if (end - dot - 1 < 2)
            continue;
        if (m_form == Form::Written && end < m_size && isWordCharacter(m_data[end]))
            continue;
        return TextSpan{at, end};
    }
    return std::nullopt;
}

} // namespace quorvel::app::typography_rules
