#include "engine/channels/platform_exception.h"
#include "host/window/splash_window.h"
#include "tests/host/host_panel.h"
#include "tests/support/paint_log.h"
#include "tests/support/test_environment.h"

#include <QDir>

#include <QApplication>

using namespace quorvel;
using namespace quorvel::host;
using quorvel::tests::HostPanel;
using Layout = SplashWindow::Layout;

namespace {

QString snapshot(const QString &name)
{
    return qEnvironmentVariable("QUORVEL_TEST_SNAPSHOTS", QDir::tempPath()) + QLatin1Char('/') + name;
}

Layout expectedLayout(QPoint logo, int barHeight, int barWidth, int barLeft, int barTop, int segmentWidth, int step)
{
    Layout result;
    result.logo = logo;
    result.barHeight = barHeight;
    result.barWidth = barWidth;
    result.barLeft = barLeft;
    result.barTop = barTop;
    result.segmentWidth = segmentWidth;
    result.step = step;
    return result;
}

} // namespace

class TestSplashWindow : public QObject {
    Q_OBJECT

private slots:
    void computeLayout_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<unsigned>("dpi");
        QTest::addColumn<Layout>("expected");
        QTest::newRow("96 DPI") << QSize(428, 700) << 96u << expectedLayout({64, 200}, 3, 348, 40, 620, 116, 8);
        QTest::newRow("144 DPI") << QSize(640, 1045) << 144u << expectedLayout({170, 372}, 5, 520, 60, 925, 173, 12);
        QTest::newRow("narrower than the bar")
            << QSize(150, 700) << 96u << expectedLayout({-75, 200}, 3, 160, -5, 620, 60, 8);
        QTest::newRow("short: the bar stays below the middle")
            << QSize(428, 120) << 96u << expectedLayout({64, -90}, 3, 348, 40, 80, 116, 8);
    }

    void computeLayout()
    {
        QFETCH(QSize, client);
        QFETCH(unsigned, dpi);
        QFETCH(Layout, expected);
        QCOMPARE(SplashWindow::computeLayout(client, dpi), expected);
    }

    void bar_slidesAndStartsAgainLeftOfTheTrack()
    {
        QWidget parent;
        parent.resize(428, 700);
        SplashWindow splash(&parent, [] { return 96u; });
        QCOMPARE(splash.geometry(), QRect(0, 0, 428, 700));
        QCOMPARE(splash.barOffset(), 0);
        splash.advance();
        QCOMPARE(splash.barOffset(), 8);
        // 348 + 116 = 464 is the last offset before the wrap.
        for (int i = 0; i < 57; ++i)
            splash.advance();
        QCOMPARE(splash.barOffset(), 464);
        splash.advance();
        QCOMPARE(splash.barOffset(), -116);
    }

    // Without shared memory each frame goes to the X server as an image: a frame sends the bar's rows, not the
    // whole panel, while the application starts beneath.
    void frames_redrawOnlyTheBarRows()
    {
        QWidget parent;
        parent.resize(428, 700);
        SplashWindow splash(&parent, [] { return 96u; });
        quorvel::tests::PaintLog painted(splash);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        splash.render(); // the logo is there, and its own redraw asked for
        QTest::qWait(3 * SplashWindow::kFrameIntervalMs);
        painted.regions.clear();
        QTest::qWait(5 * SplashWindow::kFrameIntervalMs);

        QVERIFY(painted.regions.size() >= 2);
        const QRect rows = splash.barRows(splash.layout()).adjusted(-1, -1, 1, 1);
        QCOMPARE(rows, QRect(-1, 619, 430, 5));
        for (const QRegion &region : std::as_const(painted.regions))
            QVERIFY2(rows.contains(region.boundingRect()), qPrintable(QDebug::toString(region)));
    }

    void splash_coversThePanelUntilHidden()
    {
        HostPanel panel;
        QVERIFY(panel.create(false));
        SplashWindow *splash = panel.window->splash();
        QVERIFY(splash);
        QCOMPARE(splash->geometry(), panel.window->rect());
        QVERIFY(splash->testAttribute(Qt::WA_TransparentForMouseEvents));
        // Above the application's view.
        QCOMPARE(panel.window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).last(), splash);
        panel.window->resize(500, 900);
        QCOMPARE(splash->geometry(), QRect(0, 0, 500, 900));

        const QImage image = splash->render();
        // The segment keeps moving on its timer: look where it was when this frame was drawn.
        const int offset = splash->barOffset();
        QVERIFY(image.save(snapshot(QStringLiteral("splash.png"))));
        QCOMPARE(image.pixel(5, 5), SplashWindow::kBackground);
        const Layout current = splash->layout();
        const int segmentMiddle = offset + current.segmentWidth / 2;
        if (segmentMiddle > 1 && segmentMiddle < current.barWidth - 1)
            QCOMPARE(image.pixel(current.barLeft + segmentMiddle, current.barTop + 1), SplashWindow::kSegment);
        const int trackX = segmentMiddle < current.barWidth / 2 ? current.barWidth - 3 : 2;
        if (trackX < offset || trackX >= offset + current.segmentWidth)
            QCOMPARE(image.pixel(current.barLeft + trackX, current.barTop + 1), SplashWindow::kTrack);
        int white = 0;
        for (int x = current.logo.x(); x < current.logo.x() + current.logoSize; ++x)
            white += qRed(image.pixel(x, current.logo.y() + current.logoSize / 2)) > 200;
        QVERIFY(white > 10);

        QCOMPARE(panel.invoke(engine::channel_names::kSplash, engine::channel_names::kHideSplash), QVariant());
        QVERIFY(!panel.window->splash());
        QCOMPARE(panel.invoke(engine::channel_names::kSplash, engine::channel_names::kHideSplash), QVariant());
        QVERIFY_THROWS_EXCEPTION(engine::MethodNotImplementedException,
                                 panel.invoke(engine::channel_names::kSplash, QStringLiteral("showSplash")));
    }

    // The width of the bar's filled part for done of total steps.
    void filledWidth_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("expected");
        QTest::newRow("begun") << 0 << 5 << 0;
        QTest::newRow("two of five") << 2 << 5 << 139;
        QTest::newRow("all") << 5 << 5 << 348;
        QTest::newRow("more than all") << 7 << 5 << 348;
        QTest::newRow("no steps") << 0 << 0 << 0;
    }

    void filledWidth()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, expected);
        QCOMPARE(SplashWindow::filledWidth(348, done, total), expected);
    }

    // The application tells the splash of an upgrade of its database: the bar stops sliding and fills to the steps
    // done, with the title and the step written above it; reports after the splash has gone change nothing.
    void progress_fillsTheBarAndSaysWhatIsDone()
    {
        HostPanel panel;
        QVERIFY(panel.create(false));
        SplashWindow *splash = panel.window->splash();
        QVERIFY(splash);
        const QVariantMap report{
            {engine::channel_names::kTitleArgument, QStringLiteral("Updating the database for the new version")},
            {engine::channel_names::kDetailArgument,
             QStringLiteral("Step 3 of 5. Please keep Quorvel open until it is done.")},
            {engine::channel_names::kDoneArgument, 2},
            {engine::channel_names::kTotalArgument, 5}};
        QCOMPARE(panel.invoke(engine::channel_names::kSplash, engine::channel_names::kShowSplashProgress, report),
                 QVariant());
        QCOMPARE(
            splash->progress(),
            SplashWindow::Progress({QStringLiteral("Updating the database for the new version"),
                                    QStringLiteral("Step 3 of 5. Please keep Quorvel open until it is done."), 2, 5}));

        // The bar stands still between reports.
        const int offset = splash->barOffset();
        QTest::qWait(3 * SplashWindow::kFrameIntervalMs);
        QCOMPARE(splash->barOffset(), offset);

        const QImage image = splash->render();
        QVERIFY(image.save(snapshot(QStringLiteral("splash_upgrade.png"))));
        const Layout current = splash->layout();
        const int filled = SplashWindow::filledWidth(current.barWidth, 2, 5);
        const int middle = current.barTop + current.barHeight / 2;
        QCOMPARE(image.pixel(current.barLeft + filled / 2, middle), SplashWindow::kSegment);
        QCOMPARE(image.pixel(current.barLeft + filled + 4, middle), SplashWindow::kTrack);
        QCOMPARE(image.pixel(current.barLeft + current.barWidth - 3, middle), SplashWindow::kTrack);
        // Text stands between the logo and the bar, and nowhere else beside the logo.
        const auto lightPixels = [&image](int top, int bottom) {
            int light = 0;
            for (int y = top; y < bottom; ++y) {
                for (int x = 0; x < image.width(); ++x)
                    light += qGray(image.pixel(x, y)) > 120;
            }
            return light;
        };
        QVERIFY(lightPixels(current.logo.y() + current.logoSize, current.barTop) > 50);
        QCOMPARE(lightPixels(0, current.logo.y()), 0);

        QCOMPARE(panel.invoke(engine::channel_names::kSplash, engine::channel_names::kHideSplash), QVariant());
        QVERIFY(!panel.window->splash());
        QCOMPARE(panel.invoke(engine::channel_names::kSplash, engine::channel_names::kShowSplashProgress, report),
                 QVariant());
    }

    void configurator_hasNoSplash()
    {
        HostPanel panel(false);
        QVERIFY(panel.create());
        QVERIFY(!panel.window->splash());
        QCOMPARE(panel.invoke(engine::channel_names::kSplash, engine::channel_names::kHideSplash), QVariant());
    }
};

QUORVEL_TEST_MAIN(TestSplashWindow)
#include "tst_splash_window.moc"
