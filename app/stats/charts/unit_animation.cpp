#include "app/stats/charts/unit_animation.h"

#include <QEasingCurve>
#include <QVariantAnimation>

namespace quorvel::app {

QVariantAnimation *unitAnimation(QObject *parent, int durationMs, const QEasingCurve &curve)
{
    auto *animation = new QVariantAnimation(parent);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    animation->setEasingCurve(curve);
    return animation;
}

} // namespace quorvel::app
