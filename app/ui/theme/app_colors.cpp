#include "app/ui/theme/app_colors.h"

#include "app/ui/theme/theme_notifier.h"

#include <algorithm>
#include <cmath>

namespace quorvel::app {

namespace {
AppColors::ThemeLookup &themeLookup()
{
    static AppColors::ThemeLookup lookup;
    return lookup;
}
} // namespace

QColor AppColors::primary()
{
    const ThemeNotifier *theme = themeLookup() ? themeLookup()() : nullptr;
    return theme ? theme->primaryColor() : QColor::fromRgba(ThemeNotifier::kDefaultPrimaryColor);
}

namespace {

// The WCAG relative luminance of an sRGB colour.
double luminance(const QColor &color)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) + 0.0722 * channel(rgb.blueF());
}

constexpr double kReadableContrast = AppColors::kTextContrast;

// `color` with its lightness moved `share` of the way to white (lighten) or black, keeping its hue and saturation.
QColor towardsEnd(const QColor &color, bool lighten, double share)
{
    float hue = 0;
    float saturation = 0;
    float lightness = 0;
    color.toHsl().getHslF(&hue, &saturation, &lightness);
    const double end = lighten ? 1.0 : 0.0;
    // In the 8-bit channels it is drawn with, so that the contrast measured is the one drawn.
    return QColor::fromRgb(
        QColor::fromHslF(std::max(hue, 0.0f), saturation, float(lightness + (end - lightness) * share)).rgb());
}

} // namespace

double AppColors::contrastRatio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor AppColors::over(const QColor &top, const QColor &ground)
{
    const QColor upper = top.toRgb();
    const QColor lower = ground.toRgb();
    const double alpha = upper.alphaF();
    const auto mix = [alpha](double a, double b) { return a * alpha + b * (1.0 - alpha); };
    return QColor::fromRgbF(float(mix(upper.redF(), lower.redF())), float(mix(upper.greenF(), lower.greenF())),
                            float(mix(upper.blueF(), lower.blueF())));
}

QColor AppColors::textOn(const QColor &ground)
{
    const QColor opaque = over(ground, QColor(Qt::black));
    const QColor white = QColor::fromRgba(0xFFFFFFFF);
    return contrastRatio(white, opaque) >= kReadableContrast ? white : textOnLight();
}

QColor AppColors::readableOn(const QColor &preferred, const QColor &ground)
{
    const QColor opaque = over(ground, QColor(Qt::black));
    return contrastRatio(over(preferred, opaque), opaque) >= kReadableContrast ? preferred : textOn(opaque);
}

QColor AppColors::readableVariant(const QColor &color, const QColor &ground, double wanted)
{
    // A tenth above what is wanted: thin strokes drawn smoothed, and a ground that is a blend rounded to whole
    // steps, would otherwise fall just short of it.
    const double minimum = wanted * 1.1;
    const QColor base = over(ground, QColor(Qt::black));
    const QColor seen = over(color, base);
    if (contrastRatio(seen, base) >= minimum)
        return color;
    // Towards the end, white or black, that stands out more from the ground: the end itself reaches 4.5 to 1 on any
    // ground, and is the best there is on a mid-grey one where even it falls short of the margin.
    const bool lighten = contrastRatio(Qt::white, base) >= contrastRatio(Qt::black, base);
    // The smallest share of the way that reaches the contrast, to a 1/4096.
    double low = 0.0;
    double high = 1.0;
    for (int step = 0; step < 12; ++step) {
        const double middle = (low + high) / 2;
        if (contrastRatio(towardsEnd(seen, lighten, middle), base) >= minimum)
            high = middle;
        else
            low = middle;
    }
    return towardsEnd(seen, lighten, high);
}

QColor AppColors::snackSuccess()
{
    return primary();
}

QColor AppColors::sliderInactiveTrack()
{
    QColor color = primary();
    color.setAlphaF(0.3f);
    return color;
}

QColor AppColors::noteIcon()
{
    QColor color = primary();
    color.setAlphaF(0.6f);
    return color;
}

QColor AppColors::sliderHalo()
{
    QColor color = primary();
    color.setAlphaF(0.2f);
    return color;
}

QColor AppColors::goalBurst(int index)
{
    static const QRgb colors[kGoalBurstColors] = {0xFFFFD700, 0xFFFF6B6B, 0xFF4ECDC4, 0xFF45B7D1, 0xFF96CEB4};
    return QColor::fromRgba(colors[((index % kGoalBurstColors) + kGoalBurstColors) % kGoalBurstColors]);
}

QString AppColors::css(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

void AppColors::setThemeLookup(ThemeLookup lookup)
{
    themeLookup() = std::move(lookup);
}

} // namespace quorvel::app
