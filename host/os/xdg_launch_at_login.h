#pragma once

#include "host/os/launch_at_login.h"

namespace quorvel::host {

// Launch at login as an XDG autostart entry: "quorvel.desktop" in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart), whose Exec key holds the command. An entry marked Hidden counts as
// none, as the desktop treats it.
class XdgLaunchAtLogin : public LaunchAtLogin {
public:
    static inline const QString kFileName = QStringLiteral("quorvel.desktop");

    XdgLaunchAtLogin();
    explicit XdgLaunchAtLogin(QString filePath);

    std::optional<QString> command() const override;
    bool setCommand(const QString &command) override;
    bool remove() override;

    const QString &filePath() const { return m_filePath; }

private:
    QString m_filePath;
};

} // namespace quorvel::host
