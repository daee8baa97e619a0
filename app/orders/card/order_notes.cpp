#include "app/orders/card/order_notes.h"

#include "app/data/stores/order_store.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "engine/time/clock.h"

namespace quorvel::app {

namespace f = order_note_format;

namespace {

f::NoteEntry entryOf(QString text, bool includeTimestamp, bool markOverdue)
{
    f::NoteEntry entry;
    entry.text = std::move(text);
    entry.includeTimestamp = includeTimestamp;
    entry.markOverdue = markOverdue;
    return entry;
}

template <typename Notifier, typename Value> void setOrCreate(std::unique_ptr<Notifier> &slot, Value value)
{
    if (!slot)
        slot = std::make_unique<Notifier>();
    slot->setValue(std::move(value));
}

} // namespace

OrderNotes::OrderNotes(OrderStore &store, OrderViewState &viewState, const DateFormatPreferences &formats,
                       engine::Clock *clock, QObject *parent)
    : QObject(parent), m_store(store), m_viewState(&viewState), m_formats(formats), m_clock(clock)
{
}

QCoro::Task<> OrderNotes::appendNoteEntry(qint64 orderId, QString entryText, bool includeTimestamp, bool markOverdue)
{
    return appendNoteEntry(orderId, entryOf(std::move(entryText), includeTimestamp, markOverdue));
}

QCoro::Task<> OrderNotes::appendNoteEntry(qint64 orderId, f::NoteEntry entry)
{
    const QString note = noteWithLine(orderId, entry);
    QPointer<OrderNotes> self(this);
    OrderStore &store = m_store;
    co_await store.updateOrderNote(orderId, note);
    if (self)
        self->applyNote(orderId, note, true);
}

QCoro::Task<> OrderNotes::saveEditedNote(qint64 orderId, QString text)
{
    QPointer<OrderNotes> self(this);
    OrderStore &store = m_store;
    co_await store.updateOrderNote(orderId, text);
    if (self)
        self->applyNote(orderId, text, false);
}

QDateTime OrderNotes::now() const
{
    return (m_clock ? *m_clock : engine::Clock::instance()).now();
}

QString OrderNotes::noteWithLine(qint64 orderId, const f::NoteEntry &entry) const
{
    const QDateTime now = this->now();
    const OrderViewState::Entry *state = m_viewState ? m_viewState->entry(orderId) : nullptr;
    const std::optional<QString> current = state && state->note ? state->note->value() : std::nullopt;
    return f::appendedNote(current, f::noteLine(entry, now, m_formats));
}

void OrderNotes::applyNote(qint64 orderId, const QString &note, bool replaceFieldText)
{
    if (!m_viewState)
        return;
    if (OrderViewState::Entry *e = m_viewState->entry(orderId))
        setOrCreate(e->note, std::optional<QString>(note));
    if (replaceFieldText)
        m_viewState->setNoteControllerText(orderId, note);
    refreshNoteWarningFromContent(orderId);
}

void OrderNotes::refreshNoteWarningFromContent(qint64 orderId)
{
    if (!m_viewState)
        return;
    OrderViewState::Entry *e = m_viewState->entry(orderId);
    if (!e)
        return;
    const std::optional<QString> note = e->note ? e->note->value() : std::nullopt;
    setOrCreate(e->noteOverdue, m_viewState->containsOverdueMarker(note));
}

} // namespace quorvel::app
