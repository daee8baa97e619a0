#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

namespace quorvel::engine {

// Makes a widget that changes often over a ground that stands still (the turning ring of a button on a card of kept
// frosted glass) opaque to Qt's painting: before the widget paints, what lies behind it within `ground` is painted in
// its place (pictureBehind). Qt then repaints the widget alone when it changes, and nothing outside `ground` (the
// screen below a dialog's card) is painted again for it. `ground` must be an ancestor whose own painting and its
// children's cover the widget's place wholly, as a card's glass covers the card; the widget's own painting may leave
// parts of it transparent (rounded corners). Owned by the widget.
class OpaqueGround : public QObject {
    Q_OBJECT
public:
    static void install(QWidget *widget, QWidget *ground);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    OpaqueGround(QWidget *widget, QWidget *ground);

    QPointer<QWidget> m_ground;
};

} // namespace quorvel::engine
