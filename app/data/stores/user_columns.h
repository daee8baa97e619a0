#pragma once

#include <QString>

// Columns of the user's own company row (user): strings of the data contract, spelled once.
namespace quorvel::app::user_columns {

inline const QString kId = QStringLiteral("id");
inline const QString kCompanyName = QStringLiteral("company_name");
inline const QString kAddress = QStringLiteral("address");
inline const QString kNip = QStringLiteral("nip");
inline const QString kLogoPath = QStringLiteral("logo_path");
inline const QString kMonthlyRevenueGoal = QStringLiteral("monthly_revenue_goal");

} // namespace quorvel::app::user_columns
