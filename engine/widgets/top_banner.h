#pragma once

#include <QAbstractAnimation>
#include <QEasingCurve>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class QVariantAnimation;

namespace quorvel::engine {

// A notice laid over the top of a window: it slides down into place from one own height higher, stays for a while,
// slides back up and deletes itself. A click on it, or a swipe upwards, sends it away early. It keeps its place and
// width when the window is resized.
class TopBanner : public QWidget {
    Q_OBJECT
public:
    struct Motion {
        std::chrono::milliseconds enter;
        QEasingCurve enterCurve;
        std::chrono::milliseconds stay;
        std::chrono::milliseconds leave;
        // Runs from the resting place (0) to the hidden place (1).
        QEasingCurve leaveCurve;
    };

    // Takes `content` over and lays it across `window`, its top edge `top` pixels below the window's top edge and
    // `sideMargin` pixels from the window's left and right edges. Nothing is shown before start().
    TopBanner(QWidget *content, QWidget *window, int top, int sideMargin, Motion motion);

    // Shows the banner and runs its whole course: enter, stay, leave, then it deletes itself.
    void start();
    // Leaves early, from wherever it is now. Nothing when it is already leaving.
    void dismiss();
    // Disappears at once, without moving, and deletes itself.
    void remove();

    QWidget *content() const { return m_content; }
    int restingTop() const { return m_top; }
    bool isLeaving() const { return m_leaving; }
    // The motion that runs now: enter-stay-leave after start(), the early leave after dismiss(); null before start().
    // Tests drive it with setCurrentTime().
    QAbstractAnimation *timeline() const { return m_timeline; }

signals:
    // Emitted once, when the banner disappears (at the end of its course, after an early leave, or on remove()).
    void removed();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QVariantAnimation *slide(qreal from, qreal to, std::chrono::milliseconds duration, const QEasingCurve &curve);
    void setShown(qreal shown);
    void place();

    QWidget *m_content;
    QPointer<QWidget> m_window;
    int m_top;
    int m_sideMargin;
    Motion m_motion;
    // 0: hidden (one own height above the resting place), 1: at rest; the enter curve may overshoot.
    qreal m_shown = 0;
    QPointer<QAbstractAnimation> m_timeline;
    bool m_leaving = false;
    bool m_removed = false;
    std::optional<QPointF> m_pressedAt;
};

} // namespace quorvel::engine
