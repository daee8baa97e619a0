#pragma once

#include "host/os/tray_icon.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>

#include <memory>

class QSystemTrayIcon;
class QWidget;
class QWindow;

namespace quorvel::host {

// The notification area through QSystemTrayIcon (a status notifier item or an XEmbed tray icon).
class QtTrayIcon : public TrayIcon, private QAbstractNativeEventFilter {
    Q_OBJECT
public:
    QtTrayIcon();
    ~QtTrayIcon() override;

    bool add(const QIcon &icon, const QString &toolTip, QMenu *menu) override;
    void setIcon(const QIcon &icon) override;
    void remove() override;
    QRect geometry() const override;

protected:
    // The docked window as the toolkit has taken in the X server's events: its first frame, moves, resizes, and its
    // hiding when the notification area goes away.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // On X11 the notification area embeds a window of the toolkit's that shows the icon; it is mapped, moved and
    // resized as the area docks it, and these events of the program's connection tell that the icon may have moved.
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    // That window, once the toolkit has made it (it makes it only while a notification area runs).
    QWidget *embeddedWindow() const;
    void checkGeometry();
    void queueCheck();

    std::unique_ptr<QSystemTrayIcon> m_icon;
    mutable QPointer<QWidget> m_embedded;
    QPointer<QWidget> m_filteredWidget;
    QPointer<QWindow> m_watchedWindow;
    bool m_docked = false;
    QRect m_toldGeometry;
    bool m_checkQueued = false;
    bool m_watching = false;
};

} // namespace quorvel::host
