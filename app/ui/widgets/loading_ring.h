#pragma once

#include <QWidget>

class QTimer;

namespace quorvel::app {

// A turning ring in the primary colour, centred in the widget: what a page shows while its first load runs.
class LoadingRing : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRingSize = 28;

    explicit LoadingRing(QWidget *parent = nullptr, int ringSize = kRingSize);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer *m_spin;
    int m_ringSize;
    int m_angle = 0;
};

} // namespace quorvel::app
