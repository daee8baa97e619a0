#pragma once

#include <QWidget>

class QTimer;

namespace quorvel::app {

// A turning ring in the primary colour, centred in the widget: what a page shows while its first load runs. It turns
// only while it is shown: a ring kept hidden for later, or in a hidden window, wakes nothing.
class LoadingRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRingSize = 28;

    explicit LoadingRing(QWidget *parent = nullptr, int ringSize = kRingSize);

    QSize sizeHint() const override;
    bool isTurning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QTimer *m_spin;
    int m_ringSize;
    int m_angle = 0;
};

} // namespace quorvel::app
