#include "engine/widgets/top_banner.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPauseAnimation>
#include <QSequentialAnimationGroup>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace quorvel::engine {

TopBanner::TopBanner(QWidget *content, QWidget *window, int top, int sideMargin, Motion motion)
    : QWidget(window), m_content(content), m_window(window), m_top(top), m_sideMargin(sideMargin),
      m_motion(std::move(motion))
{
    setAttribute(Qt::WA_TranslucentBackground);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    hide();
    if (window)
        window->installEventFilter(this);
}

void TopBanner::start()
{
    if (m_timeline || m_removed)
        return;
    setShown(0);
    show();
    raise();
    auto *course = new QSequentialAnimationGroup(this);
    course->addAnimation(slide(0, 1, m_motion.enter, m_motion.enterCurve));
    course->addPause(int(m_motion.stay.count()));
    course->addAnimation(slide(1, 0, m_motion.leave, m_motion.leaveCurve));
    connect(course, &QSequentialAnimationGroup::currentAnimationChanged, this,
            [this, course](QAbstractAnimation *current) {
                m_leaving = current == course->animationAt(course->animationCount() - 1);
            });
    connect(course, &QAbstractAnimation::finished, this, &TopBanner::remove);
    m_timeline = course;
    course->start();
}

void TopBanner::dismiss()
{
    if (m_leaving || m_removed)
        return;
    m_leaving = true;
    if (m_timeline) {
        m_timeline->disconnect(this);
        m_timeline->stop();
    }
    auto *leave = slide(m_shown, 0, m_motion.leave, m_motion.leaveCurve);
    leave->setParent(this);
    connect(leave, &QAbstractAnimation::finished, this, &TopBanner::remove);
    m_timeline = leave;
    leave->start();
}

void TopBanner::remove()
{
    if (m_removed)
        return;
    m_removed = true;
    if (m_timeline) {
        m_timeline->disconnect(this);
        m_timeline->stop();
    }
    hide();
    emit removed();
    deleteLater();
}

QVariantAnimation *TopBanner::slide(qreal from, qreal to, std::chrono::milliseconds duration, const QEasingCurve &curve)
{
    auto *animation = new QVariantAnimation();
    animation->setStartValue(from);
    animation->setEndValue(to);
    animation->setDuration(int(duration.count()));
    animation->setEasingCurve(curve);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { setShown(value.toReal()); });
    return animation;
}

void TopBanner::setShown(qreal shown)
{
    m_shown = shown;
    place();
}

void TopBanner::place()
{
    if (!m_window)
        return;
    const int width = qMax(0, m_window->width() - 2 * m_sideMargin);
    const int height = hasHeightForWidth() ? heightForWidth(width) : sizeHint().height();
    const int y = qRound(m_top - height * (1 - m_shown));
    setGeometry(m_sideMargin, y, width, height);
}

void TopBanner::mousePressEvent(QMouseEvent *event)
{
    m_pressedAt = event->globalPosition();
    event->accept();
}

void TopBanner::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressedAt)
        return;
    const QPointF moved = event->globalPosition() - *m_pressedAt;
    m_pressedAt.reset();
    const qreal slop = QApplication::startDragDistance();
    const bool click = moved.manhattanLength() <= slop;
    const bool swipeUp = moved.y() < -slop && -moved.y() > qAbs(moved.x());
    if (click || swipeUp)
        dismiss();
}

bool TopBanner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && !isHidden())
        place();
    return QWidget::eventFilter(watched, event);
}

} // namespace quorvel::engine
