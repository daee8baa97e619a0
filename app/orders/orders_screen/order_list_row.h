#pragma once

#include "app/orders/orders_screen/order_entry.h"

#include <QDateTime>
#include <QWidget>

#include <functional>
#include <memory>

class QLabel;

namespace quorvel::app {

class OrderViewState;

// One order of the orders list as a plain row, until the order card takes its place: the order's bar colour down
// its left edge, its number and client, its description, its deadline and its total. It follows the order's bar
// colour, deadline, expanded flag and total as they change; an expanded order is drawn highlighted.
class OrderListRow : public QWidget {
    Q_OBJECT
public:
    using DateFormatter = std::function<QString(const QDateTime &)>;

    OrderListRow(std::shared_ptr<OrderEntry> order, OrderViewState &viewState, QString clientName,
                 DateFormatter formatDate, QWidget *parent = nullptr);

    qint64 orderId() const { return m_order->id(); }
    // Takes the displayed list's newer copy of the same order.
    void setOrder(std::shared_ptr<OrderEntry> order);
    void refresh();

    // What the row shows, for tests.
    QString numberText() const;
    QString deadlineText() const;
    QString totalText() const;
    bool isExpanded() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void listen();

    std::shared_ptr<OrderEntry> m_order;
    OrderViewState &m_viewState;
    QString m_clientName;
    DateFormatter m_formatDate;
    QLabel *m_number;
    QLabel *m_client;
    QLabel *m_description;
    QLabel *m_deadline;
    QLabel *m_total;
};

} // namespace quorvel::app
