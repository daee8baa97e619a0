#include "app/settings/basics/user_logo.h"

#include "app/core/disk_work.h"
#include "engine/platform/picture_file.h"

#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <stdexcept>

namespace quorvel::app::user_logo {

namespace {

// What the work off the UI thread found: nothing to do, the path written, or why writing failed.
struct Outcome {
    Refusal refusal = Refusal::none;
    QString path;
    QString error;
};

Outcome write(const QString &source, const QString &target)
{
    const Scaled logo = scaled(source);
    if (logo.image.isNull())
        return {logo.refusal, QString(), QString()};
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {Refusal::none, QString(), file.errorString()};
    if (!logo.image.save(&file, "PNG"))
        return {Refusal::none, QString(), QStringLiteral("the picture could not be written as PNG")};
    if (!file.commit())
        return {Refusal::none, QString(), file.errorString()};
    return {Refusal::none, target, QString()};
}

} // namespace

QString targetPath(const QString &databaseFile, const QString &source)
{
    return QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("logo_") + QFileInfo(source).fileName());
}

Scaled scaled(const QString &source)
{
    // The reader refuses a picture whose pixels would take more memory than its allocation limit.
    engine::PictureFile file(source);
    if (file.status() == engine::PictureFile::Status::tooLarge)
        return {QImage(), Refusal::tooLarge};
    file.reader().setAutoTransform(true);
    const QSize header = file.reader().size();
    const QImage image = file.read();
    if (image.isNull() || image.width() <= 0) {
        // A header of too many pixels, or one the reader refused to allocate, is a picture too large, not a broken one.
        return {QImage(), engine::PictureFile::refusedForSize(header) ? Refusal::tooLarge : Refusal::notAPicture};
    }
    return {image.scaledToWidth(kWidth, Qt::SmoothTransformation), Refusal::none};
}

QCoro::Task<Stored> store(QString source, QString databaseFile)
{
    const QString target = targetPath(databaseFile, source);
    QFuture<Outcome> work = QtConcurrent::run(diskWorkPool(), &write, source, target);
    const Outcome outcome = co_await work;
    if (!outcome.error.isEmpty())
        throw std::runtime_error(outcome.error.toStdString());
    co_return Stored{outcome.path, outcome.refusal};
}

} // namespace quorvel::app::user_logo
