#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

namespace quorvel::app {

class QuickNoteCard;
class QuickNotes;

// The cards of the to-do list, 8 px apart, top to bottom as the model holds them. A tap on a note's text edits it in
// place; pressing anywhere on a card and moving it drags it: the card follows the pointer while the others close up
// and open a gap where it would land, and releasing it moves the note there.
class QuickNoteList : public QWidget {
    Q_OBJECT
public:
    explicit QuickNoteList(QuickNotes &notes, QWidget *parent = nullptr);

    QList<QuickNoteCard *> cards() const { return m_cards; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // Where a card dragged from `from` lands among the others, counted without it, given the middles of all cards
    // (in their places before the drag) and the middle of the dragged card now: past every other card whose middle
    // it has passed.
    static int landingSlot(const QList<int> &middles, int from, int draggedMiddle);

signals:
    // While a card is dragged: the height, in the list's coordinates, that should be in view.
    void autoScrollRequested(int y);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void layoutCards();
    int cardHeight(const QuickNoteCard *card, int width) const;
    void beginDrag(QuickNoteCard *card);
    void followPointer(QPointF globalPosition);
    void endDrag();
    void tapped(QuickNoteCard *card);
    // A press on a widget of the program other than the cards and a popup's.
    bool isPressElsewhere(QObject *watched, QEvent *event) const;

    QuickNotes &m_notes;
    QList<QuickNoteCard *> m_cards;

    QPointer<QuickNoteCard> m_pressed;
    QPointF m_pressGlobal;
    // The card being dragged, its index when the drag began, where the pointer holds it (from its top) and the
    // middles of all cards in their places before the drag.
    QPointer<QuickNoteCard> m_dragged;
    int m_dragFrom = -1;
    int m_grabOffset = 0;
    int m_dragTop = 0;
    QList<int> m_restingMiddles;
};

} // namespace quorvel::app
