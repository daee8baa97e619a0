#pragma once

#include "engine/db/database.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

// The work and revision sessions of orders: creating, re-pricing and deleting them, and keeping the
// order's running total and revision count in step. Every change of a total runs in one transaction
// with the reads it depends on, so interleaved operations on one order never lose or double money.
class SessionStore {
public:
    enum class SessionKind { work, correction };

    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;
    using SettingReader = std::function<QCoro::Task<std::optional<QString>>(QString key)>;
    using HalfHourFlag = std::function<bool()>;

    // `readSetting` answers a setting or absent without failing; `halfHourPricing` is read each time
    // a price is computed.
    SessionStore(DatabaseProvider database, SettingReader readSetting, HalfHourFlag halfHourPricing);

    QCoro::Task<qint64> insertWorkSession(int orderId, QString date, std::optional<double> rate,
                                          std::optional<QString> description, std::optional<int> plannedMinutes);
    QCoro::Task<qint64> insertSession(int orderId, QString date, std::optional<QString> description,
                                      QString pricingType, std::optional<double> rate,
                                      std::optional<double> fixedPrice);
    QCoro::Task<> updateWorkSessionEntry(std::optional<double> rate, std::optional<QString> description,
                                         std::optional<int> plannedMinutes, int sessionId);
    QCoro::Task<> updateCorrectionSessionEntry(std::optional<double> fixedPrice, std::optional<double> rate,
                                               std::optional<QString> description, int sessionId);
    QCoro::Task<> deleteWorkSession(int sessionId);
    QCoro::Task<> deleteCorrectionSession(int sessionId);
    // Adds the prices of the order's uncounted sessions to its total and marks them counted; never
    // fails.
    QCoro::Task<> updateTotalCost(int orderId);

    // The one rule for time worked on a session: adds the seconds (a negative count takes them off, never below
    // zero), prices the session again at its whole minutes (a fixed price stays) and moves its order's total by the
    // change of price when the session is counted, the total never below zero; all in one transaction, so updates of
    // one session are applied one after the other. False when the session does not exist.
    QCoro::Task<bool> addSessionSeconds(SessionKind kind, qint64 sessionId, qint64 deltaSeconds);
    // Sets when the session was started (ISO-8601 local text); its time and price stay as they are.
    QCoro::Task<> setSessionStartTime(SessionKind kind, qint64 sessionId, QString startTime);

private:
    double calculateSessionPrice(int minutes, const QString &pricingType, double rate,
                                 std::optional<double> fixedPrice = std::nullopt) const;
    // The given rate, else the default rate setting (absent or unreadable: 0).
    QCoro::Task<double> resolveRate(std::optional<double> rate);
    // Changes a session's rate and description (and the kind's own field) and prices it again.
    QCoro::Task<> editSession(SessionKind kind, int sessionId, std::optional<double> rate,
                              std::optional<QString> description, std::optional<int> plannedMinutes,
                              std::optional<double> fixedPrice);
    QCoro::Task<> deleteSession(QString table, int sessionId);

    DatabaseProvider m_database;
    SettingReader m_readSetting;
    HalfHourFlag m_halfHourPricing;
};

} // namespace quorvel::app
