#pragma once

#include "app/shell/main_screen/options_menu.h"
#include "app/time/timer_bar/timer_widget_state.h"
#include "app/ui/theme/app_metrics.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace quorvel::app {

class AdaptiveLogo;
class AppContext;
class DashboardSwitcher;
class TimerWidget;
class ViewDot;

// The main screen's working state: header, heading, the two dashboards, the options menu, the
// bottom-sheet pages opening over it, and the running session written every 15 seconds (the timer sleeps while
// no session runs). It is also
// the scaffold the pages open on. A fresh start of the main screen is a new instance of it.
class MainScreenState : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = AppMetrics::kHeaderHeight;
    static constexpr int kBodyMinimumWindowHeight = 101; // at 100 px or less only the header shows
    static constexpr int kOptionsMenuCloseMs = 150;
    static constexpr std::chrono::milliseconds kPersistInterval{15000};
    static inline const QString kLastViewKey = QStringLiteral("lastView");
    static inline const QString kAdvancedStatsEnabledKey = QStringLiteral("advanced_stats_enabled");

    // What the screen calls on the running session; tests put their own in.
    struct Hooks {
        std::chrono::milliseconds persistInterval = kPersistInterval;
        std::function<QCoro::Task<>()> persistActiveSession;
        // Whether a persist has anything to write; without it every tick persists.
        std::function<bool()> hasTimeToSave;
        std::function<void(QWidget *parent)> showButtonListDialog;
    };

    MainScreenState(AppContext &context, Hooks hooks, std::function<void()> restart, QWidget *parent = nullptr);
    ~MainScreenState() override;

    bool isStatisticsView() const { return m_isStatisticsView; }
    bool isViewLoaded() const { return m_isViewLoaded; }
    bool isOptionsMenuOpen() const { return m_isOptionsMenuOpen; }
    bool advancedStatsMenuEnabled() const { return m_advancedStatsMenuEnabled; }
    int statisticsReloadCount() const { return m_statisticsReloadCount; }
    bool isSessionPersistAwake() const { return m_sessionPersistTimer.isActive(); }
    int commandCenterReloadCount() const { return m_commandCenterReloadCount; }
    DashboardSwitcher *dashboards() const { return m_dashboards; }
    TimerWidget *timerBar() const { return m_timerBar; }

    void setView(bool value);
    void toggleView();
    void openOptionsSheet();
    void openAdvancedStatsSheet();
    // Shows the page the bottom-sheet holder was asked for.
    void openBottomSheet();
    void handleBottomSheetClosed();
    // A dialog or page above the main screen was closed.
    void didPopNext();
    // Pops what lies above the main screen (the open page); true when something was popped.
    bool pop();
    // Opens the orders page at the order of the running session.
    QCoro::Task<> openActiveSessionOrder(std::optional<qint64> orderId);

    void toggleOptionsMenu();
    void openOptionsMenu();
    void closeOptionsMenu();
    void handleMainMenuSelection(OptionsMenu::MainMenuAction action);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildHeader();
    // What the timer bar works with: the root timer, the running session's completion, the preferences, the window's
    // visibility and the host.
    TimerWidgetState::Services timerBarServices();
    // The header's title: what the stopwatch works on when its session has a description, else the logo.
    void updateTitle();
    void buildBody();
    void layoutChildren();
    // Hides the open pages while the window is too low for the body, shows them again when it is not.
    void showPagesIfRoom();
    void loadLastView();
    void loadAdvancedStatsMenuEnabled();
    void activateDashboardZone();
    void reloadDashboards();
    void showDashboard(bool animate);
    void updateDots();
    void updateBackButton();
    void requestOptionsMenuClose();
    void startSessionPersistTimer();
    void followSessionPersist();
    void persistTick();
    bool hasTimeToSave() const;

    AppContext &m_context;
    Hooks m_hooks;
    std::function<void()> m_restart;

    bool m_isStatisticsView = true;
    bool m_isViewLoaded = false;
    int m_statisticsReloadCount = 0;
    int m_commandCenterReloadCount = 0;
    bool m_isOptionsMenuOpen = false;
    bool m_isHoveringOptionsButton = false;
    bool m_isHoveringOptionsMenu = false;
    bool m_advancedStatsMenuEnabled = false;
    QTimer m_optionsMenuCloseTimer;
    QTimer m_sessionPersistTimer;

    QWidget *m_header = nullptr;
    QToolButton *m_back = nullptr;
    AdaptiveLogo *m_logo = nullptr;
    QWidget *m_workingOn = nullptr;
    QLabel *m_workingOnDescription = nullptr;
    QWidget *m_timerSlot = nullptr;
    TimerWidget *m_timerBar = nullptr;
    QWidget *m_body = nullptr;
    QLabel *m_headingTop = nullptr;
    QLabel *m_headingBottom = nullptr;
    QLabel *m_clientLine = nullptr;
    DashboardSwitcher *m_dashboards = nullptr;
    QWidget *m_bannerSlot = nullptr;
    QWidget *m_dots = nullptr;
    ViewDot *m_statisticsDot = nullptr;
    ViewDot *m_commandCenterDot = nullptr;
    QToolButton *m_optionsButton = nullptr;
    OptionsMenu *m_optionsMenu = nullptr;
    QWidget *m_navigation = nullptr;
    // The window whose closing dialogs count as returning to this screen.
    QPointer<QWidget> m_window;
};

} // namespace quorvel::app
