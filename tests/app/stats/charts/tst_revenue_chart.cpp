#include "app/stats/charts/revenue_chart.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractAnimation>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cmath>

using namespace quorvel;
using namespace quorvel::app;
using namespace quorvel::app::revenue_chart_rules;

namespace {

constexpr int kWidth = 432;
const QColor kPrimary = QColor::fromRgba(0xFF60827D);

const ChartPoints kCurrent = {{0, 0}, {1, 100}, {2, 150.7}, {3, 200}, {4, 390.9}};
const ChartPoints kPrevious = {{0, 10}, {1, 60}, {2, 60}, {3, 260}, {4, 300}};

bool anythingRuns(const QWidget &widget)
{
    for (const QAbstractAnimation *animation : widget.findChildren<QAbstractAnimation *>())
        if (animation->state() == QAbstractAnimation::Running)
            return true;
    for (const QTimer *timer : widget.findChildren<QTimer *>())
        if (timer->isActive())
            return true;
    return false;
}

void hoverAt(RevenueChart &chart, QPointF position)
{
    QMouseEvent move(QEvent::MouseMove, position, chart.mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(&chart, &move);
}

// Two months of running sums, this one of 31 days, the previous one of 30.
ChartPoints month(int days, double perDay, int skipEvery)
{
    ChartPoints points;
    double sum = 0.0;
    for (int day = 0; day < days; ++day) {
        if (day % skipEvery != 0)
            sum += perDay * (1.0 + 0.5 * std::sin(day));
        points.append({double(day), sum});
    }
    return points;
}

QImage render(RevenueChart &chart)
{
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(AppColors::screenBackground());
    chart.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

QString text(const ChartPoints &points)
{
    QStringList items;
    for (const ChartPoint &point : points)
        items.append(QStringLiteral("(%1, %2)").arg(point.x).arg(point.y));
    return items.join(QLatin1Char(' '));
}

} // namespace

class TestRevenueChart : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    void heightForWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::newRow("plot 300 wide") << 332 << 157;
        QTest::newRow("plot 400 wide") << 432 << 199;
    }
    void heightForWidth()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        RevenueChart chart;
        QVERIFY(chart.hasHeightForWidth());
        QCOMPARE(chart.heightForWidth(width), height);
        chart.resize(width, height);
        const QRectF plot = chart.plotRect();
        QCOMPARE(plot.left(), 16.0);
        QCOMPARE(plot.width(), width - 32.0);
        QVERIFY(std::abs(plot.height() - plot.width() / 2.4) < 1e-9);
        QVERIFY(std::abs(plot.center().y() - height / 2.0) < 1e-9);
    }

    // The first lines grow over 550 ms, once; lines of the same lengths later take the shown ones' place over
    // 150 ms, others at once; then nothing runs.
    void revealOnceThenSwitch()
    {
        RevenueChart chart;
        chart.resize(kWidth, chart.heightForWidth(kWidth));
        QVERIFY(!anythingRuns(chart));
        chart.setSeries(kCurrent, kPrevious);
        QVERIFY(chart.isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!anythingRuns(chart), 2000);

        const ChartPoints higher = {{0, 0}, {1, 200}, {2, 300}, {3, 400}, {4, 800}};
        chart.setSeries(higher, kPrevious);
        QVERIFY(chart.isAnimating());
        QTRY_VERIFY_WITH_TIMEOUT(!anythingRuns(chart), 1000);
        hoverAt(chart, chart.pixelOf(higher.at(4)));
        QCOMPARE(text(chart.markedPoints()), text({kPrevious.at(4), higher.at(4)}));

        chart.setSeries(kCurrent.first(3), {});
        QVERIFY(!anythingRuns(chart));
        QVERIFY(chart.markedPoints().isEmpty());
        hoverAt(chart, chart.pixelOf(kCurrent.at(2)));
        QCOMPARE(text(chart.markedPoints()), text({kCurrent.at(2)}));
    }

    // Hovering within 10 pixels across of a point marks the nearest point of each line.
    void hover_data()
    {
        QTest::addColumn<double>("offset");
        QTest::addColumn<bool>("marked");
        QTest::newRow("on the point") << 0.0 << true;
        QTest::newRow("9 pixels left") << -9.0 << true;
        QTest::newRow("10 pixels right") << 10.0 << true;
        QTest::newRow("11 pixels right") << 11.0 << false;
    }
    void hover()
    {
        QFETCH(double, offset);
        QFETCH(bool, marked);
        RevenueChart chart;
        chart.resize(kWidth, chart.heightForWidth(kWidth));
        chart.setSeries(kCurrent, kPrevious);
        QTRY_VERIFY_WITH_TIMEOUT(!chart.isAnimating(), 2000);

        // Far above or below the point: only the distance across counts.
        hoverAt(chart, QPointF(chart.pixelOf(kCurrent.at(2)).x() + offset, 3));
        QCOMPARE(text(chart.markedPoints()), marked ? text({kPrevious.at(2), kCurrent.at(2)}) : QString());

        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(&chart, &leave);
        QVERIFY(chart.markedPoints().isEmpty());
    }

    void toolTipText_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<QString>("text");
        QTest::newRow("cut, not rounded") << 150.7 << "150";
        QTest::newRow("whole") << 2000.0 << "2000";
        QTest::newRow("below zero, cut toward zero") << -3.9 << "-3";
        QTest::newRow("no minus zero") << -0.5 << "0";
        QTest::newRow("large") << 1234567.89 << "1234567";
        QTest::newRow("infinite") << qInf() << "";
        QTest::newRow("not a number") << qQNaN() << "";
    }
    void toolTipText()
    {
        QFETCH(double, y);
        QFETCH(QString, text);
        QCOMPARE(RevenueChart::toolTipText(y), text);
    }

    // Both months of 31 and 30 days, the current line in the primary colour over the previous one in grey.
    void picture()
    {
        RevenueChart chart;
        chart.setPrimaryColor(kPrimary);
        chart.resize(kWidth, chart.heightForWidth(kWidth));
        const ChartPoints current = month(31, 180.0, 3);
        const ChartPoints previous = month(30, 90.0, 4);
        chart.setSeries(current, previous);
        QTRY_VERIFY_WITH_TIMEOUT(!chart.isAnimating(), 2000);

        const QImage still = render(chart);
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QVERIFY(still.save(tests::pngPath(QStringLiteral("revenue_chart_still.png"))));
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) < 24 && std::abs(a.green() - b.green()) < 24 &&
                   std::abs(a.blue() - b.blue()) < 24;
        };
        QVERIFY(near(still.pixelColor(chart.pixelOf(current.at(15)).toPoint()), kPrimary));
        QVERIFY(near(still.pixelColor(chart.pixelOf(previous.at(15)).toPoint()), AppColors::previousRevenueLine()));
        // No axes, grid or border: the padding stays empty.
        for (int x = 0; x < kWidth; x += 7)
            QCOMPARE(still.pixelColor(x, 4), AppColors::screenBackground());

        hoverAt(chart, chart.pixelOf(current.at(20)));
        QCOMPARE(chart.markedPoints().size(), 2);
        const QImage marked = render(chart);
        QVERIFY(marked != still);
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QVERIFY(marked.save(tests::pngPath(QStringLiteral("revenue_chart.png"))));
    }
};

QUORVEL_TEST_MAIN(TestRevenueChart)
#include "tst_revenue_chart.moc"
