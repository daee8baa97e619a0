#include "app/orders/card/order_rating_stars.h"

#include "app/ui/widgets/star_rating.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace quorvel::app {

OrderRatingStars::OrderRatingStars(int rating, int starSize, QWidget *parent)
    : QWidget(parent), m_rating(std::clamp(rating, 1, StarRating::kStars)), m_starSize(starSize)
{
    setObjectName(QStringLiteral("orderRating"));
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void OrderRatingStars::setRating(int rating)
{
    m_rating = std::clamp(rating, 1, StarRating::kStars);
    update();
}

QSize OrderRatingStars::sizeHint() const
{
    return QSize(StarRating::width(m_starSize), m_starSize);
}

void OrderRatingStars::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    StarRating::paint(painter, QRectF(rect()), m_rating);
}

void OrderRatingStars::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // the click is the stars', not a drag of the card under them
}

void OrderRatingStars::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    const int picked = std::clamp(int(event->position().x()) / m_starSize + 1, 1, StarRating::kStars);
    if (picked != m_rating)
        emit rated(picked);
}

} // namespace quorvel::app
