#include "app/orders/command_center/quick_note_list.h"

#include "app/orders/command_center/command_center_style.h"
#include "app/orders/command_center/quick_note_card.h"
#include "app/orders/command_center/quick_notes.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>

namespace quorvel::app {

QuickNoteList::QuickNoteList(QuickNotes &notes, QWidget *parent) : QWidget(parent), m_notes(notes)
{
    setObjectName(QStringLiteral("quickNoteList"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&m_notes, &QuickNotes::notesChanged, this, &QuickNoteList::rebuild);
    connect(&m_notes, &QuickNotes::editingChanged, this, &QuickNoteList::rebuild);
    // A draft still in its field when the program ends is kept too.
    connect(qApp, &QCoreApplication::aboutToQuit, &m_notes, &QuickNotes::keepDraft);
    rebuild();
}

int QuickNoteList::landingSlot(const QList<int> &middles, int from, int draggedMiddle)
{
    int slot = 0;
    for (int index = 0; index < middles.size(); ++index) {
        if (index != from && middles.at(index) < draggedMiddle)
            ++slot;
    }
    return slot;
}

int QuickNoteList::cardHeight(const QuickNoteCard *card, int width) const
{
    return std::max(card->heightForWidth(width), card->minimumSizeHint().height());
}

int QuickNoteList::heightForWidth(int width) const
{
    int height = 0;
    for (const QuickNoteCard *card : m_cards)
        height += cardHeight(card, width);
    if (!m_cards.isEmpty())
        height += CommandCenterStyle::kCardSpacing * int(m_cards.size() - 1);
    return height;
}

QSize QuickNoteList::sizeHint() const
{
    const int width = std::max(this->width(), 200);
    return {width, heightForWidth(width)};
}

QSize QuickNoteList::minimumSizeHint() const
{
    return {0, 0};
}

void QuickNoteList::resizeEvent(QResizeEvent *)
{
    layoutCards();
}

void QuickNoteList::rebuild()
{
    // The old cards may be in the middle of handling the click that changed the notes: they go after it.
    for (QuickNoteCard *card : std::as_const(m_cards)) {
        card->retire();
        card->hide();
        card->deleteLater();
    }
    m_cards.clear();
    m_pressed = nullptr;
    m_dragged = nullptr;
    m_dragFrom = -1;

    const QStringList notes = m_notes.notes();
    for (int index = 0; index < notes.size(); ++index) {
        auto *card = new QuickNoteCard(index, notes.at(index), this);
        card->installEventFilter(this);
        connect(card, &QuickNoteCard::deleteRequested, &m_notes, &QuickNotes::remove);
        connect(card, &QuickNoteCard::editSubmitted, &m_notes, &QuickNotes::edit);
        connect(card, &QuickNoteCard::draftEdited, &m_notes, &QuickNotes::setDraft);
        // Leaving the field keeps what it holds, as Return does: after the focus has moved, never inside the
        // change of focus (which may be the window going).
        connect(
            card, &QuickNoteCard::editLeft, this,
            [this](int edited) {
                if (edited == m_notes.editingIndex())
                    m_notes.keepDraft();
            },
            Qt::QueuedConnection);
        card->show();
        if (index == m_notes.editingIndex())
            card->startEditing(m_notes.draft());
        m_cards.append(card);
    }
    // While a note is edited, a press anywhere else in the program (outside the cards, whose taps and drags end an
    // editing as they always do) keeps what its field holds.
    if (m_notes.editingIndex() >= 0)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    updateGeometry();
    layoutCards();
}

bool QuickNoteList::isPressElsewhere(QObject *watched, QEvent *event) const
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    auto *widget = qobject_cast<QWidget *>(watched);
    // A popup (the field's own menu) is part of editing.
    if (!widget || widget->window()->windowType() == Qt::Popup)
        return false;
    // A card of this list, also one that a rebuild is taking away.
    for (const QWidget *level = widget; level; level = level->parentWidget())
        if (level->parentWidget() == this && qobject_cast<const QuickNoteCard *>(level))
            return false;
    return true;
}

void QuickNoteList::layoutCards()
{
    const int width = this->width();
    if (!m_dragged) {
        int top = 0;
        for (QuickNoteCard *card : std::as_const(m_cards)) {
            const int height = cardHeight(card, width);
            card->setGeometry(0, top, width, height);
            top += height + CommandCenterStyle::kCardSpacing;
        }
        return;
    }
    // The others close up around the gap where the dragged card would land.
    const int draggedHeight = cardHeight(m_dragged, width);
    const int slot = landingSlot(m_restingMiddles, m_dragFrom, m_dragTop + draggedHeight / 2);
    int top = 0;
    int placed = 0;
    for (QuickNoteCard *card : std::as_const(m_cards)) {
        if (card == m_dragged)
            continue;
        if (placed == slot)
            top += draggedHeight + CommandCenterStyle::kCardSpacing;
        const int height = cardHeight(card, width);
        card->setGeometry(0, top, width, height);
        top += height + CommandCenterStyle::kCardSpacing;
        ++placed;
    }
    m_dragged->setGeometry(0, m_dragTop, width, draggedHeight);
    m_dragged->raise();
}

bool QuickNoteList::eventFilter(QObject *watched, QEvent *event)
{
    if (isPressElsewhere(watched, event)) {
        m_notes.keepDraft();
        return false;
    }
    auto *card = qobject_cast<QuickNoteCard *>(watched);
    if (!card || !m_cards.contains(card))
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        m_pressed = card;
        m_pressGlobal = mouse->globalPosition();
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (card != m_pressed || !(mouse->buttons() & Qt::LeftButton))
            break;
        if (!m_dragged &&
            (mouse->globalPosition() - m_pressGlobal).manhattanLength() >= QApplication::startDragDistance())
            beginDrag(card);
        if (m_dragged)
            followPointer(mouse->globalPosition());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || card != m_pressed)
            break;
        m_pressed = nullptr;
        if (m_dragged)
            endDrag();
        else if (card->isOnText(mouse->position().toPoint()))
            tapped(card);
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void QuickNoteList::beginDrag(QuickNoteCard *card)
{
    m_restingMiddles.clear();
    for (const QuickNoteCard *each : std::as_const(m_cards))
        m_restingMiddles.append(each->geometry().center().y());
    m_dragged = card;
    m_dragFrom = int(m_cards.indexOf(card));
    m_grabOffset = card->mapFromGlobal(m_pressGlobal).toPoint().y();
    m_dragTop = card->y();
    card->setCursor(Qt::ClosedHandCursor);
}

void QuickNoteList::followPointer(QPointF globalPosition)
{
    const int pointer = mapFromGlobal(globalPosition).toPoint().y();
    const int height = m_dragged->height();
    // The card's middle stays within the list, so it can pass the first and the last card and no further.
    m_dragTop = std::clamp(pointer - m_grabOffset, -height / 2, this->height() - height / 2);
    layoutCards();
    emit autoScrollRequested(pointer);
}

void QuickNoteList::endDrag()
{
    const int from = m_dragFrom;
    const int slot = landingSlot(m_restingMiddles, from, m_dragTop + m_dragged->height() / 2);
    m_dragged->unsetCursor();
    m_dragged = nullptr;
    m_dragFrom = -1;
    // The model takes the place counted in the list before the move, as a reorderable list reports it.
    const int target = slot >= from ? slot + 1 : slot;
    m_notes.move(from, target);
}

void QuickNoteList::tapped(QuickNoteCard *card)
{
    if (card->isEditing())
        return;
    m_notes.startEditing(card->index());
}

} // namespace quorvel::app
