#include "host/os/x11_screen_eyedropper.h"

#include "host/host_log.h"
#include "host/os/eyedropper_swatch.h"
#include "host/os/x11_pick_input.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace quorvel::host {

namespace {

void logPick(const char *text)
{
    HostLog::write(QStringLiteral("[Eyedropper] ") + QLatin1String(text) + QLatin1Char('\n'));
}

} // namespace

X11ScreenEyedropper::X11ScreenEyedropper(QByteArray display) : m_display(std::move(display))
{
    QObject::connect(&m_frame, &QTimer::timeout, &m_context, [this] { look(); });
}

X11ScreenEyedropper::~X11ScreenEyedropper()
{
    cancel();
}

int X11ScreenEyedropper::frameOf(qreal refreshRate)
{
    return refreshRate >= 1 ? std::max(1, int(std::lround(1000 / refreshRate))) : 16;
}

bool X11ScreenEyedropper::start(Done done)
{
    if (m_done || QGuiApplication::screens().isEmpty())
        return false;
    logPick("Start");
    m_done = std::move(done);
    m_input = std::make_unique<X11PickInput>(m_display);
    if (!m_input->open()) {
        logPick("Hook install failed");
        // Answered as the pick's end, after the start has returned.
        QTimer::singleShot(0, &m_context, [this] { finish(std::nullopt); });
        return true;
    }
    QObject::connect(m_input.get(), &X11PickInput::leftPressed, &m_context, [this](QPoint at) { pickAt(at); });
    QObject::connect(m_input.get(), &X11PickInput::cancelled, &m_context, [this] {
        logPick("Cancel");
        finish(std::nullopt);
    });
    // Over other programs' windows only the devices' raw motion would tell of a move, and not of one a program makes
    // (a warp): the pointer is asked for once a frame, which also makes one look of all the moves within a frame.
    const QScreen *screen = QGuiApplication::primaryScreen();
    m_frame.start(frameOf(screen ? screen->refreshRate() : 0));
    m_swatch = new EyedropperSwatch;
    m_pointer.reset();
    look();
    return true;
}

void X11ScreenEyedropper::cancel()
{
    finish(std::nullopt);
}

void X11ScreenEyedropper::look()
{
    if (!m_input || !m_swatch)
        return;
    const std::optional<QPoint> pointer = m_input->pointer();
    // A pointer that stayed put has not moved: the swatch keeps what it shows.
    if (!pointer || pointer == m_pointer)
        return;
    m_pointer = pointer;
    m_swatch->follow(*pointer, m_input->pixelAt(*pointer));
}

void X11ScreenEyedropper::pickAt(QPoint physical)
{
    if (!m_done || !m_input)
        return;
    logPick("Finish with color");
    finish(m_input->pixelAt(physical));
}

void X11ScreenEyedropper::finish(std::optional<QColor> color)
{
    m_frame.stop();
    if (m_input) {
        // Told from inside the input's own reading: it goes once that has returned.
        m_input->close();
        QObject::disconnect(m_input.get(), nullptr, &m_context, nullptr);
        m_input.release()->deleteLater();
    }
    if (m_swatch) {
        m_swatch->hide();
        m_swatch->deleteLater();
        m_swatch = nullptr;
    }
    if (const Done done = std::exchange(m_done, nullptr))
        done(std::move(color));
}

} // namespace quorvel::host
