#pragma once

#include "app/orders/card/order_note_format.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

namespace quorvel::engine {
class Clock;
}

namespace quorvel::app {

class DateFormatPreferences;
class OrderStore;
class OrderViewState;
class UnsavedNoteTexts;

// The notes of the orders screen's orders: the lines the system appends and the user's own edits, each written to
// the database first and then into the per-order view state (note, overdue flag, the note field's text). Lives as
// long as the screen's state; work still in flight when the view state is gone ends after its database write.
class OrderNotes : public QObject {
    Q_OBJECT
public:
    // The clock of the lines' stamps; by default the process clock, read at each append. `unsaved` keeps the typed
    // notes whose save failed beyond this object's life (by default they live as long as it does).
    OrderNotes(OrderStore &store, OrderViewState &viewState, const DateFormatPreferences &formats,
               engine::Clock *clock = nullptr, QObject *parent = nullptr, UnsavedNoteTexts *unsaved = nullptr);

    // Appends one line to the order's note as it stands in the view state and stores the whole note; then the view
    // state takes it and the note field shows it as a replacement of the screen's own (not saved again). A database
    // error reaches the caller before anything on screen changes.
    QCoro::Task<> appendNoteEntry(qint64 orderId, QString entryText, bool includeTimestamp = false,
                                  bool markOverdue = false);
    QCoro::Task<> appendNoteEntry(qint64 orderId, order_note_format::NoteEntry entry);
    // What the user typed, stored whole; then the view state's note takes it. A write that fails keeps the text in
    // the view state's note controller (no reload or appended line replaces it, an appended line goes after it)
    // until a later save succeeds, and is told through noteNotSaved once, as the note turns unsaved. Answers
    // whether the text was stored.
    QCoro::Task<bool> saveEditedNote(qint64 orderId, QString text);
    // The overdue flag again from the note in the view state.
    void refreshNoteWarningFromContent(qint64 orderId);
    // A note typed whose save failed, kept from an earlier screen, goes back into the order's note controller (as
    // text not yet stored); nothing when there is none or the controller holds unsaved text already.
    void restoreUnsavedNote(qint64 orderId);

    // The date formats and the clock the lines are written with.
    const DateFormatPreferences &formats() const { return m_formats; }
    QDateTime now() const;

signals:
    // A note the user typed could not be stored; cause says why, in the interface's language.
    void noteNotSaved(qint64 orderId, const QString &cause);

private:
    // The order's note in the view state with the entry's line appended.
    QString noteWithLine(qint64 orderId, const order_note_format::NoteEntry &entry) const;
    // The stored note into the view state: its note, the note field's text when the system replaced it, the flag.
    void applyNote(qint64 orderId, const QString &note, bool replaceFieldText);

    OrderStore &m_store;
    QPointer<OrderViewState> m_viewState;
    const DateFormatPreferences &m_formats;
    engine::Clock *m_clock;
    UnsavedNoteTexts *m_unsaved;
};

} // namespace quorvel::app
