#include "app/orders/new_order/client_rating_display.h"

#include "app/core/detached_task.h"
#include "app/data/stores/client_store.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/star_rating.h"

#include <qcoro/qcorosignal.h>

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace quorvel::app {

QCoro::Task<std::optional<double>> loadAverageRating(ClientStore &clients, qint64 clientId)
{
    try {
        co_return co_await clients.getClientAverageRating(clientId);
    } catch (const std::exception &) {
        co_return std::nullopt;
    }
}

ClientRatingDisplay::ClientRatingDisplay(ClientStore &clients, qint64 clientId, OnFailure onFailure, QWidget *parent)
    : QWidget(parent), m_clientId(clientId), m_onFailure(onFailure), m_spin(new QTimer(this))
{
    setObjectName(QStringLiteral("clientRatingDisplay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_spin->setInterval(60);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 30) % 360;
        update();
    });
    m_spin->start();
    runDetached(load(clients));
}

QCoro::Task<> ClientRatingDisplay::load(ClientStore &clients)
{
    QPointer<ClientRatingDisplay> self(this);
    const std::optional<double> average = co_await loadAverageRating(clients, m_clientId);
    if (!self)
        co_return;
    m_average = average;
    m_failed = !average;
    m_done = true;
    if (m_average || m_onFailure == OnFailure::showError)
        m_spin->stop();
    update();
    emit loadFinished();
}

QCoro::Task<> ClientRatingDisplay::loaded()
{
    if (!m_done)
        co_await qCoro(this, &ClientRatingDisplay::loadFinished);
}

QSize ClientRatingDisplay::sizeHint() const
{
    return {StarRating::width(kStarSize), kStarSize};
}

void ClientRatingDisplay::paintProgress(QPainter &painter, const QRectF &rect, int angle)
{
    const qreal side = std::min(rect.width(), rect.height()) - 2;
    AppIcons::paintProgressRing(painter, QRectF(rect.left() + 1, rect.center().y() - side / 2, side, side),
                                AppColors::ratingStar(), angle);
}

void ClientRatingDisplay::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(0, (height() - kStarSize) / 2.0, width(), kStarSize);
    if (m_average)
        StarRating::paint(painter, area, *m_average);
    else if (m_failed && m_onFailure == OnFailure::showError)
        AppIcons::paint(painter, QRectF(area.topLeft(), QSizeF(kStarSize, kStarSize)), AppIcon::Error,
                        AppColors::errorRed());
    else
        paintProgress(painter, QRectF(area.topLeft(), QSizeF(kStarSize, kStarSize)), m_angle);
}

} // namespace quorvel::app
