#pragma once

#include <QString>

// Columns of the orders table (zlecenie): strings of the data contract, spelled once.
namespace quorvel::app::order_columns {

inline const QString kId = QStringLiteral("id");
inline const QString kClientId = QStringLiteral("klient_id");
inline const QString kOrdererName = QStringLiteral("nazwisko_osoby_zamawiajacej");
inline const QString kDescription = QStringLiteral("opis_zlecenia");
inline const QString kOrderDate = QStringLiteral("data_zlecenia");
inline const QString kPrice = QStringLiteral("cena");
inline const QString kRevisionSessionCount = QStringLiteral("ilosc_sesji_poprawkowych");
inline const QString kRating = QStringLiteral("ocena_zlecenia");
inline const QString kNumber = QStringLiteral("numer_zlecenia");
inline const QString kFolderPath = QStringLiteral("sciezka_katalogu");
inline const QString kDeadline = QStringLiteral("deadline");
inline const QString kLastDeadline = QStringLiteral("last_deadline");
inline const QString kNote = QStringLiteral("notatka");
inline const QString kIsClosed = QStringLiteral("is_closed");
inline const QString kIsDeleted = QStringLiteral("is_deleted");
inline const QString kIsFinish = QStringLiteral("is_finish");
inline const QString kToAccept = QStringLiteral("to_accept");
inline const QString kTotalCost = QStringLiteral("total_cost");
inline const QString kIncludedInStatement = QStringLiteral("included_in_statement");
inline const QString kToAcceptDate = QStringLiteral("to_accept_date");

// Alias of the client's name in the order's folder metadata.
inline const QString kClientName = QStringLiteral("klient_nazwa");

} // namespace quorvel::app::order_columns
