#pragma once

#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"
#include "tests/support/program_window.h"

#include <QDir>
#include <QTest>
#include <QWidget>

#include <memory>

namespace quorvel::tests {

// The notice at the top of the window, waited for up to `timeoutMs`; none when none came in that time.
inline app::CustomTopSnackBar *shownNotice(const QWidget *window, int timeoutMs)
{
    app::CustomTopSnackBar *found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = window->findChild<app::CustomTopSnackBar *>()) != nullptr; }, timeoutMs))
        return nullptr;
    return found;
}

// Where a picture for a person to look at goes: into the folder QUORVEL_PNG_DIR names (made when missing), else
// into the temporary folder.
inline QString pngPath(const QString &name)
{
    const QString folder = qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath());
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name;
}

// Saves what the widget shows under that name, only when QUORVEL_PNG_DIR names a folder for pictures, after letting
// the widget settle for the given milliseconds. False only when the picture was asked for and could not be saved.
inline bool savePngIfAsked(QWidget *widget, const QString &name, int settleMs = 0)
{
    if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
        return true;
    if (settleMs > 0)
        QTest::qWait(settleMs);
    return widget->grab().save(pngPath(name));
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

// Whether a text as a screen draws it reads as the name's folder does: no direction control of the name's own (no
// embedding, override, isolate or direction mark) is left in it, only the isolates the program sets around a name
// with right-to-left letters, each opened and closed.
inline bool readsAsItsFolder(const QString &shown)
{
    int open = 0;
    for (const QChar c : shown) {
        const char16_t u = c.unicode();
        if ((u >= 0x202A && u <= 0x202E) || u == 0x2066 || u == 0x2067 || u == 0x200E || u == 0x200F || u == 0x061C)
            return false;
        if (u == 0x2068)
            ++open;
        else if (u == 0x2069 && --open < 0)
            return false;
    }
    return open == 0;
}

// A name from outside without its direction controls: what a screen shows of a name without right-to-left letters.
inline QString withoutDirectionControls(QString name)
{
    name.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F ||
               u == 0x061C;
    });
    return name;
}

// A folder path of 382 characters ending in "/", deep in a designer's orders: taller than a notice or a dialog can
// show in a short panel once a file name follows it.
inline QString longFolderPath()
{
    QString folder = QStringLiteral("/home/anna.kowalska/Documents/Quorvel Orders/Studio Kwadrat/");
    while (folder.size() < 382)
        folder += QStringLiteral("Zlecenia_2026_grudzien/");
    return folder.left(382);
}

} // namespace quorvel::tests
