#pragma once

#include "app/orders/deadlines/deadline_item.h"
#include "engine/time/one_shot_timer.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;

namespace quorvel::engine {
class Clock;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class ElidedTextTips;

// One row of the deadlines list: the client's name and the description on the left, each on one line and cut with
// "…" only where the row has no room for the rest, the whole text then showing as the tool tip over it; on the right
// the days left ("+3 days" green, "-2 days" red) or, for a deadline of today, "today" above the hours and minutes
// left. While a deadline of today comes close the row pulses for six seconds, green an hour, half an hour, 25 and 20
// minutes before it and red in each of its last 15 minutes. A click on the row calls the tap action.
class DeadlineListItem : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 46;
    static constexpr std::chrono::milliseconds kPulseHalfCycle{600};
    static constexpr std::chrono::milliseconds kPulseLength{6000};

    DeadlineListItem(DeadlineItem item, engine::Clock &clock, engine::TimerSource &timers,
                     std::function<void(const DeadlineItem &)> onTap, QWidget *parent = nullptr);
    ~DeadlineListItem() override;

    const DeadlineItem &item() const { return m_item; }
    // Shows another item (the list's order may change at midnight) and draws it anew.
    void setItem(const DeadlineItem &item);
    // Recomputes the texts from the clock and starts a pulse when one is due.
    void refresh();

    // What the row shows, as drawn.
    QString clientText() const { return m_item.clientName; }
    // The description on one line (its line breaks as blanks), and as much of it as the row has room for.
    QString descriptionText() const;
    QString shownDescriptionText() const;
    // "+1 day", "-3 days"; empty for a deadline of today.
    QString daysText() const;
    // "today" and the time left (empty for another day), and the colour the time left is drawn in.
    QString todayText() const;
    QString timeText() const;
    QColor daysColor() const;
    QColor timeColor() const;
    bool isPulsing() const;
    // The colour of the pulse running now, or of the last one.
    QColor pulseColor() const { return m_pulseColor; }
    // The row's ground now: grey, moving towards the pulse colour while it pulses.
    QColor background() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void maybeStartPulse();
    void stopPulse();
    int daysRemaining() const;
    // The days, or "today" above the time left, take the right column; the names take the rest.
    int rightColumnWidth() const;
    int leftColumnWidth() const;

    DeadlineItem m_item;
    engine::Clock &m_clock;
    std::function<void(const DeadlineItem &)> m_onTap;
    QVariantAnimation *m_controller = nullptr;
    ElidedTextTips *m_tips = nullptr;
    double m_pulse = 0;
    QColor m_pulseColor;
    std::optional<int> m_lastPulseMinutes;
    engine::OneShotTimer m_pulseEnd;
};

} // namespace quorvel::app
