#pragma once

#include <QImage>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

// The user's logo, printed on the statements: any picture the program reads, made 800 px wide (a smaller one
// enlarged, the height in proportion) and kept as PNG data beside the database, under "logo_" and the picked file's
// name with its extension as it was.
namespace quorvel::app::user_logo {

inline constexpr int kWidth = 800;

// Where the logo of `source` goes for the database file `databaseFile`.
QString targetPath(const QString &databaseFile, const QString &source);
// The picture made 800 px wide; a null image when the file is not a picture the program reads.
QImage scaled(const QString &source);
// Reads, scales and writes the logo off the UI thread, replacing a logo of the same name whole. The path written, or
// none when the file is not a picture the program reads; a failure to write throws std::runtime_error.
QCoro::Task<std::optional<QString>> store(QString source, QString databaseFile);

} // namespace quorvel::app::user_logo
