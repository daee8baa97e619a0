#include "engine/widgets/picture_behind.h"

#include <QList>
#include <QPainter>
#include <QWidget>

namespace quorvel::engine {

QImage pictureBehind(const QWidget &widget, qreal devicePixelRatio, const QWidget *from)
{
    QImage image(widget.size() * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);

    // Paints the part of `below` that the widget covers; origin is the widget's top-left in below's coordinates.
    const auto paintCovered = [&](QWidget *below, QPoint origin, QWidget::RenderFlags flags) {
        const QRect covered = QRect(origin, widget.size()) & below->rect();
        if (!covered.isEmpty())
            below->render(&painter, covered.topLeft() - origin, QRegion(covered), flags);
    };

    QList<QWidget *> chain;
    for (QWidget *w = const_cast<QWidget *>(&widget); w; w = w->isWindow() || w == from ? nullptr : w->parentWidget())
        chain.prepend(w);
    for (qsizetype i = 0; i + 1 < chain.size(); ++i) {
        QWidget *ancestor = chain[i];
        const QPoint origin = widget.mapTo(ancestor, QPoint(0, 0));
        // Only a window paints its background unasked; the others as they would on screen.
        paintCovered(ancestor, origin, ancestor->isWindow() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
        for (QObject *child : ancestor->children()) {
            if (child == chain[i + 1])
                break;
            auto *below = qobject_cast<QWidget *>(child);
            if (below && !below->isWindow() && !below->isHidden())
                paintCovered(below, origin - below->pos(), QWidget::DrawChildren);
        }
    }
    return image;
}

} // namespace quorvel::engine
