#include "app/clients/client_rating_line.h"

#include "app/core/detached_task.h"
#include "app/data/stores/client_store.h"
#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/star_rating.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>

namespace quorvel::app {

namespace {
constexpr int kRingSize = 14;
constexpr int kGap = 6;
} // namespace

ClientRatingLine::ClientRatingLine(ClientStore &clients, qint64 clientId, QWidget *parent)
    : QWidget(parent), m_clients(clients), m_clientId(clientId), m_spin(new QTimer(this))
{
    setObjectName(QStringLiteral("clientRating"));
    setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    m_spin->setInterval(40);
    connect(m_spin, &QTimer::timeout, this, [this] {
        m_angle = (m_angle + 12) % 360;
        update();
    });
    reload();
}

void ClientRatingLine::reload()
{
    runDetached(load());
}

QCoro::Task<> ClientRatingLine::load()
{
    QPointer<ClientRatingLine> self(this);
    const quint64 generation = ++m_generation;
    m_loading = true;
    m_spin->start();
    update();
    ClientStore &clients = m_clients;
    const qint64 id = m_clientId;
    std::optional<double> average;
    QString error;
    try {
        average = co_await clients.getClientAverageRating(id);
    } catch (const std::exception &failure) {
        error = QString::fromLocal8Bit(failure.what());
    }
    if (!self || generation != m_generation)
        co_return;
    m_loading = false;
    m_spin->stop();
    m_average = average;
    m_error = error;
    updateGeometry();
    update();
    emit loadFinished();
}

QSize ClientRatingLine::sizeHint() const
{
    const QFontMetrics metrics(font());
    const int label = metrics.horizontalAdvance(S::current().add_clientrating());
    return QSize(label + kGap + StarRating::width(kStarSize), std::max(kStarSize, metrics.height()) + 2);
}

void ClientRatingLine::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area = rect();
    if (m_loading) {
        AppIcons::paintProgressRing(
            painter, QRectF(area.right() - kRingSize, area.center().y() - kRingSize / 2.0, kRingSize, kRingSize),
            AppColors::primaryMarkOn(AppColors::over(AppColors::clientTileFill(), AppColors::sheetBackground())),
            m_angle);
        return;
    }
    if (!m_error.isEmpty()) {
        painter.setPen(AppColors::errorRed());
        painter.drawText(
            area, Qt::AlignRight | Qt::AlignVCenter | Qt::TextSingleLine,
            painter.fontMetrics().elidedText(S::current().add_client_rating_error(m_error), Qt::ElideRight, width()));
        return;
    }
    const qreal starsLeft = area.right() - StarRating::width(kStarSize);
    StarRating::paint(painter,
                      QRectF(starsLeft, area.center().y() - kStarSize / 2.0, StarRating::width(kStarSize), kStarSize),
                      m_average.value_or(0.0), AppColors::ratingStar());
    painter.setPen(AppColors::sheetText());
    painter.drawText(QRectF(area.left(), area.top(), starsLeft - kGap - area.left(), area.height()),
                     Qt::AlignRight | Qt::AlignVCenter, S::current().add_clientrating());
}

} // namespace quorvel::app
