#pragma once

#include "app/tools/text_cleaner/text_span.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app::typography_rules {

// Finds the web addresses that the rules' address pattern describes, where that pattern would find them:
//   (https?|www)\b\S*?(?:(?:\s+(?=[:/.])|(?<=[:/.])\s+)\S*?)*?\b(ending)(\.[a-zA-Z]{2,3})?\b
// with the letters of either case: from "http", "https" or "www" to the nearest listed ending that stands as a word,
// plus ".xx" or ".xxx" if it follows. The address may cross blanks only beside a ":", "/" or "."; other blanks end
// the search, and so do blanks that hold a line break while line breaks are kept. The pattern reads on from every "www"
// to the first ending or such blank, so a long text of "www" and no ending costs the square of its length; the finder
// remembers how far a search that found nothing went, and a later search that begins within that stretch ends at once.
class WebAddressFinder {
public:
    // Reads `text` and `endings` (of lower-case ASCII letters), which must outlive the finder and stay unchanged while
    // it is used; `keepBreaks` says whether line breaks are kept.
    WebAddressFinder(const QString &text, const QStringList &endings, bool keepBreaks);

    // The first address that starts at `from` or after it. Calls come with `from` growing, as a search goes on.
    std::optional<TextSpan> next(qsizetype from);

private:
    bool isBoundary(qsizetype at) const;
    bool startsWithCaseless(qsizetype at, QStringView word) const;
    // Where the address goes on after "http", "https" or "www" and a word boundary at `at`, or -1.
    qsizetype bodyStart(qsizetype at) const;
    // Where the address ends when a listed ending stands at `at`, or -1.
    qsizetype endingEnd(qsizetype at) const;

    const QString &m_text;
    const QStringList &m_endings;
    bool m_keepBreaks = false;
    // The first letters of the endings, a bit each from "a".
    quint32 m_endingLetters = 0;
    // The stretch that the last search which found no ending went over.
    qsizetype m_fruitlessFrom = 0;
    qsizetype m_fruitlessTo = 0;
};

// What the rules keep of a web address they found (the address alone, without its path or query), appended to `out`.
// The same as these steps, one after the other, in one pass over the address and one over what is kept of it:
// - the white space out, and the Polish letters transliterated ("ż" to "z", "Ł" to "L");
// - every character but the ASCII letters and digits, ".", "/", ":" and "-" out ("é" too), a run of dots made one;
// - "://" put after a leading "http" or "https" (in lower case) when the address holds no "://";
// - the first run of characters other than ASCII letters and digits right after a "://" out;
// - a run of three slashes or more made two.
// What is kept is ASCII only.
void appendNormalisedAddress(QString &out, QStringView address);

} // namespace quorvel::app::typography_rules
