#pragma once

#include <QColor>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace quorvel::tests {

// The real program on the virtual X server of an x11 test, and the X tools that look at it.
class X11Program {
public:
    // Standard output of an X tool (xdotool, xprop), trimmed; empty when it does not finish in time.
    static QString runTool(const QString &program, const QStringList &arguments);
    // The panel: the one visible top-level window called "quorvel"; empty while there is none.
    static QString panelWindow();
    static QRect geometryOf(const QString &window);
    // The host's registry file in the test's home.
    static QString registryPath();
    // Waits until the X server has handled every request this test process sent, then handles every event the
    // server sent it until then.
    static void sync();
    // The colour the screen shows at this point (logical pixels of the primary screen).
    static QColor screenPixel(const QPoint &at);
    // The active window as the window manager names it, in xdotool's decimal form; empty when there is none.
    static QString activeWindow();

    ~X11Program();
    // Starts the program; false when it could not be started.
    bool start();
    // Ends it the way a session ends it (SIGTERM); false when it did not end in time.
    bool stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }
    qint64 pid() const { return m_process.processId(); }
    // How the program ended: 0 after a normal end, and no crash.
    int exitCode() const { return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1; }

private:
    QProcess m_process;
};

} // namespace quorvel::tests
