#include "app/clients/contract_templates.h"

#include "engine/platform/user_temp_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace quorvel::app {

namespace {
const QString kWorkAsset = QStringLiteral("assets/contracts/umowa_o_dzielo.docx");
const QString kCooperationAsset = QStringLiteral("assets/contracts/umowa_o_stalej_wspolpracy.docx");

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}
} // namespace

QString ContractTemplates::assetFor(const QString &kind)
{
    return kind == kWork ? kWorkAsset : kCooperationAsset;
}

QString ContractTemplates::preparedCopy(const QString &kind, const QString &folder)
{
    if (folder.isEmpty())
        fail(QStringLiteral("No private temporary folder"));
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("Cannot create ") + folder);
    const QString asset = assetFor(kind);
    const QString target = QDir(folder).filePath(asset.section(QLatin1Char('/'), -1));

    // A copy made earlier is used again; anything else under its name (a link, another user's file) is replaced.
    if (engine::UserTempFolder::isOwnFile(target))
        return target;
    const QFileInfo existing(target);
    if (existing.isSymLink() || existing.exists()) {
        if (existing.isDir() && !existing.isSymLink())
            fail(QStringLiteral("A folder stands in place of ") + target);
        if (!QFile::remove(target))
            fail(QStringLiteral("Cannot replace ") + target);
    }

    QFile source(QStringLiteral(":/") + asset);
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read ") + asset);
    const QByteArray bytes = source.readAll();
    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly) || copy.write(bytes) != bytes.size() || !copy.commit())
        fail(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + copy.errorString());
    return target;
}

} // namespace quorvel::app
