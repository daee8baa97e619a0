#pragma once

#include "engine/db/row.h"

#include <QWidget>

#include <functional>

class QColor;
class QFont;
class QLabel;

namespace quorvel::engine {
class SwipeActions;
}

namespace quorvel::app {

class DateFormatPreferences;

// One open order of the command center: the client, the acceptance badge or an open padlock, the deadline, the
// number and description, and a status bar along the left edge. A tap opens the order alone on the orders screen;
// slid to the right it offers the order's files, slid to the left the acceptance toggle. An archived order does not
// slide.
class CommandCenterOrderCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarWidth = 3;
    static constexpr double kActionShare = 0.22;

    struct Actions {
        std::function<void(const engine::Row &)> open;
        std::function<void(const engine::Row &)> openFiles;
        std::function<void(const engine::Row &)> toggleAcceptance;
    };

    CommandCenterOrderCard(engine::Row row, const DateFormatPreferences &dates, Actions actions,
                           QWidget *parent = nullptr);

    const engine::Row &row() const { return m_row; }
    // The row that slides, with the card inside; made once.
    engine::SwipeActions *wrapInSwipeActions();
    // What the card shows, for tests.
    QString clientText() const;
    QString deadlineText() const;
    QString numberText() const;
    QColor barColor() const;
    bool showsBadge() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void build();
    // A label of user text that keeps to `lines` lines of the card (ClampedLabel).
    QLabel *clampedLabel(int lines, const QFont &font, const QColor &color);

    engine::Row m_row;
    const DateFormatPreferences &m_dates;
    Actions m_actions;
    QLabel *m_client = nullptr;
    QLabel *m_deadline = nullptr;
    QLabel *m_number = nullptr;
    engine::SwipeActions *m_swipe = nullptr;
};

} // namespace quorvel::app
