#include "app/tools/dpi_calculator/dpi_calculator_rules.h"

#include "app/core/amount_text.h"
#include "app/l10n/s.h"

#include <array>
#include <cmath>

namespace quorvel::app::dpi_calculator_rules {

namespace {

// Rows: height band; columns: width band.
constexpr std::array<std::array<int, 10>, 10> kDpiTable{{
    {150, 150, 150, 100, 100, 100, 100, 100, 100, 100},
    {150, 150, 150, 100, 100, 100, 100, 100, 100, 100},
    {150, 150, 150, 100, 100, 100, 100, 100, 80, 80},
    {100, 100, 100, 100, 80, 80, 50, 50, 50, 50},
    {100, 100, 100, 80, 80, 50, 50, 50, 50, 50},
    {100, 100, 100, 80, 50, 50, 50, 50, 50, 50},
    {100, 100, 80, 80, 50, 50, 50, 50, 50, 50},
    {100, 100, 80, 50, 50, 50, 50, 40, 40, 40},
    {100, 100, 80, 50, 50, 50, 40, 40, 40, 40},
    {100, 80, 80, 50, 50, 50, 40, 40, 40, 40},
}};

// Upper bounds of bands 0 to 8; band 9 has none.
constexpr std::array<double, 9> kBandTops{50, 100, 200, 300, 400, 500, 600, 700, 800};

constexpr double kScaleThreshold = 500;

} // namespace

int sizeBand(double centimetres)
{
    for (int band = 0; band < int(kBandTops.size()); ++band) {
        if (centimetres <= kBandTops[band])
            return band;
    }
    return int(kBandTops.size());
}

int recommendedDpi(double width, double height)
{
    return kDpiTable[sizeBand(height)][sizeBand(width)];
}

double centimetres(const QString &text)
{
    // A decimal point or a decimal comma, whatever the locale, as an amount field reads it; not both, which would be
    // a thousands separator.
    return amount_text::parse(text).value_or(0);
}

QString resultText(const QString &widthText, const QString &heightText)
{
    const double width = centimetres(widthText);
    const double height = centimetres(heightText);
    const S s = S::current();
    if (width <= 0 || height <= 0)
        return s.dpi_calculatorprovide();
    // No print is that large, and the 1:10 file's sides would show more digits than the number holds exactly.
    if (width > kLargestSide || height > kLargestSide)
        return s.dpi_calculatortoo_large(QString::number(kLargestSide));
    const int dpi = recommendedDpi(width, height);
    if (width > kScaleThreshold || height > kScaleThreshold)
        return s.dpi_calculatorwarning(QString::number(width / 10, 'f', 2), QString::number(height / 10, 'f', 2),
                                       QString::number(dpi * 10));
    return s.dpi_calculatorresult(dpi);
}

} // namespace quorvel::app::dpi_calculator_rules
