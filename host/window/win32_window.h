#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace quorvel::host {

class DisplayInfo;
class X11Desktop;

// The base of the host's main window: one frameless top-level tool window that never shows in the
// task bar and does not take the focus when it appears, created at a size scaled for the DPI of the
// monitor it starts on, holding one child that fills it. Another window of the program that took the
// keyboard over it (a dialog, the region capture's overlay) gives the keyboard back to it when it
// closes. Destroying it ends the event loop only when quit on close is set.
class Win32Window : public QWidget {
    Q_OBJECT
public:
    explicit Win32Window(DisplayInfo &display);
    ~Win32Window() override;

    // Origin and size are 96-DPI logical pixels, scaled to the DPI of the monitor nearest the origin
    // and truncated. False when onCreate() refuses; the window then stays until destroyWindow().
    bool create(const QString &title, const QPoint &origin, const QSize &size);
    // Runs onDestroy() and takes the window down; with quit on close set, the event loop then ends
    // with exit code 0.
    void destroyWindow();
    bool hasWindow() const { return m_hasWindow; }
    // Whether destroyWindow() is under way (it may wait for the application).
    bool isDestroying() const { return m_destroying; }

    void setChildContent(QWidget *child);
    QWidget *childContent() const { return m_child; }
    void setQuitOnClose(bool quitOnClose) { m_quitOnClose = quitOnClose; }
    // What ends the event loop; by default a posted QCoreApplication::exit. Tests record it instead.
    void setQuitHandler(std::function<void(int exitCode)> quit) { m_quit = std::move(quit); }
    bool quitOnClose() const { return m_quitOnClose; }
    // Ends the event loop through the quit handler, once whatever runs now has finished.
    void quit(int exitCode)
    {
        if (m_quit)
            m_quit(exitCode);
    }
    QRect clientArea() const { return rect(); }
    // The DPI the window was created at, or the last one it moved to.
    unsigned dpi() const { return m_dpi; }

signals:
    // destroyWindow() begins: the process is ending or about to be replaced by a new one.
    void destroying();
    // A new process of the program is about to start in this one's place: from now on a later start must wait for
    // this one to end, not ask it for its panel.
    void handingOver();

protected:
    virtual bool onCreate() { return true; }
    virtual void onDestroy() {}
    void setDpi(unsigned dpi) { m_dpi = dpi; }
    DisplayInfo &display() const { return m_display; }

    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    // Watches the program's windows for when they go.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Takes the keyboard back from a window of its own that went while holding it.
    void giveKeyboardBack();

    DisplayInfo &m_display;
    bool m_quitOnClose = false;
    std::function<void(int exitCode)> m_quit;
    bool m_hasWindow = false;
    // Set while onDestroy() runs: it may wait for the application, and a second request to end meanwhile is the same
    // request.
    bool m_destroying = false;
    QPointer<QWidget> m_child;
    unsigned m_dpi = 96;
    std::unique_ptr<X11Desktop> m_desktop; // made when first needed
};

} // namespace quorvel::host
