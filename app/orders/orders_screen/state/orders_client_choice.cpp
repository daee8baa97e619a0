#include "app/orders/orders_screen/state/orders_client_choice.h"

#include "app/core/detached_task.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/client_store.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

OrdersClientChoice::OrdersClientChoice(ClientStore &clients, engine::Preferences &preferences, QObject *parent)
    : QObject(parent), m_clientStore(clients), m_preferences(preferences)
{
}

std::optional<qint64> OrdersClientChoice::chosenClient(const engine::Rows &clients, std::optional<int> stored)
{
    std::optional<qint64> first;
    if (!clients.isEmpty())
        first = clients.first().value(client_columns::kId).toLongLong();
    std::optional<qint64> chosen = first;
    if (stored) {
        for (const engine::Row &row : clients) {
            if (row.value(client_columns::kId).toLongLong() == *stored)
                chosen = *stored;
        }
    }
    return chosen;
}

QCoro::Task<engine::Rows> OrdersClientChoice::readClients()
{
    return m_clientStore.getClients();
}

void OrdersClientChoice::takeClients(const engine::Rows &rows)
{
    m_clients = rows;
    QSet<qint64> visible;
    for (const engine::Row &row : rows)
        visible.insert(row.value(client_columns::kId).toLongLong());
    for (auto it = m_ratings.begin(); it != m_ratings.end();) {
        if (visible.contains(it.key())) {
            ++it;
        } else {
            m_failedRatings.remove(it.key());
            it = m_ratings.erase(it);
        }
    }
    if (!m_clients.isEmpty() && !m_selectedClientId)
        m_selectedClientId = m_clients.first().value(client_columns::kId).toLongLong();
}

void OrdersClientChoice::chooseStoredClient()
{
    m_selectedClientId = chosenClient(m_clients, storedClientId());
}

std::optional<int> OrdersClientChoice::storedClientId() const
{
    return m_preferences.getInt(preference_keys::kSelectedClientId);
}

void OrdersClientChoice::storeClientId(std::optional<qint64> clientId)
{
    if (clientId)
        m_preferences.setInt(preference_keys::kSelectedClientId, int(*clientId));
    else
        m_preferences.remove(preference_keys::kSelectedClientId);
}

std::optional<double> OrdersClientChoice::clientRating(qint64 clientId)
{
    const auto found = m_ratings.constFind(clientId);
    if (found != m_ratings.constEnd())
        return *found;
    m_ratings.insert(clientId, std::nullopt);
    runDetached(lookUpRating(clientId));
    return std::nullopt;
}

void OrdersClientChoice::refreshClientAverageRating(qint64 clientId)
{
    m_failedRatings.remove(clientId);
    m_ratings.insert(clientId, std::nullopt);
    runDetached(lookUpRating(clientId));
    emit ratingChanged(clientId);
}

QCoro::Task<> OrdersClientChoice::lookUpRating(qint64 clientId)
{
    QPointer<OrdersClientChoice> self(this);
    std::optional<double> rating;
    try {
        rating = co_await m_clientStore.getClientAverageRating(clientId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] rating of client" << clientId << "failed:" << error.what();
    }
    if (!self || !m_ratings.contains(clientId))
        co_return;
    m_ratings.insert(clientId, rating);
    if (!rating)
        m_failedRatings.insert(clientId);
    emit ratingChanged(clientId);
}

} // namespace quorvel::app
