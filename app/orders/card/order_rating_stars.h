#pragma once

#include <QWidget>

namespace quorvel::app {

// An order's star rating the user can change: five stars, whole stars only, at least one. A click on a star asks
// for that rating (rated()); the stars keep showing the rating they have until setRating() gives them another, so
// that what they show is what is stored.
class OrderRatingStars : public QWidget {
    Q_OBJECT
public:
    OrderRatingStars(int rating, int starSize, QWidget *parent = nullptr);

    int rating() const { return m_rating; }
    void setRating(int rating);
    QSize sizeHint() const override;

signals:
    // The user picked this rating, another than the one shown.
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
