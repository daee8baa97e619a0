#include "app/orders/command_center/command_center.h"

#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/orders/command_center/anonymous_cover.h"
#include "app/orders/command_center/command_center_order_card.h"
#include "app/orders/command_center/command_center_state.h"
#include "app/orders/command_center/command_center_style.h"
#include "app/orders/command_center/quick_notes.h"
#include "app/orders/command_center/quick_notes_pane.h"
#include "app/orders/files_panel/order_files_panel_launcher.h"
#include "app/orders/folders/order_card_drop_target.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/orders/order_lifecycle.h"
#include "app/platform/reminder_channel.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/shell/drop_zone_manager.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/list_fade.h"
#include "app/ui/widgets/staggered_entry.h"
#include "app/ui/widgets/text_label.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/swipe_actions.h"

#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel::app {

namespace {

// The command centers alive now: a reload makes the new one before the old one goes, and only the last one to go
// gives the drop zones back to the orders card.
int g_liveViews = 0;

CommandCenterState::Stores storesOf(AppContext &context, DatabaseHelper &database, OrderLifecycle &lifecycle)
{
    return {database.deadlineQueries(),      database.orderQueries(),         database.orders(),        lifecycle,
            context.dateFormatPreferences(), engine::Preferences::instance(), context.orderNavigation()};
}
} // namespace

CommandCenter::CommandCenter(QString key, AppContext &context, DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_context(context), m_database(database),
      m_reminders(std::make_unique<ReminderChannel>()),
      m_lifecycle(std::make_unique<OrderLifecycle>(database.orders(), database.files(), *m_reminders)),
      m_state(new CommandCenterState(storesOf(context, database, *m_lifecycle), this)),
      m_folders(new OrderFolderAvailability(database.orders(), database.settings(), database.files(),
                                            {OrderFolderAvailability::Variant::commandCenter, {}, {}}, this)),
      m_filesPanel(new OrderFilesPanelLauncher({*m_folders,
                                                {database.settings(), database.files(), database.storageHealth()},
                                                context.dropZones(),
                                                context.quickLook(),
                                                {}},
                                               OrderFolderAvailability::Variant::commandCenter, this))
{
    setObjectName(QStringLiteral("CommandCenterWrapper"));
    buildUi();
    ++g_liveViews;
    m_context.dropZones().setActive(DropZoneManager::kCommandCenter);
    connect(m_state, &CommandCenterState::openOrdersChanged, this, &CommandCenter::rebuildCards);
    connect(m_state, &CommandCenterState::anonymousChanged, this, [this] { refreshAnonymous(true); });
    connect(&m_context.bottomSheet(), &BottomSheetNotifier::changed, this, &CommandCenter::reactivateDropZone);
    m_notes->load();
    runDetached(m_state->loadOpenOrders());
    runDetached(m_state->loadAnonymousMode());
}

CommandCenter::~CommandCenter()
{
    // The notes pane goes before the notes it shows, which then store a draft still in its field.
    delete m_notesPane;
    if (--g_liveViews > 0)
        return;
    m_context.dropZones().deactivate(DropZoneManager::kCommandCenter);
    m_context.dropZones().setActive(DropZoneManager::kOrdersCard);
}

void CommandCenter::reactivateDropZone()
{
    if (!m_context.bottomSheet().isOpen())
        m_context.dropZones().setActive(DropZoneManager::kCommandCenter);
}

void CommandCenter::buildUi()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(kInset, kInset, kInset, kInset + kBottomSpace);
    m_layout->setSpacing(kPaneGap);
    m_ordersPane = buildOrdersPane();
    m_notesPane = buildNotesPane();
    // The panes share the height by their parts; the notes pane never gets less than its input row needs.
    m_ordersPane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_notesPane->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    m_notesPane->setMinimumHeight(m_notesPane->minimumSizeHint().height());
    m_layout->addWidget(m_ordersPane);
    m_layout->addWidget(m_notesPane);
    applyFlex();

    m_cover = new AnonymousCover(false, this);
    connect(m_cover->eye(), &QToolButton::clicked, m_state, &CommandCenterState::toggleAnonymousMode);
    refreshAnonymous(false);
}

QWidget *CommandCenter::buildOrdersPane()
{
    auto *pane = new CommandCenterPane(this);
    pane->setObjectName(QStringLiteral("openOrdersPane"));
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(CommandCenterStyle::kPanePadding, CommandCenterStyle::kPanePadding,
                               CommandCenterStyle::kPanePadding, CommandCenterStyle::kPanePadding);
    column->setSpacing(CommandCenterStyle::kCardSpacing);
    column->addWidget(CommandCenterStyle::createHeader(S::current().command_centeropen_orders(), pane));
    m_list = new QScrollArea(pane);
    m_list->setObjectName(QStringLiteral("openOrdersList"));
    m_list->setWidgetResizable(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }") +
                          CommandCenterStyle::scrollBarStyleSheet(QStringLiteral("QScrollArea#openOrdersList")));
    auto *content = new QWidget;
    m_cardsLayout = new QVBoxLayout(content);
    m_cardsLayout->setContentsMargins(0, 0, 0, 0);
    m_cardsLayout->setSpacing(8);
    m_cardsLayout->addStretch(1);
    m_list->setWidget(content);
    column->addWidget(m_list, 1);
    m_topFade = new ListFade(true, m_list, AppColors::screenBackground());
    m_bottomFade = new ListFade(false, m_list, AppColors::screenBackground());
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &CommandCenter::handleScroll);
    m_list->viewport()->installEventFilter(this);
    return pane;
}

QWidget *CommandCenter::buildNotesPane()
{
    m_notes = new QuickNotes(engine::Preferences::instance(), this);
    connect(m_notes, &QuickNotes::notesChanged, this, &CommandCenter::applyFlex);
    connect(m_notes, &QuickNotes::notStored, this, [this](const QString &cause) {
        const S s = S::current();
        TopSnackBarOptions options;
        options.duration = std::chrono::milliseconds(8000);
        showCustomTopSnackBar(this, s.save_failed_typed_kept(cause), s.snackbarerrortitle(), SnackBarType::error,
                              options);
    });
    return new QuickNotesPane(*m_notes, this);
}

void CommandCenter::applyFlex()
{
    const int notes = QuickNotes::notesFlex(m_notes->count());
    m_layout->setStretchFactor(m_ordersPane, QuickNotes::kFlexParts - notes);
    m_layout->setStretchFactor(m_notesPane, notes);
}

QList<QWidget *> CommandCenter::cards() const
{
    QList<QWidget *> shown;
    for (int i = 0; i < m_cardsLayout->count(); ++i)
        if (QWidget *row = m_cardsLayout->itemAt(i)->widget())
            shown << row;
    return shown;
}

void CommandCenter::rebuildCards()
{
    // A new reading keeps as many cards made as the list had, so that the place it was scrolled to stays.
    const int kept = m_made;
    while (m_cardsLayout->count() > 1) {
        QLayoutItem *item = m_cardsLayout->takeAt(0);
        if (item->widget())
            item->widget()->deleteLater();
        delete item;
    }
    m_made = 0;
    m_sinceRebuild.start();
    const int rows = int(m_state->openOrders().size());
    while (m_made < std::min(kept, rows))
        appendCard(m_made);
    fillView();
}

void CommandCenter::fillView()
{
    const int rows = int(m_state->openOrders().size());
    const QWidget *viewport = m_list->viewport();
    const int wanted = m_list->verticalScrollBar()->value() + viewport->height() * (1 + kViewsAhead);
    const auto madeHeight = [this, viewport] {
        return m_cardsLayout->hasHeightForWidth() ? m_cardsLayout->totalHeightForWidth(viewport->width())
                                                  : m_cardsLayout->totalSizeHint().height();
    };
    while (m_made < rows && madeHeight() < wanted) {
        for (int i = 0; i < kCardsAtATime && m_made < rows; ++i)
            appendCard(m_made);
    }
}

void CommandCenter::appendCard(int index)
{
    const engine::Row &row = m_state->openOrders().at(index);
    CommandCenterOrderCard::Actions actions;
    actions.open = [this](const engine::Row &row) { openOrder(row); };
    actions.openFiles = [this](const engine::Row &row) { openOrderFilesPanel(row); };
    actions.toggleAcceptance = [this](const engine::Row &row) { toggleAcceptance(row); };
    bool integerId = false;
    const qint64 id = row.value(QStringLiteral("id")).toLongLong(&integerId);
    if (integerId)
        m_state->dropHoverFlag(id);
    auto *card = new CommandCenterOrderCard(row, m_context.dateFormatPreferences(), actions);
    OrderCardDropTarget::attachToCommandCenterCard(
        card, *m_state, m_context.dropZones(),
        OrderFolderDrop({m_database.settings(), m_database.files(), m_database.storageHealth()}), this,
        [self = QPointer<CommandCenter>(this)] {
            if (self)
                self->reactivateDropZone();
        });
    engine::SwipeActions *swipe = card->wrapInSwipeActions();
    m_cardsLayout->insertWidget(m_cardsLayout->count() - 1, swipe);
    // Shown now rather than on the layout's next turn, so that the list's height counts it at once (fillView).
    swipe->show();
    // The cards made while the list enters enter with it; those made later as the list is scrolled to them are
    // in place already.
    if (m_sinceRebuild.isValid() && m_sinceRebuild.elapsed() < StaggeredEntry::kDuration.count())
        StaggeredEntry::play(swipe, index);
    ++m_made;
}

void CommandCenter::handleScroll()
{
    fillView();
    const QScrollBar *bar = m_list->verticalScrollBar();
    const bool canScroll = bar->maximum() > bar->minimum();
    const bool top = canScroll && bar->value() > bar->minimum() + 0.5;
    const bool bottom = canScroll && bar->value() < bar->maximum() - 0.5;
    if (top != m_showTopFade)
        m_topFade->fadeTo(m_showTopFade = top);
    if (bottom != m_showBottomFade)
        m_bottomFade->fadeTo(m_showBottomFade = bottom);
}

void CommandCenter::refreshAnonymous(bool animate)
{
    m_cover->showMode(m_state->isAnonymous(), animate);
}

void CommandCenter::openOrder(const engine::Row &row)
{
    const S s = S::current();
    switch (m_state->openOrder(row)) {
    case CommandCenterState::OpenResult::opened:
        m_context.bottomSheet().openBottomSheetWithIndex(BottomSheetNotifier::kOrders);
        return;
    case CommandCenterState::OpenResult::missingData:
        showCustomTopSnackBar(this, s.command_center_missing_data_message(), s.command_center_missing_data_title(),
                              SnackBarType::error);
        return;
    case CommandCenterState::OpenResult::invalidData:
        showCustomTopSnackBar(this, s.command_center_invalid_data_message(), s.command_center_invalid_data_title(),
                              SnackBarType::error);
        return;
    }
}

namespace {
QCoro::Task<> toggleAndReport(QPointer<CommandCenter> view, CommandCenterState *state, engine::Row row)
{
    const bool done = co_await state->handleAcceptanceToggle(row);
    if (!done && view && row.contains(QStringLiteral("id"))) {
        const S s = S::current();
        showCustomTopSnackBar(view, s.command_center_update_error(), s.snackbarerrortitle(), SnackBarType::error);
    }
}
} // namespace

void CommandCenter::toggleAcceptance(const engine::Row &row)
{
    runDetached(toggleAndReport(this, m_state, row));
}

void CommandCenter::openOrderFilesPanel(const engine::Row &row)
{
    auto order = std::make_shared<OrderEntry>();
    order->row = row;
    runDetached(m_filesPanel->openOrderFilesPanel(this, order));
}

void CommandCenter::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeOverlays();
}

bool CommandCenter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fillView();
    return QWidget::eventFilter(watched, event);
}

void CommandCenter::placeOverlays()
{
    const QRect viewport = m_list->viewport()->geometry();
    m_topFade->setGeometry(viewport.left(), viewport.top(), viewport.width(), kFadeHeight);
    m_bottomFade->setGeometry(viewport.left(), viewport.bottom() + 1 - kFadeHeight, viewport.width(), kFadeHeight);
    m_cover->place(rect(), 6);
}

} // namespace quorvel::app
