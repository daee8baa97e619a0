#pragma once

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"

#include <QTest>
#include <QWidget>

#include <memory>

namespace quorvel::tests {

// A plain top-level window, shown, for widgets that lay themselves over a window.
inline std::unique_ptr<QWidget> shownWindow(QSize size = {400, 600})
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the test window was not exposed");
    return window;
}

// Gives AppColors::primary() a known colour for as long as it lives.
class ScopedPrimaryColor {
public:
    explicit ScopedPrimaryColor(QRgb color) : m_theme(std::make_unique<app::ThemeNotifier>())
    {
        m_theme->setPrimaryColor(QColor::fromRgba(color));
        app::AppColors::setThemeLookup([theme = m_theme.get()] { return theme; });
    }
    ~ScopedPrimaryColor() { app::AppColors::setThemeLookup({}); }
    ScopedPrimaryColor(const ScopedPrimaryColor &) = delete;
    ScopedPrimaryColor &operator=(const ScopedPrimaryColor &) = delete;

private:
    std::unique_ptr<app::ThemeNotifier> m_theme;
};

} // namespace quorvel::tests
