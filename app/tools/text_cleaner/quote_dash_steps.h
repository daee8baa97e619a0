#pragma once

#include <QString>

#include <vector>

// The rules' steps for quotes and dashes: typographic quotes paired and spaced, en dashes in ranges and between
// numbers.
namespace quorvel::app::typography_rules {

// For each closing quote ” of the text, in order: whether it stands where an opening quote belongs, at the text's
// start or after white space or an opening bracket, and right before a word. Read on the text as typed (dates and web
// addresses set aside), before the spacing rules put a space after a mark: ”a typed right after a "?" or a "," stays a
// closing quote.
std::vector<bool> closingQuotesInOpeningPlace(const QString &text);
// Straight and curly quotes made „pairs”, a typed ” in an opening quote's place (`openingPlaces`) opening one; then
// the white space after an opening quote and before a closing one taken out, and a space set outside each.
void setQuotes(QString &text, const std::vector<bool> &openingPlaces, bool keepBreaks);
// A hyphen between blanks made an en dash between spaces, and the ranges of times, numbers before a word and degrees
// given an en dash without blanks.
void setDashes(QString &text, bool keepBreaks);
// The ranges of times given an en dash without blanks ("9:00 - 17:00").
void setTimeRanges(QString &text, bool keepBreaks);
// The blanks around an en dash between two digits taken out.
void closedUpNumberDashes(QString &text, bool keepBreaks);
// A ":" before a closing quote: the quote made an opening one, one space between them.
void openedQuotesAfterColons(QString &text, bool keepBreaks);

} // namespace quorvel::app::typography_rules
