#include "app/platform/eyedropper.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/eyedropper_channel.h"
#include "host/os/eyedropper_overlay.h"
#include "host/os/eyedropper_swatch.h"
#include "host/os/x11_screen_eyedropper.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QDir>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace quorvel;
using quorvel::tests::await;
using quorvel::tests::X11Program;
namespace names = engine::channel_names;

namespace {

// How long a window may take to be shown and drawn on a busy machine before a test gives up on it.
constexpr int kShownWithinMs = 20000;

// A window of one colour, which may change, that counts the input it receives.
class ColourWindow : public QWidget {
public:
    ColourWindow() { setWindowTitle(QStringLiteral("eyedropper target")); }
    void setColour(const QColor &colour)
    {
        m_colour = colour;
        update();
    }
    int mousePresses = 0;
    int wheels = 0;
    int keyPresses = 0;
    int keyReleases = 0;
    Qt::KeyboardModifiers lastModifiers;

    void forget()
    {
        mousePresses = wheels = keyPresses = keyReleases = 0;
        lastModifiers = {};
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_colour); }
    void mousePressEvent(QMouseEvent *) override { ++mousePresses; }
    void wheelEvent(QWheelEvent *) override { ++wheels; }
    void keyPressEvent(QKeyEvent *event) override
    {
        ++keyPresses;
        lastModifiers = event->modifiers();
    }
    void keyReleaseEvent(QKeyEvent *) override { ++keyReleases; }

private:
    QColor m_colour = Qt::red;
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

// Lets every event sent so far reach this program's windows, or fail to.
void settle()
{
    X11Program::sync();
    QTest::qWait(150);
    X11Program::sync();
}

} // namespace

// The host's eyedropper on a real X server: the application asks over the channel, the user moves, clicks, presses
// keys or cancels with real input over a window of the test's own, which hears only what the pick lets through.
class TestEyedropper : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    host::X11ScreenEyedropper m_eyedropper{qgetenv("DISPLAY")};
    std::unique_ptr<host::EyedropperChannel> m_channel;
    std::unique_ptr<ColourWindow> m_window;

    QCoro::Task<std::optional<QString>> start() { return app::Eyedropper::start(m_messenger); }

    // Waits until the pick runs and its swatch is on the screen.
    bool swatchShown()
    {
        if (!QTest::qWaitFor([this] { return m_eyedropper.swatch() && m_eyedropper.swatch()->isVisible(); },
                             kShownWithinMs))
            return false;
        return QTest::qWaitForWindowExposed(m_eyedropper.swatch(), kShownWithinMs);
    }
    // What the swatch shows inside its ring, as the screen shows it.
    QColor swatchColour() const
    {
        const host::EyedropperSwatch *swatch = m_eyedropper.swatch();
        return swatch ? X11Program::screenPixel(swatch->geometry().center()) : QColor();
    }

    QPoint overWindow() const { return m_window->mapToGlobal(m_window->rect().center()); }

private slots:
    void init()
    {
        m_channel = std::make_unique<host::EyedropperChannel>(m_messenger, m_eyedropper);
        m_window = std::make_unique<ColourWindow>();
        m_window->setGeometry(300, 200, 400, 300);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get(), kShownWithinMs));
        m_window->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(m_window->isActiveWindow(), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(overWindow()), QColor(Qt::red), 5000);
        // The window hears real input, so that hearing none during a pick means something.
        moveTo(overWindow());
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        xdotool({QStringLiteral("key"), QStringLiteral("a")});
        QTRY_COMPARE_WITH_TIMEOUT(m_window->mousePresses, 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->keyPresses, 1, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->keyReleases, 1, 5000);
        m_window->forget();
    }
    void cleanup()
    {
        m_channel.reset();
        QTRY_VERIFY(m_eyedropper.swatch() == nullptr);
        m_window.reset();
    }

    // Keys typed during a pick and the click or cancel that ends it reach no window (Alt, which the pick lets
    // through, aside): a left click over the red window answers its colour, Escape or the right button null; a click
    // and Escape together answer once.
    void pick_data()
    {
        QTest::addColumn<QStringList>("input"); // xdotool's words after the letters typed
        QTest::addColumn<QString>("answer");    // empty: null
        QTest::addColumn<int>("keyPresses");    // that reach the window
        QTest::newRow("left click") << QStringList{"click", "1"} << "#FF0000" << 0;
        QTest::newRow("left click with Alt held")
            << QStringList{"keydown", "alt", "click", "1", "keyup", "alt"} << "#FF0000" << 1;
        QTest::newRow("escape") << QStringList{"key", "Escape"} << "" << 0;
        QTest::newRow("right click") << QStringList{"click", "3"} << "" << 0;
        QTest::newRow("left click and escape at once") << QStringList{"click", "1", "key", "Escape"} << "#FF0000" << 0;
    }
    void pick()
    {
        QFETCH(QStringList, input);
        QFETCH(QString, answer);
        QFETCH(int, keyPresses);
        auto call = start();
        QVERIFY(swatchShown());
        moveTo(overWindow() + QPoint(10, 10));
        xdotool({QStringLiteral("type"), QStringLiteral("abc")});
        xdotool({QStringLiteral("key"), QStringLiteral("Return")});
        settle();
        QCOMPARE(m_window->keyPresses, 0);
        QVERIFY(m_eyedropper.isActive());
        xdotool(input);
        const std::optional<QString> answered = await(std::move(call));
        QCOMPARE(answered.value_or(QString()), answer);
        QTRY_VERIFY(m_eyedropper.swatch() == nullptr);
        settle();
        QCOMPARE(m_window->mousePresses, 0);
        QCOMPARE(m_window->keyPresses, keyPresses);
    }

    // What the pick does not use goes on to the window under the pointer or with the focus, and the pick goes on:
    // the middle button, the wheel, keys pressed with Alt (and Alt itself), and the release of every key.
    void passedOn_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<int>("mousePresses");
        QTest::addColumn<int>("wheels");
        QTest::addColumn<int>("keyPresses");
        QTest::addColumn<int>("keyReleases");
        QTest::newRow("middle button") << QStringList{"click", "2"} << 1 << 0 << 0 << 0;
        QTest::newRow("wheel") << QStringList{"click", "5"} << 0 << 1 << 0 << 0;
        QTest::newRow("Alt combination") << QStringList{"key", "alt+x"} << 0 << 0 << 2 << 2;
        QTest::newRow("letters: their releases only") << QStringList{"type", "xyz"} << 0 << 0 << 0 << 3;
    }
    void passedOn()
    {
        QFETCH(QStringList, input);
        QFETCH(int, mousePresses);
        QFETCH(int, wheels);
        QFETCH(int, keyPresses);
        QFETCH(int, keyReleases);
        auto call = start();
        QVERIFY(swatchShown());
        moveTo(overWindow());
        xdotool(input);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->keyReleases, keyReleases, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->mousePresses, mousePresses, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->wheels, wheels, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(m_window->keyPresses, keyPresses, 5000);
        settle();
        QCOMPARE(m_window->keyPresses, keyPresses);
        if (keyPresses)
            QCOMPARE(m_window->lastModifiers, Qt::AltModifier);
        QVERIFY(m_eyedropper.isActive());
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QCOMPARE(await(std::move(call)), std::nullopt);
    }

    // The swatch shows the screen as it is now, and the click picks the pixel as it is when the button goes down: a
    // window that changes its colour during the pick is followed.
    void liveScreen_isFollowed()
    {
        auto call = start();
        QVERIFY(swatchShown());
        moveTo(overWindow());
        QTRY_COMPARE_WITH_TIMEOUT(swatchColour(), QColor(Qt::red), 5000);

        m_window->setColour(Qt::blue);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(overWindow()), QColor(Qt::blue), 5000);
        moveTo(overWindow() + QPoint(1, 0));
        QTRY_COMPARE_WITH_TIMEOUT(swatchColour(), QColor(Qt::blue), 5000);
        // Around the colour, the ring shows the desktop through the swatch: the window, blue too, once it has drawn
        // what the swatch's move uncovered.
        const QRect swatch = m_eyedropper.swatch()->geometry();
        QCOMPARE(X11Program::screenPixel(swatch.topLeft() + QPoint(1, 1)), host::EyedropperOverlay::frameColor());
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(swatch.topLeft() + QPoint(4, 30)), QColor(Qt::blue), 5000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(swatch.topLeft() + QPoint(3, 30)), QColor(Qt::blue), 5000);
        QCOMPARE(X11Program::screenPixel(swatch.topLeft() + QPoint(2, 30)), host::EyedropperOverlay::frameColor());
        // The screen as the user sees it during the pick, for a person to look at.
        QVERIFY(QGuiApplication::primaryScreen()->grabWindow(0).save(
            qEnvironmentVariable("QUORVEL_PNG_DIR", QDir::tempPath()) + QStringLiteral("/eyedropper_live.png")));

        // Changed under a pointer that stays put: the click takes the colour shown at that moment.
        m_window->setColour(Qt::green);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(overWindow()), QColor(Qt::green), 5000);
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QCOMPARE(await(std::move(call)), std::optional<QString>(QStringLiteral("#00FF00")));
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
        QVERIFY(swatchShown());
        moveTo(pointer);
        QTRY_COMPARE_WITH_TIMEOUT(m_eyedropper.swatch()->geometry().topLeft(), swatch, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::screenPixel(swatch + QPoint(1, 1)), host::EyedropperOverlay::frameColor(),
                                  5000);
        QCOMPARE(X11Program::screenPixel(swatch + QPoint(58, 58)), host::EyedropperOverlay::frameColor());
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
        QVERIFY(swatchShown());
        const engine::MethodChannel channel(names::kEyedropper, m_messenger);
        QString refusal;
        try {
            await(channel.invokeMethod(names::kStartEyedropper));
        } catch (const engine::PlatformException &error) {
            refusal = error.code();
        }
        QCOMPARE(refusal, names::kEyedropperActiveError);
        QVERIFY(m_eyedropper.isActive());
        moveTo(overWindow());
        xdotool({QStringLiteral("click"), QStringLiteral("1")});
        QCOMPARE(await(std::move(first)), std::optional<QString>(QStringLiteral("#FF0000")));

        auto again = start();
        QVERIFY(swatchShown());
        xdotool({QStringLiteral("key"), QStringLiteral("Escape")});
        QCOMPARE(await(std::move(again)), std::nullopt);
        QCOMPARE(m_window->mousePresses, 0);
    }
};

QUORVEL_TEST_MAIN(TestEyedropper)
#include "tst_eyedropper.moc"
