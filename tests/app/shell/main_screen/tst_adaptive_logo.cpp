#include "app/shell/main_screen/adaptive_logo.h"
#include "app/ui/theme/theme_notifier.h"
#include "engine/prefs/preferences.h"
#include "tests/support/test_environment.h"

#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>

using namespace quorvel::app;
using quorvel::engine::Preferences;

namespace {

// The logo painted alone on a transparent ground.
QImage paintedAlone(AdaptiveLogo &logo)
{
    QImage image(logo.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    logo.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

} // namespace

class TestAdaptiveLogo : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

private slots:
    void gradientShiftsLightnessWithinRange_data()
    {
        QTest::addColumn<QColor>("primary");
        QTest::addColumn<float>("light");
        QTest::addColumn<float>("dark");
        QTest::newRow("middle") << QColor::fromHslF(0.45f, 0.4f, 0.5f) << 0.56f << 0.44f;
        QTest::newRow("near white: light end pure") << QColor::fromHslF(0.1f, 0.8f, 0.97f) << 1.0f << 0.91f;
        QTest::newRow("near black: dark end pure") << QColor::fromHslF(0.7f, 0.5f, 0.03f) << 0.09f << 0.0f;
        QTest::newRow("grey, translucent") << QColor::fromHslF(-1.0f, 0.0f, 0.5f, 0.5f) << 0.56f << 0.44f;
    }

    void gradientShiftsLightnessWithinRange()
    {
        QFETCH(QColor, primary);
        QFETCH(float, light);
        QFETCH(float, dark);

        const QGradientStops stops = AdaptiveLogo::gradientStops(primary);

        QCOMPARE(stops.size(), 3);
        QCOMPARE(stops[0].first, 0.0);
        QCOMPARE(stops[1], QGradientStop(0.5, primary));
        QCOMPARE(stops[2].first, 1.0);
        // QColor keeps 16 bits a channel: equal within 1e-4, and the pure ends exactly.
        const auto near = [](float a, float b) { return qAbs(a - b) < 1e-4f; };
        QVERIFY(light == 1.0f ? stops[0].second.lightnessF() == 1.0f : near(stops[0].second.lightnessF(), light));
        QVERIFY(dark == 0.0f ? stops[2].second.lightnessF() == 0.0f : near(stops[2].second.lightnessF(), dark));
        for (const QColor &end : {stops[0].second, stops[2].second}) {
            if (light < 1.0f && dark > 0.0f) { // pure white and black have no hue to compare
                QVERIFY(near(end.hslHueF(), primary.hslHueF()));
                QVERIFY(near(end.hslSaturationF(), primary.hslSaturationF()));
            }
            QCOMPARE(end.alphaF(), primary.alphaF());
        }
    }

    void paintsTheShapeInTheThemeColour()
    {
        Preferences store(m_dir.filePath(QStringLiteral("preferences.ini")));
        ThemeNotifier theme(&store);
        AdaptiveLogo logo(theme, 71, 23);
        QCOMPARE(logo.size(), QSize(71, 23));
        const QColor primary = theme.primaryColor();

        const QImage image = paintedAlone(logo);

        int shape = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = QColor::fromRgba(image.pixel(x, y));
                if (pixel.alpha() < 255)
                    continue;
                ++shape;
                QVERIFY(qAbs(pixel.hslHue() - primary.hslHue()) <= 3);
                QVERIFY(qAbs(pixel.lightnessF() - primary.lightnessF()) <= 0.065f);
            }
        }
        // Only the shape is painted: some of the ground stays clear.
        QVERIFY(shape > 100);
        QVERIFY(shape < image.width() * image.height() / 2);
        QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    }

    void followsTheThemeAtOnce()
    {
        Preferences store(m_dir.filePath(QStringLiteral("preferences.ini")));
        ThemeNotifier theme(&store);
        AdaptiveLogo logo(theme, 71, 23);
        logo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&logo));

        theme.setPrimaryColor(QColor(220, 40, 40));

        // Without being asked to repaint, the logo on screen turns red.
        const auto redPixels = [&logo] {
            const QImage shot = logo.screen()->grabWindow(logo.winId()).toImage();
            int red = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    red += c.red() > 150 && c.green() < 80 && c.blue() < 80;
                }
            }
            return red;
        };
        QTRY_VERIFY(redPixels() > 100);
    }
};

QUORVEL_TEST_MAIN(TestAdaptiveLogo)
#include "tst_adaptive_logo.moc"
