#include "app/data/stores/session_store.h"

#include "app/data/db/settings_keys.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/session_columns.h"
#include "app/data/stores/session_pricing.h"

#include <QDebug>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel::app {

namespace {
using namespace session_columns;
const QString kTotalCost = QStringLiteral("total_cost");

// Everything below runs outside coroutine bodies: GCC 12 may destroy brace lists and lambdas that
// sit next to a co_await twice. Table names come only from the constants of table_names.h.

template <typename T> QVariant nullable(const std::optional<T> &value)
{
    return value ? QVariant::fromValue(*value) : QVariant();
}

struct SessionEdit {
    int sessionId = 0;
    std::optional<double> rate;
    double defaultRate = 0.0; // used when neither the call nor the row gives a rate
    std::optional<QString> description;
    std::optional<int> plannedMinutes;
    std::optional<double> fixedPrice;
    bool halfHour = true;
};

engine::Row workSessionRow(int orderId, const QString &date, double rate, const std::optional<QString> &description,
                           std::optional<int> plannedMinutes, double price)
{
    return {{kOrderId, orderId},
            {kDate, date},
            {kMinutes, 0},
            {kSeconds, 0},
            {kRate, rate},
            {kPricingType, pricing_types::kSpecialHourly},
            {kDescription, nullable(description)},
            {kPlannedMinutes, nullable(plannedMinutes)},
            {kPrice, price}};
}

engine::Row correctionSessionRow(int orderId, const QString &date, double rate,
                                 const std::optional<QString> &description, const QString &pricingType, double price)
{
    return {{kOrderId, orderId},
            {kDate, date},
            {kMinutes, 0},
            {kSeconds, 0},
            {kRate, rate},
            {kPricingType, pricingType},
            {kDescription, nullable(description)},
            {kPrice, price}};
}

// The session row (at most one) with the columns the edits and deletions need.
std::optional<engine::Row> sessionRow(engine::SqlExecutor &sql, const QString &table, int sessionId)
{
    const engine::Rows rows = sql.rawQuery(QStringLiteral("SELECT zlecenie_id, cena_sesji, czas_trwania, typ_wyceny, "
                                                          "stawka, counted FROM ") +
                                               table + QStringLiteral(" WHERE id = ? LIMIT 1"),
                                           QVariantList() << sessionId);
    if (rows.isEmpty())
        return std::nullopt;
    if (rows.first().value(kOrderId).isNull())
        throw engine::DatabaseError(QStringLiteral("session %1 belongs to no order").arg(sessionId));
    return rows.first();
}

bool isCounted(const engine::Row &row)
{
    return row.value(kCounted).toInt() == 1;
}

double rateOf(const SessionEdit &edit, const engine::Row &row)
{
    if (edit.rate)
        return *edit.rate;
    const QVariant stored = row.value(kRate);
    return stored.isNull() ? edit.defaultRate : stored.toDouble();
}

void clampOrderTotalCost(engine::SqlExecutor &sql, int orderId)
{
    sql.rawUpdate(QStringLiteral("UPDATE zlecenie SET total_cost = 0 WHERE id = ? AND total_cost < 0"), QVariantList()
                                                                                                            << orderId);
}

// A counted session's price is part of the order's total, so a new price moves the total by the
// difference. An uncounted one is not in it yet: updateTotalCost will add its price as it is then.
void moveOrderTotal(engine::SqlExecutor &sql, const engine::Row &row, double newPrice)
{
    const int orderId = row.value(kOrderId).toInt();
    if (isCounted(row))
        sql.rawUpdate(QStringLiteral("UPDATE zlecenie SET total_cost = COALESCE(total_cost, 0) - ? + ? WHERE id = ?"),
                      QVariantList() << row.value(kPrice).toDouble() << newPrice << orderId);
    clampOrderTotalCost(sql, orderId);
}

struct DurationChange {
    qint64 sessionId = 0;
    qint64 deltaSeconds = 0;
    bool work = true;
    bool halfHour = true;
};

int clampedMinutes(qint64 minutes)
{
    return static_cast<int>(std::clamp<qint64>(minutes, 0, std::numeric_limits<int>::max()));
}

// Reads the row, adds the seconds (never below zero), prices it again unless its price is fixed, writes it and
// moves the order's total. False when the row does not exist.
bool applyDuration(engine::SqlExecutor &sql, const DurationChange &change)
{
    const QString table = change.work ? tables::kWorkSessions : tables::kCorrectionSessions;
    const QString planned = change.work ? QStringLiteral(", ") + kPlannedMinutes : QString();
    const engine::Rows rows =
        sql.rawQuery(QStringLiteral("SELECT zlecenie_id, czas_trwania, czas_trwania_sekundy, "
                                    "stawka, cena_sesji, typ_wyceny, counted") +
                         planned + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE id = ? LIMIT 1"),
                     QVariantList() << change.sessionId);
    if (rows.isEmpty())
        return false;
    const engine::Row &row = rows.first();
    const qint64 total = std::max<qint64>(0, row.value(kMinutes).toLongLong() * 60 + row.value(kSeconds).toLongLong() +
                                                 change.deltaSeconds);
    const qint64 minutes = total / 60;
    const PricingType type = pricingTypeFromText(row.value(kPricingType).toString());
    const int budget = change.work ? row.value(kPlannedMinutes).toInt() : 0;
    const double newPrice = type == PricingType::Fixed
                                ? amountOf(row.value(kPrice))
                                : sessionPrice(clampedMinutes(minutes), PricingType::Hourly, amountOf(row.value(kRate)),
                                               std::nullopt, change.halfHour, std::max(0, budget));
    engine::Row values;
    values.insert(kMinutes, minutes);
    values.insert(kSeconds, total % 60);
    values.insert(kPrice, newPrice);
    sql.update(table, values, QStringLiteral("id = ?"), QVariantList() << change.sessionId);
    if (!row.value(kOrderId).isNull())
        moveOrderTotal(sql, row, newPrice);
    return true;
}

QCoro::Task<bool> postDuration(engine::Database &db, DurationChange change)
{
    return db.transaction([change](engine::SqlExecutor &sql) { return applyDuration(sql, change); });
}

QCoro::Task<qint64> insertCorrectionSession(engine::Database &db, int orderId, engine::Row values)
{
    return db.transaction([orderId, values = std::move(values)](engine::SqlExecutor &sql) {
        const qint64 id = sql.insert(tables::kCorrectionSessions, values);
        sql.rawUpdate(QStringLiteral("UPDATE zlecenie SET ilosc_sesji_poprawkowych = "
                                     "COALESCE(ilosc_sesji_poprawkowych, 0) + 1 WHERE id = ?"),
                      QVariantList() << orderId);
        return id;
    });
}

QCoro::Task<> repriceWorkSession(engine::Database &db, SessionEdit edit)
{
    return db.transaction([edit = std::move(edit)](engine::SqlExecutor &sql) {
        const std::optional<engine::Row> row = sessionRow(sql, tables::kWorkSessions, edit.sessionId);
        if (!row)
            return;
        const double rate = rateOf(edit, *row);
        // The budget floors the price only when the call keeps one: clearing it prices the time worked.
        const double price =
            sessionPrice(row->value(kMinutes).toInt(), pricingTypeFromText(row->value(kPricingType).toString()), rate,
                         std::nullopt, edit.halfHour, edit.plannedMinutes.value_or(0));
        const engine::Row values = {{kDescription, nullable(edit.description)},
                                    {kRate, rate},
                                    {kPrice, price},
                                    {kPlannedMinutes, nullable(edit.plannedMinutes)}};
        sql.update(tables::kWorkSessions, values, QStringLiteral("id = ?"), QVariantList() << edit.sessionId);
        moveOrderTotal(sql, *row, price);
    });
}

QCoro::Task<> repriceCorrectionSession(engine::Database &db, SessionEdit edit)
{
    return db.transaction([edit = std::move(edit)](engine::SqlExecutor &sql) {
        const std::optional<engine::Row> row = sessionRow(sql, tables::kCorrectionSessions, edit.sessionId);
        if (!row)
            return;
        const PricingType type = edit.fixedPrice ? PricingType::Fixed : PricingType::Hourly;
        const double rate = rateOf(edit, *row);
        const double price = sessionPrice(row->value(kMinutes).toInt(), type, rate, edit.fixedPrice, edit.halfHour);
        const engine::Row values = {
            {kDescription, nullable(edit.description)},
            {kRate, rate},
            {kPricingType, type == PricingType::Fixed ? pricing_types::kFixedPrice : pricing_types::kSpecialHourly},
            {kPrice, price}};
        sql.update(tables::kCorrectionSessions, values, QStringLiteral("id = ?"), QVariantList() << edit.sessionId);
        moveOrderTotal(sql, *row, price);
    });
}

QCoro::Task<> removeSession(engine::Database &db, QString table, int sessionId)
{
    return db.transaction([table = std::move(table), sessionId](engine::SqlExecutor &sql) {
        const std::optional<engine::Row> row = sessionRow(sql, table, sessionId);
        if (!row)
            return;
        sql.remove(table, QStringLiteral("id = ?"), QVariantList() << sessionId);
        const int orderId = row->value(kOrderId).toInt();
        // Only a counted price is part of the total; an uncounted one was never added.
        const double counted = isCounted(*row) ? row->value(kPrice).toDouble() : 0.0;
        if (table == tables::kCorrectionSessions)
            sql.rawUpdate(QStringLiteral("UPDATE zlecenie SET total_cost = COALESCE(total_cost, 0) - ?, "
                                         "ilosc_sesji_poprawkowych = CASE WHEN ilosc_sesji_poprawkowych > 0 "
                                         "THEN ilosc_sesji_poprawkowych - 1 ELSE 0 END WHERE id = ?"),
                          QVariantList() << counted << orderId);
        else
            sql.rawUpdate(QStringLiteral("UPDATE zlecenie SET total_cost = COALESCE(total_cost, 0) - ? WHERE id = ?"),
                          QVariantList() << counted << orderId);
        clampOrderTotalCost(sql, orderId);
    });
}

engine::Row startTimeRow(const QString &startTime)
{
    engine::Row row;
    row.insert(kStartTime, startTime);
    return row;
}

QString placeholders(qsizetype count)
{
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
}

// Sums the prices of one table's uncounted sessions of the order and marks exactly those counted.
double countSessions(engine::SqlExecutor &sql, const QString &table, int orderId)
{
    const engine::Rows rows = sql.rawQuery(QStringLiteral("SELECT id, cena_sesji FROM ") + table +
                                               QStringLiteral(" WHERE zlecenie_id = ? AND counted = 0 ORDER BY id"),
                                           QVariantList() << orderId);
    if (rows.isEmpty())
        return 0.0;
    double sum = 0.0;
    QVariantList ids;
    for (const engine::Row &row : rows) {
        sum += row.value(kPrice).toDouble();
        ids << row.value(kId);
    }
    sql.rawUpdate(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET counted = 1 WHERE id IN (") +
                      placeholders(ids.size()) + QStringLiteral(")"),
                  ids);
    return sum;
}

QCoro::Task<> countOrderSessions(engine::Database &db, int orderId)
{
    return db.transaction([orderId](engine::SqlExecutor &sql) {
        const engine::Rows order =
            sql.rawQuery(QStringLiteral("SELECT total_cost FROM zlecenie WHERE id = ?"), QVariantList() << orderId);
        if (order.isEmpty())
            return;
        const double added = countSessions(sql, tables::kWorkSessions, orderId) +
                             countSessions(sql, tables::kCorrectionSessions, orderId);
        sql.rawUpdate(QStringLiteral("UPDATE zlecenie SET total_cost = COALESCE(total_cost, 0) + ? WHERE id = ?"),
                      QVariantList() << added << orderId);
    });
}

// The default rate as stored: a decimal number with a point; anything else prices at 0.
double parseRate(const std::optional<QString> &text)
{
    if (!text)
        return 0.0;
    bool ok = false;
    const double rate = text->trimmed().toDouble(&ok);
    return ok && std::isfinite(rate) ? rate : 0.0;
}
} // namespace

SessionStore::SessionStore(DatabaseProvider database, SettingReader readSetting, HalfHourFlag halfHourPricing)
    : m_database(std::move(database)), m_readSetting(std::move(readSetting)),
      m_halfHourPricing(std::move(halfHourPricing))
{
}

double SessionStore::calculateSessionPrice(int minutes, const QString &pricingType, double rate,
                                           std::optional<double> fixedPrice) const
{
    return sessionPrice(minutes, pricingTypeFromText(pricingType), rate, fixedPrice, m_halfHourPricing());
}

QCoro::Task<double> SessionStore::resolveRate(std::optional<double> rate)
{
    if (rate)
        co_return *rate;
    const std::optional<QString> stored = co_await m_readSetting(settings_keys::kDefaultRate);
    co_return parseRate(stored);
}

QCoro::Task<qint64> SessionStore::insertWorkSession(int orderId, QString date, std::optional<double> rate,
                                                    std::optional<QString> description,
                                                    std::optional<int> plannedMinutes)
{
    const double resolved = co_await resolveRate(rate);
    const int budget = plannedMinutes && *plannedMinutes > 0 ? *plannedMinutes : 0;
    const double price = calculateSessionPrice(budget, pricing_types::kSpecialHourly, resolved);
    const engine::Row values = workSessionRow(orderId, date, resolved, description, plannedMinutes, price);
    auto db = co_await m_database();
    co_return co_await db->insert(tables::kWorkSessions, values);
}

QCoro::Task<qint64> SessionStore::insertSession(int orderId, QString date, std::optional<QString> description,
                                                QString pricingType, std::optional<double> rate,
                                                std::optional<double> fixedPrice)
{
    const double resolved = co_await resolveRate(rate);
    const double price = calculateSessionPrice(0, pricingType, resolved, fixedPrice);
    engine::Row values = correctionSessionRow(orderId, date, resolved, description, pricingType, price);
    auto db = co_await m_database();
    co_return co_await insertCorrectionSession(*db, orderId, std::move(values));
}

QCoro::Task<> SessionStore::updateWorkSessionEntry(std::optional<double> rate, std::optional<QString> description,
                                                   std::optional<int> plannedMinutes, int sessionId)
{
    return editSession(SessionKind::work, sessionId, rate, std::move(description), plannedMinutes, std::nullopt);
}

QCoro::Task<> SessionStore::updateCorrectionSessionEntry(std::optional<double> fixedPrice, std::optional<double> rate,
                                                         std::optional<QString> description, int sessionId)
{
    return editSession(SessionKind::correction, sessionId, rate, std::move(description), std::nullopt, fixedPrice);
}

QCoro::Task<> SessionStore::editSession(SessionKind kind, int sessionId, std::optional<double> rate,
                                        std::optional<QString> description, std::optional<int> plannedMinutes,
                                        std::optional<double> fixedPrice)
{
    SessionEdit edit;
    edit.sessionId = sessionId;
    edit.rate = rate;
    edit.description = std::move(description);
    edit.plannedMinutes = plannedMinutes;
    edit.fixedPrice = fixedPrice;
    if (!rate)
        edit.defaultRate = co_await resolveRate(std::nullopt);
    edit.halfHour = m_halfHourPricing();
    auto db = co_await m_database();
    if (kind == SessionKind::work)
        co_await repriceWorkSession(*db, std::move(edit));
    else
        co_await repriceCorrectionSession(*db, std::move(edit));
}

QCoro::Task<> SessionStore::deleteWorkSession(int sessionId)
{
    co_await deleteSession(tables::kWorkSessions, sessionId);
}

QCoro::Task<> SessionStore::deleteCorrectionSession(int sessionId)
{
    co_await deleteSession(tables::kCorrectionSessions, sessionId);
}

QCoro::Task<> SessionStore::deleteSession(QString table, int sessionId)
{
    auto db = co_await m_database();
    co_await removeSession(*db, std::move(table), sessionId);
}

QCoro::Task<> SessionStore::updateTotalCost(int orderId)
{
    try {
        auto db = co_await m_database();
        co_await countOrderSessions(*db, orderId);
    } catch (const std::exception &error) {
        qWarning() << "Counting the sessions of order" << orderId << "failed:" << error.what();
    } catch (...) {
        qWarning() << "Counting the sessions of order" << orderId << "failed";
    }
}

QCoro::Task<bool> SessionStore::addSessionSeconds(SessionKind kind, qint64 sessionId, qint64 deltaSeconds)
{
    DurationChange change;
    change.sessionId = sessionId;
    change.deltaSeconds = deltaSeconds;
    change.work = kind == SessionKind::work;
    change.halfHour = m_halfHourPricing();
    auto db = co_await m_database();
    co_return co_await postDuration(*db, change);
}

QCoro::Task<> SessionStore::setSessionStartTime(SessionKind kind, qint64 sessionId, QString startTime)
{
    const QString table = kind == SessionKind::correction ? tables::kCorrectionSessions : tables::kWorkSessions;
    const engine::Row values = startTimeRow(startTime);
    const QVariantList whereArgs = QVariantList() << sessionId;
    auto db = co_await m_database();
    co_await db->update(table, values, QStringLiteral("id = ?"), whereArgs);
}

} // namespace quorvel::app
