#pragma once

#include <QString>
#include <QStringList>

#include <atomic>

namespace quorvel::app::typography_rules {

// How a text is cleaned: the text cleaner's three switches.
struct Options {
    // Tabs are dropped (not turned into spaces).
    bool removeTabs = true;
    // A line broken in the middle of a sentence is joined to the next one. While this is off, the cleaned text has
    // the text's line breaks, each between the same words: no rule takes one out, turns it into a space or adds one
    // (only blank lines go, as they do with this on).
    bool removeLineBreaks = true;
    // The result is one HTML paragraph in which the places kept together are non-wrapping spans.
    bool htmlFormat = false;

    bool operator==(const Options &) const = default;
};

// The short words a line must not end on (72, lower- and upper-case), in the order they are glued.
const QStringList &shortWords();
// The units glued to the number before them (23), in the order they are glued; a "." in one stands for any character.
const QStringList &units();

// The text set by Polish typographic habits: spacing around punctuation, brackets and slashes tightened,
// typographic quotes (a typed opening quote opens a pair, and a closing quote typed where an opening one belongs is
// taken for it), en dashes and the ellipsis, no-break spaces after short words, numbers and before units, e-mail and
// web addresses broken by spaces mended (a word ending in a dot before an address stays a word of its own). Paths and
// web addresses led by a scheme are kept as typed, and so are a host with a domain ending and a path ("bit.ly/3xYz9Q")
// and a path in quotes with its blanks; a web address keeps its path and query, a file's name keeps every dot in it,
// and a straight quote right after a digit with no pair open stays an inch mark. A comma or dot between digits is
// closed up only where a blank stood before it ("3 , 5", not the list "10, 20"), and no space goes after a ":" between
// digits ("16:9"), of a scheme or drive before its slash, or between a host and its port ("localhost:8080"). Dates and
// web addresses are kept aside while the spacing rules run. The result has no white space at either end. Pure and
// linear in the text's length, also for a long run of one token (bench/bench_text_cleaner.cpp); safe to call from
// several threads at once. Once `stop` is set, the cleaning ends after the step under way and gives an empty text.
QString clean(const QString &text, const Options &options = {}, const std::atomic_bool *stop = nullptr);

} // namespace quorvel::app::typography_rules
