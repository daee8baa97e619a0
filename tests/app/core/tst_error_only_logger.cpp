#include "app/core/error_only_logger.h"
#include "engine/time/clock.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QSysInfo>

#include <memory>
#include <stdexcept>

#include <unistd.h>

using quorvel::app::ErrorOnlyLogger;

namespace {

const QDate kToday(2026, 12, 13);
const QString kRule = QStringLiteral("==========================================================");

QString header(const QString &started, int index, const QString &maxSize = QStringLiteral("10.00"))
{
    return kRule + QStringLiteral("\n  QUORVEL ERROR LOG\n  Started: ") + started + QStringLiteral("\n  File Index: ") +
           QString::number(index) + QStringLiteral("\n  Max Size: ") + maxSize + QStringLiteral(" MB\n") + kRule +
           QStringLiteral("\n\n");
}

QString envLine()
{
    return QStringLiteral("Env: platform=linux, os=") + QSysInfo::prettyProductName() + QStringLiteral(", locale=") +
           QLocale::system().name();
}

QString fileName(const QDate &date, int index)
{
    return QStringLiteral("quorvel_errors_%1_%2.log").arg(date.toString(QStringLiteral("yyyy-MM-dd"))).arg(index);
}

ErrorOnlyLogger::Limits limits(qint64 maxFileBytes, int filesPerDay = 5, qint64 maxTotalBytes = 1'000'000)
{
    ErrorOnlyLogger::Limits result;
    result.maxFileBytes = maxFileBytes;
    result.filesPerDay = filesPerDay;
    result.maxTotalBytes = maxTotalBytes;
    return result;
}

QStringList s_console;
void captureConsole(QtMsgType, const QMessageLogContext &, const QString &text)
{
    s_console.append(text);
}

} // namespace

class TestErrorOnlyLogger : public QObject {
    Q_OBJECT
    quorvel::tests::ManualClock m_clock;
    std::unique_ptr<QTemporaryDir> m_dir;

    QString support() const { return m_dir->path(); }
    QString logs() const { return m_dir->path() + QStringLiteral("/logs"); }
    QString logFile(const QString &name) const { return logs() + QLatin1Char('/') + name; }
    QString read(const QString &name) const
    {
        QFile file(logFile(name));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing>");
    }
    void write(const QString &name, const QByteArray &bytes, const QDateTime &modified = {}) const
    {
        QDir().mkpath(logs());
        QFile file(logFile(name));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.flush(); // else closing writes the rest and stamps the file with the real time
        if (modified.isValid())
            QVERIFY(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    QStringList logFiles() const { return QDir(logs()).entryList(QDir::Files, QDir::Name); }
    void setNow(const QDate &date, const QTime &time) { m_clock.m_now = QDateTime(date, time); }

private slots:
    void init()
    {
        setNow(kToday, QTime(9, 5, 7));
        quorvel::engine::Clock::setInstance(&m_clock);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void cleanup()
    {
        quorvel::engine::Clock::setInstance(nullptr);
        m_dir.reset();
    }

    void firstStartCreatesTodaysFileWithHeader()
    {
        ErrorOnlyLogger logger;
        logger.initialize(support() + QLatin1Char('/'));
        QVERIFY(logger.isInitialized());
        QCOMPARE(logFiles(), QStringList{QStringLiteral("quorvel_errors_2026-12-13_0.log")});
        QCOMPARE(read(fileName(kToday, 0)), header(QStringLiteral("2026-12-13 09:05:07"), 0));
    }

    void entryFormat_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("error"); // null: no error given
        QTest::addColumn<QString>("stack"); // null: no stack trace given
        QTest::addColumn<QString>("severity");
        QTest::addColumn<QString>("expected");

        const QString head = QStringLiteral("[2026-12-13 09:06:00] ");
        QTest::newRow("no error, no stack") << "Lost" << QString() << QString() << "error"
                                            << head + "error: Lost\n" + envLine() + "\nError: null\n---\n";
        QTest::newRow("critical with error")
            << "CRITICAL: App startup failed"
            << "database is locked" << QString() << "critical"
            << head + "critical: CRITICAL: App startup failed\n" + envLine() + "\nError: database is locked\n---\n";
        QTest::newRow("stack of twelve lines") << "m"
                                               << "e"
                                               << "#0\n#1\n#2\n#3\n#4\n#5\n#6\n#7\n#8\n#9\n#10\n#11"
                                               << "error"
                                               << head + "error: m\n" + envLine() +
                                                      "\nError: e\nStack trace (top 10):\n  #0\n  #1\n  #2\n  #3\n  "
                                                      "#4\n  #5\n  #6\n  #7\n  #8\n  #9\n---\n";
        QTest::newRow("stack ending in a line feed")
            << "m"
            << "e"
            << "a\nb\n"
            << "error" << head + "error: m\n" + envLine() + "\nError: e\nStack trace (top 10):\n  a\n  b\n  \n---\n";
        QTest::newRow("empty stack") << "m"
                                     << "e"
                                     << ""
                                     << "error"
                                     << head + "error: m\n" + envLine() +
                                            "\nError: e\nStack trace (top 10):\n  \n---\n";
        QTest::newRow("non-ASCII text") << "Błąd zapisu"
                                        << "żółw" << QString() << "error"
                                        << head + "error: Błąd zapisu\n" + envLine() + "\nError: żółw\n---\n";
    }

    void entryFormat()
    {
        QFETCH(QString, message);
        QFETCH(QString, error);
        QFETCH(QString, stack);
        QFETCH(QString, severity);
        QFETCH(QString, expected);

        ErrorOnlyLogger logger;
        logger.initialize(support());
        setNow(kToday, QTime(9, 6));
        logger.logError(message, error.isNull() ? std::nullopt : std::optional(error),
                        stack.isNull() ? std::nullopt : std::optional(stack), severity);
        QCOMPARE(read(fileName(kToday, 0)), header(QStringLiteral("2026-12-13 09:05:07"), 0) + expected);
    }

    void startContinuesInNewestFileOfToday_data()
    {
        QTest::addColumn<QList<int>>("existing"); // today's indices, written in this order
        QTest::addColumn<int>("fullIndex");       // -1: none at the size limit
        QTest::addColumn<int>("expectedIndex");
        QTest::addColumn<bool>("fresh");

        QTest::newRow("none of today") << QList<int>{} << -1 << 0 << true;
        QTest::newRow("_1 has room") << QList<int>{0, 1} << -1 << 1 << false;
        QTest::newRow("_1 full") << QList<int>{0, 1} << 1 << 2 << true;
        QTest::newRow("wrapped, _0 newest") << QList<int>{1, 2, 3, 4, 0} << -1 << 0 << false;
        QTest::newRow("wrapped, _0 newest and full") << QList<int>{1, 2, 3, 4, 0} << 0 << 1 << true;
        QTest::newRow("_4 newest and full") << QList<int>{0, 1, 2, 3, 4} << 4 << 0 << true;
    }

    void startContinuesInNewestFileOfToday()
    {
        QFETCH(QList<int>, existing);
        QFETCH(int, fullIndex);
        QFETCH(int, expectedIndex);
        QFETCH(bool, fresh);

        const QDate yesterday = kToday.addDays(-1);
        write(fileName(yesterday, 3), "yesterday\n", QDateTime(kToday, QTime(8, 0)));
        for (int i = 0; i < existing.size(); ++i) {
            QByteArray content = "old " + QByteArray::number(existing[i]) + '\n';
            if (existing[i] == fullIndex)
                content = content.leftJustified(1000, 'x');
            write(fileName(kToday, existing[i]), content, QDateTime(kToday, QTime(8, 1 + i)));
        }

        ErrorOnlyLogger logger(limits(1000));
        logger.initialize(support());
        logger.logError(QStringLiteral("hello"));

        const QString text = read(fileName(kToday, expectedIndex));
        QVERIFY2(text.endsWith(QStringLiteral("error: hello\n") + envLine() + QStringLiteral("\nError: null\n---\n")),
                 qPrintable(text));
        if (fresh)
            QVERIFY(text.startsWith(header(QStringLiteral("2026-12-13 09:05:07"), expectedIndex, "0.00")));
        else
            QVERIFY(text.startsWith(QStringLiteral("old %1\n").arg(expectedIndex)));
        for (int index : std::as_const(existing)) {
            if (index != expectedIndex)
                QVERIFY(read(fileName(kToday, index)).startsWith(QStringLiteral("old %1").arg(index)));
        }
        QCOMPARE(read(fileName(yesterday, 3)), QStringLiteral("yesterday\n"));
    }

    void rotatesAtSizeLimit_data()
    {
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("expectedIndex");

        QTest::newRow("small limit, one byte short") << qint64(600) << qint64(599) << 0;
        QTest::newRow("small limit, reached") << qint64(600) << qint64(600) << 1;
        QTest::newRow("10 MiB, one byte short") << qint64(10'485'760) << qint64(10'485'759) << 0;
        QTest::newRow("10 MiB, reached") << qint64(10'485'760) << qint64(10'485'760) << 1;
    }

    void rotatesAtSizeLimit()
    {
        QFETCH(qint64, limit);
        QFETCH(qint64, size);
        QFETCH(int, expectedIndex);

        ErrorOnlyLogger logger(limits(limit, 5, 100'000'000));
        logger.initialize(support());
        QVERIFY(QFile::resize(logFile(fileName(kToday, 0)), size));
        setNow(kToday, QTime(11, 30));
        logger.logError(QStringLiteral("next"));

        const QString text = read(fileName(kToday, expectedIndex));
        QVERIFY(text.endsWith(QStringLiteral("[2026-12-13 11:30:00] error: next\n") + envLine() +
                              QStringLiteral("\nError: null\n---\n")));
        if (expectedIndex == 1) {
            const QString maxSize = QString::number(double(limit) / (1024 * 1024), 'f', 2);
            QVERIFY(text.startsWith(header(QStringLiteral("2026-12-13 11:30:00"), 1, maxSize)));
            QCOMPARE(QFileInfo(logFile(fileName(kToday, 0))).size(), size);
        }
        QCOMPARE(logFiles().size(), expectedIndex + 1);
    }

    void keepsAtMostFilesPerDay_data()
    {
        QTest::addColumn<int>("filesPerDay");
        QTest::addColumn<int>("entries");

        QTest::newRow("five per day, seven entries") << 5 << 7;
        QTest::newRow("five per day, five entries") << 5 << 5;
        QTest::newRow("three per day, four entries") << 3 << 4;
    }

    void keepsAtMostFilesPerDay()
    {
        QFETCH(int, filesPerDay);
        QFETCH(int, entries);

        // A one-byte limit makes every entry start a new file.
        ErrorOnlyLogger logger(limits(1, filesPerDay));
        logger.initialize(support());
        for (int i = 1; i <= entries; ++i) {
            setNow(kToday, QTime(10, 0, i));
            logger.logError(QStringLiteral("entry %1").arg(i));
        }

        QCOMPARE(logFiles().size(), filesPerDay);
        const int lastIndex = entries % filesPerDay;
        const QString last = read(fileName(kToday, lastIndex));
        QVERIFY(last.startsWith(header(QStringLiteral("2026-12-13 10:00:%1").arg(entries, 2, 10, QLatin1Char('0')),
                                       lastIndex, QStringLiteral("0.00"))));
        QVERIFY(last.contains(QStringLiteral("error: entry %1\n").arg(entries)));
        QCOMPARE(last.count(QStringLiteral("\n---\n")), 1);
    }

    void rotationAfterMidnightTakesNewDate()
    {
        setNow(kToday, QTime(23, 59));
        ErrorOnlyLogger logger(limits(1000));
        logger.initialize(support());
        const QDate tomorrow = kToday.addDays(1);
        setNow(tomorrow, QTime(0, 1));
        logger.logError(QStringLiteral("after midnight"));
        QVERIFY(read(fileName(kToday, 0)).contains(QStringLiteral("error: after midnight")));

        QVERIFY(QFile::resize(logFile(fileName(kToday, 0)), 1000));
        logger.logError(QStringLiteral("rotated"));
        QCOMPARE(logFiles(), QStringList({fileName(kToday, 0), fileName(tomorrow, 1)}));
        QVERIFY(read(fileName(tomorrow, 1)).contains(QStringLiteral("error: rotated")));
    }

    void deletesFilesByAge_data()
    {
        QTest::addColumn<int>("daysAgo");
        QTest::addColumn<QTime>("startTime");
        QTest::addColumn<bool>("kept");

        QTest::newRow("eight days old") << 8 << QTime(10, 0) << false;
        QTest::newRow("seven days old, started later in the day") << 7 << QTime(0, 0, 1) << false;
        QTest::newRow("seven days old, started at midnight") << 7 << QTime(0, 0) << true;
        QTest::newRow("six days old, started just before midnight") << 6 << QTime(23, 59, 59) << true;
    }

    void deletesFilesByAge()
    {
        QFETCH(int, daysAgo);
        QFETCH(QTime, startTime);
        QFETCH(bool, kept);

        const QString dated = fileName(kToday.addDays(-daysAgo), 2);
        const QString undated = QStringLiteral("notes.log");
        const QString notALog = QStringLiteral("quorvel_errors_2026-01-01_0.txt");
        write(dated, "old\n");
        write(undated, "notes\n");
        write(notALog, "text\n");

        setNow(kToday, startTime);
        ErrorOnlyLogger logger;
        logger.initialize(support());
        QCOMPARE(QFileInfo::exists(logFile(dated)), kept);
        QVERIFY(QFileInfo::exists(logFile(undated)));
        QVERIFY(QFileInfo::exists(logFile(notALog)));
    }

    void keepsTotalSize_data()
    {
        QTest::addColumn<int>("currentSize");
        QTest::addColumn<QStringList>("deleted");

        const QString undated = QStringLiteral("notes.log");
        const QString threeDays = fileName(kToday.addDays(-3), 0);
        const QString twoDays = fileName(kToday.addDays(-2), 0);
        const QString oneDay = fileName(kToday.addDays(-1), 0);
        QTest::newRow("exactly at the limit") << 0 << QStringList{};
        QTest::newRow("one byte over: the undated file goes first") << 1 << QStringList{undated};
        QTest::newRow("oldest first until under") << 600 << QStringList{undated, threeDays, twoDays};
        QTest::newRow("only the current file over") << 5000 << QStringList{undated, threeDays, twoDays, oneDay};
    }

    void keepsTotalSize()
    {
        QFETCH(int, currentSize);
        QFETCH(QStringList, deleted);

        // 4 × 250 bytes beside today's file; 1000 bytes allowed in all; .txt files do not count.
        const QStringList others{QStringLiteral("notes.log"), fileName(kToday.addDays(-1), 0),
                                 fileName(kToday.addDays(-3), 0), fileName(kToday.addDays(-2), 0)};
        for (const QString &name : others)
            write(name, QByteArray(250, 'o'));
        write(QStringLiteral("notes.txt"), QByteArray(5000, 't'));
        const QString current = fileName(kToday, 0);
        write(current, QByteArray(currentSize, 'c'));

        ErrorOnlyLogger logger(limits(100'000, 5, 1000));
        logger.initialize(support());

        for (const QString &name : others)
            QCOMPARE(QFileInfo::exists(logFile(name)), !deleted.contains(name));
        QVERIFY(QFileInfo::exists(logFile(QStringLiteral("notes.txt"))));
        QCOMPARE(QFileInfo(logFile(current)).size(), currentSize);
    }

    void rotationAlsoAppliesRetention()
    {
        ErrorOnlyLogger logger(limits(1000, 5, 100'000));
        logger.initialize(support());
        const QString stale = fileName(kToday.addDays(-8), 0);
        write(stale, "stale\n");
        QVERIFY(QFile::resize(logFile(fileName(kToday, 0)), 1000));
        logger.logError(QStringLiteral("rotated"));
        QVERIFY(QFileInfo::exists(logFile(fileName(kToday, 1))));
        QVERIFY(!QFileInfo::exists(logFile(stale)));
    }

    void startsRemovedFileAgain()
    {
        ErrorOnlyLogger logger;
        logger.initialize(support());
        logger.logError(QStringLiteral("one"));
        QVERIFY(QDir(logs()).removeRecursively());
        setNow(kToday, QTime(12, 0));
        logger.logError(QStringLiteral("two"));
        QCOMPARE(read(fileName(kToday, 0)), header(QStringLiteral("2026-12-13 12:00:00"), 0) +
                                                QStringLiteral("[2026-12-13 12:00:00] error: two\n") + envLine() +
                                                QStringLiteral("\nError: null\n---\n"));
    }

    void unwritableLogDropsEntriesQuietly_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("initialized");

        QTest::newRow("no folder given") << "none" << false;
        QTest::newRow("relative folder") << "relative" << false;
        QTest::newRow("a file where the folder should be") << "file" << false;
        QTest::newRow("read-only folder") << "read-only" << false;
        QTest::newRow("disk full") << "full" << true;
    }

    void unwritableLogDropsEntriesQuietly()
    {
        QFETCH(QString, kind);
        QFETCH(bool, initialized);

        QString folder = support() + QStringLiteral("/support");
        const bool rootHadLogs = QFileInfo::exists(QStringLiteral("/logs"));
        if (kind == QLatin1String("none")) {
            folder.clear();
        } else if (kind == QLatin1String("relative")) {
            folder = QStringLiteral("relative-support");
        } else if (kind == QLatin1String("file")) {
            QFile file(folder);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (kind == QLatin1String("read-only")) {
            if (::geteuid() == 0)
                QSKIP("permissions do not bind the superuser");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        } else if (kind == QLatin1String("full")) {
            if (!QFileInfo::exists(QStringLiteral("/dev/full")))
                QSKIP("no /dev/full on this system");
            QVERIFY(QDir().mkpath(folder + QStringLiteral("/logs")));
            QVERIFY(QFile::link(QStringLiteral("/dev/full"), folder + QStringLiteral("/logs/") + fileName(kToday, 0)));
        }

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[ErrorOnlyLogger\\] ")));
        QTest::failOnWarning(QRegularExpression(QStringLiteral("^\\[ErrorOnlyLogger\\] ")));
        ErrorOnlyLogger logger;
        logger.initialize(folder);
        QCOMPARE(logger.isInitialized(), initialized);
        logger.logError(QStringLiteral("first"));
        logger.logError(QStringLiteral("second"), QStringLiteral("e"), QStringLiteral("s"),
                        ErrorOnlyLogger::kSeverityCritical);
        logger.logAsyncError(std::make_exception_ptr(std::runtime_error("lost")));

        QCOMPARE(QFileInfo::exists(QStringLiteral("/logs")), rootHadLogs);
        QVERIFY(!QDir::current().exists(QStringLiteral("relative-support")));
        if (kind == QLatin1String("read-only"))
            QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    void retriesSetUpAtNextEntry()
    {
        const QString folder = support() + QStringLiteral("/support");
        QFile blocker(folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[ErrorOnlyLogger\\] ")));
        ErrorOnlyLogger logger;
        logger.initialize(folder);
        QVERIFY(!logger.isInitialized());

        QVERIFY(QFile::remove(folder));
        logger.logError(QStringLiteral("later"));
        QVERIFY(logger.isInitialized());
        QFile file(folder + QStringLiteral("/logs/") + fileName(kToday, 0));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("error: later\n"));
    }

    void qtCriticalMessagesBecomeEntries()
    {
        s_console.clear();
        const QtMessageHandler original = qInstallMessageHandler(captureConsole);
        {
            ErrorOnlyLogger logger;
            logger.initialize(support());
            logger.installQtMessageHandler();
            qWarning("just a warning");
            qCritical("paint failed");
        }
        qCritical("after the logger is gone");
        qInstallMessageHandler(original);

        QCOMPARE(s_console, QStringList({QStringLiteral("just a warning"), QStringLiteral("paint failed"),
                                         QStringLiteral("after the logger is gone")}));
        QCOMPARE(read(fileName(kToday, 0)),
                 header(QStringLiteral("2026-12-13 09:05:07"), 0) +
                     QStringLiteral("[2026-12-13 09:05:07] error: UI Error: paint failed\n") + envLine() +
                     QStringLiteral("\nError: paint failed\n---\n"));
    }

    void asyncErrors_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stack");
        QTest::addColumn<QString>("expected");

        QTest::newRow("standard exception with stack")
            << "std"
            << "#0 load\n#1 main"
            << "error: Async Error: no such table: zlecenie\n" + envLine() +
                   "\nError: no such table: zlecenie\nStack trace (top 10):\n  #0 load\n  #1 main\n---\n";
        QTest::newRow("other exception, no stack")
            << "other" << QString()
            << "error: Async Error: unknown exception\n" + envLine() + "\nError: unknown exception\n---\n";
    }

    void asyncErrors()
    {
        QFETCH(QString, kind);
        QFETCH(QString, stack);
        QFETCH(QString, expected);

        const std::exception_ptr error = kind == QLatin1String("std")
                                             ? std::make_exception_ptr(std::runtime_error("no such table: zlecenie"))
                                             : std::make_exception_ptr(42);
        ErrorOnlyLogger logger;
        logger.initialize(support());
        logger.logAsyncError(error, stack.isNull() ? std::nullopt : std::optional(stack));
        QCOMPARE(read(fileName(kToday, 0)), header(QStringLiteral("2026-12-13 09:05:07"), 0) +
                                                QStringLiteral("[2026-12-13 09:05:07] ") + expected);
    }
};

QUORVEL_TEST_MAIN(TestErrorOnlyLogger)
#include "tst_error_only_logger.moc"
