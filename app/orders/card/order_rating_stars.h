#pragma once

#include <QWidget>

namespace quorvel::app {

// An order's star rating the user can change: five stars, whole stars only, at least one. A click on a star sets
// the rating to it and says so.
class OrderRatingStars : public QWidget {
    Q_OBJECT
public:
    OrderRatingStars(int rating, int starSize, QWidget *parent = nullptr);

    int rating() const { return m_rating; }
    void setRating(int rating);
    QSize sizeHint() const override;

signals:
    void rated(int rating);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int m_rating;
    int m_starSize;
};

} // namespace quorvel::app
