#include "app/platform/screenshot/method_channel_screenshot.h"
#include "engine/channels/binary_messenger.h"
#include "host/channels/screenshot_channel.h"
#include "host/os/qt_region_capture.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

using namespace quorvel;
using quorvel::tests::await;
using quorvel::tests::X11Program;

namespace {

// A window of one pure colour.
class ColourWindow : public QWidget {
public:
    explicit ColourWindow(QColor colour) : m_colour(colour) { setWindowTitle(QStringLiteral("capture target")); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }

private:
    QColor m_colour;
};

void xdotool(const QStringList &arguments)
{
    X11Program::runTool(QStringLiteral("xdotool"), arguments);
}

void moveTo(QPoint point)
{
    xdotool({QStringLiteral("mousemove"), QString::number(point.x()), QString::number(point.y())});
}

} // namespace

// The host's region capture on a real X server: the application asks over the channel, the user drags with the
// mouse over a window of the test's own, or presses Escape.
class TestRegionCapture : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    host::QtRegionCapture m_capture;
    std::unique_ptr<host::ScreenshotChannel> m_channel;
    std::unique_ptr<ColourWindow> m_window;

    QCoro::Task<std::optional<app::CapturedData>> startCapture()
    {
        app::MethodChannelScreenshot client(m_messenger);
        co_return co_await client.capture(app::ScreenshotMode::region, false, std::nullopt);
    }

    // Waits until the overlay covers the screen and holds the input.
    bool overlayShown()
    {
        if (!QTest::qWaitFor([this] { return m_capture.overlay() && m_capture.overlay()->isVisible(); }, 5000))
            return false;
        if (!QTest::qWaitForWindowExposed(m_capture.overlay()))
            return false;
        return QTest::qWaitFor([this] { return m_capture.overlay() && m_capture.overlay()->holdsInput(); }, 5000);
    }

private slots:
    void init()
    {
        m_channel = std::make_unique<host::ScreenshotChannel>(m_messenger, m_capture);
        m_window = std::make_unique<ColourWindow>(Qt::red);
        m_window->setGeometry(300, 200, 400, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Placed by the window manager and drawn where the test will drag: the capture takes the desktop as the
        // screen shows it.
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(m_window->mapToGlobal(m_window->rect().center())),
                                  QColor(Qt::red), 5000);
    }
    void cleanup()
    {
        m_channel.reset();
        m_window.reset();
    }

    // A drag over the red window answers a red PNG of the dragged size.
    void drag_answersTheRegion()
    {
        const QPoint origin = m_window->mapToGlobal(QPoint(0, 0));
        auto call = startCapture();
        QVERIFY(overlayShown());
        moveTo(origin + QPoint(50, 40));
        xdotool({QStringLiteral("mousedown"), QStringLiteral("1")});
        moveTo(origin + QPoint(150, 100));
        moveTo(origin + QPoint(250, 160));
        xdotool({QStringLiteral("mouseup"), QStringLiteral("1")});

        const std::optional<app::CapturedData> captured = await(std::move(call));
        QVERIFY(captured);
        QCOMPARE(QSize(captured->width(), captured->height()), QSize(200, 120));
        QImage picture;
        QVERIFY(picture.loadFromData(captured->bytes(), "PNG"));
        QCOMPARE(picture.size(), QSize(200, 120));
        const QImage pixels = picture.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                if (pixels.pixel(x, y) != qRgb(255, 0, 0))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 is %3").arg(x).arg(y).arg(pixels.pixel(x, y), 0, 16)));
        QTRY_VERIFY(!m_capture.overlay());
    }

    // Escape ends the capture without a picture: the answer is null.
    void escape_answersNothing()
    {
        auto call = startCapture();
        QVERIFY(overlayShown());
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QCOMPARE(await(std::move(call)).has_value(), false);
        QTRY_VERIFY(!m_capture.overlay());
    }
};

QUORVEL_TEST_MAIN(TestRegionCapture)
#include "tst_region_capture.moc"
