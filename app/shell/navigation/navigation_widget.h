#pragma once

#include "app/shell/bottom_sheet_widget.h"
#include "app/shell/navigation/tools_menu.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QVariantAnimation;

namespace quorvel::app {

class AppContext;
class NavBarButton;
struct ToolBubble;

// The strip of three icon buttons at the bottom of the main screen: clients, orders list and tools. The clients and
// orders buttons open their bottom-sheet pages; the tools button opens a menu of round bubbles above the bar, one
// per designer tool, on click and on hover. The menu closes shortly after the pointer has left both the button and
// the bubbles, so the pointer may travel between them.
//
// The menu reaches above the bar's top edge, so it is not the bar's child: it lies in the scaffold (or the bar's
// parent when the bar is not inside the scaffold), over the widgets there, and follows the bar.
class NavigationWidget : public QWidget {
    Q_OBJECT
public:
    NavigationWidget(AppContext &context, QWidget *scaffold, std::function<void()> onClosed, QWidget *parent = nullptr);
    ~NavigationWidget() override;

    bool isMenuOpen() const { return m_isMenuOpen; }
    // The tools menu; null until it is first opened.
    ToolsMenu *toolsMenu() const { return m_menu; }
    double menuAnchorX() const { return m_menuAnchorX; }

    // True when the interface is shown in Polish (the language of the latest load of the texts).
    static bool isPolish();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void layOutButtons();
    QList<ToolBubble> bubbles();
    void openMenu();
    void closeMenu();
    void toggleMenu();
    void requestCloseIfNotHovering();
    void cancelPendingClose();
    void runMenuController(double target);
    void menuAnimationEnded();
    void updateMenuAnchor();
    void placeMenu();
    QWidget *menuHost() const;
    void openSheet(int index, bool activateZone);

    QPointer<QWidget> m_scaffold;
    BottomSheetWidget m_bottomSheet;
    NavBarButton *m_clientsButton;
    NavBarButton *m_ordersButton;
    NavBarButton *m_toolsButton;
    QPointer<ToolsMenu> m_menu;

    bool m_isMenuOpen = false;
    QVariantAnimation *m_menuController;
    double m_menuValue = 0;
    double m_menuAnchorX = 0;
    bool m_isHoveringToolsButton = false;
    // The menu was opened by the pointer entering the tools button and is still coming out.
    bool m_openingOnHover = false;
    bool m_isHoveringMenu = false;
    QTimer m_menuCloseTimer;
};

} // namespace quorvel::app
