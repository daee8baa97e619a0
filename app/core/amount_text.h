#pragma once

#include <QString>

#include <optional>

namespace quorvel::app {

// Money amounts as the user types them and as the fields show them: ASCII digits with at most one decimal separator
// ("," or "."; a field keeps it as ".") and at most two digits after it. Amounts are stored as numbers; a text that
// holds one (a setting, a set-up answer) writes it with ".".
namespace amount_text {

// The largest amount a field takes: 999,999,999.99. Sums of a million orders at this bound stay below 2^53, so
// every total the program adds up is still a whole number of units exactly, and its text fits a card.
constexpr double kMaximum = 999'999'999.99;
// The digits an amount may have before its decimal separator.
constexpr int kWholeDigits = 9;

// What an amount field keeps of an edited text: its digits and its separator (a comma becomes a point), every other
// character dropped ("1 250 zł" keeps "1250"); none when what is left holds a second separator or a third decimal,
// or when its amount is above kMaximum, so the edit is refused as a whole.
std::optional<QString> kept(const QString &text);
// Whether `text` holds more whole digits than an amount may have (leading zeros not counted).
bool isTooLarge(const QString &text);
// What an amount field shows once the characters of `keys` have been typed into it one by one, each refused key
// dropped: "12,5" shows "12.5", "1,2,3" shows "1.23", "12.345" shows "12.34", letters show nothing.
QString typed(const QString &keys);
// The amount of a trimmed number whose decimal point is "," or "."; none when it is empty, not a number, has more
// than one separator, or is not finite.
std::optional<double> parse(const QString &text);
// An amount rounded to a whole number, halves away from zero, in plain digits ("-0" never shown); exact for any
// finite amount, however large, and empty for one that is not finite.
QString whole(double amount);
// How a field shows a stored amount: a whole number without decimals, any other with up to two ("95.5",
// "107.75"); none shown for a value that is not finite.
QString shown(double amount);
// The amount a field's text stands for: `stored` while the text is still how the field showed it (so an unchanged
// field saves the stored amount to the last digit), else the parsed text.
std::optional<double> value(const QString &text, std::optional<double> stored);

} // namespace amount_text
} // namespace quorvel::app
