#include "app/ui/theme/app_colors.h"

#include "app/ui/theme/theme_notifier.h"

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
