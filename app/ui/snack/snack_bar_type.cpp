#include "app/ui/snack/snack_bar_type.h"

#include "app/ui/theme/app_colors.h"

#include <QPolygonF>

namespace quorvel::app {

namespace {
QPainterPath rects(std::initializer_list<QRectF> parts)
{
    QPainterPath path;
    for (const QRectF &part : parts)
        path.addRect(part);
    return path;
}

QPainterPath checkMark()
{
    QPainterPath path;
    path.addPolygon(QPolygonF({QPointF(10, 17), QPointF(5, 12), QPointF(6.41, 10.59), QPointF(10, 14.17),
                               QPointF(17.59, 6.58), QPointF(19, 8), QPointF(10, 17)}));
    return path;
}
} // namespace

QColor snackBarAccent(SnackBarType kind)
{
    switch (kind) {
    case SnackBarType::info:
        return AppColors::snackInfo();
    case SnackBarType::success:
        return AppColors::snackSuccess();
    case SnackBarType::error:
        return AppColors::snackError();
    }
    return AppColors::snackInfo();
}

QPainterPath snackBarIcon(SnackBarType kind)
{
    QPainterPath circle;
    circle.addEllipse(QRectF(2, 2, 20, 20));
    switch (kind) {
    case SnackBarType::info:
        return circle.subtracted(rects({QRectF(11, 7, 2, 2), QRectF(11, 11, 2, 6)}));
    case SnackBarType::success:
        return circle.subtracted(checkMark());
    case SnackBarType::error:
        return circle.subtracted(rects({QRectF(11, 7, 2, 6), QRectF(11, 15, 2, 2)}));
    }
    return circle;
}

} // namespace quorvel::app
