#pragma once

#include "host/os/tray_icon.h"

#include <memory>

class QSystemTrayIcon;

namespace quorvel::host {

// The notification area through QSystemTrayIcon (a status notifier item or an XEmbed tray icon).
class QtTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    bool add(const QIcon &icon, const QString &toolTip, QMenu *menu) override;
    void setIcon(const QIcon &icon) override;
    void remove() override;

private:
    std::unique_ptr<QSystemTrayIcon> m_icon;
};

} // namespace quorvel::host
