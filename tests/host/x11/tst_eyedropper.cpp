#include "app/platform/eyedropper.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/eyedropper_channel.h"
#include "host/os/qt_screen_eyedropper.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QDir>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace quorvel;
using quorvel::tests::await;
using quorvel::tests::X11Program;
namespace names = engine::channel_names;

namespace {

// A window of pure red that counts the presses it receives.
class RedWindow : public QWidget {
public:
    RedWindow() { setWindowTitle(QStringLiteral("eyedropper target")); }
    int mousePresses = 0;
    int keyPresses = 0;

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), Qt::red); }
    void mousePressEvent(QMouseEvent *) override { ++mousePresses; }
    void keyPressEvent(QKeyEvent *) override { ++keyPresses; }
};

void xdotool(const QStringList &arguments)
{
    X11Program::runTool(QStringLiteral("xdotool"), arguments);
}

// Moves the pointer to a point of the screen in logical pixels (xdotool counts physical ones).
void moveTo(QPoint point)
{
    const QPoint physical = (QPointF(point) * QGuiApplication::primaryScreen()->devicePixelRatio()).toPoint();
    xdotool({QStringLiteral("mousemove"), QString::number(physical.x()), QString::number(physical.y())});
}

} // namespace

// The host's eyedropper on a real X server: the application asks over the channel, the user clicks, presses keys
// or cancels with real input over a window of the test's own, which must hear nothing of it.
class TestEyedropper : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    host::QtScreenEyedropper m_eyedropper;
    std::unique_ptr<host::EyedropperChannel> m_channel;
    std::unique_ptr<RedWindow> m_window;

    QCoro::Task<std::optional<QString>> start() { return app::Eyedropper::start(m_messenger); }

    // Waits until the overlay covers the screen and holds the input.
    bool overlayShown()
    {
        const auto holder = [this] {
            for (host::EyedropperOverlay *overlay : m_eyedropper.overlays())
                if (overlay->holdsInput())
                    return overlay;
            return static_cast<host::EyedropperOverlay *>(nullptr);
        };
        if (!QTest::qWaitFor([&] { return holder() != nullptr; }, 5000))
            return false;
        return QTest::qWaitForWindowExposed(holder());
    }

    QPoint overRed() const { return m_window->mapToGlobal(m_window->rect().center()); }

private slots:
    void init()
    {
        m_channel = std::make_unique<host::EyedropperChannel>(m_messenger, m_eyedropper);
        m_window = std::make_unique<RedWindow>();
        m_window->setGeometry(300, 200, 400, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(overRed()), QColor(Qt::red), 5000);
        // The window hears real input, so that hearing none during a pick means something.
        moveTo(overRed());
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        xdotool({QStringLiteral("key"), QStringLiteral("a")});
        QTRY_COMPARE_WITH_TIMEOUT(m_window->mousePresses, 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->keyPresses, 1, 5000);
        m_window->mousePresses = 0;
        m_window->keyPresses = 0;
    }
    void cleanup()
    {
        m_channel.reset();
        QTRY_VERIFY(m_eyedropper.overlays().isEmpty());
        m_window.reset();
    }

    // Keys typed during a pick and the click or cancel that ends it reach no window: a left click over the red window
    // answers its colour, Escape or the right button null; a click and Escape together answer once.
    void pick_data()
    {
        QTest::addColumn<QStringList>("input"); // xdotool's words after the letters typed
        QTest::addColumn<QString>("answer");    // empty: null
        QTest::newRow("left click") << QStringList{"click", "1"} << "#FF0000";
        QTest::newRow("escape") << QStringList{"key", "Escape"} << "";
        QTest::newRow("right click") << QStringList{"click", "3"} << "";
        QTest::newRow("left click and escape at once") << QStringList{"click", "1", "key", "Escape"} << "#FF0000";
    }
    void pick()
    {
        QFETCH(QStringList, input);
        QFETCH(QString, answer);
        auto call = start();
        QVERIFY(overlayShown());
        moveTo(overRed() + QPoint(10, 10));
        xdotool({QStringLiteral("type"), QStringLiteral("abc")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        xdotool(input);
        const std::optional<QString> answered = await(std::move(call));
        QCOMPARE(answered.value_or(QString()), answer);
        QTRY_VERIFY(m_eyedropper.overlays().isEmpty());
        X11Program::sync();
        QTest::qWait(100);
        QCOMPARE(m_window->mousePresses, 0);
        QCOMPARE(m_window->keyPresses, 0);
    }

    // The swatch follows the pointer beside it, and jumps to its left near the right edge of the screen.
    void swatch_followsThePointer_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QPoint>("swatch");
        QTest::newRow("over the window") << QPoint(500, 350) << QPoint(520, 370);
        QTest::newRow("near the right edge") << QPoint(1900, 500) << QPoint(1820, 520);
    }
    void swatch_followsThePointer()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QPoint, swatch);
        auto call = start();
        QVERIFY(overlayShown());
        moveTo(pointer);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(swatch + QPoint(1, 1)), QColor(0x46, 0x46, 0x46), 5000);
        QCOMPARE(X11Program::screenPixel(swatch + QPoint(58, 58)), QColor(0x46, 0x46, 0x46));
        // The screen as the user sees it during the pick, for a person to look at.
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
            qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) + QStringLiteral("/eyedropper_pick_") +
            QString::number(pointer.x()) + QStringLiteral(".png")));
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QCOMPARE(await(std::move(call)), std::nullopt);
    }

    // A second start during a pick is refused and the first goes on; once it has ended, a start is accepted again.
    void secondStart_isRefused()
    {
        auto first = start();
        QVERIFY(overlayShown());
        const engine::MethodChannel channel(names::kEyedropper, m_messenger);
        QString refusal;
        try {
            await(channel.invokeMethod(names::kStartEyedropper));
        } catch (const engine::PlatformException &error) {
            refusal = error.code();
        }
        QCOMPARE(refusal, names::kEyedropperActiveError);
        QVERIFY(m_eyedropper.isActive());
        moveTo(overRed());
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QCOMPARE(await(std::move(first)), std::optional<QString>(QStringLiteral("#FF0000")));

        auto again = start();
        QVERIFY(overlayShown());
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QCOMPARE(await(std::move(again)), std::nullopt);
        QCOMPARE(m_window->mousePresses, 0);
    }
};

QUORVEL_TEST_MAIN(TestEyedropper)
#include "tst_eyedropper.moc"
