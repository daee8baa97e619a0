#include "app/ui/widgets/list_fade.h"

#include "app/ui/theme/app_colors.h"

#include <QGraphicsOpacityEffect>
#include <QLinearGradient>
#include <QPainter>
#include <QPropertyAnimation>

namespace quorvel::app {

ListFade::ListFade(bool top, QWidget *parent, std::optional<QColor> ground)
    : QWidget(parent), m_top(top), m_ground(std::move(ground))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setObjectName(top ? QStringLiteral("topFade") : QStringLiteral("bottomFade"));
    setGraphicsEffect(m_opacity = new QGraphicsOpacityEffect(this));
    m_opacity->setOpacity(0);
    hide();
}

void ListFade::fadeTo(bool shown)
{
    auto *fade = new QPropertyAnimation(m_opacity, "opacity", this);
    fade->setDuration(kFadeMs);
    fade->setStartValue(m_opacity->opacity());
    fade->setEndValue(shown ? 1.0 : 0.0);
    if (shown)
        show();
    else
        connect(fade, &QPropertyAnimation::finished, this, [this] { hide(); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void ListFade::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor ground = m_ground.value_or(AppColors::sheetBackground());
    QColor clear = ground;
    clear.setAlpha(0);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_top ? ground : clear);
    gradient.setColorAt(1, m_top ? clear : ground);
    painter.fillRect(rect(), gradient);
}

} // namespace quorvel::app
