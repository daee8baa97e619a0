#include "app/stats/charts/animated_radial_chart.h"
#include "app/stats/charts/radial_chart_painter.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

using namespace quorvel;
using namespace quorvel::app;

namespace {

constexpr int kBox = AnimatedRadialChart::kGaugeSize;
constexpr int kMargin = AnimatedRadialChart::kOverflow;
const QColor kProgress = QColor::fromRgba(0xFF3D7BD9);
const QColor kDark = AnimatedRadialChart::darkColorFor(kProgress);

// The gauge fully grown, drawn on the panel's background with room around its box as the widget leaves.
QImage render(double value, bool badges, double achievement = 0.0)
{
    QImage image(kBox + 2 * kMargin, kBox + 2 * kMargin, QImage::Format_ARGB32_Premultiplied);
    image.fill(AppColors::screenBackground());
    QPainter painter(&image);
    painter.translate(kMargin, kMargin);
    RadialChartPainter(value, kProgress, kDark, 1.0, achievement, badges).paint(painter, QSizeF(kBox, kBox));
    return image;
}

bool near(QColor actual, QColor expected, int tolerance)
{
    return std::abs(actual.red() - expected.red()) <= tolerance &&
           std::abs(actual.green() - expected.green()) <= tolerance &&
           std::abs(actual.blue() - expected.blue()) <= tolerance;
}

// Whether a colour lies between the arc's two colours, channel by channel.
bool inProgressColours(QColor color)
{
    const auto between = [](int value, int a, int b) {
        return value >= std::min(a, b) - 8 && value <= std::max(a, b) + 8;
    };
    return between(color.red(), kProgress.red(), kDark.red()) &&
           between(color.green(), kProgress.green(), kDark.green()) &&
           between(color.blue(), kProgress.blue(), kDark.blue());
}

QColor trackOverBackground()
{
    const QColor track = AppColors::gaugeTrack();
    const QColor ground = AppColors::screenBackground();
    const double a = track.alphaF();
    return QColor::fromRgbF(float(ground.redF() * (1 - a) + track.redF() * a),
                            float(ground.greenF() * (1 - a) + track.greenF() * a),
                            float(ground.blueF() * (1 - a) + track.blueF() * a));
}

// A point on the inner half of the arc's stroke, at a fraction of its span, clear of the badges.
QPoint onArc(double fraction)
{
    const double angle = 0.75 * 3.14159 + fraction * 1.5 * 3.14159;
    constexpr double kRadius = kBox / 2.0 - 7.0;
    return QPoint(qRound(kMargin + kBox / 2.0 + kRadius * std::cos(angle)),
                  qRound(kMargin + kBox / 2.0 + kRadius * std::sin(angle)));
}

// A point inside a badge between its white icon and its white ring: 5.5 pixels from its centre in a direction where
// the icon stays near the centre (a star's inner corner, below the crown).
QPoint insideBadge(double threshold)
{
    const double degrees = threshold == 25.0 ? 234.0 : threshold == 100.0 ? 75.0 : -54.0;
    const QPointF at = RadialChartPainter::badgePosition(QSizeF(kBox, kBox), threshold) + QPointF(kMargin, kMargin) +
                       5.5 * QPointF(std::cos(qDegreesToRadians(degrees)), std::sin(qDegreesToRadians(degrees)));
    return at.toPoint();
}

struct TierColour {
    double threshold;
    QColor color;
};

} // namespace

class TestRadialChartPainter : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }

    // The arc covers the share of its span that the value reaches (clamped to 0 ... 100) in the arc's colours and
    // leaves the grey track beyond it; a badge stands at each threshold reached, only with badges on.
    void frame_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("badges");
        QTest::addColumn<double>("filled");
        QTest::addColumn<int>("badgesShown");
        QTest::addColumn<QString>("picture");

        QTest::newRow("nothing reached") << 0.0 << true << 0.0 << 0 << "gauge_0.png";
        QTest::newRow("57 without badges") << 57.0 << false << 0.57 << 0 << "gauge_57.png";
        QTest::newRow("57 with badges") << 57.0 << true << 0.57 << 2 << "";
        QTest::newRow("75 exactly") << 75.0 << true << 0.75 << 3 << "";
        QTest::newRow("135 with badges") << 135.0 << true << 1.0 << 4 << "gauge_135_badges.png";
        QTest::newRow("below zero") << -20.0 << true << 0.0 << 0 << "";
        QTest::newRow("a goal of 0 (infinite)") << qInf() << true << 0.0 << 0 << "";
    }
    void frame()
    {
        QFETCH(double, value);
        QFETCH(bool, badges);
        QFETCH(double, filled);
        QFETCH(int, badgesShown);
        QFETCH(QString, picture);

        const QImage image = render(value, badges);
        if (!picture.isEmpty() && !qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QVERIFY(image.save(tests::pngPath(picture)));

        // Round caps reach about 5 % of the span beyond the arc's end: no sample near it.
        for (double fraction = 0.02; fraction < 0.99; fraction += 0.04) {
            if (std::abs(fraction - filled) < 0.07)
                continue;
            const QColor pixel = image.pixelColor(onArc(fraction));
            if (fraction < filled)
                QVERIFY2(inProgressColours(pixel),
                         qPrintable(QStringLiteral("at %1: %2").arg(fraction).arg(pixel.name())));
            else
                QVERIFY2(near(pixel, trackOverBackground(), 4),
                         qPrintable(QStringLiteral("at %1: %2").arg(fraction).arg(pixel.name())));
        }

        const TierColour tiers[] = {{25.0, AppColors::badgeBronze()},
                                    {50.0, AppColors::badgeSilver()},
                                    {75.0, AppColors::badgeGold()},
                                    {100.0, AppColors::badgeGold()}};
        for (int tier = 0; tier < 4; ++tier) {
            const QColor pixel = image.pixelColor(insideBadge(tiers[tier].threshold));
            const QColor expected = tier < badgesShown ? tiers[tier].color : AppColors::screenBackground();
            QVERIFY2(near(pixel, expected, 6), qPrintable(QStringLiteral("badge %1: %2 instead of %3")
                                                              .arg(tiers[tier].threshold)
                                                              .arg(pixel.name(), expected.name())));
        }

        // The text sits in the centre in white.
        int white = 0;
        for (int y = kMargin + kBox / 2 - 12; y < kMargin + kBox / 2 + 12; ++y)
            for (int x = kMargin + kBox / 2 - 30; x < kMargin + kBox / 2 + 30; ++x)
                white += near(image.pixelColor(x, y), Qt::white, 30) ? 1 : 0;
        QVERIFY(white > 20);
    }

    void centerText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("zero") << 0.0 << "0%" << "0%";
        QTest::newRow("above the goal, unclamped") << 135.0 << "135%" << "135%";
        QTest::newRow("rounded down") << 123.45 << "123%" << "123%";
        QTest::newRow("half rounds away from zero") << 57.5 << "58%" << "58%";
        QTest::newRow("below zero") << -2.5 << "-3%" << "-3%";
        QTest::newRow("a small loss is no minus zero") << -0.4 << "0%" << "0%";
        QTest::newRow("infinite") << qInf() << "0%" << "0%";
        QTest::newRow("not a number") << qQNaN() << "0%" << "0%";
        QTest::newRow("far above the goal, every digit that fits") << 1234567.0 << "1234567%" << "1234567%";
        QTest::newRow("far above the goal, shortened")
            << 1666666666666666496.0 << "1666666666666666496%" << "1.67e+18%";
    }
    void centerText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(RadialChartPainter::centerText(value), text);
        // However many digits, what the centre shows fits inside the ring of the dashboard's gauge at a readable size.
        constexpr double kInside = 100.0;
        const RadialChartPainter::CenterLabel label = RadialChartPainter::centerLabel(value, kInside);
        QCOMPARE(label.text, shown);
        QVERIFY(label.font.pixelSize() >= RadialChartPainter::kReadablePixels);
        QVERIFY(QFontMetricsF(label.font).horizontalAdvance(label.text) <= kInside);
    }

    // The percentage far above the goal is drawn as tall as a readable text, inside the ring of the gauge.
    void farAboveTheGoal_isDrawnReadable_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("135 %") << 135.0;
        QTest::newRow("a million %") << 1234567.0;
        QTest::newRow("1666666666666666496 %") << 1666666666666666496.0;
    }
    void farAboveTheGoal_isDrawnReadable()
    {
        QFETCH(double, value);
        const QImage image = render(value, false);
        if (!qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QVERIFY(image.save(tests::pngPath(QStringLiteral("gauge_text_%1.png").arg(QTest::currentDataTag()))));
        // The white of the text, inside the track's inner edge.
        const int inner = kBox / 2 - 12;
        QRect drawn;
        for (int y = kMargin + kBox / 2 - inner; y < kMargin + kBox / 2 + inner; ++y)
            for (int x = kMargin + kBox / 2 - inner; x < kMargin + kBox / 2 + inner; ++x)
                if (near(image.pixelColor(x, y), Qt::white, 60))
                    drawn |= QRect(x, y, 1, 1);
        QVERIFY2(drawn.height() >= 8, qPrintable(QStringLiteral("%1 px tall").arg(drawn.height())));
        QVERIFY2(drawn.width() < 2 * inner, qPrintable(QStringLiteral("%1 px wide").arg(drawn.width())));
    }

    // While an achievement plays, its effects are drawn only for a value in the window of the tier reached.
    void achievementEffects_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<bool>("badges");
        QTest::addColumn<bool>("effects");
        QTest::addColumn<QString>("picture");
        QTest::newRow("silver window") << 52.0 << true << true << "gauge_52_achievement.png";
        QTest::newRow("past the silver window") << 62.0 << true << false << "";
        QTest::newRow("bronze window") << 25.0 << true << true << "";
        QTest::newRow("gold window ends below 85") << 85.0 << true << false << "";
        QTest::newRow("crown at 100") << 100.0 << true << true << "gauge_100_achievement.png";
        QTest::newRow("crown above 100") << 140.0 << true << true << "";
        QTest::newRow("badges off") << 52.0 << false << false << "";
    }
    void achievementEffects()
    {
        QFETCH(double, value);
        QFETCH(bool, badges);
        QFETCH(bool, effects);
        QFETCH(QString, picture);

        for (const double achievement : {0.15, 0.3, 0.6}) {
            const QImage playing = render(value, badges, achievement);
            QCOMPARE(playing != render(value, badges, 0.0), effects);
            if (achievement == 0.3 && !picture.isEmpty() && !qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
                QVERIFY(playing.save(tests::pngPath(picture)));
        }
    }

    // Badges grow with the arc: none while it has not begun to fill.
    void badgesGrowWithTheArc()
    {
        QImage image(kBox + 2 * kMargin, kBox + 2 * kMargin, QImage::Format_ARGB32_Premultiplied);
        image.fill(AppColors::screenBackground());
        {
            QPainter painter(&image);
            painter.translate(kMargin, kMargin);
            RadialChartPainter(135.0, kProgress, kDark, 0.0, 0.0, true).paint(painter, QSizeF(kBox, kBox));
        }
        for (const double threshold : {25.0, 50.0, 75.0, 100.0})
            QVERIFY(near(image.pixelColor(insideBadge(threshold)), AppColors::screenBackground(), 2));
    }

    void shouldRepaint_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QColor>("progress");
        QTest::addColumn<QColor>("dark");
        QTest::addColumn<double>("fill");
        QTest::addColumn<double>("achievement");
        QTest::addColumn<bool>("badges");
        QTest::addColumn<bool>("repaint");
        const QColor other = QColor::fromRgba(0xFF112233);
        QTest::newRow("same frame") << 50.0 << kProgress << kDark << 0.5 << 0.2 << true << false;
        QTest::newRow("value") << 51.0 << kProgress << kDark << 0.5 << 0.2 << true << true;
        QTest::newRow("progress colour") << 50.0 << other << kDark << 0.5 << 0.2 << true << true;
        QTest::newRow("dark colour") << 50.0 << kProgress << other << 0.5 << 0.2 << true << true;
        QTest::newRow("fill") << 50.0 << kProgress << kDark << 0.6 << 0.2 << true << true;
        QTest::newRow("achievement") << 50.0 << kProgress << kDark << 0.5 << 0.0 << true << true;
        QTest::newRow("badges") << 50.0 << kProgress << kDark << 0.5 << 0.2 << false << true;
    }
    void shouldRepaint()
    {
        QFETCH(double, value);
        QFETCH(QColor, progress);
        QFETCH(QColor, dark);
        QFETCH(double, fill);
        QFETCH(double, achievement);
        QFETCH(bool, badges);
        QFETCH(bool, repaint);
        const RadialChartPainter old(50.0, kProgress, kDark, 0.5, 0.2, true);
        QCOMPARE(RadialChartPainter(value, progress, dark, fill, achievement, badges).shouldRepaint(old), repaint);
    }
};

QUORVEL_TEST_MAIN(TestRadialChartPainter)
#include "tst_radial_chart_painter.moc"
