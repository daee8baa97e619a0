#pragma once

#include <QEasingCurve>
#include <QGraphicsEffect>
#include <QPoint>

#include <chrono>

class QVariantAnimation;

namespace quorvel::app {

// The entry of a row of a list: the row slides up into place from 50 px below while it fades in, over 500 ms, each
// row 50 ms after the one before it; another motion can come from elsewhere, with a fade of its own curve. The effect
// sits on the row while it plays and removes itself at the end.
class StaggeredEntry : public QGraphicsEffect {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDuration{500};
    static constexpr std::chrono::milliseconds kStagger{50};
    static constexpr int kOffset = 50;

    // Where the row starts from (relative to its place), the fade's curve and the delay between two rows.
    struct Motion {
        QPoint from{0, kOffset};
        QEasingCurve fade{QEasingCurve::OutCubic};
        std::chrono::milliseconds stagger = kStagger;
    };

    // Starts the entry of `row` at its place `position` in the list (0 for the first row).
    static StaggeredEntry *play(QWidget *row, int position);
    static StaggeredEntry *play(QWidget *row, int position, const Motion &motion);

    qreal progress() const { return m_progress; }
    // How long the entry waits before it begins.
    std::chrono::milliseconds delay() const { return m_delay; }

protected:
    void draw(QPainter *painter) override;
    QRectF boundingRectFor(const QRectF &rect) const override;

private:
    explicit StaggeredEntry(QObject *parent = nullptr);

    Motion m_motion;
    std::chrono::milliseconds m_delay{0};
    qreal m_progress = 0;
    QVariantAnimation *m_animation;
};

} // namespace quorvel::app
