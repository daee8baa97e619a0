#include "app/tools/text_cleaner/typed_token_finder.h"

#include "app/tools/text_cleaner/character_classes.h"

#include <QStringView>

namespace quorvel::app::typography_rules {

namespace {

// What may stand before a word: opening quotes and brackets.
bool opensWord(QChar c)
{
    switch (c.unicode()) {
    case u'"':
    case u'\'':
    case u'(':
    case u'[':
    case u'{':
    case 0x201E: // „
    case 0x201C: // “
    case 0x00AB: // «
        return true;
    default:
        return false;
    }
}

// What may stand after a word: marks of a sentence, closing quotes and brackets.
bool closesWord(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u';':
    case u':':
    case u'!':
    case u'?':
    case u'"':
    case u'\'':
    case u')':
    case u']':
    case u'}':
    case 0x201D: // ”
    case 0x2019: // ’
    case 0x00BB: // »
        return true;
    default:
        return false;
    }
}

// Where the rule for web addresses crosses blanks: just after or just before one of these.
bool isJoint(QChar c)
{
    return c.unicode() == ':' || c.unicode() == '/' || c.unicode() == '.';
}

bool isOpeningQuote(QChar c)
{
    return c.unicode() == u'"' || c.unicode() == 0x201E || c.unicode() == 0x201C;
}

bool isClosingQuote(QChar c)
{
    return c.unicode() == u'"' || c.unicode() == 0x201D || c.unicode() == 0x201C;
}

// [a-zA-Z0-9-]: a character of a part of a host's name.
bool isHostPartCharacter(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c.unicode() == '-';
}

// Whether the word from `start` to `end` is a host with a domain ending and a path after it ("bit.ly/3xYz9Q",
// "t.co/abc", "firma.pl/oferta"): parts of letters, digits and hyphens joined by dots, the last of two lower-case
// letters or more, then a slash.
bool isHostWithPath(const QChar *data, qsizetype start, qsizetype end)
{
    qsizetype at = start;
    qsizetype lastDot = -1;
    while (at < end && (isHostPartCharacter(data[at]) || (data[at] == u'.' && at > start && data[at - 1] != u'.'))) {
        if (data[at] == u'.')
            lastDot = at;
        ++at;
    }
    if (at >= end || data[at] != u'/' || lastDot < 0 || at - lastDot - 1 < 2)
        return false;
    for (qsizetype i = lastDot + 1; i < at; ++i) {
        if (!isAsciiLower(data[i]))
            return false;
    }
    return true;
}

} // namespace

TypedTokenFinder::TypedTokenFinder(const QString &text, bool keepBreaks)
    : m_text(text), m_data(text.constData()), m_size(text.size()), m_keepBreaks(keepBreaks)
{
}

bool TypedTokenFinder::startsWithCaseless(qsizetype at, qsizetype end, QStringView word) const
{
    if (end - at < word.size())
        return false;
    for (qsizetype i = 0; i < word.size(); ++i) {
        char16_t u = m_data[at + i].unicode();
        if (u >= 'A' && u <= 'Z')
            u = char16_t(u + ('a' - 'A'));
        if (u != word[i].unicode())
            return false;
    }
    return true;
}

bool TypedTokenFinder::goesOnAcrossBlanks(qsizetype hostStart, qsizetype end, qsizetype wordEnd) const
{
    // Blanks after the word, then a ":", "/" or "." on the same line (or on the next while lines are joined).
    qsizetype after = wordEnd;
    bool lineBreak = false;
    while (after < m_size && isBlank(m_data[after]))
        lineBreak = isLineTerminator(m_data[after++]) || lineBreak;
    if (after > wordEnd && after < m_size && !(m_keepBreaks && lineBreak) && isJoint(m_data[after]))
        return true;
    // The word ends in one of them before its host has a dot ("http://www."): the rest comes after the blanks.
    if (!isJoint(m_data[wordEnd - 1]))
        return false;
    return !QStringView(m_data + hostStart, end - hostStart).contains(u'.');
}

bool TypedTokenFinder::isKept(qsizetype start, qsizetype end, qsizetype wordEnd) const
{
    const qsizetype length = end - start;
    for (const QStringView scheme : {QStringView(u"http://"), QStringView(u"https://")}) {
        if (startsWithCaseless(start, end, scheme))
            return length > scheme.size() && !goesOnAcrossBlanks(start + scheme.size(), end, wordEnd);
    }
    if (length >= 3 && isAsciiLetter(m_data[start]) && m_data[start + 1] == u':' && m_data[start + 2] == u'\\')
        return true;
    if (startsWithCaseless(start, end, u"www"))
        return false;
    if (isHostWithPath(m_data, start, end))
        return true;
    int slashesBeforeNames = 0;
    for (qsizetype at = start; at < end; ++at) {
        const char16_t u = m_data[at].unicode();
        if (u == '@')
            return false;
        if (u == '/' && at + 1 < end && m_data[at + 1] != u'/')
            ++slashesBeforeNames;
    }
    return slashesBeforeNames >= 2;
}

qsizetype TypedTokenFinder::restOfAddress(const QString &text, qsizetype at)
{
    const qsizetype size = text.size();
    if (at >= size)
        return at;
    const char16_t u = text[at].unicode();
    const bool port = u == ':' && at + 1 < size && isAsciiDigit(text[at + 1]);
    if (!(u == '/' || u == '?' || u == '#' || port))
        return at;
    qsizetype end = at;
    while (end < size && !isBlank(text[end]))
        ++end;
    while (end > at && closesWord(text[end - 1]))
        --end;
    return end;
}

std::optional<TextSpan> TypedTokenFinder::next(qsizetype from) const
{
    qsizetype at = from;
    while (at < m_size) {
        if (isBlank(m_data[at])) {
            ++at;
            continue;
        }
        const qsizetype wordStart = at;
        while (at < m_size && !isBlank(m_data[at]))
            ++at;
        const qsizetype wordEnd = at;
        qsizetype start = wordStart;
        while (start < wordEnd && opensWord(m_data[start]))
            ++start;
        qsizetype end = wordEnd;
        while (end > start && closesWord(m_data[end - 1]))
            --end;
        if (end > start && isKept(start, end, wordEnd))
            return TextSpan{start, quotedPathEnd(start, end)};
    }
    return std::nullopt;
}

qsizetype TypedTokenFinder::quotedPathEnd(qsizetype start, qsizetype end) const
{
    const bool windowsPath = end - start >= 3 && m_data[start + 1] == u':' && m_data[start + 2] == u'\\';
    if (start == 0 || !isOpeningQuote(m_data[start - 1]) || !(windowsPath || m_data[start] == u'/'))
        return end;
    // A later search that starts where an earlier one found no closing quote finds none either.
    if (end < m_noClosingQuoteBefore)
        return end;
    // The path goes on to the closing quote on the same line, blanks and all.
    qsizetype at = end;
    for (; at < m_size && !isLineTerminator(m_data[at]); ++at) {
        if (isClosingQuote(m_data[at]))
            return at;
    }
    m_noClosingQuoteBefore = at;
    return end;
}

} // namespace quorvel::app::typography_rules
