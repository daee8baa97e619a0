#include "app/orders/orders_screen/order_view_state.h"

#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/orders/folders/order_flags.h"
#include "app/orders/orders_screen/orders_screen_rules.h"
#include "app/ui/theme/app_colors.h"

namespace quorvel::app {

namespace o = order_columns;
namespace rules = orders_screen_rules;

namespace {

std::optional<QString> optionalText(const engine::Row &row, const QString &column)
{
    const QVariant value = row.value(column);
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    return value.toString();
}

template <typename Notifier, typename Value> std::unique_ptr<Notifier> made(Value value)
{
    auto notifier = std::make_unique<Notifier>();
    notifier->setValue(std::move(value));
    return notifier;
}

// Creates the value when missing; an existing one keeps its object and its value.
template <typename Notifier, typename Value> void createMissing(std::unique_ptr<Notifier> &slot, Value value)
{
    if (!slot)
        slot = made<Notifier>(std::move(value));
}

// Sets the value, creating the holder when missing. Cards listening to the holder follow the change.
template <typename Notifier, typename Value> void refresh(std::unique_ptr<Notifier> &slot, Value value)
{
    if (!slot)
        slot = std::make_unique<Notifier>();
    slot->setValue(std::move(value));
}

} // namespace

OrderViewState::OrderViewState(std::function<QColor()> primary, std::function<QString()> overdueSuffix, QObject *parent)
    : QObject(parent), m_primary(std::move(primary)), m_overdueSuffix(std::move(overdueSuffix))
{
    if (!m_primary)
        m_primary = [] { return AppColors::primaryMarkOn(AppColors::orderCard()); }; // the card's bar
    if (!m_overdueSuffix)
        m_overdueSuffix = [] { return S::current().note_overdue_suffix(); };
}

OrderViewState::~OrderViewState() = default;

const OrderViewState::Entry *OrderViewState::entry(qint64 orderId) const
{
    const auto found = m_entries.constFind(orderId);
    return found == m_entries.constEnd() ? nullptr : found->get();
}

OrderViewState::Entry *OrderViewState::entry(qint64 orderId)
{
    const auto found = m_entries.find(orderId);
    return found == m_entries.end() ? nullptr : found->get();
}

OrderViewState::Entry &OrderViewState::entryFor(qint64 orderId)
{
    std::shared_ptr<Entry> &slot = m_entries[orderId];
    if (!slot)
        slot = std::make_shared<Entry>();
    return *slot;
}

bool OrderViewState::isDrawable(qint64 orderId) const
{
    const Entry *e = entry(orderId);
    return e && e->expanded && e->open && e->correctionCount && e->deadline && e->finished && e->barColor &&
           e->toAccept && e->toAcceptDate && e->note;
}

QList<qint64> OrderViewState::drawableOrderIds() const
{
    QList<qint64> ids;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (isDrawable(it.key()))
            ids << it.key();
    }
    return ids;
}

QColor OrderViewState::determineBarColor(const engine::Row &row) const
{
    return rules::determineBarColor(row, m_primary());
}

void OrderViewState::refreshBarColor(qint64 orderId)
{
    Entry *e = entry(orderId);
    if (!e || !e->barColor)
        return;
    engine::Row row;
    row.insert(o::kIsClosed, e->open && !e->open->value() ? 1 : 0);
    row.insert(o::kToAccept, e->toAccept && e->toAccept->value() ? 1 : 0);
    const std::optional<QString> deadline = e->deadline ? e->deadline->value() : std::nullopt;
    row.insert(o::kDeadline, deadline ? QVariant(*deadline) : QVariant());
    e->barColor->setValue(determineBarColor(row));
}

bool OrderViewState::containsOverdueMarker(const std::optional<QString> &note) const
{
    return rules::containsOverdueMarker(note, m_overdueSuffix());
}

void OrderViewState::setLastDeadline(Entry &entry, const engine::Row &row) const
{
    const std::optional<QString> deadline = optionalText(row, o::kDeadline);
    entry.lastDeadline = deadline ? deadline : optionalText(row, o::kLastDeadline);
}

void OrderViewState::createMissingFrom(Entry &e, const OrderEntry &order) const
{
    const engine::Row &row = order.row;
    createMissing(e.expanded, false);
    createMissing(e.open, row.value(o::kIsClosed).toInt() == 0);
    createMissing(e.correctionSessions, order.correctionSessions);
    createMissing(e.workSessions, order.workSessions);
    createMissing(e.correctionCount, int(order.correctionSessions.size()));
    createMissing(e.deadline, optionalText(row, o::kDeadline));
    createMissing(e.finished, order_flags::isOne(row, o::kIsFinish));
    createMissing(e.barColor, determineBarColor(row));
    createMissing(e.thumbnailRefresh, false);
    createMissing(e.toAccept, order_flags::isOne(row, o::kToAccept));
    createMissing(e.dropTarget, false);
    createMissing(e.note, optionalText(row, o::kNote));
    createMissing(e.noteOverdue, containsOverdueMarker(optionalText(row, o::kNote)));
}

void OrderViewState::initialize(const OrderEntry &order)
{
    const engine::Row &row = order.row;
    const qint64 id = order.id();
    Entry &e = entryFor(id);
    refresh(e.toAcceptDate, optionalText(row, o::kToAcceptDate));
    createMissingFrom(e, order);
    noteController(id);
    syncNoteControllerWithState(id);
    setLastDeadline(e, row);
}

void OrderViewState::refreshForFilterPass(const OrderEntry &order, std::optional<quint64> readAtNoteEdits)
{
    const engine::Row &row = order.row;
    const qint64 id = order.id();
    Entry &e = entryFor(id);
    const std::optional<QString> note = optionalText(row, o::kNote);
    const bool editedSinceRead = readAtNoteEdits && m_noteEditedAt.value(id, 0) > *readAtNoteEdits;
    refresh(e.open, row.value(o::kIsClosed).toInt() == 0);
    refresh(e.deadline, optionalText(row, o::kDeadline));
    refresh(e.finished, order_flags::isOne(row, o::kIsFinish));
    refresh(e.barColor, determineBarColor(row));
    refresh(e.toAccept, order_flags::isOne(row, o::kToAccept));
    refresh(e.toAcceptDate, optionalText(row, o::kToAcceptDate));
    if (!editedSinceRead) {
        refresh(e.note, note);
        refresh(e.noteOverdue, containsOverdueMarker(note));
    }
    createMissing(e.dropTarget, false);
    setLastDeadline(e, row);
    noteController(id);
    if (!editedSinceRead && !isNoteUnsaved(id))
        setNoteControllerText(id, note.value_or(QString()));
}

void OrderViewState::createMissingForSearch(const OrderEntry &order)
{
    const engine::Row &row = order.row;
    const qint64 id = order.id();
    Entry &e = entryFor(id);
    createMissing(e.toAcceptDate, optionalText(row, o::kToAcceptDate));
    createMissingFrom(e, order);
    if (!e.lastDeadline)
        setLastDeadline(e, row);
    noteController(id);
}

void OrderViewState::syncDropTargets(const OrderList &orders)
{
    syncDropTargets(DisplayedOrders(orders));
}

void OrderViewState::syncDropTargets(const DisplayedOrders &orders)
{
    QSet<qint64> released;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if ((*it)->dropTarget)
            released.insert(it.key());
    }
    releaseDropTargetsOutside(orders, std::move(released));
}

void OrderViewState::syncDropTargets(const DisplayedOrders &orders, const OrderList &among)
{
    QSet<qint64> released;
    for (const std::shared_ptr<OrderEntry> &order : among) {
        const Entry *e = entry(order->id());
        if (e && e->dropTarget)
            released.insert(order->id());
    }
    releaseDropTargetsOutside(orders, std::move(released));
}

void OrderViewState::releaseDropTargetsOutside(const DisplayedOrders &orders, QSet<qint64> released)
{
    for (qsizetype place = 0; place < orders.size() && !released.isEmpty(); ++place)
        released.remove(orders.id(place));
    for (const qint64 id : std::as_const(released))
        m_entries.value(id)->dropTarget.reset();
}

FlagNotifier &OrderViewState::expandedFlag(qint64 orderId)
{
    Entry &e = entryFor(orderId);
    createMissing(e.expanded, false);
    return *e.expanded;
}

TextNotifier *OrderViewState::noteController(qint64 orderId)
{
    Entry &e = entryFor(orderId);
    if (!e.noteController) {
        e.noteController = std::make_unique<TextNotifier>();
        e.noteController->setValue(e.note ? e.note->value().value_or(QString()) : QString());
    }
    return e.noteController.get();
}

void OrderViewState::setNoteControllerText(qint64 orderId, const QString &text)
{
    Entry *e = entry(orderId);
    if (!e || !e->noteController || e->noteController->value() == text)
        return;
    m_programmaticNoteIds.insert(orderId);
    e->noteController->setValue(text);
}

void OrderViewState::setNoteUnsaved(qint64 orderId, bool unsaved)
{
    if (unsaved)
        m_unsavedNoteIds.insert(orderId);
    else
        m_unsavedNoteIds.remove(orderId);
}

void OrderViewState::syncNoteControllerWithState(qint64 orderId)
{
    if (isNoteUnsaved(orderId))
        return;
    const Entry *e = entry(orderId);
    setNoteControllerText(orderId, e && e->note ? e->note->value().value_or(QString()) : QString());
}

} // namespace quorvel::app
