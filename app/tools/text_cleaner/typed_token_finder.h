#pragma once

#include "app/tools/text_cleaner/text_span.h"

#include <QString>

#include <optional>

namespace quorvel::app::typography_rules {

// Finds the words that the rules keep as typed: paths and web addresses that start with a scheme. A word is a run of
// characters between blanks, without the opening quotes and brackets before it and the marks, closing quotes and
// brackets after it. It is kept when it is
// - a web address that starts with "http://" or "https://" (either case) and goes on after it, whatever its host,
//   port, ending, path or query; unless it was typed with blanks, which the rule for web addresses joins (the blanks
//   after it are followed by ":", "/" or ".", or it ends in one of them before its host has a dot);
// - a path of Windows: a drive letter, ":" and a backslash;
// - a path of slash-separated names: two slashes or more, each followed by a name (a word with "@" is an e-mail
//   address and one that starts with "www" a web address: the rules of each look at them);
// - a host with a domain ending and a path after it: "bit.ly/3xYz9Q", "t.co/abc", "firma.pl/oferta".
// A path of Windows or one that starts with "/" right after an opening quote is kept with its blanks, up to the
// closing quote on its line ("C:\Program Files\Adobe\Photoshop.exe" in quotes).
// Each word is read once and the blanks after it at most twice, and the text after a quoted path once, so the finding
// costs the text's length.
class TypedTokenFinder {
public:
    // Reads `text`, which must outlive the finder and stay unchanged while it is used; `keepBreaks` says whether line
    // breaks are kept (a web address is then not joined across one).
    TypedTokenFinder(const QString &text, bool keepBreaks);

    // The first word to keep at `from` or after it; `from` is where a word starts or the text's white space.
    std::optional<TextSpan> next(qsizetype from) const;

    // Where the rest of a web address that ends at `at` ends: when it goes on with "/", "?", "#" or ":" and a port,
    // its path, port and query up to the first blank, without the marks after them; `at` when it does not go on.
    static qsizetype restOfAddress(const QString &text, qsizetype at);

private:
    bool isKept(qsizetype start, qsizetype end, qsizetype wordEnd) const;
    bool startsWithCaseless(qsizetype at, qsizetype end, QStringView word) const;
    // Whether the scheme-led address whose host starts at `hostStart` and which ends at `end` (the word, with the
    // marks after it, at `wordEnd`) was typed with blanks.
    bool goesOnAcrossBlanks(qsizetype hostStart, qsizetype end, qsizetype wordEnd) const;
    // Where the kept word from `start` to `end` ends: at the closing quote when it is a path in quotes, else `end`.
    qsizetype quotedPathEnd(qsizetype start, qsizetype end) const;

    const QString &m_text;
    const QChar *m_data;
    qsizetype m_size;
    bool m_keepBreaks;
    // Where the last search for a closing quote that found none stopped.
    mutable qsizetype m_noClosingQuoteBefore = 0;
};

} // namespace quorvel::app::typography_rules
