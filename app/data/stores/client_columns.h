#pragma once

#include <QString>
#include <QStringList>

// Columns of the clients table (klient) and the orderers table (osoba_zamawiajaca): strings of the
// data contract, spelled once.
namespace quorvel::app::client_columns {

inline const QString kId = QStringLiteral("id");
inline const QString kName = QStringLiteral("nazwa");
inline const QString kLogoPath = QStringLiteral("logo_path");
inline const QString kDirectoryPath = QStringLiteral("directory_path");
inline const QString kFullName = QStringLiteral("full_name");
inline const QString kAddress = QStringLiteral("address");
inline const QString kNip = QStringLiteral("nip");
inline const QString kNotes = QStringLiteral("notes");
inline const QString kIsHidden = QStringLiteral("is_hidden");
inline const QString kCreatedAt = QStringLiteral("created_at");

// The company data that a client's tile edits: the only columns that ClientStore::updateClient writes. The name (and
// with it the folder), the visibility and the creation time have operations of their own.
inline const QStringList kEditableColumns{kFullName, kAddress, kNip, kNotes};

// osoba_zamawiajaca
inline const QString kOrdererId = QStringLiteral("id");
inline const QString kOrdererName = QStringLiteral("nazwisko");
inline const QString kOrdererClientId = QStringLiteral("klient_id");

} // namespace quorvel::app::client_columns
