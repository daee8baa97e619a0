#include "app/orders/orders_screen/order_entry.h"

#include "app/data/stores/order_columns.h"

namespace quorvel::app {

bool OrderEntry::hasId() const
{
    const QVariant id = row.value(order_columns::kId);
    return id.isValid() && !id.isNull();
}

qint64 OrderEntry::id() const
{
    return row.value(order_columns::kId).toLongLong();
}

} // namespace quorvel::app
