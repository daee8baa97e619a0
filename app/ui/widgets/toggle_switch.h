#pragma once

#include <QAbstractButton>
#include <QColor>

namespace quorvel::app {

// An on/off switch: a rounded track with a round thumb, in the primary colour when on (in its tone that stands out from
// the ground the switch lies on, white unless told) and grey when off, drawn at the scale given (1 is a 40 x 24
// switch). A click flips it and emits toggled(); a disabled switch is drawn faded.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(qreal scale = 1.0, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // The opaque colour under the switch.
    void setGround(const QColor &ground);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_scale;
    QColor m_ground;
};

} // namespace quorvel::app
