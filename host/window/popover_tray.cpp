#include "host/window/popover_tray.h"

#include "host/host_log.h"
#include "host/os/global_hot_key.h"
#include "host/os/registry_store.h"
#include "host/registry_names.h"
#include "host/window/popover_geometry.h"
#include "host/window/popover_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QHash>
#include <QIconEngine>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QSvgRenderer>
#include <QUrl>

namespace quorvel::host {

namespace {

// The sizes the icon offers the notification area.
constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

// Draws the SVG at the size asked for, when it is asked for: a desktop without a notification area never
// asks, and one with a tray asks for one or two sizes.
class SvgIconEngine final : public QIconEngine {
public:
    explicit SvgIconEngine(QString resource) : m_resource(std::move(resource)) {}

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const QString key = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        if (const auto cached = m_pixmaps.constFind(key); cached != m_pixmaps.constEnd())
            return *cached;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QSvgRenderer renderer(m_resource);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        const QPixmap pixmap = QPixmap::fromImage(image);
        m_pixmaps.insert(key, pixmap);
        return pixmap;
    }
    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int size : kIconSizes)
            sizes.append(QSize(size, size));
        return sizes;
    }
    QIconEngine *clone() const override { return new SvgIconEngine(m_resource); }

private:
    QString m_resource;
    QHash<QString, QPixmap> m_pixmaps;
};

QIcon drawnIcon(const QString &resource)
{
    if (!QSvgRenderer(resource).isValid())
        return QIcon();
    return QIcon(new SvgIconEngine(resource));
}

} // namespace

PopoverTray::PopoverTray(PopoverWindow &window, RegistryStore &registry, TrayIcon &tray, GlobalHotKey &hotKey)
    : m_window(window), m_registry(registry), m_tray(tray), m_hotKey(hotKey),
      m_now([] { return QDeadlineTimer::current().deadline(); })
{
    connect(&m_tray, &TrayIcon::activated, this, &PopoverTray::handleTrayEvent);
    m_hotKey.setHandler([this] { m_window.togglePopover(); });
}

PopoverTray::~PopoverTray()
{
    tearDown();
    m_hotKey.setHandler(nullptr);
}

QIcon PopoverTray::normalIcon()
{
    return drawnIcon(QStringLiteral(":/assets/images/tray_icon.svg"));
}

QIcon PopoverTray::alertIcon()
{
    return drawnIcon(QStringLiteral(":/assets/images/tray_icon_alert.svg"));
}

void PopoverTray::setUp()
{
    if (m_menu)
        return;
    m_normalIcon = normalIcon();
    m_alertIcon = alertIcon();
    m_menu = std::make_unique<QMenu>();
    const auto add = [this](QMenu *menu, const QString &text, int command) {
        QAction *action = menu->addAction(text, this, [this, command] { runCommand(command); });
        action->setData(command);
        return action;
    };
    add(m_menu.get(), kShowText, kShowHide);
    add(m_menu.get(), QStringLiteral("Enable Alt+F Hotkey"), kHotKey)->setCheckable(true);
    QMenu *position = m_menu->addMenu(QStringLiteral("Position"));
    add(position, QStringLiteral("Top Right"), PopoverGeometry::kTopRight);
    add(position, QStringLiteral("Bottom Right"), PopoverGeometry::kBottomRight);
    add(position, QStringLiteral("Top Left"), PopoverGeometry::kTopLeft);
    add(position, QStringLiteral("Bottom Left"), PopoverGeometry::kBottomLeft);
    add(m_menu.get(), QStringLiteral("About..."), kAbout)->setEnabled(!kAboutPageAddress.isEmpty());
    m_menu->addSeparator();
    add(m_menu.get(), QStringLiteral("Exit"), kExit);
    // The desktop opens the menu itself on a right click; it reads right whenever it opens.
    connect(m_menu.get(), &QMenu::aboutToShow, this, &PopoverTray::updateTrayMenu);
    addTrayIcon();
    updateTrayMenu();
}

void PopoverTray::addTrayIcon()
{
    QIcon icon = m_alertDot && !m_alertIcon.isNull() ? m_alertIcon : m_normalIcon;
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    const bool added = m_tray.add(icon, kToolTip, m_menu.get());
    HostLog::write(added ? QStringLiteral("[Quorvel] Tray icon added.\n")
                         : QStringLiteral("[Quorvel] Tray icon could not be added: no notification area\n"));
}

QAction *PopoverTray::action(int command) const
{
    if (!m_menu)
        return nullptr;
    const QList<QAction *> actions = m_menu->findChildren<QAction *>();
    for (QAction *action : actions) {
        if (action->data() == command)
            return action;
    }
    return nullptr;
}

void PopoverTray::updateTrayMenu()
{
    if (!m_menu)
        return;
    if (QAction *showHide = action(kShowHide))
        showHide->setText(m_window.isVisible() ? kHideText : kShowText);
    if (QAction *hotKey = action(kHotKey))
        hotKey->setChecked(m_window.hotkeyEnabled());
}

void PopoverTray::updateTrayIcon()
{
    if (!m_menu)
        return;
    QIcon icon = m_alertDot && !m_alertIcon.isNull() ? m_alertIcon : m_normalIcon;
    if (icon.isNull())
        icon = QApplication::style()->standardIcon(QStyle::SP_ComputerIcon);
    m_tray.setIcon(icon);
}

void PopoverTray::setAlertDot(bool on)
{
    m_alertDot = on;
    updateTrayIcon();
}

bool PopoverTray::handleTrayEvent(TrayIcon::Activation activation)
{
    switch (activation) {
    case TrayIcon::Activation::Click:
    case TrayIcon::Activation::DoubleClick: {
        // One click toggles once, however long the button is held; the same click reported again
        // (a double click follows its first press closely) does not toggle back.
        const qint64 now = m_now();
        if (m_lastClick && now - *m_lastClick < kClickDebounceMs)
            return true;
        m_lastClick = now;
        m_window.togglePopover();
        return true;
    }
    case TrayIcon::Activation::Context:
        updateTrayMenu();
        return true;
    }
    return false;
}

void PopoverTray::registerToggleHotKey()
{
    if (m_window.hotkeyEnabled())
        m_hotKey.registerHotKey();
}

void PopoverTray::toggleHotKey()
{
    const bool enabled = !m_window.hotkeyEnabled();
    m_window.setHotkeyEnabled(enabled);
    if (enabled)
        registerToggleHotKey();
    else
        m_hotKey.unregisterHotKey();
    m_registry.write(registry_names::kHostKey, registry_names::kHotkeyEnabled,
                     RegistryStore::Value::dword(enabled ? 1 : 0));
    updateTrayMenu();
}

void PopoverTray::runCommand(int command)
{
    switch (command) {
    case kExit:
        m_window.exitProgram();
        break;
    case kShowHide:
        if (m_window.isVisible())
            m_window.hidePopover();
        else
            m_window.showPopover();
        break;
    case kHotKey:
        toggleHotKey();
        break;
    case kAbout:
        if (!kAboutPageAddress.isEmpty())
            QDesktopServices::openUrl(QUrl(kAboutPageAddress));
        break;
    default:
        m_window.moveToCorner(command);
        break;
    }
}

void PopoverTray::tearDown()
{
    m_hotKey.unregisterHotKey();
    if (!m_menu)
        return;
    m_tray.remove();
    // The menu's own Exit item ends up here while the menu is still handling the click that chose it: the menu goes
    // once that is over.
    m_menu.release()->deleteLater();
}

} // namespace quorvel::host
