#pragma once

#include <QWidget>

namespace quorvel::app {

// A row of mode dots, 5 px round and 4 px apart: the active one in the primary colour, the others white at 24 %.
// The whole row is one tap target: a press anywhere on it says tapped once. A count below 1 shows nothing.
class DotsIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDot = 5;
    static constexpr int kGap = 4;

    DotsIndicator(int count, int active, QWidget *parent = nullptr);
    int count() const { return m_count; }
    // The lit dot, kept within the row.
    int active() const { return m_active; }
    void setActive(int active);
    QSize sizeHint() const override;

signals:
    void tapped();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_count;
    int m_active = 0;
};

} // namespace quorvel::app
