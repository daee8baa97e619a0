#pragma once

#include <QWidget>

class QTimer;

namespace quorvel::app {

// The round button that takes a long orders list back to its top: an arrow on a translucent grey disc; while a run
// lasts the disc darkens, a progress ring turns around it and taps do nothing.
class ScrollToTopButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 50;
    static constexpr int kRingSize = 46;
    static constexpr int kRingStroke = 3;

    explicit ScrollToTopButton(QWidget *parent = nullptr);

    void setRunning(bool running);
    bool isRunning() const { return m_running; }
    QSize sizeHint() const override { return QSize(kSize, kSize); }

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_running = false;
    int m_angle = 0;
    QTimer *m_spin;
};

} // namespace quorvel::app
