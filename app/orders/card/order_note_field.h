#pragma once

#include "app/ui/state/flag_notifier.h"
#include "app/ui/state/value_notifier.h"

#include <QLineEdit>
#include <QPointer>

namespace quorvel::app {

class OrderNotes;
class OrderViewState;

// The note of one order in its expanded card: a single-line field without border that shows the order's note
// controller and saves every change the user makes at once, whole; a note whose save failed (the notes tell it) stays
// in the field, also in a field built again for the order, and is saved again when such a field is made and whenever
// it loses the focus. Text the screen itself puts into the controller
// (an appended line, a reload bringing another note) is shown with the cursor at its end and not saved again. Red
// text and icon while the order's note is marked overdue. A note of several lines shows its lines side by side
// (the stored text keeps its line feeds), and whole in the tooltip. Out of focus, a note longer than the field shows
// its beginning, cut at a whole character with "…"; in focus the field scrolls as any field does.
class OrderNoteField : public QLineEdit {
    Q_OBJECT
public:
    // The order's view state must hold its note values (the card of a drawable order); the notes save the edits.
    OrderNoteField(OrderViewState &viewState, qint64 orderId, OrderNotes &notes, QWidget *parent = nullptr);

    qint64 orderId() const { return m_orderId; }
    bool showsOverdue() const;
    // The text as the field shows it out of focus: the note on one line, cut with "…" where it does not fit.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

protected:
    void focusOutEvent(QFocusEvent *event) override;

private:
    // Where the field lays out its text: inside its margins, before the icon.
    QRect textArea() const;
    void userEdited(const QString &text);
    // Saves the text again when its last save failed.
    void saveIfUnsaved();
    void controllerChanged();
    void restyle();

    QPointer<OrderViewState> m_viewState;
    qint64 m_orderId;
    QPointer<OrderNotes> m_notes;
    QPointer<ValueNotifier<QString>> m_controller;
    QPointer<FlagNotifier> m_overdue;
    QAction *m_icon = nullptr;
    bool m_applyingUserEdit = false;
};

} // namespace quorvel::app
