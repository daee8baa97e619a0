#pragma once

#include <QColor>

#include <functional>

namespace quorvel::app {

class ThemeNotifier;

// The interface colours for code that does not follow changes: it reads them when it builds, and takes a new
// colour at its next build. Code that must follow a change at once listens to ThemeNotifier itself.
class AppColors {
public:
    // The running root's primary colour, read without listening; the default 0xFF60827D while there is no root.
    static QColor primary();

    // How primary() finds the root's ThemeNotifier: installed by the root when it is built and removed (an empty
    // function) when it is torn down. A lookup that gives null counts as no root.
    using ThemeLookup = std::function<ThemeNotifier *()>;
    static void setThemeLookup(ThemeLookup lookup);
};

} // namespace quorvel::app
