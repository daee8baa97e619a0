#include "app/shell/navigation/navigation_widget.h"

#include "app/l10n/message_catalogs.h"
#include "app/l10n/s.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/shell/navigation/nav_bar_button.h"
#include "app/shell/navigation/navigation_geometry.h"
#include "app/shell/navigation/tools_menu.h"

#include <QLocale>
#include <QRegion>
#include <QVariantAnimation>

#include <cmath>

namespace quorvel::app {

NavigationWidget::NavigationWidget(AppContext &context, QWidget *scaffold, std::function<void()> onClosed,
                                   QWidget *parent)
    : QWidget(parent), m_scaffold(scaffold), m_bottomSheet(context, scaffold, std::move(onClosed)),
      m_clientsButton(new NavBarButton(AppIcon::PersonAdd, this)),
      m_ordersButton(new NavBarButton(AppIcon::List, this)), m_toolsButton(new NavBarButton(AppIcon::Build, this)),
      m_menuController(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("navigationWidget"));
    setFixedHeight(NavigationGeometry::kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_clientsButton->setObjectName(QStringLiteral("clientsButton"));
    m_ordersButton->setObjectName(QStringLiteral("ordersButton"));
    m_toolsButton->setObjectName(QStringLiteral("toolsButton"));

    connect(m_clientsButton, &NavBarButton::clicked, this, [this] { openSheet(BottomSheetNotifier::kClients, true); });
    connect(m_ordersButton, &NavBarButton::clicked, this, [this] { openSheet(BottomSheetNotifier::kOrders, true); });
    connect(m_toolsButton, &NavBarButton::clicked, this, [this] {
        // A click that follows the pointer onto the button while its hover is still bringing the menu out asks for
        // the menu: it keeps it open. Once the menu is out, a click closes it.
        if (m_isMenuOpen && m_openingOnHover)
            return;
        toggleMenu();
    });
    connect(m_toolsButton, &NavBarButton::hoverEntered, this, [this] {
        cancelPendingClose();
        m_isHoveringToolsButton = true;
        if (!m_isMenuOpen)
            m_openingOnHover = true;
        openMenu();
    });
    connect(m_toolsButton, &NavBarButton::hoverExited, this, [this] {
        cancelPendingClose();
        m_isHoveringToolsButton = false;
        requestCloseIfNotHovering();
    });

    m_menuCloseTimer.setSingleShot(true);
    m_menuCloseTimer.setInterval(NavigationGeometry::kCloseDelayMs);
    connect(&m_menuCloseTimer, &QTimer::timeout, this, [this] {
        if (!m_isHoveringToolsButton && !m_isHoveringMenu)
            closeMenu();
    });

    connect(m_menuController, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_menuValue = value.toDouble();
        if (m_menu) {
            placeMenu();
            m_menu->setProgress(m_menuValue);
        }
    });
    connect(m_menuController, &QVariantAnimation::finished, this, &NavigationWidget::menuAnimationEnded);
    layOutButtons();
}

NavigationWidget::~NavigationWidget()
{
    m_menuCloseTimer.stop();
    m_menuController->stop();
    delete m_menu;
}

bool NavigationWidget::isPolish()
{
    // QLocale maps deprecated language codes to their current ones.
    return QLocale(MessageCatalogs::instance().defaultLocale()).language() == QLocale::Polish;
}

QList<ToolBubble> NavigationWidget::bubbles()
{
    QList<ToolBubble> bubbles;
    const auto tool = [this](int index, bool activateZone) {
        return [this, index, activateZone] {
            toggleMenu();
            openSheet(index, activateZone);
        };
    };
    const S s = S::of(this);
    if (isPolish())
        bubbles << ToolBubble{AppIcon::TextFields, tool(BottomSheetNotifier::kTextProcessor, true),
                              s.drag_buttontext_cleaner()};
    bubbles << ToolBubble{AppIcon::Image, tool(BottomSheetNotifier::kDpiCalculator, true), s.drag_buttondpi_calculator()};
    bubbles << ToolBubble{AppIcon::FormatShapes, tool(BottomSheetNotifier::kFormatSizes, true),
                          s.drag_buttonpopular_formats()};
    // The sheet itself points the drop zones at the colour sampler's page.
    bubbles << ToolBubble{AppIcon::Colorize, tool(BottomSheetNotifier::kColorSampler, false),
                          s.color_sampler_tool_title()};
    bubbles << ToolBubble{AppIcon::Dashboard, tool(BottomSheetNotifier::kReferenceBoard, true),
                          s.drag_buttondashboard()};
    return bubbles;
}

void NavigationWidget::openSheet(int index, bool activateZone)
{
    if (activateZone)
        DropZoneManager::instance().setActive(BottomSheetWidget::dropZoneFor(index));
    m_bottomSheet.showBottomSheet(index);
}

void NavigationWidget::layOutButtons()
{
    NavBarButton *buttons[] = {m_clientsButton, m_ordersButton, m_toolsButton};
    QRegion taken;
    for (int position = 0; position < NavigationGeometry::kButtonCount; ++position) {
        const QRect rect = NavigationGeometry::buttonRect(position, width()).toRect();
        buttons[position]->setGeometry(rect);
        taken += rect;
    }
    // Only the buttons take the pointer; elsewhere it reaches what lies below the bar.
    setMask(taken);
    updateMenuAnchor();
}

void NavigationWidget::openMenu()
{
    if (m_isMenuOpen)
        return;
    m_isMenuOpen = true;
    if (!m_menu) {
        m_menu = new ToolsMenu(menuHost());
        connect(m_menu, &ToolsMenu::hoverEntered, this, [this] {
            cancelPendingClose();
            if (m_isMenuOpen) {
                m_isHoveringMenu = true;
                openMenu();
            }
        });
        connect(m_menu, &ToolsMenu::hoverExited, this, [this] {
            cancelPendingClose();
            if (m_isMenuOpen) {
                m_isHoveringMenu = false;
                requestCloseIfNotHovering();
            }
        });
    }
    m_menu->setBubbles(bubbles());
    m_menu->setInteractive(true);
    updateMenuAnchor();
    runMenuController(1.0);
}

void NavigationWidget::closeMenu()
{
    if (!m_isMenuOpen)
        return;
    m_isMenuOpen = false;
    m_openingOnHover = false;
    // A closed menu ignores the pointer, so the pointer is no longer over it.
    m_isHoveringMenu = false;
    if (m_menu)
        m_menu->setInteractive(false);
    runMenuController(0.0);
}

void NavigationWidget::toggleMenu()
{
    if (m_isMenuOpen)
        closeMenu();
    else
        openMenu();
}

void NavigationWidget::requestCloseIfNotHovering()
{
    if (m_isHoveringToolsButton || m_isHoveringMenu || m_menuCloseTimer.isActive())
        return;
    m_menuCloseTimer.start();
}

void NavigationWidget::cancelPendingClose()
{
    m_menuCloseTimer.stop();
}

void NavigationWidget::runMenuController(double target)
{
    // Like an animation controller: from where the animation stands, at the full run's pace.
    m_menuController->stop();
    const int duration = qRound(NavigationGeometry::kMenuAnimationMs * std::abs(target - m_menuValue));
    if (m_menu) {
        placeMenu();
        if (isVisible())
            m_menu->show();
        m_menu->raise();
    }
    if (duration <= 0) {
        m_menuValue = target;
        if (m_menu)
            m_menu->setProgress(target);
        menuAnimationEnded();
        return;
    }
    m_menuController->setStartValue(m_menuValue);
    m_menuController->setEndValue(target);
    m_menuController->setDuration(duration);
    m_menuController->start();
}

void NavigationWidget::menuAnimationEnded()
{
    m_openingOnHover = false;
    // The menu stays drawn until its closing animation has run out.
    if (!m_isMenuOpen && m_menu)
        m_menu->hide();
}

void NavigationWidget::updateMenuAnchor()
{
    m_menuAnchorX = QRectF(m_toolsButton->geometry()).center().x();
    placeMenu();
}

QWidget *NavigationWidget::menuHost() const
{
    if (m_scaffold && m_scaffold->isAncestorOf(this))
        return m_scaffold;
    if (parentWidget())
        return parentWidget();
    return const_cast<NavigationWidget *>(this);
}

void NavigationWidget::placeMenu()
{
    if (!m_menu)
        return;
    QWidget *host = menuHost();
    if (m_menu->parentWidget() != host) {
        const bool shown = m_menu->isVisible();
        m_menu->setParent(host);
        m_menu->setVisible(shown);
    }
    const QRectF box = NavigationGeometry::menuRect(m_menuAnchorX, m_menu->bubbleCount(), width());
    const QPoint inBar(qRound(box.x()), qRound(box.y()));
    const QPoint topLeft = host == this ? inBar : mapTo(host, inBar);
    m_menu->setMenuRect(QRect(topLeft, QSize(qRound(box.width()), qRound(box.height()))));
}

void NavigationWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layOutButtons();
}

void NavigationWidget::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    placeMenu();
}

void NavigationWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    layOutButtons();
    if (m_menu && (m_isMenuOpen || m_menuController->state() == QAbstractAnimation::Running)) {
        m_menu->show();
        m_menu->raise();
    }
}

void NavigationWidget::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (m_menu)
        m_menu->hide();
}

} // namespace quorvel::app
