#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>

namespace quorvel::host {

// The programs on the desktop: which window has the focus, which windows stand for programs, and what the desktop
// calls a program and how it draws its icon. Every answer is read from the desktop at the moment it is asked; a
// desktop that tells of a new window in front spares its listeners asking it about that window again and again.
class DesktopApps {
public:
    struct Window {
        std::uint32_t id = 0;
        QString executablePath; // the full path of the program that shows it; empty when it cannot be had
        QString title;
        QString className; // the program's class as the window names it; empty when it names none

        // What tells the program apart from others: its path, else, where the program cannot be found (a program on
        // another machine), the class its windows name. Empty when neither is known.
        QString programId() const { return executablePath.isEmpty() ? className : executablePath; }

        bool operator==(const Window &) const = default;
    };

    // Icons are made at this size, the desktop's large icon.
    static constexpr int kIconSize = 32;

    virtual ~DesktopApps() = default;

    // The window with the keyboard focus; nothing when there is none.
    virtual std::optional<Window> activeWindow() = 0;
    // Calls `changed` on the event loop whenever the desktop names the window with the focus anew, so that what
    // activeWindow() answered holds until the next call; an empty function stops the calls. False when this desktop
    // cannot tell: then activeWindow() is to be asked each time.
    virtual bool watchActiveWindow(std::function<void()> changed) = 0;
    // The windows that stand for programs: shown (minimised ones too), belonging to no other window, on the
    // workspace in view; topmost first. Untitled windows and windows of unknown programs are among them.
    virtual QList<Window> programWindows() = 0;
    // What the desktop calls the program at the path (the name its desktop entry gives); empty when it gives none.
    virtual QString displayName(const QString &executablePath) = 0;
    // The icon of the program, or of the file, at the path, as the bytes of a PNG file of kIconSize pixels; empty when
    // nothing exists at the path or no icon can be made. shownBy, when not 0, is a window of the program, whose own
    // icon serves when the desktop has none for the program. A program known by its windows' class alone (not a path)
    // takes the icon of such a window.
    virtual QByteArray iconPng(const QString &path, std::uint32_t shownBy) = 0;
};

} // namespace quorvel::host
