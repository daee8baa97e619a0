#include "app/storage_health/storage_health_presentation.h"

#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"

#include <QPolygonF>

namespace quorvel::app {

namespace {
StorageHealthPresentation presentation(const QString &title, const QString &description, StorageHealthIcon icon,
                                       const QColor &color)
{
    return {title, description, icon, color};
}

QPainterPath circle(qreal radius)
{
    QPainterPath path;
    path.addEllipse(QPointF(12, 12), radius, radius);
    return path;
}

QPainterPath rects(std::initializer_list<QRectF> parts)
{
    QPainterPath path;
    for (const QRectF &part : parts)
        path.addRect(part);
    return path;
}

QPainterPath polygon(std::initializer_list<QPointF> points)
{
    QPainterPath path;
    path.addPolygon(QPolygonF(points));
    path.closeSubpath();
    return path;
}
} // namespace

StorageHealthPresentation describeStorageState(const StorageHealthResult &result)
{
    const S s = S::current();
    switch (result.state) {
    case StorageHealthState::ok:
        return presentation(s.storage_health_ok_title(), s.storage_health_ok_description(),
                            StorageHealthIcon::checkCircle, AppColors::storageOk());
    case StorageHealthState::noDirectory:
        return presentation(s.storage_health_missing_title(), s.storage_health_missing_description(),
                            StorageHealthIcon::errorOutline, AppColors::storageWarning());
    case StorageHealthState::noAccess:
        return presentation(s.storage_health_no_access_title(), s.storage_health_no_access_description(),
                            StorageHealthIcon::errorOutline, AppColors::storageError());
    case StorageHealthState::readOnly:
        return presentation(s.storage_health_read_only_title(), s.storage_health_read_only_description(),
                            StorageHealthIcon::warningTriangle, AppColors::storageReadOnly());
    case StorageHealthState::noSpace:
        return presentation(s.storage_health_no_space_title(), s.storage_health_no_space_description(),
                            StorageHealthIcon::memoryCard, AppColors::storageError());
    case StorageHealthState::timeout:
        return presentation(s.storage_health_timeout_title(), s.storage_health_timeout_description(),
                            StorageHealthIcon::clock, AppColors::storageWarning());
    case StorageHealthState::error:
        break;
    }
    return presentation(s.storage_health_error_title(), s.storage_health_error_description(),
                        StorageHealthIcon::errorOutline, AppColors::storageError());
}

StorageHealthPresentation describeBackupFailure(const QString &cause, bool copyKept)
{
    const S s = S::current();
    QString text = cause.trimmed();
    if (!text.isEmpty()) {
        text[0] = text.at(0).toUpper();
        if (!text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
    }
    // A copy kept beside the database is no backup on the chosen drive, yet something new is backed up.
    if (copyKept)
        return presentation(s.backup_folder_failed_title(), text, StorageHealthIcon::errorOutline,
                            AppColors::storageError());
    if (!text.isEmpty())
        text += QLatin1Char(' ');
    return presentation(s.backup_automatic_failed_title(), text + s.backup_automatic_failed_description(),
                        StorageHealthIcon::errorOutline, AppColors::storageError());
}

QPainterPath storageHealthIconPath(StorageHealthIcon icon)
{
    switch (icon) {
    case StorageHealthIcon::checkCircle:
        return circle(10).subtracted(polygon({QPointF(10, 17), QPointF(5, 12), QPointF(6.41, 10.59), QPointF(10, 14.17),
                                              QPointF(17.59, 6.58), QPointF(19, 8)}));
    case StorageHealthIcon::errorOutline:
        return circle(10).subtracted(circle(8)).united(rects({QRectF(11, 7, 2, 6), QRectF(11, 15, 2, 2)}));
    case StorageHealthIcon::warningTriangle:
        return polygon({QPointF(1, 21), QPointF(12, 2), QPointF(23, 21)})
            .subtracted(rects({QRectF(11, 10, 2, 5), QRectF(11, 16.5, 2, 2)}));
    case StorageHealthIcon::memoryCard: {
        QPainterPath card = polygon({QPointF(10, 2), QPointF(18, 2), QPointF(20, 4), QPointF(20, 20), QPointF(18, 22),
                                     QPointF(6, 22), QPointF(4, 20), QPointF(4, 8)});
        return card.subtracted(rects({QRectF(9, 4, 1.6, 4), QRectF(12, 4, 1.6, 4), QRectF(15, 4, 1.6, 4)}));
    }
    case StorageHealthIcon::clock: {
        QPainterPath hands = polygon({QPointF(11, 7), QPointF(12.5, 7), QPointF(12.5, 12.25), QPointF(17, 14.92),
                                      QPointF(16.25, 16.15), QPointF(11, 13)});
        return circle(10).subtracted(circle(8)).united(hands);
    }
    }
    return circle(10);
}

} // namespace quorvel::app
