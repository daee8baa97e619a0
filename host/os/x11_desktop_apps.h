#pragma once

#include "host/os/desktop_apps.h"
#include "host/os/desktop_entry_index.h"
#include "host/os/x11_desktop.h"

namespace quorvel::host {

// The programs of an X11 desktop: windows from the window manager's lists, each window's program from its process
// (_NET_WM_PID, else the X server's knowledge of its client, then /proc; a window whose program cannot be found
// stands for it by its class), names and icons from the desktop entries, else from the window's own icon, else, for a
// file, from the icon theme's picture of its type. Without an X11 display there are no windows; names and icons are
// still found.
class X11DesktopApps : public DesktopApps {
public:
    explicit X11DesktopApps(QStringList entryFolders = DesktopEntryIndex::standardFolders());

    std::optional<Window> activeWindow() override;
    bool watchActiveWindow(std::function<void()> changed) override;
    QList<Window> programWindows() override;
    QString displayName(const QString &executablePath) override;
    QByteArray iconPng(const QString &path, std::uint32_t shownBy) override;

    // The icon drawn by the entry's Icon value (a theme name or a file's path) at size; null when there is none.
    static QImage entryIcon(const QString &icon, int size);
    // The bytes of a PNG file of the picture fitted into kIconSize pixels; empty for a null picture.
    static QByteArray toPng(const QImage &image);

private:
    Window describe(X11Desktop::Window window);
    // The topmost window of the program at the path; 0 when it shows none.
    X11Desktop::Window windowOf(const QString &path);
    // The topmost window that names this class; 0 when none does.
    X11Desktop::Window windowOfClass(const QString &className);

    X11Desktop m_desktop;
    DesktopEntryIndex m_entries;
};

} // namespace quorvel::host
