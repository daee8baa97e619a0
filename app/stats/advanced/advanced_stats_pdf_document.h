#pragma once

#include "app/stats/advanced/advanced_stats_report.h"

#include <QByteArray>
#include <QString>

namespace quorvel::app {

// Everything the app-usage report's PDF is made of: what the page handed over, the texts of the table's header and
// of the footer in the user's language, and the faces and logo it is drawn with.
struct AdvancedStatsPdfDocument {
    AdvancedStatsReport report;
    QString appColumn;
    QString timeColumn;
    QString shareColumn;
    QString exportDateLabel; // "Date of export:"
    QString exportTime;      // the moment of the export, already formatted
    QByteArray regularFont;  // TrueType file: every text but the bold ones
    QByteArray boldFont;     // TrueType file: the title, the labels and the table's header
    QByteArray picturesFont; // TrueType file: emoji and signs the other two lack; empty when none is installed
    QByteArray logoSvg;      // the product's logo in the footer
};

} // namespace quorvel::app
