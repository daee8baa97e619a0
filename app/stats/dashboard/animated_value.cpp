#include "app/stats/dashboard/animated_value.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

namespace quorvel::app {

AnimatedValue::AnimatedValue(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("animatedValue"));
    setAttribute(Qt::WA_TranslucentBackground);
}

void AnimatedValue::setView(const QString &key, QWidget *view)
{
    QWidget *old = m_view;
    const bool sameKey = old && key == m_key;
    m_key = key;
    m_view = view;
    view->setParent(this);
    view->setGeometry(rect());
    view->show();
    if (!old)
        return;
    if (sameKey) {
        delete old;
        return;
    }
    fade(view, true);
    fade(old, false);
    updateGeometry();
}

void AnimatedValue::fade(QWidget *view, bool in)
{
    auto *opacity = new QGraphicsOpacityEffect(view);
    opacity->setOpacity(in ? 0.0 : 1.0);
    view->setGraphicsEffect(opacity);
    auto *animation = new QVariantAnimation(view);
    animation->setDuration(kFadeMs);
    animation->setStartValue(in ? 0.0 : 1.0);
    animation->setEndValue(in ? 1.0 : 0.0);
    connect(animation, &QVariantAnimation::valueChanged, opacity,
            [opacity](const QVariant &value) { opacity->setOpacity(value.toDouble()); });
    connect(animation, &QVariantAnimation::finished, view, [view, in] {
        if (in)
            view->setGraphicsEffect(nullptr);
        else
            view->deleteLater();
    });
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

QSize AnimatedValue::sizeHint() const
{
    return m_view ? m_view->sizeHint() : QSize();
}

QSize AnimatedValue::minimumSizeHint() const
{
    return m_view ? m_view->minimumSizeHint() : QSize();
}

void AnimatedValue::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    for (QObject *child : children()) {
        if (auto *view = qobject_cast<QWidget *>(child))
            view->setGeometry(rect());
    }
}

} // namespace quorvel::app
