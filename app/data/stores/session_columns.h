#pragma once

#include <QString>

// Columns of the work sessions (sesje_pracy) and revision sessions (sesje_poprawkowe): strings of the data contract,
// spelled once. The planned minutes exist in work sessions only.
namespace quorvel::app::session_columns {

inline const QString kId = QStringLiteral("id");
inline const QString kOrderId = QStringLiteral("zlecenie_id");
inline const QString kDate = QStringLiteral("data_sesji");
inline const QString kMinutes = QStringLiteral("czas_trwania");
inline const QString kSeconds = QStringLiteral("czas_trwania_sekundy");
inline const QString kPrice = QStringLiteral("cena_sesji");
inline const QString kDescription = QStringLiteral("opis_sesji");
inline const QString kRate = QStringLiteral("stawka");
inline const QString kPricingType = QStringLiteral("typ_wyceny");
inline const QString kCounted = QStringLiteral("counted");
inline const QString kPlannedMinutes = QStringLiteral("planowany_czas_minuty");
inline const QString kStartTime = QStringLiteral("start_time");

} // namespace quorvel::app::session_columns
