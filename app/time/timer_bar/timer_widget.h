#pragma once

#include "app/time/timer_bar/timer_widget_state.h"
#include "app/ui/theme/app_icons.h"

#include <QVariantAnimation>
#include <QWidget>

class QGraphicsOpacityEffect;
class QLabel;
class QToolButton;

namespace quorvel::app {

class AnimatedPieChart;
class TimeTextLabel;

// The small bar in the main window's top row that shows the timer and controls it, from left to right: the time
// text, play/pause, stop, the pomodoro switch (a stopwatch, or the pomodoro's progress pie while it runs) and the
// compact-window switch. It draws what TimerWidgetState and the root TimerService hold, again at each change.
class TimerWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTimePixels = 21;
    static constexpr int kIconPixels = 22;
    static constexpr int kButtonSize = 30;
    static constexpr int kCrossFadeMs = 300;
    static inline const QString kPomodoroTooltip = QStringLiteral("Pomodoro");

    explicit TimerWidget(TimerWidgetState::Services services, QWidget *parent = nullptr);

    TimerWidgetState &state() const { return *m_state; }
    TimeTextLabel *timeLabel() const { return m_time; }
    QToolButton *playPauseButton() const { return m_playPause; }
    QToolButton *stopButton() const { return m_stop; }
    QToolButton *pomodoroButton() const { return m_pomodoro; }
    QToolButton *compactButton() const { return m_compact; }
    AnimatedPieChart *pomodoroPie() const { return m_pie; }
    // The icon each button shows now.
    AppIcon playPauseIcon() const { return m_playPauseIcon; }
    AppIcon compactIcon() const { return m_compactIcon; }

private:
    void build();
    QToolButton *buildIconButton(AppIcon icon, const QString &name);
    void setIcon(QToolButton *button, AppIcon &shown, AppIcon icon);
    void showPomodoro(bool active);

    TimerWidgetState *m_state;
    TimeTextLabel *m_time = nullptr;
    QToolButton *m_playPause = nullptr;
    QToolButton *m_stop = nullptr;
    QToolButton *m_pomodoro = nullptr;
    QToolButton *m_compact = nullptr;
    QLabel *m_stopwatchIcon = nullptr;
    AnimatedPieChart *m_pie = nullptr;
    QGraphicsOpacityEffect *m_stopwatchOpacity = nullptr;
    QGraphicsOpacityEffect *m_pieOpacity = nullptr;
    QVariantAnimation m_crossFade;
    AppIcon m_playPauseIcon;
    AppIcon m_compactIcon;
    bool m_pomodoroShown = false;
};

} // namespace quorvel::app
