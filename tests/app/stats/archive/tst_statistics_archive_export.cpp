#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/stats/archive/statistics_archive_csv.h"
#include "app/stats/archive/statistics_archive_export.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/time/clock.h"
#include "engine/time/timer_source.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/full_drive.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/save_answer.h"
#include "tests/support/scoped_local_zone.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

using quorvel::tests::answerSave;
using quorvel::tests::SaveAnswer;

namespace {
const QDateTime kNow(QDate(2024, 2, 15), QTime(10, 0));

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

StatisticsArchiveExport::SaveDialog saveDialog(SaveAnswer *answer)
{
    return [answer](QWidget *, QString title, QString suggestedName) {
        return answerSave(answer, std::move(title), std::move(suggestedName));
    };
}

// The labels of the figures in the interface's language.
QString header(const QString &monthLabel, const QString &interface)
{
    const QMap<QString, QStringList> labels{
        {"pl",
         {"Nowe zlecenia", "Nowi klienci", "Średnia wartość zlecenia", "Kwota przychodu",
          "Procent zakładanego przychodu", "Najczęstszy klient", "Najbardziej dochodowy klient"}},
        {"en",
         {"New orders", "New clients", "Average order value", "Revenue amount", "Percentage of expected revenue",
          "Most frequent client", "Most profitable client"}},
        {"es",
         {"Nuevos pedidos", "Nuevos clientes", "Valor medio del pedido", "Importe de ingresos",
          "Porcentaje de los ingresos previstos", "Cliente más frecuente", "Cliente más rentable"}},
        {"de",
         {"Neue Aufträge", "Neue Kunden", "Durchschnittlicher Auftragswert", "Umsatz", "Anteil am erwarteten Umsatz",
          "Häufigster Kunde", "Umsatzstärkster Kunde"}}};
    return monthLabel + u';' + labels.value(interface).join(u';');
}
} // namespace

class TestStatisticsArchiveExport : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_db;
    tests::ManualClock m_clock{kNow};
    std::unique_ptr<QWidget> m_window;

    QString target(const QString &name) const { return QDir(m_db.folder()).filePath(name); }
    StatisticsArchiveExport::Sources sources() const
    {
        return StatisticsArchiveExport::sourcesOf(DatabaseHelper::instance().statistics());
    }
    std::optional<QString> exportIn(const QString &language, SaveAnswer &answer)
    {
        StatisticsArchiveExport flow(sources(), m_window.get(), saveDialog(&answer));
        return await(flow.exportStatisticsArchiveToCsv(language));
    }
    // Runs the export button and answers the notice it shows.
    CustomTopSnackBar *pressExport(SaveAnswer &answer)
    {
        StatisticsArchiveExport flow(sources(), m_window.get(), saveDialog(&answer));
        await(flow.exportStatistics(QStringLiteral("en")));
        return m_window->findChild<CustomTopSnackBar *>();
    }

    // Two clients in November 2023, orders in November 2023 and January 2024, a monthly goal of 1000. The names
    // hold a ";" and a double quote.
    void fillArchive(const QString &goal = QStringLiteral("1000"))
    {
        m_db.file().exec(
            QStringLiteral("INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Me', %1);"
                           "INSERT INTO klient (id, nazwa, created_at, is_hidden) VALUES "
                           "(1, 'Acme; Sp. z o.o.', '2023-11-03T09:00:00.000', 0), (2, 'Studio \"Kot\"', "
                           "'2023-11-20T09:00:00.000', 0);"
                           "INSERT INTO zlecenie (id, klient_id, data_zlecenia, total_cost, is_deleted) VALUES "
                           "(1, 1, '2023-11-05T10:00:00.000', 150.5, 0), (2, 2, '2024-01-10T10:00:00.000', 99.5, 0),"
                           "(3, 2, '2024-01-11T10:00:00.000', 200, 0)")
                .arg(goal));
    }

private slots:
    void initTestCase()
    {
        engine::Clock::setInstance(&m_clock);
        // The picture of the progress shows the program's own typeface.
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }
    void init()
    {
        m_clock.m_now = kNow;
        m_db.open(QStringLiteral("archive"));
        m_window = tests::programWindow({428, 700});
    }
    void cleanup()
    {
        m_window.reset();
        S::load(QStringLiteral("en"));
    }

    // The first order in November 2023, exported in February 2024: the block of 2023 with November and December, an
    // empty line, the block of 2024 with January and February. Year and month labels, month names and the file name
    // follow the language asked for; the figures' labels and the save dialog's title the interface's language.
    void export_writesOneBlockPerYear_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("interface");
        QTest::addColumn<QString>("suggestedName");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("title");

        const auto archive = [](const QString &year, const QString &month, const QString &interface,
                                const QStringList &months) {
            const QString head = header(month, interface);
            return year + ";2023\n" + head + "\n" + months.at(0) +
                   ";1;2;151;151;15;\"Acme; Sp. z o.o.\";\"Acme; Sp. z o.o.\"\n" + months.at(1) +
                   ";0;0;0;0;0;N/A;N/A\n\n" + year + ";2024\n" + head + "\n" + months.at(2) +
                   ";2;0;150;300;30;\"Studio \"\"Kot\"\"\";\"Studio \"\"Kot\"\"\"\n" + months.at(3) +
                   ";0;0;0;0;0;N/A;N/A\n";
        };
        const QString polishTitle = QStringLiteral("Zapisz archiwum statystyk jako CSV");
        QTest::newRow("pl") << "pl"
                            << "pl"
                            << "Statystyki_Quorvel.csv"
                            << archive("Rok", "Miesiac", "pl", {"listopada", "grudnia", "stycznia", "lutego"})
                            << polishTitle;
        QTest::newRow("pl with a region")
            << "pl_PL"
            << "pl"
            << "Statystyki_Quorvel.csv"
            << archive("Rok", "Miesiac", "pl", {"listopada", "grudnia", "stycznia", "lutego"}) << polishTitle;
        QTest::newRow("pl archive, English interface")
            << "pl"
            << "en"
            << "Statystyki_Quorvel.csv"
            << archive("Rok", "Miesiac", "en", {"listopada", "grudnia", "stycznia", "lutego"})
            << "Save the statistics archive as CSV";
        QTest::newRow("es") << "es"
                            << "es"
                            << "Estadisticas_Quorvel.csv"
                            << archive("Ano", "Mes", "es", {"noviembre", "diciembre", "enero", "febrero"})
                            << "Guardar el histórico de estadísticas como CSV";
        QTest::newRow("de") << "de"
                            << "de"
                            << "Quorvel_Statistics.csv"
                            << archive("Year", "Month", "de", {"November", "Dezember", "Januar", "Februar"})
                            << "Statistikarchiv als CSV speichern";
    }

    void export_writesOneBlockPerYear()
    {
        QFETCH(QString, language);
        QFETCH(QString, interface);
        QFETCH(QString, suggestedName);
        QFETCH(QString, expected);
        QFETCH(QString, title);
        fillArchive();
        S::load(interface);
        SaveAnswer answer;
        answer.path = target(QStringLiteral("archive.csv"));

        QCOMPARE(exportIn(language, answer), answer.path);

        QCOMPARE(answer.asked, 1);
        QCOMPARE(answer.title, title);
        QCOMPARE(answer.suggestedName, suggestedName);
        QCOMPARE(QString::fromUtf8(contentsOf(*answer.path)), expected); // UTF-8 without a byte-order mark
    }

    // Client names that a spreadsheet would run as formulas get an apostrophe; the figures, negative ones too, stay
    // numbers. The first order and client lie in the hour the clocks skip, which stops neither the export nor moves
    // them out of their month.
    void export_defusesFormulasInClientNames()
    {
        const tests::ScopedLocalZone warsaw("Europe/Warsaw");
        m_clock.m_now = QDateTime(QDate(2024, 4, 10), QTime(10, 0));
        m_db.file().exec(
            QStringLiteral("INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Me', 1000);"
                           "INSERT INTO klient (id, nazwa, created_at, is_hidden) VALUES "
                           "(1, '=SUM(A1)', '2024-03-31T02:30:00.000', 0), (2, '+48 Studio', "
                           "'2024-03-31T09:00:00.000', 0), (3, ' -Zwrot', '2024-03-31T09:30:00.000', 0);"
                           "INSERT INTO zlecenie (id, klient_id, data_zlecenia, total_cost, is_deleted) VALUES "
                           "(1, 1, '2024-03-31T02:30:00.000', 10, 0), (2, 1, '2024-03-31T02:45:00.000', 10, 0),"
                           "(3, 2, '2024-03-31T10:00:00.000', 100, 0), (4, 3, '2024-03-31T11:00:00.000', -500, 0)"));
        SaveAnswer answer;
        answer.path = target(QStringLiteral("archive.csv"));

        QCOMPARE(exportIn(QStringLiteral("en"), answer), answer.path);

        QCOMPARE(QString::fromUtf8(contentsOf(*answer.path)),
                 "Year;2024\n" + header(QStringLiteral("Month"), QStringLiteral("en")) +
                     "\nMarch;4;3;-95;-380;-38;'=SUM(A1);'+48 Studio\nApril;0;0;0;0;0;N/A;N/A\n");
    }

    // Nothing recorded: "" and no dialog; the button tells there is no data.
    void noData_asksForNoFile()
    {
        SaveAnswer answer;
        answer.path = target(QStringLiteral("archive.csv"));
        QCOMPARE(exportIn(QStringLiteral("en"), answer), std::optional<QString>(QStringLiteral("")));
        QCOMPARE(answer.asked, 0);
        CustomTopSnackBar *notice = pressExport(answer);
        QVERIFY(notice);
        QCOMPARE(notice->kind(), SnackBarType::info);
        QCOMPARE(notice->message(), QStringLiteral("No data"));
        QCOMPARE(answer.asked, 0);
        QVERIFY(!QFile::exists(*answer.path));
    }

    // A cancelled save dialog: nothing, and no file is written.
    void cancelledDialog_writesNothing()
    {
        fillArchive();
        SaveAnswer answer;
        QCOMPARE(exportIn(QStringLiteral("en"), answer), std::nullopt);
        QCOMPARE(answer.asked, 1);
        QCOMPARE(QDir(m_db.folder()).entryList(QStringList() << QStringLiteral("*.csv"), QDir::Files), QStringList());
        CustomTopSnackBar *notice = pressExport(answer);
        QVERIFY(notice);
        QCOMPARE(notice->title(), QStringLiteral("PDF file save was canceled."));
    }

    // A written file is reported with its path; one that cannot be written with the error; an existing file is
    // replaced.
    void exportButton_reportsTheOutcome()
    {
        fillArchive();
        SaveAnswer answer;
        answer.path = target(QStringLiteral("archive.csv"));
        QFile old(*answer.path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(5000, 'x'));
        old.close();
        CustomTopSnackBar *notice = pressExport(answer);
        QVERIFY(notice);
        QCOMPARE(notice->kind(), SnackBarType::success);
        QCOMPARE(notice->message(), "The operation was successful. " + *answer.path);
        QVERIFY(contentsOf(*answer.path).startsWith("Year;2023\n"));

        delete notice;
        answer.path = target(QStringLiteral("missing/folder/archive.csv"));
        notice = pressExport(answer);
        QVERIFY(notice);
        QCOMPARE(notice->kind(), SnackBarType::error);
        // The error is told once, in the message.
        QCOMPARE(notice->title(), QStringLiteral("Error"));
        QVERIFY2(notice->message().startsWith(QStringLiteral("Error saving file: Could not write the statistics")),
                 qPrintable(notice->message()));
        QCOMPARE(notice->message().count(QStringLiteral("Could not write")), 1);
    }

    // A drive that fills up during the write is an error that names the cause, whether the drive takes part of the
    // archive or none of it, and no file is left behind.
    void fullDrive_data()
    {
        QTest::addColumn<qint64>("room"); // bytes left on the drive
        QTest::newRow("0 bytes free") << qint64(0);
        QTest::newRow("room for the first line") << qint64(12);
    }
    void fullDrive()
    {
        QFETCH(qint64, room);
        fillArchive();
        const QString drive = target(QStringLiteral("drive"));
        QVERIFY(QDir().mkpath(drive));
        SaveAnswer answer;
        answer.path = drive + QStringLiteral("/archive.csv");
        tests::FullDrive::fill(drive, room);
        CustomTopSnackBar *notice = pressExport(answer);
        tests::FullDrive::fill(QString());
        QVERIFY(notice);
        QVERIFY2(notice->kind() == SnackBarType::error, qPrintable(notice->message()));
        QVERIFY2(notice->message().endsWith(QString::fromLocal8Bit(std::strerror(ENOSPC))),
                 qPrintable(notice->message()));
        QVERIFY(!QFileInfo::exists(*answer.path));
    }

    // A monthly goal of 0 (what the set-up stores when the user gives none) or below is no goal: the percentage is
    // written as 0, as the statistics panel and the archive show it, never an infinite or undefined number nor the
    // revenue times 100.
    void withoutAGoal_writesZeroPercent_data()
    {
        QTest::addColumn<QString>("goal");
        QTest::newRow("goal 0") << "0";
        QTest::newRow("goal below 0") << "-500";
    }
    void withoutAGoal_writesZeroPercent()
    {
        QFETCH(QString, goal);
        fillArchive(goal);
        SaveAnswer answer;
        answer.path = target(QStringLiteral("archive.csv"));
        QVERIFY(exportIn(QStringLiteral("en"), answer));
        const QByteArray text = contentsOf(*answer.path);
        QVERIFY2(!text.contains("Infinity") && !text.contains("NaN") && !text.contains("inf") && !text.contains("nan"),
                 text.constData());
        QVERIFY2(text.contains("\nNovember;1;2;151;151;0;"), text.constData());
        QVERIFY2(text.contains("\nDecember;0;0;0;0;0;"), text.constData());
    }

    // A long export shows its progress once it has run for a while: the share of months read, gone at the end. A
    // short one never shows it. The figures are read a year at a time, or one month after another from sources that
    // read only one month.
    void longExport_showsItsProgress_data()
    {
        QTest::addColumn<bool>("byYear");
        QTest::addColumn<int>("reads");
        QTest::addColumn<QList<int>>("expected"); // permille shown at each read
        QTest::newRow("a year at a time") << true << 5 << QList<int>{-1, 240, 480, 720, 960};
        QList<int> monthly(50, -1);
        for (int i = 9; i < 50; ++i)
            monthly[i] = i * 20;
        QTest::newRow("one month after another") << false << 50 << monthly;
    }
    void longExport_showsItsProgress()
    {
        QFETCH(bool, byYear);
        QFETCH(int, reads);
        QFETCH(QList<int>, expected);
        m_db.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, created_at, is_hidden) VALUES "
                                        "(1, 'Acme', '2020-01-03T09:00:00.000', 0)"));
        tests::ManualTimerSource timers;
        engine::TimerSource::setInstance(&timers);
        StatisticsArchiveExport::Sources slow = sources();
        int read = 0;
        QList<int> shown; // permille shown at each read; -1 while hidden
        QPointer<StatisticsArchiveExport> handle;
        // Time passes before the second read, of a year or of the tenth month.
        int advanceAt = byYear ? 2 : 10;
        const auto note = [&] {
            if (++read == advanceAt)
                timers.advance(StatisticsArchiveExport::kProgressDelay);
            shown << (handle && handle->isProgressShown() ? int(std::lround(handle->progress() * 1000)) : -1);
        };
        const StatisticsArchiveCsv::MonthReader plainMonth = slow.month;
        const StatisticsArchiveCsv::MonthsReader plainMonths = slow.months;
        if (byYear) {
            slow.months = [&, plainMonths](QDate first, QDate last) {
                note();
                return plainMonths(first, last);
            };
        } else {
            slow.months = {};
            slow.month = [&, plainMonth](QDateTime month) {
                note();
                return plainMonth(month);
            };
        }
        SaveAnswer answer;
        answer.path = target(QStringLiteral("long.csv"));
        StatisticsArchiveExport flow(slow, m_window.get(), saveDialog(&answer));
        handle = &flow;
        QCOMPARE(await(flow.exportStatisticsArchiveToCsv(QStringLiteral("en"))), answer.path);
        engine::TimerSource::setInstance(nullptr);

        QCOMPARE(read, reads); // January 2020 to February 2024
        QCOMPARE(shown, expected);
        QVERIFY(!flow.isProgressShown());
        QCOMPARE(contentsOf(*answer.path).count("Year;"), 5);

        // The same export without time passing: no progress at any point.
        read = 0;
        shown.clear();
        StatisticsArchiveExport quick(slow, m_window.get(), saveDialog(&answer));
        handle = &quick;
        advanceAt = 0;
        QVERIFY(await(quick.exportStatisticsArchiveToCsv(QStringLiteral("en"))));
        QCOMPARE(shown, QList<int>(reads, -1));
    }

    void monthsToExport_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("months");
        QTest::addColumn<QDate>("firstMonth");
        QTest::newRow("November to February") << QDate(2023, 11, 30) << 4 << QDate(2023, 11, 1);
        QTest::newRow("this month") << QDate(2024, 2, 15) << 1 << QDate(2024, 2, 1);
        QTest::newRow("a later month") << QDate(2024, 3, 1) << 0 << QDate();
    }

    void monthsToExport()
    {
        QFETCH(QDate, first);
        QFETCH(int, months);
        QFETCH(QDate, firstMonth);
        const QList<QDate> exported = StatisticsArchiveCsv::monthsToExport(first, kNow.date());
        QCOMPARE(exported.size(), months);
        QCOMPARE(exported.value(0), firstMonth);
    }

    // One month: one block and no empty line; a first date after the current month: an empty file.
    void build_edges()
    {
        const StatisticsArchiveCsv::MonthReader none = [](QDateTime) -> QCoro::Task<QVariantMap> {
            co_return QVariantMap();
        };
        const QString one =
            await(StatisticsArchiveCsv::build(none, QDate(2024, 2, 3), kNow.date(), QStringLiteral("en")));
        QCOMPARE(one.count(u'\n'), 3);
        QVERIFY(one.startsWith(QStringLiteral("Year;2024\nMonth;")));
        QVERIFY(one.endsWith(QStringLiteral("\nFebruary;0;0;0;0;0;;\n")));
        QCOMPARE(await(StatisticsArchiveCsv::build(none, QDate(2024, 5, 1), kNow.date(), QStringLiteral("en"))),
                 QString());
    }

    void field_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain") << "Acme"
                               << "Acme";
        QTest::newRow("semicolon") << "Acme; Ltd"
                                   << "\"Acme; Ltd\"";
        QTest::newRow("double quote") << "Studio \"Kot\""
                                      << "\"Studio \"\"Kot\"\"\"";
        QTest::newRow("line break") << "Acme\nLtd"
                                    << "\"Acme\nLtd\"";
        QTest::newRow("carriage return") << "Acme\rLtd"
                                         << "\"Acme\rLtd\"";
    }

    void field()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QCOMPARE(StatisticsArchiveCsv::field(text), written);
    }

    void wholeNumber_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("written");
        QTest::newRow("null") << QVariant() << "0";
        QTest::newRow("half up") << QVariant(2.5) << "3";
        QTest::newRow("half down") << QVariant(-2.5) << "-3";
        QTest::newRow("small negative") << QVariant(-0.4) << "0";
        QTest::newRow("integer") << QVariant(7) << "7";
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << "";
        QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << "";
        QTest::newRow("minus infinite") << QVariant(-std::numeric_limits<double>::infinity()) << "";
    }

    void wholeNumber()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, written);
        QCOMPARE(StatisticsArchiveCsv::wholeNumber(value), written);
    }
};

QUORVEL_TEST_MAIN(TestStatisticsArchiveExport)
#include "tst_statistics_archive_export.moc"
