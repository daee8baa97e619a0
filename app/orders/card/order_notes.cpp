#include "app/orders/card/order_notes.h"

#include "app/orders/card/unsaved_note_texts.h"

#include "app/core/error_only_logger.h"
#include "app/data/db/write_failure_text.h"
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
                       engine::Clock *clock, QObject *parent, UnsavedNoteTexts *unsaved)
    : QObject(parent), m_store(store), m_viewState(&viewState), m_formats(formats), m_clock(clock),
      m_unsaved(unsaved ? unsaved : new UnsavedNoteTexts(this))
{
}

void OrderNotes::restoreUnsavedNote(qint64 orderId)
{
    const std::optional<QString> text = m_unsaved->text(orderId);
    if (!text || !m_viewState || m_viewState->isNoteUnsaved(orderId))
        return;
    m_viewState->setNoteUnsaved(orderId, true);
    m_viewState->setNoteControllerText(orderId, *text);
    // Put back by the screen, not typed: the field shows it without saving it at once.
    m_viewState->takeProgrammaticNoteMark(orderId);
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
    if (!self)
        co_return;
    if (self->m_viewState)
        self->m_viewState->setNoteUnsaved(orderId, false);
    self->m_unsaved->forget(orderId);
    self->applyNote(orderId, note, true);
}

QCoro::Task<bool> OrderNotes::saveEditedNote(qint64 orderId, QString text)
{
    QPointer<OrderNotes> self(this);
    OrderStore &store = m_store;
    QString cause;
    try {
        co_await store.updateOrderNote(orderId, text);
    } catch (const std::exception &error) {
        ErrorOnlyLogger::instance().logError(
            QStringLiteral("[OrderNotes] The note of order %1 was not saved").arg(orderId),
            QString::fromUtf8(error.what()));
        cause = WriteFailureText::causeOf(error);
    }
    if (!self)
        co_return cause.isEmpty();
    if (!cause.isEmpty()) {
        const bool told = self->m_viewState && self->m_viewState->isNoteUnsaved(orderId);
        if (self->m_viewState)
            self->m_viewState->setNoteUnsaved(orderId, true);
        self->m_unsaved->keep(orderId, text);
        if (!told)
            emit self->noteNotSaved(orderId, cause);
        co_return false;
    }
    if (self->m_viewState)
        self->m_viewState->setNoteUnsaved(orderId, false);
    self->m_unsaved->forget(orderId);
    self->applyNote(orderId, text, false);
    co_return true;
}

QDateTime OrderNotes::now() const
{
    return (m_clock ? *m_clock : engine::Clock::instance()).now();
}

QString OrderNotes::noteWithLine(qint64 orderId, const f::NoteEntry &entry) const
{
    const QDateTime now = this->now();
    const OrderViewState::Entry *state = m_viewState ? m_viewState->entry(orderId) : nullptr;
    // Text the user typed that is not stored yet goes on before the line, never lost under it.
    std::optional<QString> current = state && state->note ? state->note->value() : std::nullopt;
    if (state && state->noteController && m_viewState->isNoteUnsaved(orderId))
        current = state->noteController->value();
    else if (const std::optional<QString> kept = m_unsaved->text(orderId))
        current = kept;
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
