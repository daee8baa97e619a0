#pragma once

#include "engine/time/one_shot_timer.h"

#include <QWidget>

#include <memory>

class QGraphicsOpacityEffect;
class QLabel;
class QPropertyAnimation;

namespace quorvel::engine {
class PeriodicTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

// What the deadlines list shows while it has no deadline: a check mark and one of ten light-hearted title and
// subtitle pairs, which fade out and give way to another pair every 20 seconds, never the same one twice in a row.
class EmptyMessagesWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMessageCount = 10;
    static constexpr std::chrono::milliseconds kFade{500};
    static constexpr std::chrono::milliseconds kChangeEvery{20000};

    // Waits on the given timer source; with none, on the application's.
    explicit EmptyMessagesWidget(engine::TimerSource *timers = nullptr, QWidget *parent = nullptr);
    ~EmptyMessagesWidget() override;

    // 1 to 10.
    int messageNumber() const { return m_messageNumber; }
    // Whether the texts are shown (or fading in) rather than hidden (or fading out).
    bool isTextVisible() const { return m_visible; }
    QString titleText() const;
    QString subtitleText() const;

    // The message texts of a number from 1 to 10.
    static QString titleOf(int number);
    static QString subtitleOf(int number);

private:
    void setTextVisible(bool visible);
    void changeMessage();
    void showMessage();

    engine::TimerSource &m_timers;
    int m_messageNumber = 1;
    bool m_visible = false;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QGraphicsOpacityEffect *m_opacity = nullptr;
    QPropertyAnimation *m_fade = nullptr;
    engine::OneShotTimer m_delay;
    std::unique_ptr<engine::PeriodicTimer> m_timer;
};

} // namespace quorvel::app
