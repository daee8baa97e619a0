#pragma once

#include "app/stats/advanced/advanced_statistics_state.h"
#include "app/stats/advanced/advanced_stats_report.h"
#include "app/ui/theme/app_icons.h"
#include "engine/channels/binary_messenger.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QListView;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace quorvel::engine {
class OneShotTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class LoadingRing;
class UsageDonutChart;
class UsageListModel;
class UsageRowDelegate;

// Page 11: where the hours went. A header (refresh, export to PDF, and a menu that switches the sampling on and
// off, picks its mode and edits the tracked applications), the range, client and order filters, and for the rows a
// ring of the applications' shares over a list of each one's time and share.
class AdvancedStatisticsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kMenuCloseDelay{400};
    static constexpr std::chrono::milliseconds kIconDelay{400};
    static constexpr std::chrono::milliseconds kIconPause{24};

    struct Hooks {
        engine::BinaryMessenger *messenger = nullptr;
        // The menu's and the icons' timers; null: the program's.
        engine::TimerSource *timers = nullptr;
        // Makes and saves the report, telling its outcome over the page; null: exportAdvancedStatsToPdf.
        std::function<QCoro::Task<>(QWidget *context, AdvancedStatsReport report)> exportReport;
    };

    AdvancedStatisticsScreen(AdvancedStatisticsState::Services services, Hooks hooks, QWidget *parent = nullptr);
    ~AdvancedStatisticsScreen() override;

    AdvancedStatisticsState &state() const { return *m_state; }
    QComboBox *rangeBox() const { return m_range; }
    QComboBox *clientBox() const { return m_client; }
    QComboBox *orderBox() const { return m_order; }
    QToolButton *moreButton() const { return m_more; }
    QToolButton *exportButton() const { return m_export; }
    QWidget *optionsMenu() const { return m_menu; }
    UsageDonutChart *chart() const { return m_chart; }
    // The texts of the list's rows: name, duration and share of each.
    QStringList rowTexts() const;
    // The list of applications: a view that draws its rows with usageRowDelegate().
    QListView *usageList() const { return m_list; }
    UsageRowDelegate *usageRowDelegate() const { return m_rowDelegate; }
    QLabel *noDataLabel() const { return m_noData; }
    bool isMenuOpen() const;
    // Whether a report is being made: the export button is disabled and turns meanwhile.
    bool isExporting() const { return m_exporting; }

    void openOptionsMenu();
    void closeOptionsMenu();
    // The pointer over the button or the menu, as the page's hover tracking tells it.
    void setPointerOverButton(bool over);
    void setPointerOverMenu(bool over);
    // The export button: the report of the rows shown once the newest query has answered; nothing while one is
    // being made.
    QCoro::Task<> exportPdf();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildUi();
    void refresh();
    void rebuildFilters();
    void rebuildList();
    void placeMenu();
    void requestMenuClose();
    void scheduleIconLoad();
    QCoro::Task<> loadIconsSequentially(QList<AdvancedStatisticsState::UsageRow> rows);
    void showAppsDialog();

    AdvancedStatisticsState *m_state;
    engine::BinaryMessenger &m_messenger;
    std::unique_ptr<engine::OneShotTimer> m_menuClose;
    std::unique_ptr<engine::OneShotTimer> m_iconStart;
    std::function<QCoro::Task<>(QWidget *, AdvancedStatsReport)> m_exportReport;
    bool m_overButton = false;
    bool m_overMenu = false;
    bool m_iconsScheduled = false;
    bool m_exporting = false;
    QHash<QString, QByteArray> m_icons;
    QList<AdvancedStatisticsState::UsageRow> m_shownRows;

    QToolButton *m_refresh;
    QToolButton *m_export;
    LoadingRing *m_exportRing;
    QToolButton *m_more;
    QLabel *m_hint;
    QScrollArea *m_scroll;
    QWidget *m_content;
    QComboBox *m_range;
    QComboBox *m_client;
    QWidget *m_orderRow;
    QComboBox *m_order;
    LoadingRing *m_loading;
    QLabel *m_noData;
    UsageDonutChart *m_chart;
    QListView *m_list = nullptr;
    UsageListModel *m_listModel;
    UsageRowDelegate *m_rowDelegate;
    QWidget *m_menu;
    struct MenuEntry {
        QPushButton *button;
        AppIcon icon;
    };
    QList<MenuEntry> m_menuEntries;
};

} // namespace quorvel::app
