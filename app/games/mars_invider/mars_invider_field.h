#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>

class QPainter;

namespace quorvel::app {

class MarsInviderGame;

// The Mars Invider field: the 640 x 360 scene with its border, scaled uniformly into the widget and centred, the
// pills and banners over it and the pause cover. A tap jumps; a double tap, a long press or a right-button tap shoots.
class MarsInviderField : public QWidget {
public:
    explicit MarsInviderField(MarsInviderGame &game, QWidget *parent = nullptr);

    // The time each frame is drawn at (the rover blinks by it); the wall clock unless set.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }
    // Called after a tap or double tap changed the game.
    void setOnAction(std::function<void()> onAction) { m_onAction = std::move(onAction); }
    // The ground around the field, shown in its rounded corners.
    void setCornerColor(const QColor &color) { m_cornerColor = color; }

    // Where the field lies in the widget, and the field drawn into a painter already set to field units.
    QRectF fieldRect() const;
    void paintField(QPainter &painter) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void paintPills(QPainter &painter) const;
    void paintBanners(QPainter &painter) const;
    void paintPaused(QPainter &painter) const;
    void jump();
    void shoot();

    MarsInviderGame &m_game;
    std::function<qint64()> m_clock;
    std::function<void()> m_onAction;
    QColor m_cornerColor = Qt::black;
    QTimer m_tapTimer;
    QTimer m_longPressTimer;
    bool m_leftDown = false;
    bool m_secondTap = false;
    bool m_longPressed = false;
    bool m_rightDown = false;
};

} // namespace quorvel::app
