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

void AppColors::setThemeLookup(ThemeLookup lookup)
{
    themeLookup() = std::move(lookup);
}

} // namespace quorvel::app
