#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/order_queries.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QRandomGenerator>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {
QStringList column(const engine::Rows &rows, const QString &name)
{
    QStringList values;
    for (const engine::Row &row : rows)
        values << row.value(name).toString();
    return values;
}

QStringList sortedIds(const QVariant &joined)
{
    QStringList ids = joined.toString().split(QLatin1Char(','));
    ids.sort();
    return ids;
}

QDateTime at(int day, int hour, int minute = 0)
{
    return QDateTime(QDate(2024, 3, day), QTime(hour, minute));
}

// The order list as it was read before it took the page's orders first: everything joined and
// grouped, then sorted and cut. Orders of one date came in the order of its plan, which on a file
// without the query indexes was by id.
QString formerPageSql(bool withRange)
{
    return QStringLiteral("SELECT z.id, z.opis_zlecenia, z.data_zlecenia, z.cena, z.total_cost, z.to_accept_date, "
                          "k.nazwa AS klient_nazwa, z.nazwisko_osoby_zamawiajacej, z.ilosc_sesji_poprawkowych, "
                          "z.numer_zlecenia, z.sciezka_katalogu, z.is_deleted, z.is_closed, z.deadline, z.is_finish, "
                          "z.to_accept, z.included_in_statement, GROUP_CONCAT(DISTINCT sp.id) AS correctionSessions, "
                          "GROUP_CONCAT(DISTINCT s.id) AS workSessions "
                          "FROM zlecenie z INNER JOIN klient k ON z.klient_id = k.id "
                          "LEFT JOIN sesje_poprawkowe sp ON sp.zlecenie_id = z.id "
                          "LEFT JOIN sesje_pracy s ON s.zlecenie_id = z.id "
                          "WHERE z.klient_id = ? AND z.is_deleted = 0") +
           (withRange ? QStringLiteral(" AND z.data_zlecenia BETWEEN ? AND ?") : QString()) +
           QStringLiteral(" GROUP BY z.id ORDER BY z.data_zlecenia DESC LIMIT ? OFFSET ?");
}

// The client's orders as the search read them before.
QString formerSearchSql(bool withRange)
{
    return QStringLiteral("SELECT * FROM zlecenie WHERE klient_id = ? AND is_deleted = 0") +
           (withRange ? QStringLiteral(" AND data_zlecenia BETWEEN ? AND ?") : QString()) +
           QStringLiteral(" ORDER BY data_zlecenia DESC");
}

QVariantList clientAndRange(qint64 clientId, const QDateTime &start, const QDateTime &end)
{
    QVariantList args{clientId};
    if (start.isValid())
        args << start.toString(Qt::ISODateWithMs) << end.date().toString(Qt::ISODate) + QStringLiteral("T23:59:59.999");
    return args;
}
} // namespace

class TestOrderQueries : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;

    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }
    static OrderQueries &queries() { return DatabaseHelper::instance().orderQueries(); }

    void addClient(qint64 id, const QString &name = QStringLiteral("Atelier"))
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, directory_path) VALUES (%1, '%2', '/k/%2')")
                        .arg(id)
                        .arg(name));
    }
    void addOrder(qint64 id, qint64 clientId, const QString &date, int number = 1,
                  const QString &description = QStringLiteral("Ulotka"), const QString &orderer = QStringLiteral("Ewa"),
                  int deleted = 0)
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, data_zlecenia, numer_zlecenia, "
                                   "opis_zlecenia, nazwisko_osoby_zamawiajacej, is_deleted, total_cost) "
                                   "VALUES (%1, %2, '%3', %4, '%5', '%6', %7, 120.5)")
                        .arg(id)
                        .arg(clientId)
                        .arg(date)
                        .arg(number)
                        .arg(description, orderer)
                        .arg(deleted));
    }
    void addSession(const QString &table, qint64 id, qint64 orderId, const QString &date = QStringLiteral("2024-03-01"))
    {
        file().exec(QStringLiteral("INSERT INTO %1 (id, zlecenie_id, data_sesji) VALUES (%2, %3, '%4')")
                        .arg(table)
                        .arg(id)
                        .arg(orderId)
                        .arg(date));
    }

    // A register of a few hundred orders: of a client, of a hidden client and of a client whose row
    // is missing; a dozen dates, so that many orders share one, a few orders without a date, some
    // deleted; sessions of both kinds added in no order of their orders.
    void addRegister()
    {
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, is_hidden) VALUES (2, 'Ukryty', 1)"));
        QRandomGenerator random(20240301);
        QStringList script(QStringLiteral("BEGIN"));
        const QList<int> clients{1, 1, 2, 9};
        for (int id = 1; id <= 400; ++id) {
            const QString date = random.bounded(40) == 0 ? QStringLiteral("NULL")
                                                         : QStringLiteral("'2024-03-%1T%2:00:00.000'")
                                                               .arg(1 + random.bounded(6), 2, 10, QLatin1Char('0'))
                                                               .arg(random.bounded(2) == 0 ? 10 : 15);
            script << QStringLiteral("INSERT INTO zlecenie (id, klient_id, data_zlecenia, numer_zlecenia, "
                                     "opis_zlecenia, is_deleted, is_finish, total_cost) "
                                     "VALUES (%1, %2, %3, %1, 'Plakat %1', %4, %5, %1 * 1.5)")
                          .arg(id)
                          .arg(clients.at(random.bounded(clients.size())))
                          .arg(date)
                          .arg(random.bounded(8) == 0 ? 1 : 0)
                          .arg(random.bounded(4) == 0 ? 1 : 0);
        }
        for (int session = 0; session < 700; ++session)
            script << QStringLiteral("INSERT INTO %1 (zlecenie_id) VALUES (%2)")
                          .arg(random.bounded(2) == 0 ? QStringLiteral("sesje_pracy")
                                                      : QStringLiteral("sesje_poprawkowe"))
                          .arg(1 + random.bounded(400));
        script << QStringLiteral("COMMIT");
        file().exec(script.join(QStringLiteral(";\n")));
    }

    // A copy of the file as files were before the query indexes.
    std::shared_ptr<engine::Database> copyWithoutQueryIndexes()
    {
        const QString path = m_folder + QStringLiteral("/without_indexes.db");
        file().exec(QStringLiteral("VACUUM INTO '%1'").arg(path));
        SqliteFile(path).exec(
            QStringLiteral("DROP INDEX %1; DROP INDEX %2; DROP INDEX %3; DROP INDEX %4; DROP INDEX %5")
                .arg(tables::kOrderByClientIndex, tables::kWorkSessionsByOrderIndex,
                     tables::kCorrectionSessionsByOrderIndex, tables::kOrderByDateIndex,
                     tables::kOrderByAcceptDateIndex));
        engine::OpenOptions options;
        options.version = tables::kVersion;
        return await(engine::Database::open(path, options));
    }

private slots:
    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/queries%1").arg(++m_counter);
        DatabaseHelper::instance().resetForTests();
        DatabaseHelper::instance().setDatabasePath(m_folder);
        await(DatabaseHelper::instance().database());
        addClient(1);
    }

    void paging_givesFiftyToAPageNewestFirst()
    {
        file().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 120) "
                                   "INSERT INTO zlecenie (id, klient_id, data_zlecenia, numer_zlecenia, is_deleted) "
                                   "SELECT i, 1, printf('2024-01-01T00:00:00.%03d', i), i, 0 FROM n"));
        addOrder(500, 1, QStringLiteral("2030-01-01T00:00:00.000"), 500, QStringLiteral("x"), QStringLiteral("y"), 1);

        const engine::Rows first = await(queries().getOrdersByClientIdPaginated(1, 0));
        QCOMPARE(first.size(), 50);
        QCOMPARE(first.first().value(QStringLiteral("id")).toInt(), 120);
        QCOMPARE(first.last().value(QStringLiteral("id")).toInt(), 71);
        QCOMPARE(await(queries().getOrdersByClientIdPaginated(1, 1)).size(), 50);
        const engine::Rows third = await(queries().getOrdersByClientIdPaginated(1, 2));
        QCOMPARE(third.size(), 20);
        QCOMPARE(third.last().value(QStringLiteral("id")).toInt(), 1);
        QVERIFY(await(queries().getOrdersByClientIdPaginated(1, 3)).isEmpty());
        QCOMPARE(await(queries().getTotalOrdersByClientAndDateRange(1, std::nullopt, std::nullopt)), 120);
    }

    void paging_joinsTheSessionIdsOfEachOrder()
    {
        addOrder(7, 1, QStringLiteral("2024-03-01T10:00:00.000"));
        addOrder(8, 1, QStringLiteral("2024-03-02T10:00:00.000"));
        addOrder(9, 2, QStringLiteral("2024-03-02T10:00:00.000")); // client row missing: not listed
        addSession(QStringLiteral("sesje_poprawkowe"), 1, 7);
        addSession(QStringLiteral("sesje_poprawkowe"), 2, 7);
        for (int id = 1; id <= 3; ++id)
            addSession(QStringLiteral("sesje_pracy"), id, 7);

        const engine::Rows rows = await(queries().getOrdersByClientIdPaginated(1, 0));
        QCOMPARE(column(rows, QStringLiteral("id")), (QStringList{QStringLiteral("8"), QStringLiteral("7")}));
        QVERIFY(rows.first().value(QStringLiteral("workSessions")).isNull());
        QVERIFY(rows.first().value(QStringLiteral("correctionSessions")).isNull());
        const engine::Row &order = rows.last();
        QCOMPARE(sortedIds(order.value(QStringLiteral("correctionSessions"))),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
        QCOMPARE(sortedIds(order.value(QStringLiteral("workSessions"))),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(order.value(QStringLiteral("klient_nazwa")).toString(), QStringLiteral("Atelier"));
        QVERIFY(!order.contains(QStringLiteral("notatka")));

        const auto work = await(queries().getWorkSessionsForOrders(QList<qint64>{7, 8}));
        QCOMPARE(work.keys(), QList<qint64>{7});
        QCOMPARE(work.value(7).size(), 3);
        QCOMPARE(await(queries().getCorrectionSessionsForOrders(QList<qint64>{7})).value(7).size(), 2);
        QVERIFY(await(queries().getWorkSessionsForOrders({})).isEmpty());
        QCOMPARE(await(queries().getCorrectionSessions(7)).size(), 2);
        QVERIFY(await(queries().getWorkSessions(8)).isEmpty());
    }

    void paging_givesTheRowsAndOrderOfTheFormerQuery_data()
    {
        QTest::addColumn<qint64>("clientId");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("listed");
        QTest::newRow("all orders") << qint64(1) << QDateTime() << QDateTime() << true;
        QTest::newRow("hidden client") << qint64(2) << QDateTime() << QDateTime() << true;
        QTest::newRow("range ending at 10:00") << qint64(1) << at(2, 0) << at(4, 10) << true;
        QTest::newRow("range starting at 12:00") << qint64(1) << at(2, 12) << at(5, 0) << true;
        QTest::newRow("client row missing") << qint64(9) << QDateTime() << QDateTime() << false;
    }

    void paging_givesTheRowsAndOrderOfTheFormerQuery()
    {
        QFETCH(qint64, clientId);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, listed);
        addRegister();
        const auto former = copyWithoutQueryIndexes();
        const bool withRange = start.isValid();
        const std::optional<OrderQueries::DateRange> range =
            withRange ? std::optional(OrderQueries::DateRange{start, end}) : std::nullopt;

        int rows = 0;
        for (int page = 0;; ++page) {
            const QVariantList args = clientAndRange(clientId, start, end) << 50 << page * 50;
            const engine::Rows expected = await(former->rawQuery(formerPageSql(withRange), args));
            const engine::Rows actual = await(queries().getOrdersByClientIdPaginated(clientId, page, range));
            QCOMPARE(column(actual, QStringLiteral("id")), column(expected, QStringLiteral("id")));
            QCOMPARE(actual, expected);
            rows += actual.size();
            if (expected.isEmpty())
                break;
        }
        QCOMPARE(rows > 0, listed);

        const engine::Rows expected =
            await(former->rawQuery(formerSearchSql(withRange), clientAndRange(clientId, start, end)));
        QCOMPARE(await(queries().searchOrders(clientId, QString(), range)), expected);
        await(former->close());
    }

    // What a list reads to show a page and to count every order, checked against the reads it stands for on the same
    // register: the page with its count, the page's and the drawn orders read whole with their sessions, and the ids,
    // numbers and totals of every order that passes, in the list's order, nothing else of them read.
    void listReads_matchTheSearch_data()
    {
        QTest::addColumn<qint64>("clientId");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<bool>("withoutArchived");
        QTest::newRow("all orders") << qint64(1) << QString() << QDateTime() << QDateTime() << false;
        QTest::newRow("archived left out") << qint64(1) << QString() << QDateTime() << QDateTime() << true;
        QTest::newRow("text") << qint64(1) << QStringLiteral("PLAKAT 1") << QDateTime() << QDateTime() << false;
        QTest::newRow("number, range") << qint64(1) << QStringLiteral("3") << at(2, 0) << at(4, 10) << true;
        QTest::newRow("hidden client") << qint64(2) << QString() << at(2, 12) << at(5, 0) << false;
        QTest::newRow("client row missing") << qint64(9) << QString() << QDateTime() << QDateTime() << false;
    }

    void listReads_matchTheSearch()
    {
        QFETCH(qint64, clientId);
        QFETCH(QString, query);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(bool, withoutArchived);
        addRegister();
        const std::optional<OrderQueries::DateRange> range =
            start.isValid() ? std::optional(OrderQueries::DateRange{start, end}) : std::nullopt;
        const engine::Rows found = await(queries().searchOrders(clientId, query, range));
        const auto keep = [withoutArchived](const engine::Row &row) {
            return !withoutArchived || row.value(QStringLiteral("is_finish")).toInt() != 1;
        };
        QStringList expectedTotals;
        for (const engine::Row &row : found) {
            if (keep(row))
                expectedTotals << QStringLiteral("%1|%2|%3")
                                      .arg(row.value(QStringLiteral("id")).toString(),
                                           row.value(QStringLiteral("numer_zlecenia")).toString(),
                                           row.value(QStringLiteral("total_cost")).toString());
        }
        const QList<OrderQueries::OrderTotal> totals = await(queries().searchOrderTotals(clientId, query, range, keep));
        QStringList readTotals;
        for (const OrderQueries::OrderTotal &order : totals) {
            readTotals << QStringLiteral("%1|%2|%3")
                              .arg(QString::number(order.id), order.number ? QString::number(*order.number) : QString(),
                                   order.total ? QVariant(*order.total).toString() : QString());
        }
        QCOMPARE(readTotals, expectedTotals);

        // Every third order the search finds and some it does not: the others are not read.
        QList<qint64> asked{100000, 3, 4};
        engine::Rows expectedAmong;
        for (qsizetype i = 0; i < found.size(); ++i) {
            if (i % 3 == 0) {
                asked << found.at(i).value(QStringLiteral("id")).toLongLong();
                expectedAmong << found.at(i);
            } else if (asked.contains(found.at(i).value(QStringLiteral("id")).toLongLong())) {
                expectedAmong << found.at(i);
            }
        }
        const OrderQueries::OrdersWithSessions among =
            await(queries().searchOrdersAmong(clientId, query, range, asked));
        QCOMPARE(among.rows, expectedAmong);
        QList<qint64> amongIds;
        for (const engine::Row &row : among.rows)
            amongIds << row.value(QStringLiteral("id")).toLongLong();
        QCOMPARE(among.work, await(queries().getWorkSessionsForOrders(amongIds)));
        QCOMPARE(among.corrections, await(queries().getCorrectionSessionsForOrders(amongIds)));

        if (!query.isEmpty())
            return;
        const int count = await(
            queries().getTotalOrdersByClientAndDateRange(clientId, range ? std::optional(range->start) : std::nullopt,
                                                         range ? std::optional(range->end) : std::nullopt));
        for (int page = 0; page < 3; ++page) {
            const OrderQueries::Page read = await(queries().getPageWithSessions(clientId, page, range, asked));
            const engine::Rows pageRows = await(queries().getOrdersByClientIdPaginated(clientId, page, range));
            QCOMPARE(read.total, count);
            QCOMPARE(read.rows, pageRows);
            QList<qint64> wholeIds = asked;
            for (const engine::Row &row : pageRows)
                wholeIds << row.value(QStringLiteral("id")).toLongLong();
            const OrderQueries::OrdersWithSessions whole =
                await(queries().searchOrdersAmong(clientId, QString(), range, wholeIds));
            QCOMPARE(read.whole.rows, whole.rows);
            QCOMPARE(read.whole.work, whole.work);
            QCOMPARE(read.whole.corrections, whole.corrections);
        }
    }

    // What a list reads to open, in one job, checked against the reads it stands for on the same register: the oldest
    // date, the visible clients (both handed to the plan), and the page the plan asks for with its count, the page's
    // rows as the paged query gives them, and the page's orders with the others asked for read whole with their
    // sessions.
    void opening_readsWhatItsReadsStandFor_data()
    {
        QTest::addColumn<qint64>("clientId");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("end");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("asked");
        QTest::newRow("first page, nothing else whole") << qint64(1) << QDateTime() << QDateTime() << 0 << "none";
        QTest::newRow("range, the page's orders asked again") << qint64(1) << at(2, 0) << at(4, 10) << 0 << "page";
        QTest::newRow("second page, orders beyond it asked")
            << qint64(1) << QDateTime() << QDateTime() << 1 << "beyond";
        QTest::newRow("hidden client") << qint64(2) << at(2, 12) << at(5, 0) << 0 << "page";
        QTest::newRow("client row missing") << qint64(9) << QDateTime() << QDateTime() << 0 << "beyond";
    }

    void opening_readsWhatItsReadsStandFor()
    {
        QFETCH(qint64, clientId);
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, end);
        QFETCH(int, page);
        QFETCH(QString, asked);
        addRegister();
        const std::optional<OrderQueries::DateRange> range =
            start.isValid() ? std::optional(OrderQueries::DateRange{start, end}) : std::nullopt;
        const engine::Rows pageRows = await(queries().getOrdersByClientIdPaginated(clientId, page, range));
        QList<qint64> alsoWhole;
        if (asked == QLatin1String("page")) {
            for (const engine::Row &row : pageRows.mid(0, 5))
                alsoWhole << row.value(QStringLiteral("id")).toLongLong();
        } else if (asked == QLatin1String("beyond")) {
            alsoWhole << 100000 << 3 << 4;
            for (const engine::Row &row : await(queries().getOrdersByClientIdPaginated(clientId, page + 1, range)))
                alsoWhole << row.value(QStringLiteral("id")).toLongLong();
        }

        std::optional<QDateTime> planOldest;
        engine::Rows planClients;
        const OrderQueries::Opening opening =
            await(queries().getOpening([&](const std::optional<QDateTime> &oldest,
                                           const engine::Rows &clients) -> std::optional<OrderQueries::PageRequest> {
                planOldest = oldest;
                planClients = clients;
                return OrderQueries::PageRequest::of(clientId, page, range, alsoWhole);
            }));
        QVERIFY(!opening.oldestError && !opening.clientsError && !opening.pageError);
        QCOMPARE(opening.oldest, await(queries().getOldestOrderDate()));
        QCOMPARE(planOldest, std::optional<QDateTime>(opening.oldest));
        QCOMPARE(opening.clients, await(DatabaseHelper::instance().clients().getClients()));
        QCOMPARE(planClients, opening.clients);
        QVERIFY(opening.request);
        QCOMPARE(opening.page.total, await(queries().getTotalOrdersByClientAndDateRange(
                                         clientId, range ? std::optional(range->start) : std::nullopt,
                                         range ? std::optional(range->end) : std::nullopt)));
        QCOMPARE(opening.page.rows, pageRows);
        QList<qint64> wholeIds = alsoWhole;
        for (const engine::Row &row : pageRows)
            wholeIds << row.value(QStringLiteral("id")).toLongLong();
        const OrderQueries::OrdersWithSessions whole =
            await(queries().searchOrdersAmong(clientId, QString(), range, wholeIds));
        QCOMPARE(opening.page.whole.rows, whole.rows);
        QCOMPARE(opening.page.whole.work, whole.work);
        QCOMPARE(opening.page.whole.corrections, whole.corrections);
    }

    // A part of the opening that cannot be read holds its error and leaves the others read; without the clients no
    // page is planned, and a plan that asks for none reads none.
    void opening_partsThatFailLeaveTheirErrors_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("clients unreadable") << "clients";
        QTest::newRow("oldest date unreadable") << "oldest";
        QTest::newRow("nothing planned") << "none";
    }

    void opening_partsThatFailLeaveTheirErrors()
    {
        QFETCH(QString, fault);
        addOrder(1, 1, QStringLiteral("2024-03-01T10:00:00.000"));
        if (fault == QLatin1String("clients"))
            file().exec(QStringLiteral("ALTER TABLE klient RENAME TO klient_gone"));
        if (fault == QLatin1String("oldest"))
            addOrder(2, 1, QStringLiteral("1st of March"), 2);
        int planned = 0;
        std::optional<QDateTime> planOldest;
        const OrderQueries::Opening opening =
            await(queries().getOpening([&](const std::optional<QDateTime> &oldest,
                                           const engine::Rows &) -> std::optional<OrderQueries::PageRequest> {
                ++planned;
                planOldest = oldest;
                if (fault == QLatin1String("none"))
                    return std::nullopt;
                OrderQueries::PageRequest request;
                request.clientId = 1;
                return request;
            }));
        QCOMPARE(bool(opening.clientsError), fault == QLatin1String("clients"));
        QCOMPARE(bool(opening.oldestError), fault == QLatin1String("oldest"));
        QVERIFY(!opening.pageError);
        QCOMPARE(planned, fault == QLatin1String("clients") ? 0 : 1);
        QCOMPARE(bool(opening.request), fault == QLatin1String("oldest"));
        if (fault == QLatin1String("clients")) {
            QVERIFY(opening.clients.isEmpty());
            QCOMPARE(opening.oldest, QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
        } else {
            QCOMPARE(opening.clients.size(), 1);
        }
        if (fault == QLatin1String("oldest")) {
            QCOMPARE(planOldest, std::nullopt);
            QCOMPARE(opening.page.total, 2);
            QCOMPARE(opening.page.rows.size(), 2);
        }
        if (fault == QLatin1String("none"))
            QVERIFY(opening.page.rows.isEmpty());
    }

    void ordersById_readsEachOrderDeletedOrNot()
    {
        addOrder(1, 1, QStringLiteral("2024-03-01T10:00:00.000"));
        addOrder(2, 1, QStringLiteral("2024-03-02T10:00:00.000"), 2, QStringLiteral("Teczka"), QStringLiteral("Ewa"),
                 1);
        addOrder(3, 9, QStringLiteral("2024-03-03T10:00:00.000"));
        const engine::Rows rows = await(queries().getOrdersById(QList<qint64>{3, 2, 77, 1}));
        QCOMPARE(column(rows, QStringLiteral("id")),
                 (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
        for (const engine::Row &row : rows)
            QCOMPARE(row, await(queries().getOrderById(row.value(QStringLiteral("id")).toLongLong())).first());
        QVERIFY(await(queries().getOrdersById({})).isEmpty());
    }

    void range_includesTheWholeLastDay()
    {
        addOrder(1, 1, QStringLiteral("2024-03-04T23:59:59.999"));
        addOrder(2, 1, QStringLiteral("2024-03-05T00:00:00.000"));
        addOrder(3, 1, QStringLiteral("2024-03-06T23:59:00.000"));
        addOrder(4, 1, QStringLiteral("2024-03-07T00:00:00.000"));
        addOrder(5, 1, QStringLiteral("2024-03-06T12:00:00.000"), 5, QStringLiteral("x"), QStringLiteral("y"), 1);

        const OrderQueries::DateRange range{at(5, 0), at(6, 10)};
        const QStringList expected{QStringLiteral("3"), QStringLiteral("2")};
        QCOMPARE(column(await(queries().getOrdersByClientIdPaginated(1, 0, range)), QStringLiteral("id")), expected);
        QCOMPARE(column(await(queries().searchOrders(1, QString(), range)), QStringLiteral("id")), expected);
        QCOMPARE(await(queries().getTotalOrdersByClientAndDateRange(1, at(5, 0), at(6, 10))), 2);
        // Only both ends make a range.
        QCOMPARE(await(queries().getTotalOrdersByClientAndDateRange(1, at(5, 0), std::nullopt)), 4);
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("digits") << QStringLiteral("12")
                                << QStringList{QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"),
                                               QStringLiteral("1")};
        QTest::newRow("capitals, Polish letters") << QStringLiteral("ŻÓŁTA") << QStringList{QStringLiteral("5")};
        QTest::newRow("orderer") << QStringLiteral("ŚLIWA") << QStringList{QStringLiteral("6")};
        QTest::newRow("diacritics count") << QStringLiteral("zolta") << QStringList();
        QTest::newRow("not trimmed") << QStringLiteral("teczka ") << QStringList();
        QTest::newRow("empty") << QString()
                               << QStringList{QStringLiteral("6"), QStringLiteral("5"), QStringLiteral("4"),
                                              QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")};
    }

    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, ids);
        addOrder(1, 1, QStringLiteral("2024-03-01T10:00:00.000"), 12);
        addOrder(2, 1, QStringLiteral("2024-03-02T10:00:00.000"), 112);
        addOrder(3, 1, QStringLiteral("2024-03-03T10:00:00.000"), 3, QStringLiteral("Plakat 120x80"));
        addOrder(4, 1, QStringLiteral("2024-03-04T10:00:00.000"), 4, QStringLiteral("Teczka"),
                 QStringLiteral("Pokój 12"));
        addOrder(5, 1, QStringLiteral("2024-03-05T10:00:00.000"), 5, QStringLiteral("żółta teczka"));
        addOrder(6, 1, QStringLiteral("2024-03-06T10:00:00.000"), 6, QStringLiteral("Logo"), QStringLiteral("Śliwa"));
        addOrder(7, 1, QStringLiteral("2024-03-07T10:00:00.000"), 12, QStringLiteral("12"), QStringLiteral("12"), 1);
        file().exec(QStringLiteral("UPDATE zlecenie SET numer_zlecenia = NULL WHERE id = 6"));

        QCOMPARE(column(await(queries().searchOrders(1, query)), QStringLiteral("id")), ids);
    }

    void lookups_answerTheirFallbacks()
    {
        addOrder(1, 1, QStringLiteral("2024-03-01T10:00:00.000"));
        addOrder(2, 1, QStringLiteral("2023-01-01T08:30:00.000"), 2, QStringLiteral("x"), QStringLiteral("y"), 1);
        addOrder(3, 1, QStringLiteral("2024-03-03T10:00:00.000"), 3);
        addSession(QStringLiteral("sesje_poprawkowe"), 1, 1, QStringLiteral("2024-03-09"));
        addSession(QStringLiteral("sesje_poprawkowe"), 2, 1, QStringLiteral("2024-03-02"));
        file().exec(QStringLiteral("UPDATE zlecenie SET total_cost = NULL WHERE id = 3"));

        const engine::Row client = await(queries().getClientNameByOrderId(1));
        QCOMPARE(client.value(QStringLiteral("nazwa")).toString(), QStringLiteral("Atelier"));
        QCOMPARE(client.value(QStringLiteral("directory_path")).toString(), QStringLiteral("/k/Atelier"));
        QCOMPARE(client.value(QStringLiteral("is_deleted")).toInt(), 0);
        const engine::Row unknown = await(queries().getClientNameByOrderId(99));
        QCOMPARE(unknown.value(QStringLiteral("nazwa")).toString(), QStringLiteral("Nieznany klient"));
        QVERIFY(!unknown.contains(QStringLiteral("directory_path")));

        const engine::Row range = await(queries().getOrderDateRange(1));
        QCOMPARE(range.value(QStringLiteral("start")).toString(), QStringLiteral("2024-03-02"));
        QCOMPARE(range.value(QStringLiteral("end")).toString(), QStringLiteral("2024-03-09"));
        const engine::Row none = await(queries().getOrderDateRange(3));
        QCOMPARE(none.value(QStringLiteral("start")).toString(), QStringLiteral("N/A"));
        QCOMPARE(none.value(QStringLiteral("end")).toString(), QStringLiteral("N/A"));

        QCOMPARE(await(queries().getTotalCostByOrderId(1)), 120.5);
        QCOMPARE(await(queries().getTotalCostByOrderId(2)), 0.0);
        QCOMPARE(await(queries().getTotalCostByOrderId(3)), 0.0);
        QCOMPARE(await(queries().getTotalCostByOrderId(99)), 0.0);

        QCOMPARE(await(queries().getOldestOrderDate()), QDateTime(QDate(2023, 1, 1), QTime(8, 30)));
        const engine::Rows shortList = await(queries().getOrdersForClient(1));
        QCOMPARE(column(shortList, QStringLiteral("id")), (QStringList{QStringLiteral("3"), QStringLiteral("1")}));
        QCOMPARE(shortList.first().keys(), (QStringList{QStringLiteral("id"), QStringLiteral("numer_zlecenia"),
                                                        QStringLiteral("opis_zlecenia")}));
    }

    void allOrderFolders_takesEveryOrderDeletedOnesToo()
    {
        addOrder(1, 1, QStringLiteral("2024-03-01T10:00:00.000"));
        addOrder(2, 1, QStringLiteral("2024-03-02T10:00:00.000"), 2, QStringLiteral("x"), QStringLiteral("y"), 1);
        addOrder(3, 2, QStringLiteral("2024-03-03T10:00:00.000")); // client row missing: still taken
        file().exec(QStringLiteral("UPDATE zlecenie SET sciezka_katalogu = '/o/' || id, is_finish = 1, is_closed = 1 "
                                   "WHERE id = 2"));

        const engine::Rows rows = await(queries().getAllOrderFolders());
        QCOMPARE(column(rows, QStringLiteral("id")), (QStringList{"1", "2", "3"}));
        QCOMPARE(rows.at(1).keys(), (QStringList{"id", "is_closed", "is_finish", "sciezka_katalogu"}));
        QCOMPARE(rows.at(1).value(QStringLiteral("sciezka_katalogu")).toString(), QStringLiteral("/o/2"));
        QCOMPARE(rows.at(1).value(QStringLiteral("is_finish")).toInt(), 1);
        QVERIFY(rows.at(0).value(QStringLiteral("sciezka_katalogu")).isNull());
    }

    void oldestOrderDate_withoutOrders()
    {
        QCOMPARE(await(queries().getOldestOrderDate()), QDateTime(QDate(2023, 5, 16), QTime(0, 0)));
    }
};

QUORVEL_TEST_MAIN(TestOrderQueries)
#include "tst_order_queries.moc"
