#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

#include <qcoro/qcorotask.h>

class QWidget;

namespace quorvel::host {

class DisplayInfo;

// Moves a window with the pointer while the left button is held: the host's own move loop, since
// the toolkit's system move does not say when it ends. The pointer's moves go to the window and not
// to the widgets under it; the release still reaches them, so a pressed button lets go.
class WindowDragLoop : public QObject {
    Q_OBJECT
public:
    WindowDragLoop(QWidget &window, const DisplayInfo &display);
    ~WindowDragLoop() override;

    // Returns when the button is released (at once when it is not held). A second call while a drag
    // runs waits for that drag to end.
    QCoro::Task<> run();
    bool isRunning() const { return m_running; }

signals:
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void begin();
    void follow();
    void finish();

    QWidget &m_window;
    const DisplayInfo &m_display;
    bool m_running = false;
    QPoint m_startCursor;
    QRect m_startRect;
};

} // namespace quorvel::host
