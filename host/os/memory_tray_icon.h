#pragma once

#include "host/os/tray_icon.h"

#include <QMenu>
#include <QPointer>

namespace quorvel::host {

// A notification area of tests: it keeps what the host put there and lets the test click.
class MemoryTrayIcon : public TrayIcon {
    Q_OBJECT
public:
    bool add(const QIcon &icon, const QString &toolTip, QMenu *menu) override;
    void setIcon(const QIcon &icon) override { m_icon = icon; }
    void remove() override;
    QRect geometry() const override { return m_geometry; }

    // The notification area shows the icon there (empty: nowhere).
    void setGeometry(const QRect &geometry);
    void setAvailable(bool available) { m_available = available; }
    bool isShown() const { return m_shown; }
    QIcon icon() const { return m_icon; }
    QString toolTip() const { return m_toolTip; }
    QMenu *menu() const { return m_menu; }
    int addCount() const { return m_addCount; }

    void click() { emit activated(Activation::Click); }
    void doubleClick() { emit activated(Activation::DoubleClick); }
    // A right click: the context request, then the menu's aboutToShow, as the desktop opens it.
    void openMenu();

private:
    bool m_available = true;
    bool m_shown = false;
    int m_addCount = 0;
    QIcon m_icon;
    QRect m_geometry;
    QString m_toolTip;
    QPointer<QMenu> m_menu;
};

} // namespace quorvel::host
