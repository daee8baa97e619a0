#include "app/tools/text_cleaner/joined_dots.h"

#include "app/tools/text_cleaner/character_classes.h"
#include "app/tools/text_cleaner/ending_set.h"

#include <algorithm>

namespace quorvel::app::typography_rules {

namespace {

// [a-zA-Z0-9._%+-]: a character of an e-mail address's name.
bool isEmailNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(c) || isAsciiDigit(c) || u == '.' || u == '_' || u == '%' || u == '+' || u == '-';
}

// [a-zA-Z0-9.-]: a character of an e-mail address's domain.
bool isEmailDomainCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return isAsciiLetter(c) || isAsciiDigit(c) || u == '.' || u == '-';
}

bool isPolishLetterOfFileNames(QChar c)
{
    // All of them lie between "Ó" (U+00D3) and "ż" (U+017C): quotes, dashes and other scripts are not looked up.
    static constexpr QStringView letters = u"ąćęłńóśźżĄĆĘŁŃÓŚŹŻ";
    return c.unicode() >= 0xD3 && c.unicode() <= 0x17C && letters.contains(c);
}

// [a-zA-Z0-9ąćęłńóśźżĄĆĘŁŃÓŚŹŻ]: what a file's name ends in before the dot.
bool endsFileName(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || isPolishLetterOfFileNames(c);
}

// [a-zA-Z0-9_ąćęłńóśźżĄĆĘŁŃÓŚŹŻ-]: a character of a file's name.
bool isFileNameCharacter(QChar c)
{
    return endsFileName(c) || c.unicode() == '_' || c.unicode() == '-';
}

// Every dot of each address the e-mail pattern finds, in order.
void appendEmailDots(const QString &text, QList<qsizetype> &dots)
{
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype searchFrom = 0; // where the pattern's search goes on after its last match
    qsizetype at = 0;
    while (at < size) {
        if (!isEmailNameCharacter(data[at])) {
            ++at;
            continue;
        }
        // A match starts only where a run of name characters starts (the look-behind), at or after the search's
        // place; the name takes the whole run (the "@" after it is no name character).
        const qsizetype start = at;
        while (at < size && isEmailNameCharacter(data[at]))
            ++at;
        if (start < searchFrom || at >= size || data[at] != u'@')
            continue;
        const qsizetype domainStart = at + 1;
        qsizetype domainEnd = domainStart;
        while (domainEnd < size && isEmailDomainCharacter(data[domainEnd]))
            ++domainEnd;
        // The greedy domain gives back one character at a time: the last dot of the run after which two letters
        // follow begins the ending, which takes every letter after it.
        for (qsizetype dot = domainEnd - 1; dot > domainStart; --dot) {
            if (data[dot] != u'.' || dot + 2 >= size || !isAsciiLetter(data[dot + 1]) || !isAsciiLetter(data[dot + 2]))
                continue;
            qsizetype end = dot + 3;
            while (end < size && isAsciiLetter(data[end]))
                ++end;
            for (qsizetype i = start; i < end; ++i) {
                if (data[i] == u'.')
                    dots.append(i);
            }
            searchFrom = end;
            break;
        }
    }
}

// Each dot of a file's name that ends in one of the endings, in order: every dot of a word of name characters and
// dots whose last dot is followed by an ending ("logo.final.v2.ai", "raport.2024.pdf"), and a dot between a closing
// bracket and an ending ("(2).psd").
void appendFileDots(const QString &text, const QStringList &fileEndings, QList<qsizetype> &dots)
{
    const EndingSet endings(fileEndings);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    // Whether an ending follows the dot at `dot`: the whole run of word characters after it.
    const auto endingAfter = [&](qsizetype dot) {
        return endings.contains(QStringView(data + dot + 1, wordEnd(data, size, dot + 1) - dot - 1));
    };
    qsizetype at = 0;
    while (at < size) {
        // Only a word with a dot in it is a file's name: the words before the next dot are passed over unread. The run
        // of name characters before the dot is read back to where this search stands (a word never goes on across
        // that place).
        const qsizetype dot = text.indexOf(u'.', at);
        if (dot < 0)
            break;
        qsizetype wordStart = dot;
        while (wordStart > at && isFileNameCharacter(data[wordStart - 1]))
            --wordStart;
        if (wordStart == dot) {
            const char16_t u = dot > at ? data[dot - 1].unicode() : 0;
            if ((u == ')' || u == ']') && endingAfter(dot))
                dots.append(dot);
            at = dot + 1;
            continue;
        }
        at = wordStart;
        // The word: runs of name characters joined by single dots, read once.
        const qsizetype start = at;
        qsizetype lastDot = -1;
        bool digitsOnly = true; // the run before the last dot
        bool runDigitsOnly = true;
        while (true) {
            while (at < size && isFileNameCharacter(data[at])) {
                runDigitsOnly = runDigitsOnly && isAsciiDigit(data[at]);
                ++at;
            }
            if (at + 1 >= size || data[at] != u'.' || !isFileNameCharacter(data[at + 1]))
                break;
            lastDot = at++;
            digitsOnly = runDigitsOnly;
            runDigitsOnly = true;
        }
        if (lastDot < 0 || !endsFileName(data[lastDot - 1]) || !endingAfter(lastDot))
            continue;
        // A bare number before a capitalised word is a sentence's number.
        if (digitsOnly && data[lastDot + 1].unicode() >= 'A' && data[lastDot + 1].unicode() <= 'Z' &&
            lastDot + 2 < size && isAsciiLower(data[lastDot + 2]))
            continue;
        for (qsizetype i = start; i <= lastDot; ++i) {
            if (data[i] == u'.')
                dots.append(i);
        }
    }
}

// [a-z0-9.-]: a character of a host's name as typed before its port.
bool isHostCharacter(QChar c)
{
    return isAsciiLower(c) || isAsciiDigit(c) || c.unicode() == '.' || c.unicode() == '-';
}

// Every dot of each host before its port ("studio.local:8080"), in order.
void appendHostDots(const QString &text, QList<qsizetype> &dots)
{
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    // Each ":" reads back over its own host only: no host holds a ":".
    for (qsizetype at = text.indexOf(u':'); at >= 0; at = text.indexOf(u':', at + 1)) {
        if (!betweenHostAndPort(data, size, at))
            continue;
        qsizetype start = at;
        while (start > 0 && isHostCharacter(data[start - 1]))
            --start;
        for (qsizetype i = start; i < at; ++i) {
            if (data[i] == u'.')
                dots.append(i);
        }
    }
}

} // namespace

bool betweenHostAndPort(const QChar *data, qsizetype size, qsizetype at)
{
    qsizetype portEnd = at + 1;
    while (portEnd < size && portEnd - at <= 5 && isAsciiDigit(data[portEnd]))
        ++portEnd;
    if (portEnd == at + 1 || (portEnd < size && isWordCharacter(data[portEnd])))
        return false;
    qsizetype start = at;
    while (start > 0 && isHostCharacter(data[start - 1]))
        --start;
    const QStringView host(data + start, at - start);
    if (host == u"localhost")
        return true;
    const qsizetype lastDot = host.lastIndexOf(u'.');
    if (lastDot <= 0 || host.size() - lastDot - 1 < 2)
        return false;
    return std::all_of(host.begin() + lastDot + 1, host.end(), [](QChar c) { return isAsciiLower(c); });
}

QList<qsizetype> joinedDots(const QString &text, const QStringList &fileEndings)
{
    QList<qsizetype> dots;
    // Every dot of each list is one of the text's dots.
    if (!text.contains(u'.'))
        return dots;
    appendEmailDots(text, dots);
    const qsizetype emailDots = dots.size();
    appendFileDots(text, fileEndings, dots);
    // Each search gives its dots in order: the lists are merged, not sorted.
    std::inplace_merge(dots.begin(), dots.begin() + emailDots, dots.end());
    const qsizetype nameDots = dots.size();
    appendHostDots(text, dots);
    std::inplace_merge(dots.begin(), dots.begin() + nameDots, dots.end());
    return dots;
}

} // namespace quorvel::app::typography_rules
