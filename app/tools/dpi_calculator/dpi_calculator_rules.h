#pragma once

#include <QString>

namespace quorvel::app::dpi_calculator_rules {

// The resolution recommended for a large print, from a fixed table of sizes in centimetres.

// The longest side of a print the calculator answers for, in centimetres (100 m: a building's wrap).
constexpr int kLargestSide = 10000;

// The band of a side's size: 0 up to 50 cm, 1 up to 100, 2 up to 200, then one per 100 cm up to 8 (up to 800 cm),
// and 9 beyond. A bound belongs to the lower band.
int sizeBand(double centimetres);
// The recommended dpi for a print of that width and height (both above 0): the table's value in the height band's
// row and the width band's column. The table is not symmetric: which side is the width matters.
int recommendedDpi(double width, double height);
// A field's text as centimetres: a decimal number with a point, spaces around allowed; anything else (a comma, an
// empty field, a word, an infinite value) is 0.
double centimetres(const QString &text);
// What the page shows for the two fields' texts: the prompt when a size is missing or not above 0, a refusal naming
// the largest side when a side is over kLargestSide, the recommendation, or, when a side is over 500 cm, the advice
// of a 1:10 file at ten times the resolution.
QString resultText(const QString &widthText, const QString &heightText);

} // namespace quorvel::app::dpi_calculator_rules
