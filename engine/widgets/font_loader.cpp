#include "engine/widgets/font_loader.h"

#include "engine/platform/long_work.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSet>
#include <QThreadPool>

#include <future>
#include <mutex>

namespace quorvel::engine {

namespace {
const QStringList kFontFilePatterns = {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff"),
                                       QStringLiteral("*.woff2")};

QSet<QString> &loadedFiles()
{
    static QSet<QString> files;
    return files;
}

std::mutex &loadMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Set once the background load has the first screen's face in; empty when no background load was started.
std::shared_future<void> &firstScreenLoaded()
{
    static std::shared_future<void> loaded;
    return loaded;
}
} // namespace

QString FontLoader::bundledFontsFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../fonts"));
}

int FontLoader::loadBundledFonts(const QString &namePattern)
{
    return loadFontsFrom(bundledFontsFolder(), namePattern);
}

void FontLoader::loadBundledFontsInBackground()
{
    loadFontsInBackground(bundledFontsFolder());
}

void FontLoader::loadFontsInBackground(const QString &folder)
{
    if (firstScreenLoaded().valid())
        return;
    auto firstScreen = std::make_shared<std::promise<void>>();
    firstScreenLoaded() = firstScreen->get_future().share();
    // The pool is waited for when the application object goes, so the worker never outlives Qt.
    longWorkPool()->start([folder, firstScreen] {
        loadFontsFrom(folder, kFirstScreenFonts);
        firstScreen->set_value();
        loadFontsFrom(folder);
    });
}

void FontLoader::waitForFirstScreenFonts()
{
    if (firstScreenLoaded().valid())
        firstScreenLoaded().wait();
}

int FontLoader::loadFontsFrom(const QString &folder, const QString &namePattern)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        qInfo() << "[FontLoader] no fonts folder at" << folder << "- system fonts are used";
        return 0;
    }
    const std::lock_guard lock(loadMutex());
    int loaded = 0;
    const QRegularExpression name(QRegularExpression::wildcardToRegularExpression(namePattern));
    for (const QFileInfo &file : dir.entryInfoList(kFontFilePatterns, QDir::Files, QDir::Name)) {
        if (!name.match(file.fileName()).hasMatch())
            continue;
        const QString path = file.canonicalFilePath();
        if (loadedFiles().contains(path))
            continue;
        if (QFontDatabase::addApplicationFont(path) < 0) {
            qWarning() << "[FontLoader] could not load" << path;
            continue;
        }
        loadedFiles().insert(path);
        ++loaded;
    }
    return loaded;
}

} // namespace quorvel::engine
