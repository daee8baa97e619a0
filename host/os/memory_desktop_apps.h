#pragma once

#include "host/os/desktop_apps.h"

#include <QHash>
#include <QStringList>

namespace quorvel::host {

// A desktop of tests: the windows, names and icons it is given, and a record of the icons and the windows in front
// asked for. It tells its listener of every window put in front, as a desktop with events does.
class MemoryDesktopApps : public DesktopApps {
public:
    std::optional<Window> activeWindow() override;
    bool watchActiveWindow(std::function<void()> changed) override;
    QList<Window> programWindows() override { return m_windows; }
    QString displayName(const QString &executablePath) override { return m_names.value(executablePath); }
    QByteArray iconPng(const QString &path, std::uint32_t shownBy) override;

    // Puts the window in front (none: nothing has the focus) and tells the listener.
    void setActiveWindow(std::optional<Window> window);
    void setProgramWindows(QList<Window> windows) { m_windows = std::move(windows); }
    void setDisplayName(const QString &executablePath, const QString &name) { m_names.insert(executablePath, name); }
    void setIcon(const QString &path, const QByteArray &png) { m_icons.insert(path, png); }
    // Every path whose icon was asked for, in order.
    const QStringList &iconRequests() const { return m_iconRequests; }
    // How often the window in front was asked for.
    int activeWindowRequests() const { return m_activeWindowRequests; }

private:
    std::optional<Window> m_active;
    std::function<void()> m_activeWindowChanged;
    int m_activeWindowRequests = 0;
    QList<Window> m_windows;
    QHash<QString, QString> m_names;
    QHash<QString, QByteArray> m_icons;
    QStringList m_iconRequests;
};

} // namespace quorvel::host
