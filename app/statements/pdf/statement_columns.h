#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace quorvel::app {

// The eight columns an orders statement can print, by their fixed keys, in the order they are offered and printed,
// and which of them a statement prints.
namespace statement_columns {

inline const QString kNumber = QStringLiteral("Numer");
inline const QString kDate = QStringLiteral("Data");
inline const QString kDescription = QStringLiteral("Opis");
inline const QString kOrderer = QStringLiteral("Zamawiający");
inline const QString kRevisionCount = QStringLiteral("Ilość sesji poprawkowych");
inline const QString kRevisionDescription = QStringLiteral("Opis poprawek");
inline const QString kPrice = QStringLiteral("Cena");
inline const QString kPreview = QStringLiteral("Podgląd");

inline QStringList keys()
{
    return {kNumber, kDate, kDescription, kOrderer, kRevisionCount, kRevisionDescription, kPrice, kPreview};
}

} // namespace statement_columns

// Each column key with whether the statement prints it, in the columns' order.
using ColumnVisibility = QList<std::pair<QString, bool>>;

} // namespace quorvel::app
