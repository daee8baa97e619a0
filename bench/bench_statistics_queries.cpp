// The dashboard's statistics of each period and the monthly statistics of one month, on a database of
// 100,000 orders and 300,000 sessions: through the data layer, and beside it the same SQL through the raw
// sqlite3 API; and the statistics panel's whole load (every figure it shows, as a new panel reads them and with
// every figure stepped to all time).
#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/statistics_keys.h"
#include "app/data/stores/statistics_queries.h"
#include "app/stats/dashboard/statistics_widget_state.h"
#include "bench/large_register.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <vector>

using namespace quorvel;
using app::StatisticsQueries;

namespace {

constexpr int kClients = 20;
constexpr int kOrders = 100000;

// The orders run every half hour from 1 January 2020 to mid-September 2025; "now" is a Wednesday near the end.
class FixedClock final : public engine::Clock {
public:
    QDateTime now() const override { return QDateTime(QDate(2025, 9, 10), QTime(12, 0)); }
};

const QDate kMonth(2025, 8, 1);

void bindText(sqlite3_stmt *statement, int index, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    sqlite3_bind_text(statement, index, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
}

// Lays the schema down through the data layer, then fills it through the C API: clients (the last one
// hidden) created over the years, orders with costs, deadlines and acceptance times (every other one late,
// every fiftieth deleted), two work sessions and one revision session per order, and the user's goal.
struct Fixture {
    QTemporaryDir dir;
    QString path;
    FixedClock clock;

    Fixture()
    {
        engine::Clock::setInstance(&clock);
        path = bench::emptyDatabase(dir.path());
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        bench::exec(db, "BEGIN");
        bench::exec(db, "INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Studio', 20000)");
        const QDateTime first(QDate(2020, 1, 1), QTime(9, 0));
        for (int c = 1; c <= kClients; ++c)
            bench::exec(
                db, QStringLiteral("INSERT INTO klient (nazwa, created_at, is_hidden) VALUES ('Client %1', '%2', %3)")
                        .arg(c)
                        .arg(first.addDays(c * 100).toString(Qt::ISODateWithMs))
                        .arg(c == kClients ? 1 : 0)
                        .toUtf8()
                        .constData());
        sqlite3_stmt *order = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO zlecenie (klient_id, nazwisko_osoby_zamawiajacej, opis_zlecenia, "
                           "data_zlecenia, numer_zlecenia, total_cost, deadline, last_deadline, to_accept_date, "
                           "included_in_statement, is_deleted) VALUES (?, 'Kowalska', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                           -1, &order, nullptr);
        bench::SessionWriter sessions(db);
        for (int i = 0; i < kOrders; ++i) {
            const QDateTime date = first.addSecs(qint64(i) * 1800);
            const QString deadline = date.addDays(2).toString(Qt::ISODateWithMs);
            sqlite3_bind_int(order, 1, 1 + i % kClients);
            bindText(order, 2, QStringLiteral("Plakat %1").arg(i));
            bindText(order, 3, date.toString(Qt::ISODateWithMs));
            sqlite3_bind_int(order, 4, 1 + i / kClients);
            sqlite3_bind_double(order, 5, 50.0 + (i % 7) * 25.0);
            bindText(order, 6, deadline);
            bindText(order, 7, deadline);
            bindText(order, 8, date.addDays(i % 2 ? 3 : 1).toString(Qt::ISODateWithMs));
            sqlite3_bind_int(order, 9, i % 3 ? 1 : 0);
            sqlite3_bind_int(order, 10, i % 50 ? 0 : 1);
            sqlite3_step(order);
            sqlite3_reset(order);
            sessions.addFor(sqlite3_last_insert_rowid(db));
        }
        sqlite3_finalize(order);
        bench::exec(db, "COMMIT");
        // The session statements are finalized when their writer goes, after this.
        sqlite3_close_v2(db);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// The dashboard's periods, with a name for the report.
struct Period {
    const char *name;
    QString text;
};

QList<Period> periods()
{
    return QList<Period>{{"week", app::statistics_keys::kCurrentWeek},
                         {"month", app::statistics_keys::kCurrentMonth},
                         {"previous_month", app::statistics_keys::kPreviousMonth},
                         {"all_time", app::statistics_keys::kAllTime}};
}

// The statements of one statistics call, prepared once like the data layer's cached statements.
class RawStatistics {
public:
    // The period's statement is the one the data layer runs for the days, or the pass over every order.
    explicit RawStatistics(const StatisticsQueries::DayRange &days, bool onePass = false)
    {
        sqlite3_open(fixture().path.toUtf8().constData(), &m_db);
        add(onePass ? StatisticsQueries::periodSql(false) : StatisticsQueries::periodSqlFor(days), true);
        add(StatisticsQueries::newClientsSql(), true);
        add(StatisticsQueries::goalSql(), false);
    }
    ~RawStatistics()
    {
        for (const Statement &statement : m_statements)
            sqlite3_finalize(statement.handle);
        sqlite3_close(m_db);
    }

    // Runs every statement over the days and reads every value of every row.
    void run(const StatisticsQueries::DayRange &days)
    {
        QList<QByteArray> values;
        for (const QString &value : StatisticsQueries::rangeValues(days))
            values << value.toUtf8();
        for (const Statement &statement : m_statements) {
            for (int i = 0; statement.ranged && i < values.size(); ++i)
                sqlite3_bind_text(statement.handle, i + 1, values[i].constData(), values[i].size(), SQLITE_STATIC);
            while (sqlite3_step(statement.handle) == SQLITE_ROW) {
                for (int column = 0; column < sqlite3_column_count(statement.handle); ++column) {
                    switch (sqlite3_column_type(statement.handle, column)) {
                    case SQLITE_INTEGER:
                        benchmark::DoNotOptimize(sqlite3_column_int64(statement.handle, column));
                        break;
                    case SQLITE_FLOAT:
                        benchmark::DoNotOptimize(sqlite3_column_double(statement.handle, column));
                        break;
                    default:
                        benchmark::DoNotOptimize(sqlite3_column_text(statement.handle, column));
                    }
                }
            }
            sqlite3_reset(statement.handle);
        }
    }

private:
    struct Statement {
        sqlite3_stmt *handle;
        bool ranged;
    };

    void add(const QString &sql, bool ranged)
    {
        sqlite3_stmt *handle = nullptr;
        sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &handle, nullptr);
        m_statements.push_back(Statement{handle, ranged});
    }

    sqlite3 *m_db = nullptr;
    std::vector<Statement> m_statements;
};

void layerStatistics(benchmark::State &state, const QString &period)
{
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    for (auto _ : state) {
        const QVariantMap figures = QCoro::waitFor(helper.statistics().getStatistics(period));
        benchmark::DoNotOptimize(figures.size());
    }
}

void rawStatistics(benchmark::State &state, const QString &period, bool onePass)
{
    const StatisticsQueries::DayRange days =
        StatisticsQueries::periodDays(period, engine::Clock::instance().now().date());
    RawStatistics raw(days, onePass);
    for (auto _ : state)
        raw.run(days);
}

void layerMonthlyStatistics(benchmark::State &state)
{
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    const QDateTime month(kMonth, QTime(0, 0));
    for (auto _ : state) {
        const QVariantMap figures = QCoro::waitFor(helper.statistics().getMonthlyStatisticsFor(month));
        benchmark::DoNotOptimize(figures.size());
    }
}

void rawMonthlyStatistics(benchmark::State &state)
{
    const StatisticsQueries::DayRange days = StatisticsQueries::monthDays(kMonth);
    RawStatistics raw(days);
    for (auto _ : state)
        raw.run(days);
}

// One load of every figure of the statistics panel, as it reads them on the database's worker.
void panelLoad(benchmark::State &state, bool allTime)
{
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    QTemporaryDir folder;
    engine::Preferences preferences(folder.filePath(QStringLiteral("preferences.ini")));
    app::StatisticsWidgetState panel(app::StatisticsWidgetState::sourcesOf(helper), preferences, nullptr, nullptr);
    if (allTime) {
        // Two steps take each figure from this month to all time (the late orders from this week).
        for (const QString &key : app::StatisticsWidgetState::dataKeys())
            for (int step = 0; step < (key == app::statistics_panel_rules::kLateOrders ? 2 : 1); ++step)
                panel.onIntervalChanged(key);
        QCoro::waitFor(panel.loadStatistics());
    }
    for (auto _ : state) {
        QCoro::waitFor(panel.loadStatistics());
        benchmark::DoNotOptimize(panel.figures().size());
    }
}

// Each figure through the data layer, then the same statements through the C API.
void registerBenchmarks()
{
    benchmark::RegisterBenchmark("StatisticsPanel/new_panel_load", panelLoad, false)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("StatisticsPanel/all_time_load", panelLoad, true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    for (const Period &period : periods()) {
        const std::string name = std::string("Statistics/") + period.name;
        benchmark::RegisterBenchmark((name + "/layer").c_str(), layerStatistics, period.text)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((name + "/raw").c_str(), rawStatistics, period.text, false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    // The anchor that stays put: all time read by one pass over every order, through the C API.
    benchmark::RegisterBenchmark("Statistics/all_time/raw_one_pass", rawStatistics, app::statistics_keys::kAllTime,
                                 true)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("MonthlyStatistics/layer", layerMonthlyStatistics)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("MonthlyStatistics/raw", rawMonthlyStatistics)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    registerBenchmarks();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
