#pragma once

#include "app/orders/orders_screen/order_entry.h"

#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QLabel;
class QTimer;
class QVBoxLayout;

namespace quorvel::engine {
class SwipeActions;
}

namespace quorvel::app {

class ChipList;
class ClampedLabel;
class CorrectionFolders;
class DateFormatPreferences;
class OrderDuplication;
class OrderEdits;
class OrderFilesPanelLauncher;
class OrderFolderAvailability;
class OrderNotes;
class OrderRatingStars;
class OrderStatusTransitions;
class OrderThumbnail;
class OrderThumbnailCapture;
class OrdersCardScreenState;
class OrderViewState;
class SessionChipRow;
class ThumbnailMagnifier;
class TimerService;

// One order of the orders list. Collapsed: the status bar down its left edge, the badges at the top right (note,
// acceptance, open or closed lock or the sent check, settled), its number, description, date and live price, and
// the expand arrow. Expanded, it adds the orderer, the revision count and the deadline, the session chips with
// their add buttons, the note and the star rating. An archived order is drawn dark red and its texts do nothing
// when tapped; its note and rating stay editable. The card keeps no state of its own: it draws the order's view
// state and follows each value as it changes. The expanded part is made when the card expands and each of its parts
// follows only its own values afterwards: the note field the user types in stays the same widget, with its focus,
// cursor and selection, whatever else changes.
class OrderCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 3;
    static constexpr int kBarInset = 7;
    static constexpr int kStarSize = 15;
    // The description shows at most this many lines, the last ending in "…" when it goes on.
    static constexpr int kDescriptionLines = 3;

    // What the card reaches beyond the screen's state; all outlive it.
    struct Services {
        TimerService &timer;
        ChipList &chips;
        DateFormatPreferences &dates;
        // Stores the rating and renews the client's average (the screen's operation): true once it is stored, false
        // after it told the user why it is not. The stars show a picked rating only once it is stored; none: the
        // stars cannot be changed.
        std::function<QCoro::Task<bool>(qint64 orderId, qint64 clientId, int rating)> rateOrder;
        // Saves the note field's edits; none: the card shows no note field.
        OrderNotes *notes = nullptr;
        // What the session chips and their add dialogs call once they changed the order's sessions: the sessions
        // read again, and the stored total computed again with the list reloaded.
        std::function<void(qint64 orderId)> onSessionsUpdated;
        std::function<QCoro::Task<>(qint64 orderId)> onTotalChanged;
        // The status changes; none: the actions do nothing.
        OrderStatusTransitions *transitions = nullptr;
        // The dialogs behind a tap on the description, the price, the orderer or the deadline; none: taps do nothing.
        OrderEdits *edits = nullptr;
        // The duplicate action; none: it does nothing.
        OrderDuplication *duplication = nullptr;
        // The order's folder: found or made again, and opened; none: the folder icon does nothing.
        OrderFolderAvailability *folders = nullptr;
        // The folder of a revision being added; none: revisions cannot be added.
        CorrectionFolders *corrections = nullptr;
        // The region capture behind a tap on the thumbnail, and the copies of archived orders; none: the thumbnail
        // does nothing when tapped and an archived order's shows the empty tile.
        OrderThumbnailCapture *thumbnails = nullptr;
        // The screen's magnifier over a pointed-at thumbnail; none: no magnifier.
        ThumbnailMagnifier *magnifier = nullptr;
        // The order's files panel; none: the files action does nothing.
        OrderFilesPanelLauncher *filesPanel = nullptr;
    };

    OrderCard(std::shared_ptr<OrderEntry> order, OrdersCardScreenState &state, Services services,
              QWidget *parent = nullptr);

    qint64 orderId() const { return m_order->id(); }
    const std::shared_ptr<OrderEntry> &order() const { return m_order; }
    // Takes the displayed list's newer copy of the same order.
    void setOrder(std::shared_ptr<OrderEntry> order);
    // Draws the order's row again after one of its columns changed in place.
    void refreshFromRow();
    // The card in the row that slides to show its actions: the files panel at the start; open or close, sent for
    // approval or accepted, duplicate and delete at the end. Made once, with the card inside.
    engine::SwipeActions *wrapInSwipeActions();
    engine::SwipeActions *swipe() const { return m_swipe; }

    // What the card shows, for tests.
    bool isExpanded() const;
    bool isArchived() const;
    QString titleText() const;
    QString priceText() const;
    double liveTotal() const;
    int rating() const;
    QStringList badges() const;

    static constexpr int kLongPressMs = 500;

signals:
    // The user expanded or collapsed the card.
    void expandToggled(bool expanded);
    // The settled badge was held: the user wants the order out of its statement.
    void settledStateRemovalRequested(qint64 orderId);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void build();
    // Makes the expanded part when the card expands, takes it away when it collapses.
    void updateBody();
    void buildBody();
    // The parts of the expanded part, each from its own values.
    void refreshBodyFromRow();
    void refreshRevisionCount();
    void refreshDeadline();
    void refreshSessions();
    void refreshAddButtons();
    // Stores a rating the user picked; the stars show it once it is stored.
    QCoro::Task<> rate(int rating);
    void refreshHeader();
    void refreshPrice();
    void refreshBadges();
    void listen();
    // The preview picture of the order's work folder (only for an order with one).
    QWidget *buildThumbnail();
    void openOrderDirectory();
    void refreshActions();
    // The actions under the card; the status changes, the duplication and the files panel fill them.
    void openOrderFilesPanel();
    void toggleOpen();
    void toggleSentForApproval();
    void showDuplicateDialog();
    void confirmDelete();
    // The folder an added revision keeps its files in; empty after a notice said why there is none.
    QCoro::Task<QString> ensureCorrectionFolderReady();
    void addRevision();
    void addWorkSession();
    // Taps on the description, the price, the orderer and the deadline open their dialogs.
    void editField(const QString &field);
    // Asks whether to take the order out of its statement.
    void askToRemoveSettledState();

    std::shared_ptr<OrderEntry> m_order;
    OrdersCardScreenState &m_state;
    OrderViewState &m_viewState;
    Services m_services;
    QLabel *m_title = nullptr;
    ClampedLabel *m_description = nullptr;
    QLabel *m_date = nullptr;
    QLabel *m_price = nullptr;
    QLabel *m_arrow = nullptr;
    QWidget *m_badges = nullptr;
    QWidget *m_body = nullptr;
    // The expanded part's parts; all null while the card is collapsed.
    ClampedLabel *m_orderer = nullptr;
    QLabel *m_revisions = nullptr;
    QLabel *m_deadline = nullptr;
    QList<QLabel *> m_addButtons;
    SessionChipRow *m_revisionChips = nullptr;
    SessionChipRow *m_workChips = nullptr;
    OrderRatingStars *m_stars = nullptr;
    QVBoxLayout *m_layout = nullptr;
    OrderThumbnail *m_thumbnail = nullptr;
    engine::SwipeActions *m_swipe = nullptr;
    QTimer *m_longPress = nullptr;
};

} // namespace quorvel::app
