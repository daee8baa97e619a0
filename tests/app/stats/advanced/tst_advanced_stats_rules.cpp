#include "app/stats/advanced/advanced_stats_rules.h"
#include "tests/support/test_environment.h"

#include <QTest>

#include <cmath>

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
        QTest::newRow("just under a half: some time, never none") << qint64(1) << qint64(201) << "<1%";
        QTest::newRow("a second of a long day") << qint64(1) << qint64(36000) << "<1%";
        QTest::newRow("just under one and a half rounds down") << qint64(149) << qint64(10000) << "1%";
        QTest::newRow("no time of a total") << qint64(0) << qint64(100) << "0%";
        QTest::newRow("no total") << qint64(0) << qint64(0) << "0%";
        QTest::newRow("years of seconds") << qint64(3'000'000'000) << qint64(4'000'000'000) << "75%";
    }
    void shareText()
    {
        QFETCH(qint64, seconds);
        QFETCH(qint64, total);
        QTEST(advanced_stats_rules::shareText(seconds, total), "text");
    }

    // The ring's slices: a section each while its arc shows beside its gap, the thinner ones together at the end, at
    // least as wide as the narrowest section drawn on its own. Radius 82, gap 2, at least 2 of colour: a section needs
    // 4 of the 515.2 pixels around, 0.78 % of the total.
    void ringSlices_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<int>>("firsts");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QList<double>>("sweeps");
        QTest::newRow("none") << QList<double>{} << QList<int>{} << QList<int>{} << QList<double>{};
        QTest::newRow("nothing above 0") << QList<double>{0, 0} << QList<int>{} << QList<int>{} << QList<double>{};
        QTest::newRow("one section: the whole ring")
            << QList<double>{5} << QList<int>{0} << QList<int>{1} << QList<double>{360};
        QTest::newRow("wide sections, each its own") << QList<double>{3725, 3599, 59} << QList<int>{0, 1, 2}
                                                     << QList<int>{1, 1, 1} << QList<double>{181.63, 175.49, 2.88};
        QList<double> equal(400, 60.0);
        QTest::newRow("400 equal sections: together, the whole ring")
            << equal << QList<int>{0} << QList<int>{400} << QList<double>{360};
        QList<double> tail{1000, 500};
        tail += QList<double>(398, 1.0);
        QTest::newRow("two wide and 398 thin: the thin ones as one slice")
            << tail << QList<int>{0, 1, 2} << QList<int>{1, 1, 398} << QList<double>{189.67, 94.84, 75.49};
        QTest::newRow("one thin beside a wide one: its own, at the narrowest width")
            << QList<double>{10000, 1} << QList<int>{0, 1} << QList<int>{1, 1} << QList<double>{357.21, 2.79};
        QTest::newRow("sections of nothing take no room")
            << QList<double>{0, 100, 0, 100} << QList<int>{1, 3} << QList<int>{1, 1} << QList<double>{180, 180};
    }
    void ringSlices()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<int>, firsts);
        QFETCH(QList<int>, counts);
        QFETCH(QList<double>, sweeps);
        const QList<advanced_stats_rules::RingSlice> slices = advanced_stats_rules::ringSlices(values, 82, 2, 2);
        QList<int> gotFirsts;
        QList<int> gotCounts;
        QList<double> gotSweeps;
        double total = 0;
        for (const advanced_stats_rules::RingSlice &slice : slices) {
            gotFirsts << slice.first;
            gotCounts << slice.count;
            gotSweeps << std::round(slice.sweepDegrees * 100) / 100;
            total += slice.sweepDegrees;
        }
        QCOMPARE(gotFirsts, firsts);
        QCOMPARE(gotCounts, counts);
        QCOMPARE(gotSweeps, sweeps);
        if (!slices.isEmpty())
            QVERIFY2(std::abs(total - 360) < 1e-9, qPrintable(QString::number(total)));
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
