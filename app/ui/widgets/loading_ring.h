#pragma once

#include <QColor>
#include <QWidget>

class QTimer;

namespace quorvel::app {

// A turning ring in the primary colour, centred in the widget: what a page shows while its first load runs. It turns
// only while it is shown: a ring kept hidden for later, or in a hidden window, wakes nothing. The ring takes the tone
// of the primary colour that stands out from the ground it turns on: the dark screens' unless told another.
class LoadingRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRingSize = 28;

    explicit LoadingRing(QWidget *parent = nullptr, int ringSize = kRingSize);

    QSize sizeHint() const override;
    bool isTurning() const;
    void setGround(const QColor &ground);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_spin;
    int m_ringSize;
    int m_angle = 0;
    QColor m_ground;
};

} // namespace quorvel::app
