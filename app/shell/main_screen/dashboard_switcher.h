#pragma once

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

namespace quorvel::app {
class AppContext;
}

namespace quorvel::app {

// The main screen's view area: the statistics view or the command center, each built afresh for a
// reload count, with a 400 ms slide-and-fade between the two. It also watches the pointer over it for
// a horizontal swipe long or fast enough to ask for the other view; the pointer's events still reach
// the view beneath.
class DashboardSwitcher : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSwitchMs = 400;
    static constexpr double kSwipeDistance = 80;  // logical pixels
    static constexpr double kSwipeVelocity = 800; // logical pixels per second
    static constexpr double kTouchSlop = 18;      // horizontal travel before a press counts as a swipe

    // Whether a finished swipe of dx pixels that ended at velocity shows the other view.
    static bool swipeToggles(double dx, double velocity);

    explicit DashboardSwitcher(AppContext &context, QWidget *parent = nullptr);
    ~DashboardSwitcher() override;

    // Shows the view for the reload count; a change of view slides when animate is set, a change of
    // the count alone replaces the view at once.
    void showView(bool statistics, int reloadCount, bool animate);
    QWidget *currentView() const { return m_current; }
    bool isAnimating() const;

signals:
    void swiped();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    AppContext &m_context;
    void handlePointer(QEvent *event);
    void finishSwitch();

    QPointer<QWidget> m_current;
    QPointer<QWidget> m_outgoing;
    bool m_statistics = true;
    int m_reloadCount = -1;
    bool m_incomingFromLeft = true;
    QVariantAnimation *m_switch;

    bool m_pressed = false;
    bool m_swiping = false;
    double m_swipeDx = 0;
    double m_lastX = 0;
    quint64 m_lastTime = 0;
    double m_velocity = 0;
};

} // namespace quorvel::app
