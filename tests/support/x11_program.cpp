#include "tests/support/x11_program.h"

#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

#include <xcb/xcb.h>

#include <cstdlib>

namespace quorvel::tests {

QString X11Program::runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QString X11Program::panelWindow()
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                               QStringLiteral("--name"), QStringLiteral("^quorvel$")})
        .section(QLatin1Char('\n'), 0, 0);
}

QRect X11Program::geometryOf(const QString &window)
{
    const QString shell =
        runTool(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), window});
    const auto value = [&shell](const char *name) {
        const auto match = QRegularExpression(QStringLiteral("^%1=(-?\\d+)$").arg(QLatin1String(name)),
                                              QRegularExpression::MultilineOption)
                               .match(shell);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    };
    return QRect(value("X"), value("Y"), value("WIDTH"), value("HEIGHT"));
}

QString X11Program::registryPath()
{
    return TestEnvironment::current()->home() + QStringLiteral("/.config/Quorvel/registry.json");
}

void X11Program::sync()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (x11 && x11->connection()) {
        xcb_connection_t *connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
    QCoreApplication::processEvents();
}

QColor X11Program::screenPixel(const QPoint &at)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QColor();
    return screen->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
}

QString X11Program::activeWindow()
{
    return runTool(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
}

X11Program::~X11Program()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool X11Program::start()
{
    m_process.setProgram(QStringLiteral(QUORVEL_BINARY));
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.start();
    return m_process.waitForStarted();
}

bool X11Program::stop()
{
    m_process.terminate();
    return m_process.waitForFinished(10000);
}

} // namespace quorvel::tests
