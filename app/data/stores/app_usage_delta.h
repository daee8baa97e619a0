#pragma once

#include <QString>

namespace quorvel::app {

// Seconds of one application on one day and order, waiting to be added to the stored usage.
struct AppUsageDelta {
    QString day;         // "yyyy-MM-dd", local
    QString appName;     // the tracked application's key, or "__other__"
    qint64 orderId = -1; // -1 for usage booked on no order
    qint64 seconds = 0;
    QString updatedAt; // ISO-8601 local time of the flush that made it
};

} // namespace quorvel::app
