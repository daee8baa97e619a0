#include "engine/widgets/gaussian_blur.h"
#include "tests/support/test_environment.h"

#include <QPainter>

#include <optional>

using quorvel::engine::gaussianBlur;

namespace {

// Where the row's values, rising from left to right, first reach the level (interpolated between pixels).
std::optional<qreal> crossing(const QImage &image, int y, qreal level)
{
    for (int x = 1; x < image.width(); ++x) {
        const qreal before = qRed(image.pixel(x - 1, y));
        const qreal after = qRed(image.pixel(x, y));
        if (before < level && after >= level)
            return x - 1 + (level - before) / (after - before);
    }
    return std::nullopt;
}

} // namespace

class TestGaussianBlur : public QObject {
    Q_OBJECT

private slots:
    // A sharp black-to-white edge becomes the Gaussian's distribution function: from 15.87 % to 84.13 % of the
    // step is two standard deviations.
    void edgeSpreadsByTheStandardDeviation_data()
    {
        QTest::addColumn<qreal>("sigma");
        QTest::newRow("narrow, full size") << 2.0;
        QTest::newRow("reduced twice") << 6.0;
        QTest::newRow("reduced four times") << 12.0;
        QTest::newRow("widest reduction") << 30.0;
    }

    void edgeSpreadsByTheStandardDeviation()
    {
        QFETCH(qreal, sigma);
        QImage image(401, 9, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter(&image).fillRect(200, 0, 201, 9, Qt::white);

        const QImage blurred = gaussianBlur(image, sigma);

        const std::optional<qreal> low = crossing(blurred, 4, 0.1587 * 255);
        const std::optional<qreal> high = crossing(blurred, 4, 0.8413 * 255);
        QVERIFY(low && high);
        const qreal measured = (*high - *low) / 2;

        QVERIFY2(qAbs(measured - sigma) <= 0.1 * sigma + 0.3,
                 qPrintable(QStringLiteral("measured sigma %1").arg(measured)));
        QVERIFY(qAbs((*high + *low) / 2 - 199.5) <= 1.0); // the edge stays in place
    }

    void keepsSizeRatioAndFlatColour_data()
    {
        QTest::addColumn<qreal>("sigma");
        QTest::newRow("blurred") << 12.0;
        QTest::newRow("zero sigma") << 0.0;
    }

    void keepsSizeRatioAndFlatColour()
    {
        QFETCH(qreal, sigma);
        QImage image(37, 23, QImage::Format_RGB32);
        image.setDevicePixelRatio(2.0);
        image.fill(QColor(10, 200, 90));

        const QImage blurred = gaussianBlur(image, sigma);

        QCOMPARE(blurred.size(), image.size());
        QCOMPARE(blurred.devicePixelRatio(), 2.0);
        QCOMPARE(blurred.format(), QImage::Format_ARGB32_Premultiplied);
        for (const QPoint p : {QPoint(0, 0), QPoint(18, 11), QPoint(36, 22)})
            QCOMPARE(blurred.pixel(p), qRgb(10, 200, 90));
    }
};

QUORVEL_TEST_MAIN(TestGaussianBlur)
#include "tst_gaussian_blur.moc"
