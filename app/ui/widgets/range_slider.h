#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel::app {

// A horizontal slider with two round handles that choose a range between minimum() and maximum(): the track between
// the handles in the primary colour (in its tone that stands out from the ground under the slider, white unless told),
// the rest of it dimmer. Values are whole numbers (milliseconds since the epoch for a date range) and move in steps
// counted from the minimum; the maximum itself can always be chosen, also when it is not a whole number of steps
// away. The lower value never passes the upper one.
//
// A press takes the nearer handle (a press on the track moves it there); while it is dragged a bubble above it shows
// its value as the formatter writes it. Left and Right move the handle used last by one step. Setting the range or
// the values from code emits nothing; the signals report what the user does. With maximum() <= minimum() both
// handles sit at the left end and input is ignored.
class RangeSlider : public QWidget {
    Q_OBJECT
public:
    enum class Handle { Lower, Upper };

    // Sizes in logical pixels: the row of the track and handles, and the room above it for the value bubble.
    static constexpr int kRowHeight = 28;
    static constexpr int kBubbleRoom = 26;
    static constexpr int kTrackHeight = 4;
    static constexpr int kActiveTrackHeight = 6;
    static constexpr int kHandleRadius = 8;
    // The halo around a dragged (or keyboard-focused) handle; the track ends this far from the widget's edges, so the
    // halo is never cut.
    static constexpr int kHaloRadius = 13;
    static constexpr int kMargin = kHaloRadius + 1;

    explicit RangeSlider(QWidget *parent = nullptr);

    qint64 minimum() const { return m_minimum; }
    qint64 maximum() const { return m_maximum; }
    qint64 step() const { return m_step; }
    qint64 lowerValue() const { return m_lower; }
    qint64 upperValue() const { return m_upper; }

    // A new range keeps the values, clamped into it and snapped to the step.
    void setRange(qint64 minimum, qint64 maximum);
    // Both values clamped to the range and snapped to the step; given in the wrong order they are swapped.
    void setValues(qint64 lower, qint64 upper);
    // Steps below 1 count as 1 (the default). The values are snapped again.
    void setStep(qint64 step);
    // Writes a value for the bubble; an empty function restores the default, the plain number.
    void setValueFormatter(std::function<QString(qint64)> formatter);
    // The opaque colour under the slider.
    void setGround(const QColor &ground);

    // The handle that Left and Right move: the one pressed or moved last, the lower one at first.
    Handle focusedHandle() const { return m_focused; }
    // The text of the bubble while a handle is dragged; empty otherwise.
    QString bubbleText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The geometry, apart from the widget. Handle centres run from `left` to `right`; with maximum <= minimum every
    // value lies at `left`, and every value is the minimum.

    // The allowed value nearest to `value`: a whole number of steps above the minimum, or the maximum, inside the
    // range. Halfway between two allowed values the higher one wins.
    static qint64 snapped(qint64 value, qint64 minimum, qint64 maximum, qint64 step);
    // The allowed value one step above (direction > 0) or below (direction < 0) `value`, kept inside the range.
    static qint64 stepped(qint64 value, int direction, qint64 minimum, qint64 maximum, qint64 step);
    static qreal positionOf(qint64 value, qint64 minimum, qint64 maximum, qreal left, qreal right);
    // The value under x, clamped into the range and not snapped.
    static qint64 valueAt(qreal x, qint64 minimum, qint64 maximum, qreal left, qreal right);
    // The handle nearer to x; at equal distance the upper one when x lies right of both, else the lower one.
    static Handle nearerHandle(qreal x, qreal lowerX, qreal upperX);

signals:
    // A handle moved under the mouse or a key, with the new values.
    void valuesChanged(qint64 lower, qint64 upper);
    // The user let go of a handle (once per press, also when it did not move), or a key moved one.
    void released(qint64 lower, qint64 upper);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    bool isEmptyRange() const { return m_maximum <= m_minimum; }
    qreal trackLeft() const { return kMargin; }
    qreal trackRight() const;
    qreal centreY() const { return kBubbleRoom + kRowHeight / 2.0; }
    qint64 valueOf(Handle handle) const { return handle == Handle::Lower ? m_lower : m_upper; }
    qreal xOf(Handle handle) const;
    // Moves a handle towards `value` (snapped, stopped at the other handle); reports a change.
    bool moveHandle(Handle handle, qint64 value);
    void paintHandle(QPainter &painter, Handle handle, const QColor &mark) const;
    void paintBubble(QPainter &painter, Handle handle, const QColor &mark) const;

    qint64 m_minimum = 0;
    qint64 m_maximum = 0;
    qint64 m_step = 1;
    qint64 m_lower = 0;
    qint64 m_upper = 0;
    std::function<QString(qint64)> m_formatter;
    QColor m_ground;
    Handle m_focused = Handle::Lower;
    // The handle under the mouse from press to release.
    std::optional<Handle> m_dragged;
    // A press on two handles at one place takes the one in the direction of the first move.
    bool m_tied = false;
    qreal m_pressX = 0;
    // How far the grabbed handle's centre lies from the mouse, so that a grabbed handle does not jump.
    qreal m_grabOffset = 0;
    bool m_keyboardFocus = false;
};

} // namespace quorvel::app
