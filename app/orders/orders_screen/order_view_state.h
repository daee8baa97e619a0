#pragma once

#include "app/orders/orders_screen/order_entry.h"
#include "app/orders/orders_screen/state/displayed_orders.h"
#include "app/ui/state/flag_notifier.h"
#include "app/ui/state/value_notifier.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

using OptionalTextNotifier = ValueNotifier<std::optional<QString>>;
using TextNotifier = ValueNotifier<QString>;
using ColorNotifier = ValueNotifier<QColor>;
using RowsNotifier = ValueNotifier<engine::Rows>;
using CountNotifier = ValueNotifier<int>;

// What every card of the orders screen draws from, kept per order id while the screen lives: observable values that
// the card's parts listen to one by one. The three loaders fill it differently: the paged and the single-order load
// create what is missing (initialize), the search creates what is missing with its own values
// (createMissingForSearch), the filter pass refreshes the values that follow the row (refreshForFilterPass) and
// creates none of the ones that make an order drawable on its own. Entries are never removed, drop-target flags aside.
class OrderViewState : public QObject {
    Q_OBJECT
public:
    struct Entry {
        std::unique_ptr<FlagNotifier> expanded;
        std::unique_ptr<FlagNotifier> open;
        std::unique_ptr<FlagNotifier> finished;
        std::unique_ptr<FlagNotifier> toAccept;
        std::unique_ptr<OptionalTextNotifier> toAcceptDate;
        std::unique_ptr<OptionalTextNotifier> deadline;
        std::optional<QString> lastDeadline;
        std::unique_ptr<ColorNotifier> barColor;
        std::unique_ptr<OptionalTextNotifier> note;
        std::unique_ptr<FlagNotifier> noteOverdue;
        std::unique_ptr<TextNotifier> noteController;
        std::unique_ptr<RowsNotifier> correctionSessions;
        std::unique_ptr<RowsNotifier> workSessions;
        std::unique_ptr<CountNotifier> correctionCount;
        std::unique_ptr<FlagNotifier> thumbnailRefresh;
        std::unique_ptr<FlagNotifier> dropTarget;
        bool dropInProgress = false;
    };

    // primary answers the theme's primary colour and overdueSuffix the current language's overdue suffix, each at
    // the time they are asked; by default the theme's and the message catalog's.
    explicit OrderViewState(std::function<QColor()> primary = {}, std::function<QString()> overdueSuffix = {},
                            QObject *parent = nullptr);
    ~OrderViewState() override;

    const Entry *entry(qint64 orderId) const;
    Entry *entry(qint64 orderId);
    // An order is drawn as a card only once it has everything a card shows.
    bool isDrawable(qint64 orderId) const;
    // The orders that have it.
    QList<qint64> drawableOrderIds() const;

    QColor determineBarColor(const engine::Row &row) const;
    // The order's bar colour again from its open flag, its sent-for-approval flag and its deadline as they stand.
    void refreshBarColor(qint64 orderId);
    bool containsOverdueMarker(const std::optional<QString> &note) const;

    // Creates the order's missing values from the entry (the sent date is set again in every case), gets or makes
    // its note controller with the note's text, and sets its last deadline. Existing values keep their objects.
    void initialize(const OrderEntry &order);
    // The filter pass: the values that follow the row get the fresh row's values; the drop-target flag is created
    // when missing; the note controller takes the fresh note. Nothing that makes an order drawable is created.
    // readAtNoteEdits is noteEditCount() as the pass began to read: the note of an order the user edited since then
    // stays as the user left it, since the row holds the note from before the edit (whose save follows). A note
    // whose save failed (isNoteUnsaved) keeps the user's text in its controller too.
    void refreshForFilterPass(const OrderEntry &order, std::optional<quint64> readAtNoteEdits = std::nullopt);
    // The search: every missing value is created from the row (expanded, thumbnail refresh and drop target false);
    // existing values are left as they are.
    void createMissingForSearch(const OrderEntry &order);
    // Releases the drop-target flags of orders not among these. It walks the list once and keeps no set of its ids:
    // a displayed list may hold tens of thousands.
    void syncDropTargets(const DisplayedOrders &orders);
    void syncDropTargets(const OrderList &orders);
    // The same when only the orders of `among` (a page just read) may have gained a flag since the flags were last
    // kept for this list: only theirs are looked at, so a further page costs the same however many are drawn.
    void syncDropTargets(const DisplayedOrders &orders, const OrderList &among);

    // The order's expanded flag, made (false) when missing.
    FlagNotifier &expandedFlag(qint64 orderId);
    // The order's note controller, made with the note's text when missing.
    TextNotifier *noteController(qint64 orderId);
    // Puts text into an existing note controller that holds another text, marking the change as the screen's own.
    void setNoteControllerText(qint64 orderId, const QString &text);
    void syncNoteControllerWithState(qint64 orderId);
    // Whether the last change of the order's note controller was the screen's own; the mark is taken away.
    bool takeProgrammaticNoteMark(qint64 orderId) { return m_programmaticNoteIds.remove(orderId); }
    // The user's edits of the notes, counted: markNoteEdited stamps the order's note with the next count.
    quint64 noteEditCount() const { return m_noteEdits; }
    void markNoteEdited(qint64 orderId) { m_noteEditedAt.insert(orderId, ++m_noteEdits); }
    // Whether the order's note controller holds text the user typed whose save failed: until a save succeeds, no
    // reload puts the stored note over it.
    bool isNoteUnsaved(qint64 orderId) const { return m_unsavedNoteIds.contains(orderId); }
    void setNoteUnsaved(qint64 orderId, bool unsaved);

    QList<qint64> orderIds() const { return m_entries.keys(); }

private:
    // Releases the flags of these orders that the list does not hold.
    void releaseDropTargetsOutside(const DisplayedOrders &orders, QSet<qint64> released);
    Entry &entryFor(qint64 orderId);
    // Every value of the entry that is missing, made from the order (expanded, thumbnail refresh and drop target
    // false); the sent date aside.
    void createMissingFrom(Entry &entry, const OrderEntry &order) const;
    void setLastDeadline(Entry &entry, const engine::Row &row) const;

    std::function<QColor()> m_primary;
    std::function<QString()> m_overdueSuffix;
    QHash<qint64, std::shared_ptr<Entry>> m_entries;
    QSet<qint64> m_programmaticNoteIds;
    quint64 m_noteEdits = 0;
    QHash<qint64, quint64> m_noteEditedAt;
    QSet<qint64> m_unsavedNoteIds;
};

} // namespace quorvel::app
