#include "app/stats/dashboard/rating_corner.h"

#include "app/core/detached_task.h"
#include "app/stats/dashboard/statistics_widget_state.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/star_rating.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

#include <exception>

namespace quorvel::app {

RatingCorner::RatingCorner(StatisticsWidgetState &state, qint64 clientId, QWidget *parent)
    : QWidget(parent), m_clientId(clientId), m_rating(state.cachedRating(clientId))
{
    setObjectName(QStringLiteral("ratingCorner"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(sizeHint());
    if (m_rating)
        return;
    m_spin = new QTimer(this);
    m_spin->setInterval(60);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
    m_spin->start();
    runDetached(read(state));
}

QCoro::Task<> RatingCorner::read(StatisticsWidgetState &state)
{
    QPointer<RatingCorner> self(this);
    QPointer<StatisticsWidgetState> owner(&state);
    std::optional<double> rating;
    try {
        rating = co_await state.fetchClientRating(m_clientId);
    } catch (const std::exception &) {
        // Shown as the error icon.
    }
    if (!self || !owner)
        co_return;
    m_rating = rating;
    m_failed = !rating;
    m_spin->stop();
    update();
    emit ratingRead();
}

QSize RatingCorner::sizeHint() const
{
    return {StarRating::width(kStarSize), kProgressSize};
}

void RatingCorner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_rating) {
        StarRating::paint(painter, QRectF(0, (height() - kStarSize) / 2.0, width(), kStarSize), *m_rating);
        return;
    }
    if (m_failed) {
        AppIcons::paint(painter, QRectF(width() - kErrorSize, (height() - kErrorSize) / 2.0, kErrorSize, kErrorSize),
                        AppIcon::Error, AppColors::errorRed());
        return;
    }
    AppIcons::paintProgressRing(painter, QRectF(width() - kProgressSize + 1, 1, kProgressSize - 2, kProgressSize - 2),
                                AppColors::ratingStar(), m_angle);
}

} // namespace quorvel::app
