#pragma once

#include <QObject>

#include <memory>

namespace quorvel::app {

class AdvancedStatsService;
class BottomSheetNotifier;
class ChipList;
class DatabaseHelper;
class ButtonStateNotifier;
class DateFormatPreferences;
class DeadlineAlertService;
class DeadlineNotifier;
class DragButtonsVisibilityNotifier;
class DropZoneManager;
class OrderNavigationNotifier;
class QuickLookService;
class RootNotifier;
class ThemeNotifier;
class TimerService;
class TotalCostNotifier;

// The root state holders, handed to the screens. Each is created at its first lookup and lives
// as long as the root; the date-format preferences are the process's existing instance. The data
// layer the holders work on is given at construction and outlives the context.
class AppContext : public QObject {
    Q_OBJECT
public:
    explicit AppContext(DatabaseHelper &database, QObject *parent = nullptr);
    ~AppContext() override;

    // The context of the running root, for the assembly; null before the root is built and after it is torn down.
    static AppContext *current();

    DatabaseHelper &database() { return m_database; }

    DateFormatPreferences &dateFormatPreferences();
    OrderNavigationNotifier &orderNavigation();
    ThemeNotifier &theme();
    TimerService &timer();
    // The running session's chips over the root timer: its time is written through these.
    ChipList &chips();
    // The app-usage sampling over the stored usage and the user's preferences: it samples once the application
    // initialises it with the root timer, and follows its preferences from then on. The usage screens flush it and
    // reload its settings through here.
    AdvancedStatsService &advancedStats();
    DeadlineNotifier &deadlines();
    // The tray's alert dot for overdue orders; its periodic checks start when the application starts them.
    DeadlineAlertService &deadlineAlerts();
    TotalCostNotifier &totalCost();
    BottomSheetNotifier &bottomSheet();
    DragButtonsVisibilityNotifier &dragButtonsVisibility();
    // Configured at creation: ids 1, 3 and 4 left out of the "Manage Buttons" dialog, ids 0 to 9 manageable.
    ButtonStateNotifier &buttonState();
    // The window's drop-zone stack (the process's DropZoneManager): screens with drop targets put their zone on top,
    // ask whether it is on top, and take it off through here.
    DropZoneManager &dropZones();
    // The host's quick look (the process's QuickLookService): previews asked for, and previewClosed passed on to
    // every screen that listens.
    QuickLookService &quickLook();
    // Requests to the application's root: another language, a fresh main screen.
    RootNotifier &root();

    // The statistics dashboard has drawn its figures (not only its empty frame): figuresDrawn comes once a context.
    void reportFiguresDrawn();

signals:
    void figuresDrawn();

private:
    DatabaseHelper &m_database;
    std::unique_ptr<OrderNavigationNotifier> m_orderNavigation;
    std::unique_ptr<ThemeNotifier> m_theme;
    std::unique_ptr<TimerService> m_timer;
    std::unique_ptr<ChipList> m_chips;
    // After the timer: it books its seconds on the timer's session, so it goes first.
    std::unique_ptr<AdvancedStatsService> m_advancedStats;
    std::unique_ptr<DeadlineNotifier> m_deadlines;
    std::unique_ptr<DeadlineAlertService> m_deadlineAlerts;
    std::unique_ptr<TotalCostNotifier> m_totalCost;
    std::unique_ptr<BottomSheetNotifier> m_bottomSheet;
    std::unique_ptr<DragButtonsVisibilityNotifier> m_dragButtonsVisibility;
    std::unique_ptr<ButtonStateNotifier> m_buttonState;
    std::unique_ptr<RootNotifier> m_root;
    bool m_figuresDrawn = false;
};

} // namespace quorvel::app
