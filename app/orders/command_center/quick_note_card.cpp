#include "app/orders/command_center/quick_note_card.h"

#include "app/orders/command_center/command_center_style.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>

#include <limits>

namespace quorvel::app {

namespace {
constexpr int kBinPixels = 16;
constexpr int kBinButtonSize = 24;
constexpr int kEditorTextMargin = 2;
} // namespace

QuickNoteCard::QuickNoteCard(int index, const QString &text, QWidget *parent)
    : QWidget(parent), m_index(index), m_text(text)
{
    setObjectName(QStringLiteral("quickNoteCard"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(CommandCenterStyle::kPanePadding, 6, 6, 6);
    row->setSpacing(6);

    m_label = new PlainLabel(text, this);
    m_label->setObjectName(QStringLiteral("quickNoteText"));
    m_label->setWordWrap(true);
    m_label->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    m_label->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
    m_label->setMinimumHeight(kBinButtonSize);
    // Where the field, which keeps a small margin of its own, puts the text: editing does not shift it.
    m_label->setContentsMargins(kEditorTextMargin, 0, 0, 0);
    // Presses on the text reach the card, and through it the list, which tells a tap from a drag.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(m_label, 1);

    m_deleteButton = new QToolButton(this);
    m_deleteButton->setObjectName(QStringLiteral("quickNoteDelete"));
    m_deleteButton->setAutoRaise(true);
    m_deleteButton->setFixedSize(kBinButtonSize, kBinButtonSize);
    m_deleteButton->setIconSize(QSize(kBinPixels, kBinPixels));
    m_deleteButton->setIcon(
        AppIcons::pixmap(AppIcon::Delete, AppColors::mutedTextOnDark(), kBinPixels, devicePixelRatioF()));
    m_deleteButton->setCursor(Qt::PointingHandCursor);
    row->addWidget(m_deleteButton, 0, Qt::AlignVCenter);
    connect(m_deleteButton, &QToolButton::clicked, this, [this] { emit deleteRequested(m_index); });
}

void QuickNoteCard::startEditing(const QString &draft)
{
    if (m_editor) {
        m_editor->setText(draft);
        return;
    }
    m_editor = new QLineEdit(draft, this);
    m_editor->setObjectName(QStringLiteral("quickNoteEditor"));
    m_editor->setMaxLength(std::numeric_limits<int>::max());
    m_editor->setFrame(false);
    m_editor->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_editor->setFont(m_label->font());
    m_editor->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; color: %1; }")
            .arg(AppColors::css(AppColors::textOnDark())));
    m_editor->setMinimumHeight(m_label->minimumHeight());
    auto *row = static_cast<QHBoxLayout *>(layout());
    // The layout hands back the item that held the label, which is ours to delete (the label stays, hidden).
    delete row->replaceWidget(m_label, m_editor);
    m_label->hide();
    connect(m_editor, &QLineEdit::returnPressed, this, [this] { emit editSubmitted(m_index, m_editor->text()); });
    connect(m_editor, &QLineEdit::textEdited, this, &QuickNoteCard::draftEdited);
    m_editor->installEventFilter(this);
    m_editor->setFocus(Qt::OtherFocusReason);
}

bool QuickNoteCard::eventFilter(QObject *watched, QEvent *event)
{
    // A press moves the focus too: the list tells a press elsewhere from a tap on a card itself.
    if (watched == m_editor && event->type() == QEvent::FocusOut && !m_retired) {
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::MouseFocusReason)
            emit editLeft(m_index);
    }
    return QWidget::eventFilter(watched, event);
}

bool QuickNoteCard::isOnText(QPoint position) const
{
    return rect().contains(position) && position.x() < m_deleteButton->geometry().left();
}

void QuickNoteCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CommandCenterStyle::paintPane(painter, rect());
}

} // namespace quorvel::app
