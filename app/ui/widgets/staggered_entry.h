#pragma once

#include <QGraphicsEffect>

#include <chrono>

class QVariantAnimation;

namespace quorvel::app {

// The entry of a row of a list: the row slides up into place from 50 px below while it fades in, over 500 ms, each
// row 50 ms after the one before it. The effect sits on the row while it plays and removes itself at the end.
class StaggeredEntry : public QGraphicsEffect {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDuration{500};
    static constexpr std::chrono::milliseconds kStagger{50};
    static constexpr int kOffset = 50;

    // Starts the entry of `row` at its place `position` in the list (0 for the first row).
    static StaggeredEntry *play(QWidget *row, int position);

    qreal progress() const { return m_progress; }

protected:
    void draw(QPainter *painter) override;
    QRectF boundingRectFor(const QRectF &rect) const override;

private:
    explicit StaggeredEntry(QObject *parent = nullptr);

    qreal m_progress = 0;
    QVariantAnimation *m_animation;
};

} // namespace quorvel::app
