#include "host/os/xdg_launch_at_login.h"

#include "host/os/desktop_entry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace quorvel::host {

XdgLaunchAtLogin::XdgLaunchAtLogin()
    : XdgLaunchAtLogin(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                       QStringLiteral("/autostart/") + kFileName)
{
}

XdgLaunchAtLogin::XdgLaunchAtLogin(QString filePath) : m_filePath(std::move(filePath)) {}

std::optional<QString> XdgLaunchAtLogin::command() const
{
    QFile file(m_filePath);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = QString::fromUtf8(file.readAll());
    if (DesktopEntry::value(text, QStringLiteral("Hidden")) == QLatin1String("true"))
        return std::nullopt;
    const QString exec = DesktopEntry::value(text, QStringLiteral("Exec"));
    if (exec.isNull())
        return std::nullopt;
    return exec;
}

bool XdgLaunchAtLogin::setCommand(const QString &command)
{
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=Quorvel\nExec=") +
                         DesktopEntry::escapeValue(command) + QStringLiteral("\nTerminal=false\n");
    file.write(text.toUtf8());
    return file.commit();
}

bool XdgLaunchAtLogin::remove()
{
    QFile::remove(m_filePath);
    return !QFileInfo::exists(m_filePath);
}

} // namespace quorvel::host
