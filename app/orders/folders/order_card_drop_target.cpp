#include "app/orders/folders/order_card_drop_target.h"

#include "app/core/detached_task.h"
#include "app/data/stores/order_columns.h"
#include "app/orders/card/order_card.h"
#include "app/orders/command_center/command_center_order_card.h"
#include "app/orders/command_center/command_center_state.h"
#include "app/orders/folders/order_flags.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/shell/drop_zone_manager.h"
#include "app/ui/folder_drop/copy_only_drop.h"
#include "app/ui/state/flag_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/loading_ring.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>

namespace quorvel::app {

namespace o = order_columns;

namespace {

const char *const kTargetProperty = "quorvelOrderCardDropTarget";

// Told whenever a batch on any card starts or ends, so that a card made again while its batch runs stops showing it.
ChangeNotifier &busyChanges()
{
    static ChangeNotifier notifier;
    return notifier;
}

bool hasFolderPath(const engine::Row &row)
{
    const QVariant value = row.value(o::kFolderPath);
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

// The order's id when the row holds a whole number there.
std::optional<qint64> idOf(const engine::Row &row)
{
    const QVariant value = row.value(o::kId);
    if (value.typeId() != QMetaType::LongLong && value.typeId() != QMetaType::Int)
        return std::nullopt;
    return value.toLongLong();
}

QCoro::Task<> runBatch(std::function<void(bool)> setBusy, std::function<QCoro::Task<>(QStringList)> handle,
                       QStringList paths)
{
    try {
        co_await handle(paths);
    } catch (...) {
        setBusy(false);
        busyChanges().notify();
        throw;
    }
    setBusy(false);
    busyChanges().notify();
}

QCoro::Task<> handleOrderCardDrop(OrderFolderDrop drop, QPointer<QWidget> screen, QPointer<OrderViewState> viewState,
                                  std::shared_ptr<OrderEntry> order, QStringList paths)
{
    const OrderFolderDrop::BatchOutcome outcome = co_await drop.handleCardDrop(screen, order, paths);
    if (outcome.copied == 0 || !viewState || !order)
        co_return;
    // The card's picture comes from the folder: it is read again.
    OrderViewState::Entry *entry = viewState->entry(order->id());
    if (entry && entry->thumbnailRefresh)
        entry->thumbnailRefresh->setValue(!entry->thumbnailRefresh->value());
}

QCoro::Task<> handleCommandCenterCardDrop(OrderFolderDrop drop, QPointer<QWidget> screen,
                                          std::function<void()> reactivateZone, engine::Row row, QStringList paths)
{
    reactivateZone();
    auto order = std::make_shared<OrderEntry>();
    order->row = row;
    try {
        co_await drop.handleCardDrop(screen, order, paths);
    } catch (...) {
        if (screen)
            reactivateZone();
        throw;
    }
    if (screen)
        reactivateZone();
}

} // namespace

OrderCardDropTarget::OrderCardDropTarget(QWidget *card, Hooks hooks)
    : QWidget(card), m_card(card), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("orderCardDropTarget"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    m_ring = new LoadingRing(this);
    m_ring->setObjectName(QStringLiteral("dropProgress"));
    card->setAcceptDrops(true);
    card->installEventFilter(this);
    card->setProperty(kTargetProperty, QVariant::fromValue<QObject *>(this));
    connect(&busyChanges(), &ChangeNotifier::changed, this, &OrderCardDropTarget::refresh);
    refresh();
}

OrderCardDropTarget *OrderCardDropTarget::attach(QWidget *card, Hooks hooks)
{
    if (!card)
        return nullptr;
    if (OrderCardDropTarget *existing = of(card))
        return existing;
    return new OrderCardDropTarget(card, std::move(hooks));
}

OrderCardDropTarget *OrderCardDropTarget::of(const QWidget *card)
{
    return card ? qobject_cast<OrderCardDropTarget *>(card->property(kTargetProperty).value<QObject *>()) : nullptr;
}

OrderCardDropTarget *OrderCardDropTarget::attachToOrderCard(OrderCard *card, OrderViewState &viewState,
                                                            DropZoneManager &zones, OrderFolderDrop drop,
                                                            QWidget *screen)
{
    QPointer<OrderCard> guard(card);
    QPointer<OrderViewState> state(&viewState);
    QPointer<QWidget> context(screen);
    const qint64 id = card->orderId();
    Hooks hooks;
    hooks.zones = &zones;
    hooks.zoneId = DropZoneManager::kOrdersCard;
    hooks.acceptsDrops = [guard] {
        const std::shared_ptr<OrderEntry> order = guard ? guard->order() : nullptr;
        return order && hasFolderPath(order->row) && !order_flags::isOrderArchived(order->row);
    };
    hooks.hoverFlag = [state, id]() -> FlagNotifier * {
        OrderViewState::Entry *entry = state ? state->entry(id) : nullptr;
        if (!entry)
            return nullptr;
        if (!entry->dropTarget)
            entry->dropTarget = std::make_unique<FlagNotifier>();
        return entry->dropTarget.get();
    };
    hooks.isBusy = [state, id] {
        const OrderViewState::Entry *entry = state ? state->entry(id) : nullptr;
        return entry && entry->dropInProgress;
    };
    hooks.setBusy = [state, id](bool busy) {
        if (OrderViewState::Entry *entry = state ? state->entry(id) : nullptr)
            entry->dropInProgress = busy;
    };
    hooks.handleDrop = [drop, context, state, guard](QStringList paths) {
        return handleOrderCardDrop(drop, context, state, guard ? guard->order() : nullptr, std::move(paths));
    };
    hooks.inset = QMarginsF(0.5, 3.5, 0.5, 3.5);
    hooks.radius = 10;
    return attach(card, std::move(hooks));
}

OrderCardDropTarget *OrderCardDropTarget::attachToCommandCenterCard(CommandCenterOrderCard *card,
                                                                    CommandCenterState &state, DropZoneManager &zones,
                                                                    OrderFolderDrop drop, QWidget *screen,
                                                                    std::function<void()> reactivateZone)
{
    const engine::Row row = card->row();
    const std::optional<qint64> id = idOf(row);
    QPointer<CommandCenterState> holder(&state);
    QPointer<QWidget> context(screen);
    Hooks hooks;
    hooks.zones = &zones;
    hooks.zoneId = DropZoneManager::kCommandCenter;
    hooks.acceptsDrops = [row, id] {
        return id.has_value() && hasFolderPath(row) && !order_flags::isOrderArchived(row);
    };
    hooks.hoverFlag = [holder, id]() -> FlagNotifier * { return holder && id ? &holder->dropHoverFlag(*id) : nullptr; };
    hooks.isBusy = [holder, id] { return holder && id && holder->isDropInProgress(*id); };
    hooks.setBusy = [holder, id](bool busy) {
        if (holder && id)
            holder->setDropInProgress(*id, busy);
    };
    hooks.handleDrop = [drop, context, reactivateZone, row](QStringList paths) {
        return handleCommandCenterCardDrop(drop, context, reactivateZone, row, std::move(paths));
    };
    hooks.inset = QMarginsF(0.5, 0.5, 0.5, 0.5);
    hooks.radius = 8;
    return attach(card, std::move(hooks));
}

bool OrderCardDropTarget::isBusy() const
{
    return m_hooks.isBusy && m_hooks.isBusy();
}

bool OrderCardDropTarget::zoneIsActive() const
{
    return m_hooks.zones && m_hooks.zones->isActive(m_hooks.zoneId);
}

void OrderCardDropTarget::setHovered(bool hovered)
{
    m_hovered = hovered;
    if (m_hooks.hoverFlag)
        if (FlagNotifier *flag = m_hooks.hoverFlag())
            flag->setValue(hovered);
    refresh();
}

void OrderCardDropTarget::refresh()
{
    const bool busy = isBusy();
    m_ring->setVisible(busy);
    if (m_card)
        setGeometry(m_card->rect());
    m_ring->setGeometry(rect());
    setVisible(m_hovered || busy);
    if (isVisible())
        raise();
    update();
}

bool OrderCardDropTarget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_card)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter: {
        auto *enter = static_cast<QDragEnterEvent *>(event);
        // Dropped files are copied, never moved away from where they were.
        if (!zoneIsActive() || !m_hooks.acceptsDrops || !m_hooks.acceptsDrops() ||
            OrderFolderDrop::droppedPaths(*enter->mimeData()).isEmpty() || !CopyOnlyDrop::accept(*enter)) {
            enter->ignore();
            return true;
        }
        setHovered(true);
        return true;
    }
    case QEvent::DragMove: {
        auto *move = static_cast<QDragMoveEvent *>(event);
        CopyOnlyDrop::accept(*move);
        return true;
    }
    case QEvent::DragLeave:
        if (m_hovered)
            setHovered(false);
        event->accept();
        return true;
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (m_hovered)
            setHovered(false);
        const QStringList paths = OrderFolderDrop::droppedPaths(*drop->mimeData());
        if (!zoneIsActive() || !m_hooks.acceptsDrops || !m_hooks.acceptsDrops() || isBusy() || paths.isEmpty() ||
            !m_hooks.handleDrop || !CopyOnlyDrop::accept(*drop)) {
            drop->ignore();
            return true;
        }
        dropPaths(paths);
        return true;
    }
    case QEvent::Resize:
    case QEvent::Show:
        refresh();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OrderCardDropTarget::dropPaths(const QStringList &paths)
{
    if (m_hooks.setBusy)
        m_hooks.setBusy(true);
    busyChanges().notify();
    const std::function<void(bool)> setBusy = m_hooks.setBusy ? m_hooks.setBusy : [](bool) {};
    runDetached(runBatch(setBusy, m_hooks.handleDrop, paths));
}

void OrderCardDropTarget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF body = QRectF(rect()).marginsRemoved(m_hooks.inset);
    if (m_hovered) {
        QColor tint = AppColors::primary();
        tint.setAlpha(m_hooks.hoverAlpha);
        painter.setBrush(tint);
        painter.drawRoundedRect(body, m_hooks.radius, m_hooks.radius);
    }
    if (isBusy()) {
        QColor veil = AppColors::shade();
        veil.setAlphaF(kVeilOpacity);
        painter.setBrush(veil);
        painter.drawRoundedRect(body, m_hooks.radius, m_hooks.radius);
    }
}

} // namespace quorvel::app
