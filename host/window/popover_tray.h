#pragma once

#include "host/os/tray_icon.h"

#include <QIcon>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QMenu;

namespace quorvel::host {

class GlobalHotKey;
class PopoverWindow;
class RegistryStore;

// The panel's way in while it is hidden: the notification-area icon with its menu, and the global
// hot key Alt+F. Normal mode only; the main window owns it.
class PopoverTray : public QObject {
    Q_OBJECT
public:
    // Menu commands, as the main window knows them.
    static constexpr int kExit = 1001;
    static constexpr int kShowHide = 1002;
    static constexpr int kHotKey = 1003;
    static constexpr int kAbout = 1004;
    // A click closer than this to the previous one is the same click reported twice.
    static constexpr qint64 kClickDebounceMs = 80;
    static inline const QString kToolTip = QStringLiteral("Quorvel");
    static inline const QString kShowText = QStringLiteral("Show Quorvel");
    static inline const QString kHideText = QStringLiteral("Hide Quorvel");
    // The maker's about page; none is chosen yet, so the About item stays disabled.
    static inline const QString kAboutPageAddress;

    PopoverTray(PopoverWindow &window, RegistryStore &registry, TrayIcon &tray, GlobalHotKey &hotKey);
    ~PopoverTray() override;

    // Creates the menu and adds the icon, once.
    void setUp();
    void addTrayIcon();
    // The first item's text follows the panel's visibility, the second's check mark the hot key.
    void updateTrayMenu();
    // The icon with or without the alert dot.
    void updateTrayIcon();
    bool handleTrayEvent(TrayIcon::Activation activation);
    void registerToggleHotKey();
    // The hot key menu item: flips the hot key, registers or releases it and remembers the choice.
    void toggleHotKey();
    // Releases the hot key and takes the icon and menu away.
    void tearDown();
    void runCommand(int command);

    void setAlertDot(bool on);
    bool alertDot() const { return m_alertDot; }
    QMenu *menu() const { return m_menu.get(); }
    QAction *action(int command) const;
    // Milliseconds of a steady clock; tests replace it.
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }

    // The two icons, drawn from the program's SVG marks at 16 to 256 pixels.
    static QIcon normalIcon();
    static QIcon alertIcon();

private:
    PopoverWindow &m_window;
    RegistryStore &m_registry;
    TrayIcon &m_tray;
    GlobalHotKey &m_hotKey;
    std::unique_ptr<QMenu> m_menu;
    QIcon m_normalIcon;
    QIcon m_alertIcon;
    bool m_alertDot = false;
    std::optional<qint64> m_lastClick;
    std::function<qint64()> m_now;
};

} // namespace quorvel::host
