#pragma once

#include <QChar>

// The character classes of the typography rules' patterns, for the rules written as plain scans: they must agree with
// what the patterns mean (see typography_rules.cpp), so that a scan and a pattern never see a text differently.
namespace quorvel::app::typography_rules {

// JavaScript's white space and line terminators: what \s means in the patterns.
inline bool isBlank(QChar c)
{
    const char16_t u = c.unicode();
    if (u > 0x20 && u < 0xA0) // most of any text
        return false;
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) ||
           u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

inline bool isLineTerminator(QChar c)
{
    const char16_t u = c.unicode();
    return u == '\n' || u == '\r' || u == 0x2028 || u == 0x2029;
}

inline bool isAsciiDigit(QChar c)
{
    return c.unicode() >= '0' && c.unicode() <= '9';
}

inline bool isAsciiLower(QChar c)
{
    return c.unicode() >= 'a' && c.unicode() <= 'z';
}

inline bool isAsciiLetter(QChar c)
{
    return isAsciiLower(c) || (c.unicode() >= 'A' && c.unicode() <= 'Z');
}

// What \w means without Unicode properties, and so where \b stands.
inline bool isWordCharacter(QChar c)
{
    return isAsciiLetter(c) || isAsciiDigit(c) || c.unicode() == '_';
}

// The end of the run of word characters ([a-zA-Z0-9_]) from `at`.
inline qsizetype wordEnd(const QChar *data, qsizetype size, qsizetype at)
{
    while (at < size && isWordCharacter(data[at]))
        ++at;
    return at;
}

} // namespace quorvel::app::typography_rules
