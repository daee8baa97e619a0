#include "app/orders/new_order/client_rating_warning.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/orders/new_order/client_rating_display.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/plain_label.h"

#include <qcoro/qcorosignal.h>

#include <QPointer>

namespace quorvel::app {

ClientRatingWarning::ClientRatingWarning(ClientStore &clients, qint64 clientId, QWidget *parent)
    : PlainLabel(S::current().client_rating_warning(), parent)
{
    setObjectName(QStringLiteral("ratingWarning"));
    setWordWrap(true);
    setFont(AppFonts::dmSans(11));
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, AppColors::ratingWarning());
    setPalette(colors);
    hide();
    runDetached(load(clients, clientId));
}

QCoro::Task<> ClientRatingWarning::load(ClientStore &clients, qint64 clientId)
{
    QPointer<ClientRatingWarning> self(this);
    const std::optional<double> average = co_await loadAverageRating(clients, clientId);
    if (!self)
        co_return;
    setVisible(average && *average <= kThreshold);
    m_done = true;
    emit loadFinished();
}

QCoro::Task<> ClientRatingWarning::loaded()
{
    if (!m_done)
        co_await qCoro(this, &ClientRatingWarning::loadFinished);
}

} // namespace quorvel::app
