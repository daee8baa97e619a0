#include "app/orders/command_center/quick_notes_pane.h"

#include "app/l10n/s.h"
#include "app/orders/command_center/command_center_style.h"
#include "app/orders/command_center/quick_note_list.h"
#include "app/orders/command_center/quick_notes.h"
#include "app/ui/folder_drop/copy_only_drop.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"

#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <limits>

namespace quorvel::app {

namespace {
constexpr int kAddIconPixels = 24;
constexpr int kAddButtonSize = 36;
// How much of the list around the pointer a drag keeps in view.
constexpr int kAutoScrollMargin = 24;
} // namespace

QuickNotesPane::QuickNotesPane(QuickNotes &notes, QWidget *parent) : QWidget(parent), m_notes(notes)
{
    setObjectName(QStringLiteral("quickNotesPane"));
    setAcceptDrops(true);
    const S &s = S::of(this);

    auto *column = new QVBoxLayout(this);
    const int padding = CommandCenterStyle::kPanePadding;
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(CommandCenterStyle::kCardSpacing);

    auto *header = CommandCenterStyle::createHeader(s.command_centertodo(), this);
    header->setObjectName(QStringLiteral("quickNotesHeader"));
    column->addWidget(header);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("quickNotesScroll"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setStyleSheet(
        QStringLiteral("QScrollArea#quickNotesScroll, QWidget#quickNoteList { background: transparent; }") +
        CommandCenterStyle::scrollBarStyleSheet(QStringLiteral("QScrollArea#quickNotesScroll")));
    m_scrollArea->viewport()->setAutoFillBackground(false);
    m_list = new QuickNoteList(notes, m_scrollArea);
    m_scrollArea->setWidget(m_list);
    column->addWidget(m_scrollArea, 1);
    connect(m_list, &QuickNoteList::autoScrollRequested, this,
            [this](int y) { m_scrollArea->ensureVisible(0, y, 0, kAutoScrollMargin); });

    auto *inputRow = new QHBoxLayout;
    inputRow->setContentsMargins(0, 0, 0, 0);
    inputRow->setSpacing(4);
    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("quickNoteInput"));
    m_input->setPlaceholderText(s.command_centeradd_note_placeholder() + QStringLiteral("..."));
    // A note is taken as long as it is typed.
    m_input->setMaxLength(std::numeric_limits<int>::max());
    m_input->setAttribute(Qt::WA_MacShowFocusRect, false);
    styleInput();
    inputRow->addWidget(m_input, 1);

    m_addButton = new QToolButton(this);
    m_addButton->setObjectName(QStringLiteral("quickNoteAddButton"));
    m_addButton->setAutoRaise(true);
    m_addButton->setFixedSize(kAddButtonSize, kAddButtonSize);
    m_addButton->setIconSize(QSize(kAddIconPixels, kAddIconPixels));
    m_addButton->setIcon(AppIcons::pixmap(AppIcon::Add, AppColors::primaryMarkOn(AppColors::paneGround()),
                                          kAddIconPixels, devicePixelRatioF()));
    m_addButton->setCursor(Qt::PointingHandCursor);
    inputRow->addWidget(m_addButton);
    column->addLayout(inputRow);

    connect(m_addButton, &QToolButton::clicked, this, &QuickNotesPane::addNote);
}

void QuickNotesPane::styleInput()
{
    m_input->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    QPalette colors = m_input->palette();
    colors.setColor(QPalette::PlaceholderText, AppColors::mutedTextOnDark());
    m_input->setPalette(colors);
    m_input->setStyleSheet(
        QStringLiteral("QLineEdit { background: transparent; color: %1; border: 1px solid %2;"
                       " border-radius: %3px; padding: 6px 10px; }"
                       "QLineEdit:focus { border-color: %4; }")
            .arg(AppColors::css(AppColors::textOnDark()), AppColors::css(AppColors::commandCenterPaneBorder()))
            .arg(CommandCenterStyle::kRadius)
            .arg(AppColors::css(AppColors::primaryMarkOn(AppColors::paneGround()))));
}

void QuickNotesPane::addNote()
{
    switch (m_notes.add(m_input->text())) {
    case QuickNotes::AddResult::Added:
        m_input->clear();
        break;
    case QuickNotes::AddResult::Full: {
        const S &s = S::of(this);
        TopSnackBarOptions options;
        options.topOffset = kNoticeTop;
        showCustomTopSnackBar(this, s.command_centeradd_notewarning(), s.command_centeradd_notewarning1(),
                              SnackBarType::info, options);
        break;
    }
    case QuickNotes::AddResult::Empty:
        break;
    }
}

void QuickNotesPane::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    CommandCenterStyle::paintPane(painter, rect());
}

// Dropped files are taken without an action: the source keeps them (never a move) and nothing here uses them.
void QuickNotesPane::dragEnterEvent(QDragEnterEvent *event)
{
    if (!event->mimeData()->hasUrls() || !CopyOnlyDrop::accept(*event))
        return event->ignore();
}

void QuickNotesPane::dragMoveEvent(QDragMoveEvent *event)
{
    if (!event->mimeData()->hasUrls() || !CopyOnlyDrop::accept(*event))
        return event->ignore();
}

void QuickNotesPane::dropEvent(QDropEvent *event)
{
    event->setDropAction(Qt::IgnoreAction);
    event->accept();
}

} // namespace quorvel::app
