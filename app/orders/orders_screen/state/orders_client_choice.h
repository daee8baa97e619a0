#pragma once

#include "engine/db/row.h"

#include <QHash>
#include <QObject>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

class ClientStore;

// The orders screen's clients: the visible ones, the chosen one (remembered in the preferences) and their average
// ratings, each looked up once while the screen lives. The signals and the loads that follow a choice are its owner's.
class OrdersClientChoice : public QObject {
    Q_OBJECT
public:
    OrdersClientChoice(ClientStore &clients, engine::Preferences &preferences, QObject *parent = nullptr);

    // The client the list opens on: the stored one when it is among the visible clients, else the first of them.
    static std::optional<qint64> chosenClient(const engine::Rows &clients, std::optional<int> stored);

    QCoro::Task<engine::Rows> readClients();
    // The visible clients read: the ratings of the others go, and the first is chosen when none was.
    void takeClients(const engine::Rows &rows);
    // The client stored in the preferences, as chosenClient takes it.
    void chooseStoredClient();
    std::optional<int> storedClientId() const;
    void storeClientId(std::optional<qint64> clientId);
    void select(std::optional<qint64> clientId) { m_selectedClientId = clientId; }

    const engine::Rows &clients() const { return m_clients; }
    std::optional<qint64> selectedClientId() const { return m_selectedClientId; }

    // The client's average rating, looked up once while the screen lives; none while it runs or after it failed.
    std::optional<double> clientRating(qint64 clientId);
    // Looks the rating up again.
    void refreshClientAverageRating(qint64 clientId);
    bool clientRatingFailed(qint64 clientId) const { return m_failedRatings.contains(clientId); }

signals:
    // A client's average rating arrived or failed, or is looked up again.
    void ratingChanged(qint64 clientId);

private:
    QCoro::Task<> lookUpRating(qint64 clientId);

    ClientStore &m_clientStore;
    engine::Preferences &m_preferences;
    engine::Rows m_clients;
    std::optional<qint64> m_selectedClientId;
    QHash<qint64, std::optional<double>> m_ratings;
    QSet<qint64> m_failedRatings;
};

} // namespace quorvel::app
