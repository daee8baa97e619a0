#pragma once

#include <QWidget>

class QVariantAnimation;

namespace quorvel::app {

// A thin horizontal bar filled from the left to a share of its width: the primary colour over a dark grey track.
// Indeterminate, it shows no share: a stretch of the primary colour runs along the track over and over.
class LinearProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 4;
    static constexpr int kRunMs = 1400;

    explicit LinearProgressBar(QWidget *parent = nullptr);

    double value() const { return m_value; }
    // The filled share, kept between 0 and 1.
    void setValue(double value);
    bool isIndeterminate() const { return m_indeterminate; }
    void setIndeterminate(bool indeterminate);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0.0;
    bool m_indeterminate = false;
    double m_phase = 0.0;
    QVariantAnimation *m_run = nullptr;
};

} // namespace quorvel::app
