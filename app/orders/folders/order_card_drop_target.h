#pragma once

#include "app/orders/folders/order_folder_drop.h"

#include <QMarginsF>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app {

class CommandCenterOrderCard;
class CommandCenterState;
class DropZoneManager;
class FlagNotifier;
class LoadingRing;
class OrderCard;
class OrderViewState;

// Makes an order's card a target for files dragged from the desktop. While files are dragged over it the card is
// tinted in the primary colour; while a dropped batch is being handled it is veiled dark with a turning ring, and a
// second drop on it is ignored (other cards still take theirs). Nothing reacts while another drop zone than the
// screen's is on top of the zone stack (a files panel or another page over the screen), or while the card does not
// take drops (an archived order, an order without a folder).
//
// The target is a layer over the card, a child of it that lets pointer input through; it draws only while hovered
// or busy. The hover and busy flags live in the screen's state, so a card made again keeps showing a batch under way.
// attach() with hooks of its own makes any widget such a target (the files panel's listing, with its own zone).
class OrderCardDropTarget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHoverAlpha = 36;
    static constexpr double kVeilOpacity = 0.35;

    struct Hooks {
        DropZoneManager *zones = nullptr;
        // The screen's zone: "drop_zone_orders_card" or "drop_zone_command_center".
        QString zoneId;
        // Whether the card takes drops now.
        std::function<bool()> acceptsDrops;
        // The order's drop-hover flag (made when missing); may answer none.
        std::function<FlagNotifier *()> hoverFlag;
        // The order's batch under way, as the screen keeps it.
        std::function<bool()> isBusy;
        std::function<void(bool busy)> setBusy;
        // Handles the dropped paths; the busy flag is cleared when it ends or fails.
        std::function<QCoro::Task<>(QStringList paths)> handleDrop;
        // Where the card draws its rounded body within its rectangle, and the radius of its corners.
        QMarginsF inset;
        qreal radius = 10;
        // The strength of the hover tint, of 255.
        int hoverAlpha = kHoverAlpha;
    };

    // Lays the target over the card; it lives and goes with the card.
    static OrderCardDropTarget *attach(QWidget *card, Hooks hooks);

    // The orders screen's card: flags in the order's view state, zone "drop_zone_orders_card"; a batch handled
    // through `drop` with `screen` as the context, and the card's picture read again when something was copied.
    static OrderCardDropTarget *attachToOrderCard(OrderCard *card, OrderViewState &viewState, DropZoneManager &zones,
                                                  OrderFolderDrop drop, QWidget *screen);
    // The command center's card: flags in its state, zone "drop_zone_command_center"; the zone is put back on top
    // (reactivateZone) before a batch and after it.
    static OrderCardDropTarget *attachToCommandCenterCard(CommandCenterOrderCard *card, CommandCenterState &state,
                                                          DropZoneManager &zones, OrderFolderDrop drop, QWidget *screen,
                                                          std::function<void()> reactivateZone);

    // The target of a card, or none.
    static OrderCardDropTarget *of(const QWidget *card);

    bool isHovered() const { return m_hovered; }
    bool isBusy() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    OrderCardDropTarget(QWidget *card, Hooks hooks);
    bool zoneIsActive() const;
    void setHovered(bool hovered);
    void refresh();
    void dropPaths(const QStringList &paths);

    QPointer<QWidget> m_card;
    Hooks m_hooks;
    LoadingRing *m_ring = nullptr;
    bool m_hovered = false;
};

} // namespace quorvel::app
