#include "app/ui/widgets/staggered_entry.h"

#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

namespace quorvel::app {

StaggeredEntry::StaggeredEntry(QObject *parent) : QGraphicsEffect(parent), m_animation(new QVariantAnimation(this))
{
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(int(kDuration.count()));
    // Linear time: the slide and the fade each apply their own curve.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
}

StaggeredEntry *StaggeredEntry::play(QWidget *row, int position)
{
    return play(row, position, Motion());
}

StaggeredEntry *StaggeredEntry::play(QWidget *row, int position, const Motion &motion)
{
    auto *entry = new StaggeredEntry;
    entry->m_motion = motion;
    row->setGraphicsEffect(entry); // the row owns it, and deletes an entry still playing
    QPointer<QWidget> target(row);
    QPointer<StaggeredEntry> self(entry);
    connect(entry->m_animation, &QVariantAnimation::finished, entry, [target, self] {
        if (target && self && target->graphicsEffect() == self)
            target->setGraphicsEffect(nullptr);
    });
    entry->m_delay = motion.stagger * std::max(0, position);
    QTimer::singleShot(entry->m_delay, entry, [entry] { entry->m_animation->start(); });
    return entry;
}

QRectF StaggeredEntry::boundingRectFor(const QRectF &rect) const
{
    const QPoint from = m_motion.from;
    return rect.adjusted(qMin(0, from.x()), qMin(0, from.y()), qMax(0, from.x()), qMax(0, from.y()));
}

void StaggeredEntry::draw(QPainter *painter)
{
    if (m_progress <= 0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->save();
    const qreal slide = 1 - QEasingCurve(QEasingCurve::OutCubic).valueForProgress(m_progress);
    painter->setOpacity(painter->opacity() * m_motion.fade.valueForProgress(m_progress));
    painter->drawPixmap(offset + QPoint(qRound(m_motion.from.x() * slide), qRound(m_motion.from.y() * slide)), pixmap);
    painter->restore();
}

} // namespace quorvel::app
