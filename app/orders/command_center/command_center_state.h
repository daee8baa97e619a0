#pragma once

#include "engine/db/row.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

class DateFormatPreferences;
class DeadlineQueries;
class FlagNotifier;
class OrderLifecycle;
class OrderNavigationNotifier;
class OrderQueries;
class OrderStore;

// What the command center shows, without a widget: the open orders of visible clients (orders with a deadline
// first, then those sent for approval, then the newest), anonymous mode shared with the other dashboard, the
// drop-hover flag of each listed order, and the operations of its cards: opening one order on the orders screen and
// the acceptance toggle.
class CommandCenterState : public QObject {
    Q_OBJECT
public:
    struct Stores {
        DeadlineQueries &deadlines;
        OrderQueries &orderQueries;
        OrderStore &orders;
        OrderLifecycle &lifecycle;
        const DateFormatPreferences &dates;
        engine::Preferences &preferences;
        OrderNavigationNotifier &navigation;
    };

    explicit CommandCenterState(Stores stores, QObject *parent = nullptr);
    ~CommandCenterState() override;

    const engine::Rows &openOrders() const { return m_openOrders; }
    // Reads the open orders again, their dates read and sorted off the interface thread; a failing read keeps the
    // list as it was, and a reading that a newer one overtook lands nothing. An order whose order date is no
    // date-time is left out (and logged), the others show.
    QCoro::Task<> loadOpenOrders();
    // The open orders as the list shows them: sorted, without those whose order date is no date-time, which are
    // named (id and date as stored). Touches nothing but its rows, so any thread may run it.
    struct Listed {
        engine::Rows rows;
        QList<std::pair<QString, QString>> leftOut;
    };
    static Listed listOpenOrders(engine::Rows rows);
    // The order rule of the list; throws std::invalid_argument for an order date that is no date-time.
    static void sortOpenOrders(engine::Rows &rows);

    // The order's drop-hover flag, made (false) when missing; the flags of orders no longer listed go.
    FlagNotifier &dropHoverFlag(qint64 orderId);
    bool hasDropHoverFlag(qint64 orderId) const { return m_dropHover.contains(orderId); }
    void syncDropTargetStateWithOrders(const engine::Rows &rows);
    // Whether a batch dropped on the order's card is being handled.
    bool isDropInProgress(qint64 orderId) const { return m_dropInProgress.contains(orderId); }
    void setDropInProgress(qint64 orderId, bool busy);

    bool isAnonymous() const { return m_isAnonymous; }
    QCoro::Task<> loadAnonymousMode();
    void toggleAnonymousMode();

    // The status bar's colour: grey closed, blue sent for approval, the primary colour without a deadline or when
    // archived, else red.
    static QColor determineBarColor(const engine::Row &row, const QColor &primary);

    enum class OpenResult { opened, missingData, invalidData };
    // Posts the request that shows this one order alone on the orders screen.
    OpenResult openOrder(const engine::Row &row);

    // Sends the order for approval (opening it and moving its deadline into last_deadline) or marks it accepted,
    // with a line in its note; then the list is read again. False after a failure (what was written stays).
    QCoro::Task<bool> handleAcceptanceToggle(engine::Row row);
    // Appends "[date time] entry" (and the overdue suffix) to the order's stored note.
    QCoro::Task<> appendNoteEntry(qint64 orderId, QString entryText, bool overdue);

signals:
    void openOrdersChanged();
    void anonymousChanged(bool anonymous);

private:
    void setAnonymous(bool anonymous);

    Stores m_stores;
    engine::Rows m_openOrders;
    // The readings of the open orders asked for so far; the last one is the one that shows.
    quint64 m_readings = 0;
    QHash<qint64, std::shared_ptr<FlagNotifier>> m_dropHover;
    QSet<qint64> m_dropInProgress;
    bool m_isAnonymous = false;
};

} // namespace quorvel::app
