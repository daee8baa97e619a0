#include "app/orders/command_center/command_center_state.h"

#include "app/core/local_zone.h"
#include "app/core/stored_date_time.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/deadline_queries.h"
#include "app/data/stores/order_columns.h"
#include "app/data/stores/order_queries.h"
#include "app/data/stores/order_store.h"
#include "app/orders/card/order_note_format.h"
#include "app/orders/command_center/anonymous_mode_controller.h"
#include "app/orders/folders/order_flags.h"
#include "app/orders/order_lifecycle.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/orders/orders_screen/orders_screen_rules.h"
#include "app/ui/state/flag_notifier.h"
#include "engine/platform/long_work.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace quorvel::app {

namespace o = order_columns;
namespace f = order_note_format;

namespace {
// The order date's instant in milliseconds since the epoch, a local one read in the zone as read for the whole list.
qint64 orderDate(const engine::Row &row, const LocalZone &local)
{
    const std::optional<StoredDateTime> when = StoredDateTime::parse(row.value(o::kOrderDate));
    if (!when)
        throw std::invalid_argument("an order date that is no date-time: " +
                                    row.value(o::kOrderDate).toString().toStdString());
    return when->instantMSecs(local);
}

// A value read as a whole number: an integer as it is, a text when it reads as one.
std::optional<qint64> wholeNumber(const QVariant &value)
{
    bool ok = false;
    const qint64 number =
        value.typeId() == QMetaType::QString ? value.toString().trimmed().toLongLong(&ok) : value.toLongLong(&ok);
    if (!ok || (value.typeId() == QMetaType::Double && value.toDouble() != double(number)))
        return std::nullopt;
    return number;
}
} // namespace

CommandCenterState::CommandCenterState(Stores stores, QObject *parent) : QObject(parent), m_stores(stores)
{
    connect(&AnonymousModeController::notifier(), &ChangeNotifier::changed, this,
            [this] { setAnonymous(AnonymousModeController::notifier().value()); });
}

CommandCenterState::~CommandCenterState() = default;

void CommandCenterState::sortOpenOrders(engine::Rows &rows)
{
    // Each row's place is read once, its date as milliseconds since the epoch, so that a bad date stops the sort
    // before it starts and the comparisons compare numbers: a local date-time compared as one is turned into UTC
    // again at every comparison, and every reading of the local zone through QDateTime may read the zone's file
    // again, so the zone is read once for the whole list.
    struct Keyed {
        bool deadline;
        bool sent;
        qint64 ordered;
        engine::Row row;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(std::size_t(rows.size()));
    const LocalZone local;
    for (const engine::Row &row : std::as_const(rows))
        keyed.push_back({order_flags::holdsValue(row, o::kDeadline), order_flags::isOne(row, o::kToAccept),
                         orderDate(row, local), row});
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed &a, const Keyed &b) {
        if (a.deadline != b.deadline)
            return a.deadline;
        if (a.sent != b.sent)
            return a.sent;
        return a.ordered > b.ordered;
    });
    rows.clear();
    for (Keyed &entry : keyed)
        rows << std::move(entry.row);
}

CommandCenterState::Listed CommandCenterState::listOpenOrders(engine::Rows rows)
{
    // A row whose order date is no date-time is left out, so that one bad row does not empty the whole list.
    Listed listed;
    listed.rows.reserve(rows.size());
    for (engine::Row &row : rows) {
        if (StoredDateTime::parse(row.value(o::kOrderDate)))
            listed.rows << std::move(row);
        else
            listed.leftOut << std::pair(row.value(o::kId).toString(), row.value(o::kOrderDate).toString());
    }
    sortOpenOrders(listed.rows);
    return listed;
}

QCoro::Task<> CommandCenterState::loadOpenOrders()
{
    QPointer<CommandCenterState> self(this);
    // A newer reading makes this one stale: only the last one asked for shows.
    const quint64 reading = ++m_readings;
    Listed listed;
    try {
        engine::Rows rows = co_await m_stores.deadlines.getOpenOrdersWithClientInfo();
        if (!self || reading != m_readings)
            co_return;
        // The dates of every open order are read and sorted on the long-work pool: on thousands of orders that takes
        // the interface longer than a frame. The work holds nothing but its own rows.
        listed =
            co_await QtConcurrent::run(engine::longWorkPool(), &CommandCenterState::listOpenOrders, std::move(rows));
    } catch (const std::exception &error) {
        qWarning().noquote() << "[CommandCenter] the open orders could not be read:" << error.what();
        co_return;
    }
    for (const auto &[id, date] : std::as_const(listed.leftOut))
        qWarning().noquote() << "[CommandCenter] order" << id << "left out: its order date is no date-time:" << date;
    if (!self) {
        qInfo().noquote() << "[CommandCenter] the open orders arrived after the view closed";
        co_return;
    }
    if (reading != m_readings)
        co_return;
    m_openOrders = std::move(listed.rows);
    emit openOrdersChanged();
    syncDropTargetStateWithOrders(m_openOrders);
}

FlagNotifier &CommandCenterState::dropHoverFlag(qint64 orderId)
{
    std::shared_ptr<FlagNotifier> &flag = m_dropHover[orderId];
    if (!flag)
        flag = std::make_shared<FlagNotifier>();
    return *flag;
}

void CommandCenterState::setDropInProgress(qint64 orderId, bool busy)
{
    if (busy)
        m_dropInProgress.insert(orderId);
    else
        m_dropInProgress.remove(orderId);
}

void CommandCenterState::syncDropTargetStateWithOrders(const engine::Rows &rows)
{
    QSet<qint64> listed;
    for (const engine::Row &row : rows)
        if (row.value(o::kId).typeId() == QMetaType::LongLong || row.value(o::kId).typeId() == QMetaType::Int)
            listed.insert(row.value(o::kId).toLongLong());
    for (auto it = m_dropHover.begin(); it != m_dropHover.end();)
        it = listed.contains(it.key()) ? std::next(it) : m_dropHover.erase(it);
}

QCoro::Task<> CommandCenterState::loadAnonymousMode()
{
    const bool anonymous = m_stores.preferences.getBool(preference_keys::kAnonymousMode).value_or(false);
    AnonymousModeController::notifier().setValue(anonymous);
    setAnonymous(anonymous);
    co_return;
}

void CommandCenterState::toggleAnonymousMode()
{
    const bool anonymous = !m_isAnonymous;
    AnonymousModeController::notifier().setValue(anonymous);
    setAnonymous(anonymous);
    m_stores.preferences.setBool(preference_keys::kAnonymousMode, anonymous);
}

void CommandCenterState::setAnonymous(bool anonymous)
{
    if (anonymous == m_isAnonymous)
        return;
    m_isAnonymous = anonymous;
    emit anonymousChanged(anonymous);
}

QColor CommandCenterState::determineBarColor(const engine::Row &row, const QColor &primary)
{
    if (order_flags::isOne(row, o::kIsClosed))
        return QColor::fromRgba(orders_screen_rules::kClosedBar);
    if (order_flags::isOne(row, o::kToAccept))
        return QColor::fromRgba(orders_screen_rules::kSentForApprovalBar);
    if (!order_flags::holdsValue(row, o::kDeadline) || order_flags::isOne(row, o::kIsFinish))
        return primary;
    return QColor::fromRgba(orders_screen_rules::kDeadlineBar);
}

CommandCenterState::OpenResult CommandCenterState::openOrder(const engine::Row &row)
{
    if (!order_flags::holdsValue(row, o::kClientId) || !order_flags::holdsValue(row, o::kNumber))
        return OpenResult::missingData;
    const std::optional<qint64> client = wholeNumber(row.value(o::kClientId));
    const std::optional<qint64> number = wholeNumber(row.value(o::kNumber));
    if (!client || !number)
        return OpenResult::invalidData;
    m_stores.navigation.setRequest(OrderNavigationRequest{int(*client), int(*number), false, false});
    return OpenResult::opened;
}

QCoro::Task<> CommandCenterState::appendNoteEntry(qint64 orderId, QString entryText, bool overdue)
{
    // The stores live as long as the database; this object may not outlive the awaits.
    OrderStore &orders = m_stores.orders;
    const DateFormatPreferences &dates = m_stores.dates;
    const engine::Rows rows = co_await m_stores.orderQueries.getOrderById(orderId);
    const QVariant stored = rows.isEmpty() ? QVariant() : rows.first().value(o::kNote);
    const std::optional<QString> note = stored.isNull() ? std::nullopt : std::optional<QString>(stored.toString());
    f::NoteEntry entry;
    entry.text = entryText;
    entry.includeTimestamp = true;
    entry.markOverdue = overdue;
    const QString line = f::noteLine(entry, engine::Clock::instance().now(), dates);
    co_await orders.updateOrderNote(orderId, f::appendedNote(note, line));
}

QCoro::Task<bool> CommandCenterState::handleAcceptanceToggle(engine::Row row)
{
    if (!order_flags::holdsValue(row, o::kId)) {
        qInfo().noquote() << "[CommandCenter] orderId null for toggle";
        co_return false;
    }
    QPointer<CommandCenterState> self(this);
    const qint64 id = row.value(o::kId).toLongLong();
    const bool send = !order_flags::isOne(row, o::kToAccept);
    qInfo().noquote() << "[CommandCenter] toggle order" << id << "->" << (send ? "to_accept" : "accepted");
    const std::optional<QString> previous = order_flags::holdsValue(row, o::kDeadline)
                                                ? std::optional<QString>(row.value(o::kDeadline).toString())
                                            : order_flags::holdsValue(row, o::kLastDeadline)
                                                ? std::optional<QString>(row.value(o::kLastDeadline).toString())
                                                : std::nullopt;
    const std::optional<QDateTime> reference = orders_screen_rules::parseDeadline(previous);
    const QDateTime now = engine::Clock::instance().now();
    try {
        const f::NoteEntry entry = send ? f::sentForApprovalEntry(reference, now, m_stores.dates)
                                        : f::acceptedEntry(reference, now, m_stores.dates);
        if (send) {
            co_await m_stores.orders.updateToAcceptStatus(id, true);
            co_await m_stores.orders.updateOrderStatus(id, false);
            co_await appendNoteEntry(id, entry.text, entry.markOverdue);
            if (previous)
                co_await m_stores.lifecycle.clearDeadline(id, previous);
        } else {
            co_await m_stores.orders.updateToAcceptStatus(id, false);
            co_await appendNoteEntry(id, entry.text, entry.markOverdue);
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << "[CommandCenter] toggle failed:" << error.what();
        co_return false;
    }
    if (!self)
        co_return true;
    co_await loadOpenOrders();
    co_return true;
}

} // namespace quorvel::app
