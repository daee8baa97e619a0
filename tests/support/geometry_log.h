#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QRect>
#include <QWidget>

namespace quorvel::tests {

// The geometries a widget takes while the log lives, one after another: each move or resize to another place than the
// one before it.
class GeometryLog : public QObject {
public:
    explicit GeometryLog(QWidget *widget) : m_last(widget->geometry()) { widget->installEventFilter(this); }

    const QList<QRect> &changes() const { return m_changes; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Move && event->type() != QEvent::Resize)
            return false;
        const QRect now = static_cast<QWidget *>(watched)->geometry();
        if (now != m_last)
            m_changes << (m_last = now);
        return false;
    }

private:
    QRect m_last;
    QList<QRect> m_changes;
};

} // namespace quorvel::tests
