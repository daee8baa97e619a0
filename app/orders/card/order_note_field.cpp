#include "app/orders/card/order_note_field.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/orders/card/order_notes.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/text_label.h"

#include <QAction>
#include <QPainter>
#include <QStyleOptionFrame>
#include <QToolButton>

#include <algorithm>
#include <limits>

namespace quorvel::app {

namespace {
constexpr int kIconPixels = 16;
// The room a line edit keeps between its text and the edges of its contents (Qt's own horizontal margin).
constexpr int kLineEditTextMargin = 2;
} // namespace

OrderNoteField::OrderNoteField(OrderViewState &viewState, qint64 orderId, OrderNotes &notes, QWidget *parent)
    : QLineEdit(parent), m_viewState(&viewState), m_orderId(orderId), m_notes(&notes),
      m_controller(viewState.noteController(orderId))
{
    notes.restoreUnsavedNote(orderId);
    setObjectName(QStringLiteral("orderNote"));
    // A note grows by a line with every status change: never cut it to the field's default 32767 characters.
    setMaxLength(std::numeric_limits<int>::max());
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setAcceptDrops(false); // files dropped on the note are the card's, never text for the note
    setPlaceholderText(S::of(this).command_centeradd_note_placeholder());
    m_icon = addAction(QIcon(), QLineEdit::TrailingPosition);
    m_icon->setObjectName(QStringLiteral("orderNoteIcon"));
    if (OrderViewState::Entry *entry = viewState.entry(orderId))
        m_overdue = entry->noteOverdue.get();
    if (m_overdue)
        connect(m_overdue, &ChangeNotifier::changed, this, &OrderNoteField::restyle);
    connect(m_controller, &ChangeNotifier::changed, this, &OrderNoteField::controllerChanged);
    connect(this, &QLineEdit::textEdited, this, &OrderNoteField::userEdited);
    connect(this, &QLineEdit::textChanged, this, &OrderNoteField::restyle);
    setText(m_controller->value());
    restyle();
    saveIfUnsaved();
}

void OrderNoteField::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    saveIfUnsaved();
}

bool OrderNoteField::showsOverdue() const
{
    return m_overdue && m_overdue->value();
}

void OrderNoteField::userEdited(const QString &text)
{
    if (!m_viewState || !m_controller || !m_notes)
        return;
    // A replacement whose notification nobody took is not this edit: the edit is saved all the same.
    m_viewState->takeProgrammaticNoteMark(m_orderId);
    m_viewState->markNoteEdited(m_orderId);
    m_applyingUserEdit = true;
    m_controller->setValue(text);
    m_applyingUserEdit = false;
    runDetached(m_notes->saveEditedNote(m_orderId, text));
}

void OrderNoteField::saveIfUnsaved()
{
    if (m_viewState && m_notes && m_viewState->isNoteUnsaved(m_orderId))
        runDetached(m_notes->saveEditedNote(m_orderId, text()));
}

void OrderNoteField::controllerChanged()
{
    if (m_applyingUserEdit || !m_controller)
        return;
    // The screen's own replacement (or another field's edit, which that field saves): shown, not saved.
    if (m_viewState)
        m_viewState->takeProgrammaticNoteMark(m_orderId);
    const QString text = m_controller->value();
    if (text != this->text()) {
        setText(text);
        setCursorPosition(int(text.size()));
    }
}

QRect OrderNoteField::textArea() const
{
    // Where QLineEdit itself lays its line out: its contents less the text margins and its own margin, one line high
    // and centred; the icon's place at the end left free.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this).marginsRemoved(textMargins());
    for (const QToolButton *icon : findChildren<QToolButton *>(Qt::FindDirectChildrenOnly)) {
        if (icon->isVisibleTo(this) && icon->geometry().left() > area.center().x())
            area.setRight(std::min(area.right(), icon->geometry().left() - 1));
    }
    const int lineHeight = fontMetrics().height();
    const int top = (area.y() + area.bottom() - lineHeight + 1) / 2;
    return QRect(area.x() + kLineEditTextMargin, top, area.width() - 2 * kLineEditTextMargin, lineHeight);
}

QString OrderNoteField::shownText() const
{
    // A line edit shows line feeds and other controls as spaces: the lines side by side.
    QString line = displayText();
    for (QChar &c : line) {
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return fontMetrics().elidedText(line, Qt::ElideRight, textArea().width());
}

void OrderNoteField::paintEvent(QPaintEvent *event)
{
    if (hasFocus() || text().isEmpty() || fontMetrics().horizontalAdvance(displayText()) <= textArea().width()) {
        QLineEdit::paintEvent(event);
        return;
    }
    // The field is transparent and without a frame: only the text is drawn, from its beginning.
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::Text));
    painter.drawText(textArea(), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shownText());
}

void OrderNoteField::restyle()
{
    const bool overdue = showsOverdue();
    const QColor textColor = overdue ? AppColors::noteOverdue() : AppColors::textOnDark();
    QPalette colors = palette();
    colors.setColor(QPalette::Text, textColor);
    colors.setColor(QPalette::PlaceholderText, AppColors::noteHint());
    colors.setColor(QPalette::Base, Qt::transparent);
    setPalette(colors);
    // The sheet's style sheet dresses every line edit light; the note sits on the dark card.
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; color: %1; }")
                      .arg(AppColors::css(textColor)));
    QFont font = AppFonts::dmSans(AppFonts::kSmallPixels);
    font.setItalic(text().isEmpty()); // the hint is italic, the note is not
    setFont(font);
    const QColor iconColor =
        overdue ? AppColors::noteOverdue()
                : AppColors::readableVariant(AppColors::noteIcon(), AppColors::orderCard(), AppColors::kMarkContrast);
    m_icon->setIcon(QIcon(AppIcons::pixmap(AppIcon::StickyNote, iconColor, kIconPixels, devicePixelRatioF())));
    setToolTip(text().contains(u'\n') ? plainToolTip(text()) : QString());
}

} // namespace quorvel::app
