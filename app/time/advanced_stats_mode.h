#pragma once

#include <QString>

namespace quorvel::app {

// Which foreground seconds the app-usage sampling counts: always (seconds without a running session go to no
// order), or only while a session runs on the timer.
enum class AdvancedStatsMode { AllTime, OrdersOnly };

// The preference's texts of the modes.
inline const QString kAdvancedStatsAllTime = QStringLiteral("all_time");
inline const QString kAdvancedStatsOrdersOnly = QStringLiteral("orders_only");

// "orders_only" is the one text of OrdersOnly; any other text, and none, is AllTime.
inline AdvancedStatsMode advancedStatsModeFromText(const QString &text)
{
    return text == kAdvancedStatsOrdersOnly ? AdvancedStatsMode::OrdersOnly : AdvancedStatsMode::AllTime;
}

} // namespace quorvel::app
