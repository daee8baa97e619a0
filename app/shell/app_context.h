#pragma once

#include <QObject>

#include <memory>

namespace quorvel::app {

class BottomSheetNotifier;
class ButtonStateNotifier;
class DateFormatPreferences;
class DeadlineNotifier;
class DragButtonsVisibilityNotifier;
class OrderNavigationNotifier;
class ThemeNotifier;
class TimerService;
class TotalCostNotifier;

// The root state holders, looked up by the screens. Each is created at its first lookup and lives
// as long as the root; the date-format preferences are the process's existing instance.
class AppContext : public QObject {
    Q_OBJECT
public:
    explicit AppContext(QObject *parent = nullptr);
    ~AppContext() override;

    // The context of the running root; null before the root is built and after it is torn down.
    static AppContext *current();

    DateFormatPreferences &dateFormatPreferences();
    OrderNavigationNotifier &orderNavigation();
    ThemeNotifier &theme();
    TimerService &timer();
    DeadlineNotifier &deadlines();
    TotalCostNotifier &totalCost();
    BottomSheetNotifier &bottomSheet();
    DragButtonsVisibilityNotifier &dragButtonsVisibility();
    // Configured at creation: ids 1, 3 and 4 left out of the "Manage Buttons" dialog, ids 0 to 9 manageable.
    ButtonStateNotifier &buttonState();

private:
    std::unique_ptr<OrderNavigationNotifier> m_orderNavigation;
    std::unique_ptr<ThemeNotifier> m_theme;
    std::unique_ptr<TimerService> m_timer;
    std::unique_ptr<DeadlineNotifier> m_deadlines;
    std::unique_ptr<TotalCostNotifier> m_totalCost;
    std::unique_ptr<BottomSheetNotifier> m_bottomSheet;
    std::unique_ptr<DragButtonsVisibilityNotifier> m_dragButtonsVisibility;
    std::unique_ptr<ButtonStateNotifier> m_buttonState;
};

} // namespace quorvel::app
