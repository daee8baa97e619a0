#pragma once

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace quorvel::engine {
class TimerSource;
}

namespace quorvel::app {

class AppContext;
class BulkStatusChange;
class CorrectionFolders;
class DatabaseHelper;
class ListFade;
class OrderCard;
struct OrderEntry;
class OrdersBottomBar;
class OrderDuplication;
class OrderEdits;
class OrderFilesPanelLauncher;
class OrderFolderAvailability;
class OrderLifecycle;
class OrderNotes;
class OrderStatusTransitions;
class OrderThumbnailCapture;
class OrdersCardScreenState;
class RangeSlider;
class ReminderChannel;
class ScaffoldMessenger;
class ScrollToTopButton;
class StatementExportFlow;
class ThumbnailMagnifier;
class ToggleSwitch;

// Page 2 of the bottom sheet: the orders of one client at a time. At the top the client selector (with each client's
// average rating), the search field (or, for one order shown alone, the row back to the full list) and the
// collapsible date-range panel with its five switches and its slider; below them the list, which grows page by page
// as it is scrolled, with fade edges, and the button back to the top of a long list. Its state lives in
// OrdersCardScreenState; the screen draws it and hands it the user's actions.
class OrdersCardScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFadeHeight = 36;
    static constexpr int kScrollToTopBottom = 60;
    static constexpr int kBottomBarMargin = 12;
    // The cards below the list's view built in one turn of the event loop.
    static constexpr int kCardsPerTurn = 4;

    OrdersCardScreen(AppContext &context, DatabaseHelper &database, engine::TimerSource *timers = nullptr,
                     QWidget *parent = nullptr);
    ~OrdersCardScreen() override;

    OrdersCardScreenState &state() { return *m_state; }
    // Starts a run back to the top of the list (the button's tap).
    void scrollToTop();

    // What the screen shows, for tests.
    QList<OrderCard *> rows() const;
    bool showsEmptyText() const;
    bool showsLoadingEntry() const;
    bool isDatePanelOpen() const;
    void setDatePanelOpen(bool open);
    QScrollArea *list() const { return m_list; }

signals:
    // A run back to the top has ended.
    void scrolledToTop();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    QWidget *buildHeader();
    QWidget *buildDatePanel();
    // The bar over the bottom of the list: the sum, the count and the date range of the displayed orders, the
    // statement and the bulk status change.
    void buildBottomButtonsBar();
    void updateBottomBar();
    QString dateRangeDisplayText() const;
    void updateHeader();
    void updateClients();
    void updateRatings();
    void updateList();
    // Lays the list's cards out from this place on, building those missing (see the source).
    void layRows(int from, bool firstTurn);
    OrderCard *makeCard(const std::shared_ptr<OrderEntry> &entry);
    // After cards came into the list or left it: the list's body takes the height of its cards, then lays them out.
    void fitBodyToCards();
    // The fades, the scroll-to-top button and the bottom bar, at the screen's edges as it is now sized.
    void placeOverlays();
    void placeBottomBar();
    void handleScroll();
    // After the list or its height changed: a list that does not reach below the view reads its next page, as a
    // scroll to its end would (once for each page read, so that a failing read is not asked again at once).
    void scheduleReadOn();
    void scheduleFadeUpdate();
    void resetView();
    // The statement's preview images; the statement export brings them.
    void clearStatementPreviewCache();
    // Stores the order's rating and renews the client's average; false after a failed store, which a notice tells.
    QCoro::Task<bool> rateOrder(qint64 orderId, qint64 clientId, int rating);
    // The session chips' callbacks: the order's sessions read again; its stored total computed again and the list
    // reloaded.
    void updateChipList(qint64 orderId);
    QCoro::Task<> updateTotalCost(qint64 orderId);

    AppContext &m_context;
    DatabaseHelper &m_database;
    OrdersCardScreenState *m_state;
    OrderNotes *m_notes;
    std::unique_ptr<ReminderChannel> m_reminders;
    std::unique_ptr<OrderLifecycle> m_lifecycle;
    OrderStatusTransitions *m_transitions;
    OrderEdits *m_edits;
    OrderDuplication *m_duplication;
    OrderFolderAvailability *m_folders;
    CorrectionFolders *m_corrections;
    OrderThumbnailCapture *m_thumbnails;
    ThumbnailMagnifier *m_magnifier;
    OrderFilesPanelLauncher *m_filesPanel;
    ScaffoldMessenger *m_messenger;
    bool m_started = false;

    QStackedLayout *m_headerStack = nullptr;
    QComboBox *m_clientBox = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_backRow = nullptr;
    QPushButton *m_datePanelHeader = nullptr;
    QWidget *m_datePanelBody = nullptr;
    QHash<QString, ToggleSwitch *> m_switches;
    QStackedLayout *m_sliderStack = nullptr;
    RangeSlider *m_slider = nullptr;

    QStackedLayout *m_listStack = nullptr;
    QLabel *m_emptyText = nullptr;
    QScrollArea *m_list = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QWidget *m_loadingEntry = nullptr;
    QHash<qint64, OrderCard *> m_rows;
    // The orders the list draws, in its order, and the turn of their laying out (a newer list ends an older one's).
    QList<std::shared_ptr<OrderEntry>> m_toDraw;
    int m_layGeneration = 0;
    // The place in the list of the first card of the cards coming in now: their entries are staggered from it.
    int m_entryBatchStart = 0;
    ListFade *m_topFade = nullptr;
    ListFade *m_bottomFade = nullptr;
    bool m_fadeUpdateScheduled = false;
    bool m_readOnScheduled = false;
    // Whether cards of the list are still to be built on the next turns.
    bool m_layingRows = false;
    // The loaded orders and the load as the last read-on asked for a page.
    std::pair<qsizetype, int> m_readOnAskedAt{-1, -1};
    bool m_showTopFade = false;
    bool m_showBottomFade = false;
    ScrollToTopButton *m_scrollToTop = nullptr;
    OrdersBottomBar *m_bottomBar = nullptr;
    BulkStatusChange *m_bulkStatus = nullptr;
    StatementExportFlow *m_statementExport = nullptr;
};

} // namespace quorvel::app
