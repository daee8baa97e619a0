#include "app/stats/advanced/advanced_stats_rules.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

// The texts the app-usage report prints and the name it suggests for its file.
class TestAdvancedStatsRules : public QObject {
    Q_OBJECT

private slots:
    void formatDuration_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("nothing") << qint64(0) << "0s";
        QTest::newRow("seconds only") << qint64(45) << "45s";
        QTest::newRow("just under a minute") << qint64(59) << "59s";
        QTest::newRow("a whole minute keeps its seconds") << qint64(60) << "1m 0s";
        QTest::newRow("just under an hour") << qint64(3599) << "59m 59s";
        QTest::newRow("a whole hour keeps minutes and seconds") << qint64(3600) << "1h 0m 0s";
        QTest::newRow("hours, minutes, seconds") << qint64(3725) << "1h 2m 5s";
        QTest::newRow("hours go past a day") << qint64(90061) << "25h 1m 1s";
    }
    void formatDuration()
    {
        QFETCH(qint64, seconds);
        QTEST(advanced_stats_rules::formatDuration(seconds), "text");
    }

    void shareText_data()
    {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("text");
        QTest::newRow("all of it") << qint64(120) << qint64(120) << "100%";
        QTest::newRow("a third rounds down") << qint64(1) << qint64(3) << "33%";
        QTest::newRow("two thirds round up") << qint64(2) << qint64(3) << "67%";
        QTest::newRow("a half rounds up") << qint64(1) << qint64(200) << "1%";
        QTest::newRow("just under a half rounds down") << qint64(1) << qint64(201) << "0%";
        QTest::newRow("no total") << qint64(0) << qint64(0) << "0%";
        QTest::newRow("years of seconds") << qint64(3'000'000'000) << qint64(4'000'000'000) << "75%";
    }
    void shareText()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, total);
        QTEST(advanced_stats_rules::shareText(seconds, total), "text");
    }

    void reportFileName_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("dotted date") << "Advanced statistics"
                                     << "13.12.2026"
                                     << "Advanced_statistics_13.12.2026.pdf";
        QTest::newRow("slashed date") << "Advanced statistics"
                                      << "13/12/2026"
                                      << "Advanced_statistics_13-12-2026.pdf";
        QTest::newRow("dashed date") << "Zaawansowane statystyki"
                                     << "2026-12-13"
                                     << "Zaawansowane_statystyki_2026-12-13.pdf";
        QTest::newRow("the nine unsafe characters of a title") << "a\\b/c:d*e?f\"g<h>i|j k.l"
                                                               << "13.12.2026"
                                                               << "a_b_c_d_e_f_g_h_i_j_k.l_13.12.2026.pdf";
        QTest::newRow("spaces and unsafe characters of a date") << "Usage"
                                                                << "13 / 12 : 2026"
                                                                << "Usage_13-12-2026.pdf";
        QTest::newRow("line breaks, tabs and an override of a title") << "Usage\t\u202Estats\r\n"
                                                                      << "13.12.2026"
                                                                      << "Usagestats_13.12.2026.pdf";
        // With ".part", the name it is written under first, it takes the 255 bytes a file name may have.
        QTest::newRow("a title too long for a file name")
            << QString(300, u'x') << "13.12.2026" << QString(235, u'x') + QStringLiteral("_13.12.2026.pdf");
    }
    void reportFileName()
    {
        QFETCH(QString, title);
        QFETCH(QString, date);
        QTEST(advanced_stats_rules::reportFileName(title, date), "fileName");
    }
};

QUORVEL_TEST_MAIN(TestAdvancedStatsRules)
#include "tst_advanced_stats_rules.moc"
