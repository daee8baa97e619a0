#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/file_system_error.h"
#include "app/l10n/s.h"
#include "app/stats/advanced/advanced_statistics_state.h"
#include "app/stats/advanced/advanced_stats_pdf_export.h"
#include "app/stats/advanced/advanced_stats_pdf_generator.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/save_answer.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::answerSave;
using quorvel::tests::await;
using quorvel::tests::SaveAnswer;

namespace {

const QDateTime kNow(QDate(2026, 12, 13), QTime(14, 5));

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

AdvancedStatsReport usage(const QString &title = QStringLiteral("Advanced statistics"))
{
    AdvancedStatsReport report;
    report.title = title;
    report.rangeLabel = QStringLiteral("Range:");
    report.rangeText = QStringLiteral("13.12.2026");
    report.clientLabel = QStringLiteral("Client:");
    report.clientText = QStringLiteral("All clients");
    report.rows = {{QStringLiteral("Photoshop"), 3725}, {QStringLiteral("Other"), 45}};
    return report;
}

// A report of as many applications as a year of busy use lists.
AdvancedStatsReport manyRows(int count)
{
    AdvancedStatsReport report = usage();
    report.rows.clear();
    for (int i = 0; i < count; ++i)
        report.rows.append({QStringLiteral("Application %1").arg(i + 1), qint64(count - i) * 60});
    return report;
}

QString textOf(const QString &pdf)
{
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(30000))
        return QString();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Holds the report's layout until the test opens it, and tells where and whether it ran.
struct LayoutGate {
    QSemaphore opened;
    std::atomic<bool> started = false;
    std::atomic<bool> ended = false;
    std::atomic<Qt::HANDLE> thread = nullptr;
};

} // namespace

// The report's export: the name it suggests, where it writes, and the notice of every outcome.
class TestAdvancedStatsPdfExport : public QObject {
    Q_OBJECT

    tests::ManualClock m_clock{kNow};
    std::unique_ptr<QWidget> m_window;
    std::unique_ptr<QTemporaryDir> m_dir;
    SaveAnswer m_save;
    AdvancedStatsPdfExport::FileWriter m_writer;
    AdvancedStatsPdfExport::Generator m_generator;
    QString m_productLogo;

    AdvancedStatsPdfExport::Services services()
    {
        AdvancedStatsPdfExport::Services s = AdvancedStatsPdfExport::defaults();
        s.chooseTarget = [this](QWidget *, QString title, QString suggestedName) {
            return answerSave(&m_save, std::move(title), std::move(suggestedName));
        };
        if (m_writer)
            s.writeFile = m_writer;
        if (m_generator)
            s.generate = m_generator;
        if (!m_productLogo.isEmpty())
            s.productLogo = m_productLogo;
        return s;
    }

    void run(const AdvancedStatsReport &report)
    {
        AdvancedStatsPdfExport exporter(services());
        await(exporter.exportAdvancedStatsToPdf(m_window.get(), report));
    }

    CustomTopSnackBar *notice() const
    {
        const QList<CustomTopSnackBar *> all = m_window->findChildren<CustomTopSnackBar *>();
        return all.isEmpty() ? nullptr : all.last();
    }

    QString target() const { return m_dir->filePath(QStringLiteral("reports/usage.pdf")); }
    QStringList filesLeft() const { return QDir(m_dir->filePath(QStringLiteral("reports"))).entryList(QDir::Files); }

private slots:
    void initTestCase() { engine::Clock::setInstance(&m_clock); }
    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }
    void init()
    {
        DateFormatPreferences::instance().resetForTests();
        await(DateFormatPreferences::instance().setFormat(DateFormatOption::dmyDots));
        DateFormatPreferences::instance().resetForTests();
        S::load(QStringLiteral("en"));
        m_window = tests::programWindow({428, 700});
        m_dir = std::make_unique<QTemporaryDir>();
        m_save = SaveAnswer();
        m_save.path = target();
        m_writer = nullptr;
        m_generator = nullptr;
        m_productLogo.clear();
    }
    void cleanup() { m_window.reset(); }

    // The suggested name carries today's date as the user's date format writes it; the file goes where the user
    // says (its folder made), and the success notice follows in the user's language.
    void saved_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<DateFormatOption>("format");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("suggestedName");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QString>("noticeTitle");
        QTest::addColumn<QString>("noticeMessage");
        QTest::newRow("dotted date") << "en" << DateFormatOption::dmyDots << "Advanced statistics"
                                     << "Advanced_statistics_13.12.2026.pdf"
                                     << "Choose Save Location"
                                     << "Success"
                                     << "PDF file saved to: ";
        QTest::newRow("slashed date") << "en" << DateFormatOption::dmySlashes << "Advanced statistics"
                                      << "Advanced_statistics_13-12-2026.pdf"
                                      << "Choose Save Location"
                                      << "Success"
                                      << "PDF file saved to: ";
        QTest::newRow("Polish, year first") << "pl" << DateFormatOption::ymdDashes << "Zaawansowane statystyki"
                                            << "Zaawansowane_statystyki_2026-12-13.pdf"
                                            << "Wybierz miejsce zapisu"
                                            << "Sukces"
                                            << "Plik PDF zapisany w: ";
    }
    void saved()
    {
        QFETCH(QString, language);
        QFETCH(DateFormatOption, format);
        QFETCH(QString, title);
        S::load(language);
        await(DateFormatPreferences::instance().setFormat(format));
        DateFormatPreferences::instance().resetForTests(); // the export reads the stored choice itself

        run(usage(title));

        QCOMPARE(m_save.asked, 1);
        QTEST(m_save.suggestedName, "suggestedName");
        QTEST(m_save.title, "dialogTitle");
        QVERIFY(contentsOf(target()).startsWith("%PDF-"));
        QCOMPARE(filesLeft(), QStringList{QStringLiteral("usage.pdf")});
        QVERIFY(notice());
        QCOMPARE(notice()->kind(), SnackBarType::success);
        QTEST(notice()->title(), "noticeTitle");
        // The notice names the file written.
        QFETCH(QString, noticeMessage);
        QCOMPARE(notice()->message(), noticeMessage + QDir::toNativeSeparators(target()));

        // The footer's export time is written in the same format, with the time of day.
        if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
            QProcess pdftotext;
            pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), target(), QStringLiteral("-")});
            QVERIFY(pdftotext.waitForFinished(30000));
            const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
            QVERIFY2(text.contains(DateFormatPreferences::instance().format(kNow, DatePatternStyle::dateTime)),
                     qPrintable(text));
            QVERIFY(text.contains(QStringLiteral("1h 2m 5s")));
        }
    }

    // In French, the report's name, its notices and every text of the page read back from the file are French.
    void frenchReportReadBack()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps installs it");
        const S s = S::load(QStringLiteral("fr"));
        // The stored choice is read first, so that a choice left by an earlier test is replaced.
        await(DateFormatPreferences::instance().initialize());
        await(DateFormatPreferences::instance().setFormat(DateFormatOption::dmyDots));
        DateFormatPreferences::instance().resetForTests();
        AdvancedStatsReport report;
        report.title = s.advanced_stats_title();
        report.rangeLabel = s.advanced_stats_range_label();
        report.rangeText = s.advanced_stats_range_all();
        report.clientLabel = s.advanced_stats_client_label();
        report.clientText = s.advanced_stats_client_all();
        report.rows = {
            {QStringLiteral("Photoshop"), 3725},
            {AdvancedStatisticsState::displayAppName(AdvancedStatisticsState::kOtherApp, QStringLiteral("fr")), 45}};

        run(report);

        QCOMPARE(m_save.suggestedName, QStringLiteral("Statistiques_avancées_13.12.2026.pdf"));
        QCOMPARE(m_save.title, QStringLiteral("Choisir l'emplacement d'enregistrement"));
        QVERIFY(notice());
        QCOMPARE(notice()->title(), QStringLiteral("Succès"));
        QCOMPARE(notice()->message(),
                 QStringLiteral("Fichier PDF enregistré dans : ") + QDir::toNativeSeparators(target()));
        QProcess pdftotext;
        pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), target(), QStringLiteral("-")});
        QVERIFY(pdftotext.waitForFinished(30000));
        const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
        for (const QString &expected :
             {QStringLiteral("Statistiques avancées"), QStringLiteral("Période :"), QStringLiteral("Depuis le début"),
              QStringLiteral("Client :"), QStringLiteral("Tous les clients"), QStringLiteral("App"),
              QStringLiteral("Temps"), QStringLiteral("Part"), QStringLiteral("Autres"),
              QStringLiteral("Date d'export :")})
            QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + text));
    }

    // A report of the same name is replaced.
    void replacesAnExistingFile()
    {
        QDir().mkpath(QFileInfo(target()).absolutePath());
        QFile old(target());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
        old.close();
        run(usage());
        QVERIFY(contentsOf(target()).startsWith("%PDF-"));
        QCOMPARE(filesLeft(), QStringList{QStringLiteral("usage.pdf")});
        QCOMPARE(notice()->kind(), SnackBarType::success);
    }

    // Nothing to report, or a cancelled dialog: an info notice and no file.
    void nothingWritten_data()
    {
        QTest::addColumn<bool>("rows");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled") << true << 1 << "PDF file save was canceled";
        QTest::newRow("no rows") << false << 0 << "No data for selected filters.";
    }
    void nothingWritten()
    {
        QFETCH(bool, rows);
        QFETCH(int, asked);
        QFETCH(QString, message);
        m_save.path.reset();
        AdvancedStatsReport report = usage();
        if (!rows)
            report.rows.clear();
        run(report);
        QCOMPARE(m_save.asked, asked);
        QVERIFY(m_dir->isValid());
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        QVERIFY(notice());
        QCOMPARE(m_window->findChildren<CustomTopSnackBar *>().size(), 1);
        QCOMPARE(notice()->kind(), SnackBarType::info);
        QCOMPARE(notice()->title(), QStringLiteral("Info"));
        QCOMPARE(notice()->message(), message);
    }

    // A failure anywhere after the empty check ends in the one error notice; a report that was there stays whole
    // and nothing half written is left beside it.
    void failures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<int>("asked");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("message");
        const QString notMade = QStringLiteral("The report could not be made");
        QTest::newRow("the write fails: its cause told") << "write" << 1 << "The report could not be written"
                                                         << "Error while saving: the drive is full";
        QTest::newRow("the folder cannot be made") << "unwritable folder" << 1 << "The report could not be written"
                                                   << "Error while saving: that name is already taken";
        QTest::newRow("the logo cannot be read")
            << "missing logo" << 0 << notMade
            << "Could not generate PDF: Cannot read the file: No such file or directory";
        QTest::newRow("the logo is no drawing")
            << "broken logo" << 0 << notMade << "Could not generate PDF: The product logo is not a valid SVG drawing";
    }
    void failures()
    {
        QFETCH(QString, failure);
        QFETCH(int, asked);
        QFETCH(QString, log);
        QFETCH(QString, message);
        QDir().mkpath(QFileInfo(target()).absolutePath());
        QFile old(target());
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old report");
        old.close();
        if (failure == QLatin1String("write")) {
            m_writer = [](const QString &path, const QByteArray &) {
                QFile partial(path);
                if (partial.open(QIODevice::WriteOnly))
                    partial.write("%PDF-half");
                throw FileSystemError(QStringLiteral("Cannot write the file"), path, 28, QStringLiteral("No space"));
            };
        } else if (failure == QLatin1String("unwritable folder")) {
            // A file stands where the report's folder would be made.
            QFile blocker(m_dir->filePath(QStringLiteral("blocked")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            m_save.path = m_dir->filePath(QStringLiteral("blocked/reports/usage.pdf"));
        } else if (failure == QLatin1String("missing logo")) {
            m_productLogo = m_dir->filePath(QStringLiteral("gone.svg"));
        } else {
            m_productLogo = m_dir->filePath(QStringLiteral("broken.svg"));
            QFile logo(m_productLogo);
            QVERIFY(logo.open(QIODevice::WriteOnly));
            logo.write("not a drawing");
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[AdvancedStatsPdf\\] ") + log));
        run(usage());
        QCOMPARE(m_save.asked, asked);
        QCOMPARE(contentsOf(target()), QByteArray("old report"));
        QCOMPARE(filesLeft(), QStringList{QStringLiteral("usage.pdf")});
        QVERIFY(notice());
        QCOMPARE(notice()->kind(), SnackBarType::error);
        QCOMPARE(notice()->title(), QStringLiteral("Error"));
        QCOMPARE(notice()->message(), message);
    }

    // A report of 400 rows is laid out on a worker: the UI thread turns its event loop meanwhile (a timer fires
    // while the layout is held), and the file is there whole, every row in it, before success is told.
    void largeReport_leavesTheUiThreadFree()
    {
        const auto gate = std::make_shared<LayoutGate>();
        m_generator = [gate](const AdvancedStatsPdfDocument &document) {
            gate->thread = QThread::currentThreadId();
            gate->started = true;
            // Never for ever: a layout on the UI thread would hold the test's own loop here.
            gate->opened.tryAcquire(1, 10000);
            QByteArray bytes = AdvancedStatsPdfGenerator::generatePdf(document);
            gate->ended = true;
            return bytes;
        };
        AdvancedStatsPdfExport exporter(services());
        QCoro::Task<> running = exporter.exportAdvancedStatsToPdf(m_window.get(), manyRows(400));

        QTRY_VERIFY(gate->started);
        bool tickedWhileMaking = false;
        bool ticked = false;
        QTimer::singleShot(0, m_window.get(), [&] {
            ticked = true;
            tickedWhileMaking = !gate->ended;
        });
        QTRY_VERIFY(ticked);
        QVERIFY(tickedWhileMaking);
        QVERIFY(gate->thread != QThread::currentThreadId());
        QVERIFY(!notice());
        gate->opened.release();
        await(std::move(running));

        QVERIFY(notice());
        QCOMPARE(notice()->kind(), SnackBarType::success);
        QCOMPARE(notice()->message(), QStringLiteral("PDF file saved to: ") + QDir::toNativeSeparators(target()));
        const QByteArray written = contentsOf(target());
        QVERIFY(written.startsWith("%PDF-"));
        QVERIFY(written.trimmed().endsWith("%%EOF"));
        QCOMPARE(filesLeft(), QStringList{QStringLiteral("usage.pdf")});
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed; scripts/deps installs it");
        const QString text = textOf(target());
        for (const QString &row :
             {QStringLiteral("Application 1 "), QStringLiteral("Application 200 "), QStringLiteral("Application 400 ")})
            QVERIFY2(text.contains(row), qPrintable(row));
    }
};

QUORVEL_TEST_MAIN(TestAdvancedStatsPdfExport)
#include "tst_advanced_stats_pdf_export.moc"
