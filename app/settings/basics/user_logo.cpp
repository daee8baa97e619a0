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
    bool picture = false;
    QString path;
    QString error;
};

Outcome write(const QString &source, const QString &target)
{
    const QImage logo = scaled(source);
    if (logo.isNull())
        return {};
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return {true, QString(), file.errorString()};
    if (!logo.save(&file, "PNG"))
        return {true, QString(), QStringLiteral("the picture could not be written as PNG")};
    if (!file.commit())
        return {true, QString(), file.errorString()};
    return {true, target, QString()};
}

} // namespace

QString targetPath(const QString &databaseFile, const QString &source)
{
    return QFileInfo(databaseFile).absoluteDir().filePath(QStringLiteral("logo_") + QFileInfo(source).fileName());
}

QImage scaled(const QString &source)
{
    // The reader refuses a picture whose pixels would take more memory than its allocation limit.
    engine::PictureFile file(source);
    file.reader().setAutoTransform(true);
    const QImage image = file.read();
    if (image.isNull() || image.width() <= 0)
        return {};
    return image.scaledToWidth(kWidth, Qt::SmoothTransformation);
}

QCoro::Task<std::optional<QString>> store(QString source, QString databaseFile)
{
    const QString target = targetPath(databaseFile, source);
    QFuture<Outcome> work = QtConcurrent::run(diskWorkPool(), &write, source, target);
    const Outcome outcome = co_await work;
    if (!outcome.picture)
        co_return std::nullopt;
    if (!outcome.error.isEmpty())
        throw std::runtime_error(outcome.error.toStdString());
    co_return outcome.path;
}

} // namespace quorvel::app::user_logo
