#pragma once

#include <QWidget>

namespace quorvel::app {

// A thin horizontal bar filled from the left to a share of its width: the primary colour over a dark grey track.
class LinearProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 4;

    explicit LinearProgressBar(QWidget *parent = nullptr);

    double value() const { return m_value; }
    // The filled share, kept between 0 and 1.
    void setValue(double value);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0.0;
};

} // namespace quorvel::app
