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
// Why a file did not become the logo.
enum class Refusal {
    none,
    // No regular file (a folder, a named pipe, a socket, a device), missing, or not a picture the program decodes.
    notAPicture,
    // Longer than engine::PictureFile::kMaxBytes, or a picture of more pixels than the program decodes.
    tooLarge,
};

// The picture made 800 px wide; a null image and the refusal when the file does not give one.
struct Scaled {
    QImage image;
    Refusal refusal = Refusal::none;
};
Scaled scaled(const QString &source);

// What store() did: the path written, or why the file was not taken (the path then empty).
struct Stored {
    QString path;
    Refusal refusal = Refusal::none;
};
// Reads, scales and writes the logo off the UI thread, replacing a logo of the same name whole. A failure to write
// throws std::runtime_error.
QCoro::Task<Stored> store(QString source, QString databaseFile);

} // namespace quorvel::app::user_logo
