#pragma once

#include <QObject>

class QWidget;

namespace quorvel::app {

// Keeps a widget's rectangle in WindowDragExclusionRegistry for as long as the widget lives: taken when the widget
// is shown, moved, resized or given a new parent, withdrawn while it is hidden and when it is destroyed. It is a
// child of the widget and watches the widget's events.
class WindowDragExclusionTracker : public QObject {
    Q_OBJECT
public:
    // immediately: the rectangle is taken as each event arrives. afterLayout: once the pending layout has settled,
    // as the frame ends (for a widget whose place a layout decides).
    enum class Timing { immediately, afterLayout };

    WindowDragExclusionTracker(QWidget *widget, Timing timing);
    ~WindowDragExclusionTracker() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();

    QWidget *m_widget;
    Timing m_timing;
    bool m_updateScheduled = false;
};

} // namespace quorvel::app
