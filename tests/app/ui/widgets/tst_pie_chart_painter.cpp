#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/pie_chart_painter.h"
#include "tests/support/test_environment.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <limits>

using namespace quorvel;
using namespace quorvel::app;

// The pomodoro's progress pie: a disc, and a sector from twelve o'clock clockwise.
class TestPieChartPainter : public QObject {
    Q_OBJECT

private slots:
    void sector_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<int>("span");
        QTest::newRow("nothing") << 0.0 << 0;
        QTest::newRow("a quarter, clockwise") << 0.25 << -90 * 16;
        QTest::newRow("a half") << 0.5 << -180 * 16;
        QTest::newRow("full") << 1.0 << -360 * 16;
        QTest::newRow("past full is full") << 1.7 << -360 * 16;
        QTest::newRow("below zero is nothing") << -0.2 << 0;
        QTest::newRow("not a number is nothing") << std::numeric_limits<double>::quiet_NaN() << 0;
    }
    void sector()
    {
        QFETCH(double, progress);
        QFETCH(int, span);
        const PieChartPainter::Sector part = PieChartPainter::sector(progress);
        QCOMPARE(part.start, 90 * 16); // twelve o'clock
        QCOMPARE(part.span, span);
    }

    void paint_fillsTheQuarterAfterTwelve()
    {
        QCOMPARE(PieChartPainter::disc(QRectF(0, 0, 22, 22)), QRectF(2, 2, 18, 18)); // radius 22 / 2 - 2
        QImage image(22, 22, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        PieChartPainter::paint(painter, QRectF(0, 0, 22, 22), 0.25);
        painter.end();
        QCOMPARE(image.pixelColor(15, 6), AppColors::pomodoroPieFill());                 // upper right: done
        QCOMPARE(image.pixelColor(6, 6).alpha(), AppColors::pomodoroPieTrack().alpha()); // upper left: the disc
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);                                     // outside the disc
    }
};

QUORVEL_TEST_MAIN(TestPieChartPainter)
#include "tst_pie_chart_painter.moc"
