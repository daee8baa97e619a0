#pragma once

#include <QObject>

#include <memory>

namespace quorvel::app {

class BottomSheetNotifier;
class DateFormatPreferences;
class DeadlineNotifier;
class OrderNavigationNotifier;
class ThemeNotifier;
class TotalCostNotifier;

// The root state holders, looked up by the screens. Each is created at its first lookup and lives
// as long as the root; the date-format preferences are the process's existing instance. The timer
// and the floating buttons' holders join here with their screens.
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
    DeadlineNotifier &deadlines();
    TotalCostNotifier &totalCost();
    BottomSheetNotifier &bottomSheet();

private:
    std::unique_ptr<OrderNavigationNotifier> m_orderNavigation;
    std::unique_ptr<ThemeNotifier> m_theme;
    std::unique_ptr<DeadlineNotifier> m_deadlines;
    std::unique_ptr<TotalCostNotifier> m_totalCost;
    std::unique_ptr<BottomSheetNotifier> m_bottomSheet;
};

} // namespace quorvel::app
