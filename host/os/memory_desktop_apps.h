#pragma once

#include "host/os/desktop_apps.h"

#include <QHash>
#include <QStringList>

namespace quorvel::host {

// A desktop of tests: the windows, names and icons it is given, and a record of the icons asked for.
class MemoryDesktopApps : public DesktopApps {
public:
    std::optional<Window> activeWindow() override { return m_active; }
    QList<Window> programWindows() override { return m_windows; }
    QString displayName(const QString &executablePath) override { return m_names.value(executablePath); }
    QByteArray iconPng(const QString &path, std::uint32_t shownBy) override;

    void setActiveWindow(std::optional<Window> window) { m_active = std::move(window); }
    void setProgramWindows(QList<Window> windows) { m_windows = std::move(windows); }
    void setDisplayName(const QString &executablePath, const QString &name) { m_names.insert(executablePath, name); }
    void setIcon(const QString &path, const QByteArray &png) { m_icons.insert(path, png); }
    // Every path whose icon was asked for, in order.
    const QStringList &iconRequests() const { return m_iconRequests; }

private:
    std::optional<Window> m_active;
    QList<Window> m_windows;
    QHash<QString, QString> m_names;
    QHash<QString, QByteArray> m_icons;
    QStringList m_iconRequests;
};

} // namespace quorvel::host
