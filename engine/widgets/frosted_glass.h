#pragma once

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace quorvel::engine {

// A frosted-glass cover over its parent: it fills the parent, follows its size, and shows whatever lies behind it
// (the ancestors' own painting and the widgets stacked below it) blurred, under a tint, clipped to rounded
// corners; outside the corners what lies behind shows unchanged. The widgets it covers get no mouse input through
// it. What lies behind is taken again at every paint, and a change below repaints the whole glass, so it always
// shows the covered widgets as they are.
//
// A glass that keeps its backdrop (setKeepsBackdrop: the card of a modal dialog, over a screen that stands still
// while it is open) takes what lies behind once and draws that picture again until its place in the window, its size
// or its look changes, it is shown again or refreshBackdrop is called: a repaint of what lies on the glass (a turning
// ring, a caret) then repaints nothing behind it and blurs nothing, as the glass covers what lies behind as an opaque
// widget.
class FrostedGlass : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    explicit FrostedGlass(QWidget *parent = nullptr);

    // The standard deviation of the Gaussian blur in logical pixels (default 10).
    qreal blurSigma() const { return m_blurSigma; }
    void setBlurSigma(qreal sigma);

    // The colour laid over the blurred backdrop (default transparent).
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);

    // How strongly the glass shows, from 0 (not at all: what lies behind shows as it is) to 1 (the default), for a
    // fade. The glass fades itself: an opacity effect would draw it through a picture of its own, in which what
    // lies behind is taken at the wrong place.
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

    // Whether the picture of what lies behind is kept between paints (off by default).
    bool keepsBackdrop() const { return m_keepsBackdrop; }
    void setKeepsBackdrop(bool keeps);
    // What lies behind is taken again at the next paint, which follows.
    void refreshBackdrop();

    // The radius of the corners in logical pixels; zero gives square corners (the default).
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

signals:
    // The glass's average colour (the blurred backdrop under the tint) changed at a paint. What is laid over the glass
    // can choose its colours by it.
    void groundChanged(const QColor &ground);
    // The lightest and the darkest of the glass's ground (the blurred backdrop under the tint, taken in patches a
    // few pixels wide) changed at a paint: what is laid over a glass that spans a light page and a dark card reads
    // over both only where it is chosen for both.
    void groundRangeChanged(const QColor &lightest, const QColor &darkest);

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void followParent();
    // What lies behind this widget, unblurred, at the given device pixel ratio.
    QImage backdrop(qreal devicePixelRatio) const;
    void takeGround(const QImage &glass);
    // The kept picture goes: the next paint takes what lies behind again.
    void dropKept();

    qreal m_blurSigma = 10.0;
    QColor m_tint = Qt::transparent;
    qreal m_cornerRadius = 0.0;
    qreal m_opacity = 1.0;
    QPointer<QWidget> m_followed;
    bool m_wholeRepaintPending = false;
    QColor m_ground;
    QColor m_lightest;
    QColor m_darkest;
    bool m_keepsBackdrop = false;
    // The kept picture, and where in its window and at which device pixel ratio it was taken.
    QImage m_kept;
    QPoint m_keptAt;
    qreal m_keptRatio = 0;
};

} // namespace quorvel::engine
