#include "engine/widgets/font_loader.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFontDatabase>
#include <QRegularExpression>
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

int FontLoader::loadBundledFonts(const QString &namePattern)
{
    return loadFontsFrom(bundledFontsFolder(), namePattern);
}

int FontLoader::loadFontsFrom(const QString &folder, const QString &namePattern)
{
    const QDir dir(folder);
    if (!dir.exists()) {
        qInfo() << "[FontLoader] no fonts folder at" << folder << "- system fonts are used";
        return 0;
    }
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
