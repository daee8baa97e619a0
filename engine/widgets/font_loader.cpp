#include "engine/widgets/font_loader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QSet>

namespace quorvel::engine {

namespace {
const QStringList kFontFilePatterns = {QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.woff"),
                                       QStringLiteral("*.woff2")};

QSet<QString> &loadedFiles()
{
    static QSet<QString> files;
    return files;
}
} // namespace

QString FontLoader::bundledFontsFolder()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../fonts"));
}

int FontLoader::loadBundledFonts()
{
    return loadFontsFrom(bundledFontsFolder());
}

int FontLoader::loadFontsFrom(const QString &folder)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        qInfo() << "[FontLoader] no fonts folder at" << folder << "- system fonts are used";
        return 0;
    }
    int loaded = 0;
    for (const QFileInfo &file : dir.entryInfoList(kFontFilePatterns, QDir::Files, QDir::Name)) {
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
