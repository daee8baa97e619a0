#include "engine/db/database_error.h"
#include "engine/db/sql_executor.h"
#include "tests/support/test_environment.h"

#include <QDateTime>
#include <QDir>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>

using namespace quorvel::engine;

// The executor reads rows straight from SQLite; what it binds and what it reads must be what Qt's driver binds and
// reads, value for value and type for type, or every reader would see other values than before.
class TestSqliteReader : public QObject {
    Q_OBJECT
    QSqlDatabase m_connection;

    // The row Qt's driver reads for the statement, with its NULLs as invalid values as the executor gives them.
    Row driverRow(const QString &sql, const QVariantList &args)
    {
        QSqlQuery query(m_connection);
        query.setForwardOnly(true);
        if (!query.prepare(sql))
            return {};
        for (int i = 0; i < args.size(); ++i)
            query.bindValue(i, args.at(i));
        if (!query.exec() || !query.next())
            return {};
        Row row;
        for (int i = 0; i < query.record().count(); ++i) {
            const QVariant value = query.value(i);
            row.insert(query.record().fieldName(i), value.isNull() ? QVariant() : value);
        }
        return row;
    }

private slots:
    void initTestCase()
    {
        m_connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("reader"));
        m_connection.setDatabaseName(QDir::temp().filePath(QStringLiteral("reader.sqlite")));
        QVERIFY(m_connection.open());
    }

    void cleanupTestCase()
    {
        m_connection.close();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("reader"));
    }

    void valuesBindAndReadAsTheDriverDoes_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::newRow("int") << QVariant(42);
        QTest::newRow("long long") << QVariant(qint64(1) << 40);
        QTest::newRow("unsigned") << QVariant(4000000000u);
        QTest::newRow("bool") << QVariant(true);
        QTest::newRow("double") << QVariant(120.5);
        QTest::newRow("whole double") << QVariant(3.0);
        QTest::newRow("text") << QVariant(QStringLiteral("Łódź \"cudzysłów\" 'x'"));
        QTest::newRow("empty text") << QVariant(QStringLiteral(""));
        QTest::newRow("null text") << QVariant(QString());
        QTest::newRow("bytes") << QVariant(QByteArray("\0\1\2", 3));
        QTest::newRow("null bytes") << QVariant(QByteArray());
        QTest::newRow("date time") << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 0, 1, 250)));
        QTest::newRow("invalid date time") << QVariant(QDateTime());
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5));
        QTest::newRow("time") << QVariant(QTime(9, 5, 7, 3));
        QTest::newRow("invalid") << QVariant();
        QTest::newRow("id") << QVariant(QUuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}")));
    }

    void valuesBindAndReadAsTheDriverDoes()
    {
        QFETCH(QVariant, value);
        SqlExecutor executor(m_connection);
        const QString sql = QStringLiteral("SELECT ? AS bound, typeof(?) AS \"kind\", NULL AS missing_value");
        const Rows rows = executor.rawQuery(sql, {value, value});
        QCOMPARE(rows.size(), 1);
        const Row expected = driverRow(sql, {value, value});
        QVERIFY(!expected.isEmpty());
        QCOMPARE(rows.first().keys(), expected.keys());
        for (const QString &name : expected.keys()) {
            QCOMPARE(rows.first().value(name).typeId(), expected.value(name).typeId());
            QCOMPARE(rows.first().value(name), expected.value(name));
        }
    }

    // What SQLite refuses reaches the caller with SQLite's words; a statement that failed runs again afterwards.
    void errors_reachTheCaller()
    {
        SqlExecutor executor(m_connection);
        QVERIFY_THROWS_EXCEPTION(DatabaseError, executor.rawQuery(QStringLiteral("SELECT * FROM missing")));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, executor.rawQuery(QStringLiteral("SELECT ?, ?"), {1}));
        QVERIFY_THROWS_EXCEPTION(DatabaseError, executor.rawQuery(QStringLiteral("SELECT 1; SELECT 2")));
        try {
            executor.rawQuery(QStringLiteral("SELECT * FROM missing"));
        } catch (const DatabaseError &error) {
            QCOMPARE(error.message(), QStringLiteral("no such table: missing"));
        }
        QCOMPARE(executor.rawQuery(QStringLiteral("SELECT ? AS a, ? AS b"), {1, 2}).first().value("b").toInt(), 2);
    }
};

QUORVEL_TEST_MAIN(TestSqliteReader)
#include "tst_sqlite_reader.moc"
