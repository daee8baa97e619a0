#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace quorvel::tests {

// Records the regions a widget is asked to repaint.
class PaintLog : public QObject {
public:
    explicit PaintLog(QWidget &widget) { widget.installEventFilter(this); }
    QList<QRegion> regions;

    // Everything repainted since the log began, or since it was cleared.
    QRegion all() const
    {
        QRegion united;
        for (const QRegion &region : regions)
            united += region;
        return united;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        return false;
    }
};

} // namespace quorvel::tests
