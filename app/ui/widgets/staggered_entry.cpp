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
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_progress = value.toReal();
        update();
    });
}

StaggeredEntry *StaggeredEntry::play(QWidget *row, int position)
{
    auto *entry = new StaggeredEntry;
    row->setGraphicsEffect(entry); // the row owns it, and deletes an entry still playing
    QPointer<QWidget> target(row);
    QPointer<StaggeredEntry> self(entry);
    connect(entry->m_animation, &QVariantAnimation::finished, entry, [target, self] {
        if (target && self && target->graphicsEffect() == self)
            target->setGraphicsEffect(nullptr);
    });
    QTimer::singleShot(int(kStagger.count()) * std::max(0, position), entry, [entry] { entry->m_animation->start(); });
    return entry;
}

QRectF StaggeredEntry::boundingRectFor(const QRectF &rect) const
{
    return rect.adjusted(0, 0, 0, kOffset);
}

void StaggeredEntry::draw(QPainter *painter)
{
    if (m_progress <= 0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::NoPad);
    painter->save();
    painter->setOpacity(painter->opacity() * m_progress);
    painter->drawPixmap(offset + QPoint(0, qRound(kOffset * (1 - m_progress))), pixmap);
    painter->restore();
}

} // namespace quorvel::app
