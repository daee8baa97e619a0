#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// One line of the app-usage report's table: an application and the seconds it was used.
struct AdvancedStatsPdfRow {
    QString displayName; // the application's label, or the localized name of the other applications
    qint64 seconds = 0;  // above 0
};

// What the app-usage page hands over for its PDF report, every text already in the user's language.
struct AdvancedStatsReport {
    QString title; // also the start of the file's name
    QString rangeLabel;
    QString rangeText; // e.g. "01.12.2026 - 13.12.2026"
    QString clientLabel;
    QString clientText;
    // The order's line is printed only when both are given.
    std::optional<QString> orderLabel;
    std::optional<QString> orderText;
    QList<AdvancedStatsPdfRow> rows; // in the order to print (the page gives the largest first)
};

} // namespace quorvel::app
