#include "app/orders/card/order_card.h"

#include "app/core/amount_text.h"
#include "app/core/detached_task.h"
#include "app/core/stored_date_time.h"
#include "app/core/unicode_text.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/orders/card/acceptance_status_widget.h"
#include "app/orders/card/order_live_total.h"
#include "app/orders/card/order_note_field.h"
#include "app/orders/card/order_rating_stars.h"
#include "app/orders/card/order_status_dialogs.h"
#include "app/orders/card/order_status_transitions.h"
#include "app/orders/duplication/order_duplication.h"
#include "app/orders/files_panel/order_files_panel_launcher.h"
#include "app/orders/folders/correction_folders.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/orders/order_edits/order_edit_dialogs.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/orders/thumbnail/order_thumbnail.h"
#include "app/time/chip_list.h"
#include "app/time/chips/session_chip_row.h"
#include "app/time/chips/session_dialogs.h"
#include "app/time/timer_service.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/painted_ground.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"
#include "engine/widgets/swipe_actions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app {

namespace o = order_columns;

namespace {

constexpr int kIconSize = 16;

QLabel *text(QWidget *parent, const QString &name, const QFont &font, const QColor &color)
{
    QLabel *label = textLabel(QString(), parent, font, color);
    label->setObjectName(name);
    return label;
}

QLabel *icon(QWidget *parent, const QString &name, AppIcon shape, const QColor &color, int size = kIconSize)
{
    auto *label = new PlainLabel(parent);
    label->setObjectName(name);
    label->setPixmap(AppIcons::pixmap(shape, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

// A label's colour, set only when it changes: setting a style sheet again polishes the label anew.
void setTextColor(QLabel *label, const QColor &color)
{
    const QString sheet = AppStyleSheets::transparentText(color);
    if (label->styleSheet() != sheet)
        label->setStyleSheet(sheet);
}

QString present(const engine::Row &row, const QString &column)
{
    const QVariant value = row.value(column);
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

} // namespace

OrderCard::OrderCard(std::shared_ptr<OrderEntry> order, OrdersCardScreenState &state, Services services,
                     QWidget *parent)
    : QWidget(parent), m_order(std::move(order)), m_state(state), m_viewState(state.viewState()),
      m_services(std::move(services))
{
    setObjectName(QStringLiteral("orderCard"));
    build();
    listen();
}

bool OrderCard::isArchived() const
{
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    return entry && entry->finished && entry->finished->value();
}

bool OrderCard::isExpanded() const
{
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    return entry && entry->expanded && entry->expanded->value();
}

QString OrderCard::titleText() const
{
    const QString number = present(m_order->row, o::kNumber);
    return isArchived() ? S::current().label_order_number_archived(number) : S::current().label_order_number(number);
}

double OrderCard::liveTotal() const
{
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    const double stored = m_order->totalCost ? m_order->totalCost->value() : 0.0;
    const engine::Rows work = entry && entry->workSessions ? entry->workSessions->value() : engine::Rows();
    const engine::Rows corrections =
        entry && entry->correctionSessions ? entry->correctionSessions->value() : engine::Rows();
    return calculateLiveOrderTotalCost(orderId(), m_services.timer, m_services.chips, stored, work, corrections);
}

QString OrderCard::priceText() const
{
    // Halves away from zero, no decimals, no currency.
    return S::current().label_price() + amount_text::whole(liveTotal());
}

int OrderCard::rating() const
{
    const QVariant value = m_order->row.value(o::kRating);
    return value.isValid() && !value.isNull() ? value.toInt() : 5;
}

QStringList OrderCard::badges() const
{
    QStringList names;
    for (const QWidget *badge : m_badges->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        names << badge->objectName();
    return names;
}

void OrderCard::setOrder(std::shared_ptr<OrderEntry> order)
{
    if (order == m_order)
        return;
    if (m_order->totalCost)
        disconnect(m_order->totalCost.get(), nullptr, this, nullptr);
    m_order = std::move(order);
    listen();
    if (m_thumbnail)
        m_thumbnail->setOrder(m_order);
    refreshHeader();
    refreshBadges();
    refreshBodyFromRow();
}

void OrderCard::listen()
{
    if (m_order->totalCost)
        connect(m_order->totalCost.get(), &ChangeNotifier::changed, this, &OrderCard::refreshPrice,
                Qt::UniqueConnection);
    connect(&m_services.timer, &TimerService::changed, this, &OrderCard::refreshPrice, Qt::UniqueConnection);
    OrderViewState::Entry *entry = m_viewState.entry(orderId());
    if (!entry)
        return;
    const auto on = [this](ChangeNotifier *notifier, void (OrderCard::*slot)()) {
        if (notifier)
            connect(notifier, &ChangeNotifier::changed, this, slot, Qt::UniqueConnection);
    };
    on(entry->expanded.get(), &OrderCard::updateBody);
    on(entry->deadline.get(), &OrderCard::refreshDeadline);
    on(entry->correctionCount.get(), &OrderCard::refreshRevisionCount);
    on(entry->correctionSessions.get(), &OrderCard::refreshSessions);
    on(entry->workSessions.get(), &OrderCard::refreshSessions);
    on(entry->finished.get(), &OrderCard::refreshHeader);
    for (ChangeNotifier *notifier :
         {static_cast<ChangeNotifier *>(entry->open.get()), static_cast<ChangeNotifier *>(entry->toAccept.get()),
          static_cast<ChangeNotifier *>(entry->toAcceptDate.get()), static_cast<ChangeNotifier *>(entry->note.get()),
          static_cast<ChangeNotifier *>(entry->noteOverdue.get()),
          static_cast<ChangeNotifier *>(entry->barColor.get())})
        on(notifier, &OrderCard::refreshBadges);
}

// ---- building ----

void OrderCard::build()
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(kBarWidth + 14, 10, 10, 6);
    m_layout->setSpacing(4);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *lines = new QVBoxLayout;
    lines->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    if (!present(m_order->row, o::kFolderPath).isEmpty()) {
        auto *folder = new PlainLabel(this);
        folder->setObjectName(QStringLiteral("orderFolder"));
        folder->setCursor(Qt::PointingHandCursor);
        folder->setFixedSize(kIconSize, kIconSize);
        titleRow->addWidget(folder);
    }
    m_title = text(this, QStringLiteral("orderTitle"), AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Bold),
                   AppColors::textOnDark());
    titleRow->addWidget(m_title, 1);
    lines->addLayout(titleRow);
    const QFont body = AppFonts::dmSans(AppFonts::kSmallPixels);
    m_description = new ClampedLabel(kDescriptionLines, this);
    m_description->setObjectName(QStringLiteral("orderDescription"));
    m_description->setFont(body);
    m_description->setCursor(Qt::PointingHandCursor);
    m_date = text(this, QStringLiteral("orderDate"), body, AppColors::textOnDark());
    m_price = text(this, QStringLiteral("orderPrice"), body, AppColors::textOnDark());
    m_price->setCursor(Qt::PointingHandCursor);
    lines->addWidget(m_description);
    lines->addWidget(m_date);
    lines->addWidget(m_price);
    header->addLayout(lines, 1);
    if (!present(m_order->row, o::kFolderPath).isEmpty())
        header->addWidget(buildThumbnail(), 0, Qt::AlignBottom);
    m_badges = new QWidget(this);
    m_badges->setObjectName(QStringLiteral("orderBadges"));
    auto *badgeRow = new QHBoxLayout(m_badges);
    badgeRow->setContentsMargins(0, 0, 0, 0);
    badgeRow->setSpacing(4);
    header->addWidget(m_badges, 0, Qt::AlignTop);
    m_layout->addLayout(header);

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("orderBody"));
    m_layout->addWidget(m_body);

    m_arrow = new PlainLabel(this);
    m_arrow->setObjectName(QStringLiteral("orderExpand"));
    m_arrow->setAlignment(Qt::AlignHCenter);
    m_arrow->setCursor(Qt::PointingHandCursor);
    m_layout->addWidget(m_arrow);

    refreshHeader();
    refreshBadges();
    updateBody();
}

QWidget *OrderCard::buildThumbnail()
{
    m_thumbnail = new OrderThumbnail(m_order, m_state, m_services.thumbnails, m_services.magnifier, this);
    return m_thumbnail;
}

void OrderCard::openOrderDirectory()
{
    if (m_services.folders)
        runDetached(m_services.folders->openOrderDirectoryForOrder(this, m_order));
}

void OrderCard::openOrderFilesPanel()
{
    if (m_services.filesPanel)
        runDetached(m_services.filesPanel->openOrderFilesPanel(this, m_order));
}

void OrderCard::toggleOpen()
{
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    if (m_services.transitions && entry && entry->open)
        runDetached(m_services.transitions->toggleOpen(orderId(), entry->open->value()));
}

void OrderCard::toggleSentForApproval()
{
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    if (!m_services.transitions || !entry || !entry->toAccept)
        return;
    const QString deadline = present(m_order->row, o::kDeadline);
    runDetached(m_services.transitions->toggleSentForApproval(
        orderId(), entry->toAccept->value(), deadline.isNull() ? std::nullopt : std::optional<QString>(deadline)));
}

void OrderCard::showDuplicateDialog()
{
    if (m_services.duplication && !isArchived())
        runDetached(m_services.duplication->showDuplicateDialog(this, m_order));
}

void OrderCard::confirmDelete()
{
    if (m_services.transitions && !isArchived())
        order_status_dialogs::confirmOrderDeletion(this, *m_services.transitions, orderId());
}

QCoro::Task<QString> OrderCard::ensureCorrectionFolderReady()
{
    if (!m_services.corrections)
        co_return QString();
    const std::optional<QString> folder = co_await m_services.corrections->ensureCorrectionFolderReady(m_order, this);
    co_return folder.value_or(QString());
}

void OrderCard::editField(const QString &field)
{
    if (!m_services.edits || isArchived())
        return;
    OrderEdits &edits = *m_services.edits;
    if (field == QLatin1String("orderDescription"))
        order_edit_dialogs::showEditDescriptionDialog(this, edits, m_order);
    else if (field == QLatin1String("orderPrice"))
        order_edit_dialogs::showEditPriceDialog(this, edits, m_order,
                                                m_order->totalCost ? m_order->totalCost->value() : 0.0);
    else if (field == QLatin1String("orderOrderer"))
        order_edit_dialogs::showEditOrdererDialog(this, edits, m_order);
    else if (field == QLatin1String("orderDeadline"))
        runDetached(order_edit_dialogs::pickDeadlineDate(this, edits, m_viewState, orderId()));
}

void OrderCard::askToRemoveSettledState()
{
    emit settledStateRemovalRequested(orderId());
    if (m_services.transitions)
        runDetached(order_status_dialogs::confirmRemoveStatementInclusion(this, *m_services.transitions, orderId()));
}

void OrderCard::refreshFromRow()
{
    if (m_thumbnail)
        m_thumbnail->setOrder(m_order);
    refreshHeader();
    refreshBadges();
    refreshBodyFromRow();
}

bool OrderCard::eventFilter(QObject *watched, QEvent *event)
{
    if (watched->objectName() != QLatin1String("settledBadge"))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        if (!m_longPress) {
            m_longPress = new QTimer(this);
            m_longPress->setSingleShot(true);
            m_longPress->setInterval(kLongPressMs);
            connect(m_longPress, &QTimer::timeout, this, &OrderCard::askToRemoveSettledState);
        }
        m_longPress->start();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease && m_longPress) {
        m_longPress->stop();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void OrderCard::addRevision()
{
    if (isArchived())
        return;
    QPointer<OrderCard> self(this);
    session_dialogs::showAddCorrectionDialog(this, m_services.chips.sessions(), orderId(), m_services.onSessionsUpdated,
                                             m_services.onTotalChanged, [self]() -> QCoro::Task<QString> {
                                                 if (!self)
                                                     co_return QString();
                                                 co_return co_await self->ensureCorrectionFolderReady();
                                             });
}

void OrderCard::addWorkSession()
{
    if (isArchived())
        return;
    session_dialogs::showAddWorkSessionDialog(this, m_services.chips.sessions(), orderId(),
                                              m_services.onSessionsUpdated, m_services.onTotalChanged);
}

engine::SwipeActions *OrderCard::wrapInSwipeActions()
{
    if (m_swipe)
        return m_swipe;
    m_swipe = new engine::SwipeActions(this);
    m_swipe->setObjectName(QStringLiteral("orderSwipe"));
    const QIcon files(AppIcons::pixmap(AppIcon::FolderOpen, AppColors::textOnPrimary(), 22, devicePixelRatioF()));
    m_swipe->setStartActions(
        {{QStringLiteral("filesAction"), files, AppColors::primary(), QString(), [this] { openOrderFilesPanel(); }}},
        0.22);
    refreshActions();
    return m_swipe;
}

void OrderCard::refreshActions()
{
    if (!m_swipe)
        return;
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    const bool open = entry && entry->open && entry->open->value();
    const bool sent = entry && entry->toAccept && entry->toAccept->value();
    const S s = S::current();
    const auto iconOf = [this](AppIcon shape) {
        return QIcon(AppIcons::pixmap(shape, AppColors::textOnPrimary(), 22, devicePixelRatioF()));
    };
    m_swipe->setEndActions(
        {{QStringLiteral("openCloseAction"), iconOf(open ? AppIcon::LockOpen : AppIcon::Lock), AppColors::primary(),
          open ? s.orderstatusclosed() : s.orderstatusopen(), [this] { toggleOpen(); }},
         {QStringLiteral("sentAction"), iconOf(sent ? AppIcon::CheckCircle : AppIcon::CheckCircleOutline),
          sent ? AppColors::orderActionAccepted() : AppColors::orderActionSend(),
          sent ? s.status_accepted() : s.status_accept(), [this] { toggleSentForApproval(); }},
         {QStringLiteral("duplicateAction"), iconOf(AppIcon::ContentCopy), AppColors::orderActionDuplicate(),
          s.orderstatusduplicate(), [this] { showDuplicateDialog(); }},
         {QStringLiteral("deleteAction"), iconOf(AppIcon::Delete), AppColors::orderActionDelete(), s.delete_(),
          [this] { confirmDelete(); }}},
        0.35);
    m_swipe->setSlidingEnabled(!isArchived());
}

void OrderCard::refreshHeader()
{
    const bool archived = isArchived();
    // The card paints its own ground: what lies on it (the note's hint) is toned for the card, not the list below.
    PaintedGround::declare(this, archived ? AppColors::orderCardArchived() : AppColors::orderCard());
    const QColor values = archived ? AppColors::mutedTextOnDark() : AppColors::textOnDark();
    m_title->setText(titleText());
    if (m_swipe)
        m_swipe->setSlidingEnabled(!archived);
    setTextColor(m_title, archived ? AppColors::errorRed() : AppColors::textOnDark());
    if (auto *folder = findChild<QLabel *>(QStringLiteral("orderFolder")))
        folder->setPixmap(AppIcons::pixmap(archived ? AppIcon::FolderOff : AppIcon::Folder,
                                           archived ? AppColors::errorRed() : AppColors::orderFolderIcon(), kIconSize,
                                           devicePixelRatioF()));
    // The description is the user's: isolated inside the program's label, and cut to the card by the ClampedLabel.
    const QString description =
        S::current().label_description() + UnicodeText::shownIsolated(present(m_order->row, o::kDescription));
    m_description->setText(description);
    const std::optional<StoredDateTime> date = StoredDateTime::parse(present(m_order->row, o::kOrderDate));
    m_date->setText(S::current().label_date() +
                    (date ? m_services.dates.format(date->instant(), DatePatternStyle::date) : QString()));
    for (QLabel *line : {static_cast<QLabel *>(m_description), m_date, m_price})
        setTextColor(line, values);
    refreshAddButtons();
    refreshPrice();
    update();
}

void OrderCard::refreshPrice()
{
    const QString price = priceText();
    if (m_price->text() != price)
        m_price->setText(price);
}

void OrderCard::refreshBadges()
{
    auto *row = static_cast<QHBoxLayout *>(m_badges->layout());
    while (QLayoutItem *item = row->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    if (!entry)
        return;
    const std::optional<QString> note = entry->note ? entry->note->value() : std::nullopt;
    if (note && !note->isEmpty()) {
        const bool overdue = entry->noteOverdue && entry->noteOverdue->value();
        row->addWidget(icon(m_badges, QStringLiteral("noteBadge"), AppIcon::StickyNote,
                            overdue ? AppColors::errorRed() : AppColors::primaryMarkOn(AppColors::orderCard())));
    }
    const std::optional<QString> sentAt = entry->toAcceptDate ? entry->toAcceptDate->value() : std::nullopt;
    auto *acceptance = new AcceptanceStatusWidget(sentAt, entry->toAccept && entry->toAccept->value() ? 1 : 0, false,
                                                  m_badges, &m_services.dates);
    acceptance->setObjectName(QStringLiteral("acceptanceBadge"));
    row->addWidget(acceptance, 0, Qt::AlignTop);
    auto *status = new QWidget(m_badges);
    status->setObjectName(QStringLiteral("statusColumn"));
    auto *column = new QVBoxLayout(status);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    const bool sent = entry->toAccept && entry->toAccept->value();
    const bool open = entry->open && entry->open->value();
    if (sent)
        column->addWidget(icon(status, QStringLiteral("sentCheck"), AppIcon::CheckCircle, AppColors::orderSentCheck()));
    else
        column->addWidget(icon(status, open ? QStringLiteral("openLock") : QStringLiteral("closedLock"),
                               open ? AppIcon::LockOpen : AppIcon::Lock,
                               open ? AppColors::primaryMarkOn(AppColors::orderCard()) : AppColors::orderClosedLock()));
    if (m_order->row.value(o::kIncludedInStatement).toInt() == 1) {
        QLabel *settled =
            icon(status, QStringLiteral("settledBadge"), AppIcon::MonetizationOn, AppColors::orderSettled());
        settled->setToolTip(S::current().order_included_in_statement_tooltip());
        settled->installEventFilter(this);
        column->addWidget(settled);
    }
    row->addWidget(status, 0, Qt::AlignTop);
    refreshActions();
    update();
}

void OrderCard::updateBody()
{
    const bool expanded = isExpanded();
    m_arrow->setPixmap(
        AppIcons::pixmap(AppIcon::ExpandMore, AppColors::primaryMarkOn(AppColors::orderCard()), 22, devicePixelRatioF())
            .transformed(QTransform().rotate(expanded ? 180 : 0)));
    const bool built = m_body->layout() != nullptr;
    if (expanded && !built) {
        buildBody();
    } else if (!expanded && built) {
        delete m_body->layout();
        for (QWidget *child : m_body->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
            delete child;
        m_orderer = nullptr;
        m_revisions = m_deadline = nullptr;
        m_addButtons.clear();
        m_revisionChips = m_workChips = nullptr;
        m_stars = nullptr;
    }
    m_body->setVisible(expanded);
}

void OrderCard::buildBody()
{
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(6);
    const QFont body = AppFonts::dmSans(AppFonts::kSmallPixels);
    const S s = S::current();
    // The orderer's name keeps to one line of the card, cut with "…" and whole in the tool tip.
    auto *orderer = new ClampedLabel(1, m_body);
    orderer->setObjectName(QStringLiteral("orderOrderer"));
    orderer->setFont(body);
    setTextColor(orderer, AppColors::textOnDark());
    m_orderer = orderer;
    column->addWidget(m_orderer);

    auto *revisionLine = new QHBoxLayout;
    m_revisions = text(m_body, QStringLiteral("orderRevisions"), body, AppColors::textOnDark());
    revisionLine->addWidget(m_revisions, 1);
    m_deadline = text(m_body, QStringLiteral("orderDeadline"), body, AppColors::textOnDark());
    m_deadline->setCursor(Qt::PointingHandCursor);
    revisionLine->addWidget(m_deadline);
    column->addLayout(revisionLine);

    const ChipList::UpdatedCallback updated = m_services.onSessionsUpdated;
    const ChipList::ChangedCallback changed = m_services.onTotalChanged;
    const std::pair<QString, QString> adds[] = {{QStringLiteral("addRevision"), s.label_corrections()},
                                                {QStringLiteral("addWorkSession"), s.label_work_sessions()}};
    for (const auto &[name, label] : adds) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        QLabel *add = icon(m_body, name, AppIcon::AddCircle, AppColors::primaryMarkOn(AppColors::orderCard()), 20);
        m_addButtons << add;
        line->addWidget(add);
        QLabel *caption = text(m_body, name + QStringLiteral("Label"), body, AppColors::textOnDark());
        caption->setText(label);
        line->addWidget(caption, 1);
        column->addLayout(line);
        const bool revisions = name == QLatin1String("addRevision");
        const engine::Rows sessions =
            !entry      ? engine::Rows()
            : revisions ? (entry->correctionSessions ? entry->correctionSessions->value() : engine::Rows())
                        : (entry->workSessions ? entry->workSessions->value() : engine::Rows());
        auto *chipRow = new SessionChipRow(m_services.chips, m_services.timer, sessions,
                                           revisions ? ChipList::kCorrectionType : ChipList::kWorkType, orderId(),
                                           updated, changed, m_body);
        chipRow->setObjectName(revisions ? QStringLiteral("revisionChips") : QStringLiteral("workChips"));
        (revisions ? m_revisionChips : m_workChips) = chipRow;
        column->addWidget(chipRow);
    }

    auto *divider = new QFrame(m_body);
    divider->setFrameShape(QFrame::HLine);
    divider->setStyleSheet(QStringLiteral("color: %1;").arg(AppColors::css(AppColors::orderCardOutline())));
    column->addWidget(divider);

    auto *noteLine = new QHBoxLayout;
    if (m_services.notes)
        noteLine->addWidget(new OrderNoteField(m_viewState, orderId(), *m_services.notes, m_body), 1);
    else
        noteLine->addStretch(1);
    m_stars = new OrderRatingStars(rating(), kStarSize, m_body);
    connect(m_stars, &OrderRatingStars::rated, this, [this](int value) { runDetached(rate(value)); });
    noteLine->addWidget(m_stars);
    column->addLayout(noteLine);

    refreshBodyFromRow();
    refreshRevisionCount();
    refreshDeadline();
    refreshAddButtons();
}

void OrderCard::refreshBodyFromRow()
{
    if (m_orderer) {
        const QString orderer =
            S::current().label_orderer() + UnicodeText::shownIsolated(present(m_order->row, o::kOrdererName));
        if (m_orderer->text() != orderer)
            m_orderer->setText(orderer);
    }
    if (m_stars && m_stars->rating() != rating())
        m_stars->setRating(rating());
}

void OrderCard::refreshRevisionCount()
{
    if (!m_revisions)
        return;
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    m_revisions->setText(S::current().label_corrections() +
                         QString::number(entry && entry->correctionCount ? entry->correctionCount->value() : 0));
}

void OrderCard::refreshDeadline()
{
    if (!m_deadline)
        return;
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    const std::optional<QString> deadline = entry && entry->deadline ? entry->deadline->value() : std::nullopt;
    const std::optional<StoredDateTime> when = deadline ? StoredDateTime::parse(*deadline) : std::nullopt;
    const S s = S::current();
    m_deadline->setText(when ? s.label_deadline(m_services.dates.format(when->instant(), DatePatternStyle::dateTime))
                             : s.label_deadline_add());
    setTextColor(m_deadline, when ? AppColors::textOnDark() : AppColors::primaryTextOn(AppColors::orderCard()));
}

void OrderCard::refreshSessions()
{
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    if (!entry)
        return;
    const auto follow = [](SessionChipRow *row, const std::unique_ptr<RowsNotifier> &sessions) {
        if (row && sessions && row->sessions() != sessions->value())
            row->setSessions(sessions->value());
    };
    follow(m_revisionChips, entry->correctionSessions);
    follow(m_workChips, entry->workSessions);
}

void OrderCard::refreshAddButtons()
{
    const Qt::CursorShape shape = isArchived() ? Qt::ArrowCursor : Qt::PointingHandCursor;
    for (QLabel *add : std::as_const(m_addButtons))
        add->setCursor(shape);
}

QCoro::Task<> OrderCard::rate(int rating)
{
    if (!m_services.rateOrder)
        co_return;
    QPointer<OrderCard> self(this);
    const qint64 id = orderId();
    const qint64 clientId = m_order->row.value(o::kClientId).toLongLong();
    std::shared_ptr<OrderEntry> rated = m_order;
    OrdersCardScreenState *state = &m_state;
    if (!(co_await m_services.rateOrder(id, clientId, rating)))
        co_return;
    rated->row.insert(o::kRating, rating);
    if (!self)
        co_return;
    // The screen's lists and a newer copy of the order the card took meanwhile show it too.
    state->synchronizeOrderField(id, o::kRating, rating);
    self->m_order->row.insert(o::kRating, rating);
    self->refreshBodyFromRow();
}

// ---- drawing and input ----

void OrderCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool archived = isArchived();
    const QRectF area = QRectF(rect()).adjusted(0.5, 3.5, -0.5, -3.5);
    painter.setPen(QPen(archived ? AppColors::orderCardArchivedOutline() : AppColors::orderCardOutline(), 0.5));
    painter.setBrush(archived ? AppColors::orderCardArchived() : AppColors::orderCard());
    painter.drawRoundedRect(area, 10, 10);
    const OrderViewState::Entry *entry = m_viewState.entry(orderId());
    painter.setPen(Qt::NoPen);
    painter.setBrush(entry && entry->barColor ? entry->barColor->value()
                                              : AppColors::primaryMarkOn(AppColors::orderCard()));
    painter.drawRoundedRect(QRectF(area.left() + 4, area.top() + kBarInset, kBarWidth, area.height() - 2 * kBarInset),
                            1.5, 1.5);
}

void OrderCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    QWidget *target = childAt(event->position().toPoint());
    if (target && target->objectName() == QLatin1String("orderFolder")) {
        openOrderDirectory();
        return;
    }
    if (target && target->objectName() == QLatin1String("addRevision")) {
        addRevision();
        return;
    }
    if (target && target->objectName() == QLatin1String("addWorkSession")) {
        addWorkSession();
        return;
    }
    static const QStringList editable{QStringLiteral("orderDescription"), QStringLiteral("orderPrice"),
                                      QStringLiteral("orderOrderer"), QStringLiteral("orderDeadline")};
    if (target && editable.contains(target->objectName())) {
        if (!isArchived())
            editField(target->objectName());
        return;
    }
    if (target && target != m_arrow && target != m_title && target != m_date && target->parentWidget() != m_badges)
        return;
    const bool expanded = !isExpanded();
    m_viewState.expandedFlag(orderId()).setValue(expanded);
    emit expandToggled(expanded);
}

} // namespace quorvel::app
