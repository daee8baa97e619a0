#include "host/channels/logo_copy.h"

#include "engine/channels/channel_names.h"
#include "engine/platform/picture_file.h"
#include "host/host_log.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace quorvel::host {

namespace {

// Threads of their own for the copies: a pick that hangs on a drive holds up no other work. Never destroyed, so such
// a pick cannot hold up quitting either.
QThreadPool *logoCopyPool()
{
    static auto *pool = new QThreadPool;
    return pool;
}

LogoCopy::Result refused(LogoCopy::Refusal refusal)
{
    return {QString(), refusal};
}

} // namespace

QFuture<LogoCopy::Result> LogoCopy::start(const QString &picked, const QString &logoFolder)
{
    return QtConcurrent::run(logoCopyPool(), &LogoCopy::make, picked, logoFolder);
}

LogoCopy::Result LogoCopy::make(const QString &picked, const QString &logoFolder)
{
    engine::PictureFile file(picked);
    switch (file.status()) {
    case engine::PictureFile::Status::opened:
        break;
    case engine::PictureFile::Status::missing:
        return refused(Refusal::missing);
    case engine::PictureFile::Status::notAFile:
        return refused(Refusal::notAFile);
    case engine::PictureFile::Status::tooLarge:
        return refused(Refusal::tooLarge);
    }
    // The bytes read once: the copy is of what was checked, whatever happens to the file meanwhile.
    const QByteArray bytes = file.readAll();
    engine::PictureFile picture(engine::PictureFile::Data{bytes});
    if (engine::PictureFile::refusedForSize(picture.reader().size()))
        return refused(Refusal::tooManyPixels);
    if (bytes.isEmpty() || picture.read().isNull())
        return refused(Refusal::notAPicture);

    const QString name = QFileInfo(picked).fileName();
    if (logoFolder.isEmpty() || name.isEmpty())
        return {picked, Refusal::none};
    QDir().mkpath(logoFolder);
    const QString copy = QDir(logoFolder).filePath(QStringLiteral("logo_") + name);
    // Whole or not at all: the copy appears under its name only once it is complete.
    QSaveFile out(copy);
    if (out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit())
        return {copy, Refusal::none};
    HostLog::write(QStringLiteral("[Quorvel][Configurator] the logo could not be copied to %1 (%2); the picked file "
                                  "%3 is used as it is\n")
                       .arg(copy, out.errorString(), picked));
    return {picked, Refusal::none};
}

QString LogoCopy::nameOf(Refusal refusal)
{
    namespace names = engine::channel_names;
    switch (refusal) {
    case Refusal::none:
        break;
    case Refusal::missing:
        return names::kLogoMissing;
    case Refusal::notAFile:
        return names::kLogoNotAFile;
    case Refusal::tooLarge:
        return names::kLogoTooLarge;
    case Refusal::tooManyPixels:
        return names::kLogoTooManyPixels;
    case Refusal::notAPicture:
        return names::kLogoNotAPicture;
    }
    return QString();
}

} // namespace quorvel::host
