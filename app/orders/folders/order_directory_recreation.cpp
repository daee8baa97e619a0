#include "app/orders/folders/order_directory_recreation.h"

#include "app/data/storage/file_manager.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"
#include "app/data/stores/order_store.h"

namespace quorvel::app {

namespace o = order_columns;

namespace {
bool missing(const QVariant &value)
{
    return !value.isValid() || value.isNull();
}

QString clientNameFromList(const engine::Row &metadata, const engine::Rows &clients)
{
    const QVariant clientId = metadata.value(o::kClientId);
    if (missing(clientId))
        return QString();
    for (const engine::Row &client : clients)
        if (client.value(client_columns::kId).toLongLong() == clientId.toLongLong())
            return client.value(client_columns::kName).toString();
    return QString();
}
} // namespace

std::optional<OrderDirectoryRecreation::Names> OrderDirectoryRecreation::namesFor(const engine::Row &metadata,
                                                                                  const engine::Rows &clients)
{
    const QVariant client = metadata.value(o::kClientName);
    QString clientName = missing(client) ? QString() : client.toString();
    if (clientName.trimmed().isEmpty())
        clientName = clientNameFromList(metadata, clients);
    const QVariant number = metadata.value(o::kNumber);
    const QVariant orderer = metadata.value(o::kOrdererName);
    const QVariant createdAt = metadata.value(o::kOrderDate);
    // Without a client name the order folder would land in the catalog itself, beside the client folders.
    if (clientName.trimmed().isEmpty() || missing(number) || missing(orderer) || missing(createdAt))
        return std::nullopt;
    Names names;
    names.clientName = clientName;
    names.orderNumber = number.toString();
    names.ordererName = orderer.toString();
    names.createdAt = createdAt.toString();
    names.description = metadata.value(o::kDescription).toString();
    return names;
}

QCoro::Task<std::optional<QString>> OrderDirectoryRecreation::recreate(OrderStore &orders, FileManager &files,
                                                                       qint64 orderId, engine::Rows clients)
{
    const std::optional<engine::Row> metadata = co_await orders.getOrderDirectoryMetadata(orderId);
    if (!metadata)
        co_return std::nullopt;
    const std::optional<Names> names = namesFor(*metadata, clients);
    if (!names)
        co_return std::nullopt;
    const QString workFolder = co_await files.createOrderDirectory(
        names->clientName, names->orderNumber, names->ordererName, names->createdAt, names->description);
    co_await orders.updateOrderFolderPath(orderId, workFolder);
    co_return workFolder;
}

} // namespace quorvel::app
